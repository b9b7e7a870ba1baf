/*
 * Sends prepared requests through one network manager and turns each finished reply into either a
 * body or an error text for the user. The constructor settles the TLS configuration that send puts
 * on every request. send also attaches a watch to the reply, which aborts it when it takes too
 * long or grows too large and notes the reason. result reads that note back, so it belongs after
 * the reply has finished and before the reply is deleted. Certificate errors are kept per server
 * in a table that all watches of one transport share.
 */
#include "scoring/leaguetransport.h"

#include <QCoreApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslError>
#include <QTimer>

namespace {

// Free functions have no class to give a translation context, so it is named here.
QString tr(const char *text)
{
    return QCoreApplication::translate("LeagueTransport", text);
}

// Watches one reply: the time limit, the size limit and the certificate errors. A child of
// the reply, so result() finds it and it goes with the reply.
class ReplyWatch : public QObject
{
    Q_OBJECT

public:
    ReplyWatch(QNetworkReply *reply, const LeagueTransportOptions &options,
               const std::shared_ptr<QHash<QString, QStringList>> &lastSslErrors)
        : QObject(reply), server(reply->url().authority()), serverSslErrors(lastSslErrors)
    {
        // One limit for the whole exchange, counted from sending: progress does not restart it.
        auto *timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, reply, options] {
            // Set before abort, which emits finished: a handler that calls result at once must
            // already find this text. 15500 ms reads as "15.5 s".
            failure = tr("The server did not answer within %1 s.").arg(options.timeoutMs / 1000.0);
            reply->abort();
        });
        timer->start(options.timeoutMs);
        connect(reply, &QNetworkReply::downloadProgress, this,
                [this, reply, options](qint64 received, qint64 total) {
                    // A declared length over the limit stops the download early. The total is -1
                    // when the length is unknown, and then the received count decides. Testing
                    // failure first keeps the earlier reason and queues a single abort.
                    if (failure.isEmpty() &&
                        (received > options.maxReplyBytes || total > options.maxReplyBytes)) {
                        failure = tr("The server's answer is larger than %1 bytes and was not read.")
                                      .arg(options.maxReplyBytes);
                        // Not from inside the reply's own signal.
                        QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
                    }
                });
        connect(reply, &QNetworkReply::sslErrors, this, [this](const QList<QSslError> &errors) {
            QStringList texts;
            for (const QSslError &error : errors)
                texts << error.errorString();
            // The errors are only recorded, never ignored, so the handshake still fails. The
            // latest list replaces the server's earlier one.
            serverSslErrors->insert(server, texts);
        });
        // A finished reply can live on until its owner deletes it; a timer still running would
        // then mark a completed answer as timed out.
        connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
    }

    // Requests waiting for the same connection fail with it, but only the first hears why.
    QStringList sslErrors() const { return serverSslErrors->value(server); }

    // Empty as long as neither limit was hit.
    QString failure;
    // Host and port, the key into the shared table, taken from the address as it was sent.
    const QString server;
    const std::shared_ptr<QHash<QString, QStringList>> serverSslErrors;
};

// Texts of our own for the network errors: Qt's name the address.
QString networkErrorText(QNetworkReply::NetworkError error, const QStringList &sslErrors)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return tr("The server refused the connection.");
    case QNetworkReply::RemoteHostClosedError:
        return tr("The server closed the connection before it answered.");
    case QNetworkReply::HostNotFoundError:
        return tr("The server's host name was not found.");
    case QNetworkReply::TimeoutError:
        return tr("The connection to the server timed out.");
    case QNetworkReply::SslHandshakeFailedError:
        // Without recorded certificate errors the handshake failed for another reason, and the
        // general text below is used.
        if (!sslErrors.isEmpty())
            return tr("The server's certificate is not trusted: %1").arg(sslErrors.join(QLatin1Char(' ')));
        return tr("No secure connection could be made with the server.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return tr("The network is not available.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return tr("The proxy server did not pass the request on.");
    default:
        // The number is all that tells the unlisted errors apart.
        return tr("The request failed (network error %1).").arg(int(error));
    }
}

} // namespace

LeagueTransport::LeagueTransport(const LeagueTransportOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_ssl(QSslConfiguration::defaultConfiguration()),
      m_sslErrors(std::make_shared<QHash<QString, QStringList>>()), m_manager(new QNetworkAccessManager(this))
{
    if (!m_options.caCertificates.isEmpty()) {
        QFile file(m_options.caCertificates);
        // Reads at most 16 MiB (16 << 20 bytes). A file that won't open and one without a PEM
        // certificate both give an empty list, and so the same error.
        const QList<QSslCertificate> extra = file.open(QIODevice::ReadOnly)
                                                 ? QSslCertificate::fromData(file.read(16 << 20), QSsl::Pem)
                                                 : QList<QSslCertificate>();
        if (extra.isEmpty())
            m_error = tr("The extra CA certificates configured for the league cannot be read, so "
                         "nothing was sent.");
        // Adding certificates would stop the system's from being loaded: name both. The
        // system's are read once, as Qt itself does for its default configuration.
        static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
        m_ssl.setCaCertificates(system + extra);
    }
    // Demands a valid server certificate; one that fails verification ends the connection.
    m_ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
}

QNetworkReply *LeagueTransport::send(const LeagueRequest &request)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &header : request.headers)
        networkRequest.setRawHeader(header.first, header.second);
    // Without this the request would use Qt's default configuration, which lacks the extra
    // certificates.
    networkRequest.setSslConfiguration(m_ssl);
    // A redirect would carry the request somewhere nobody configured.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::ManualRedirectPolicy);
    // The body is used for Post only; a Get ignores it.
    QNetworkReply *reply = request.method == LeagueRequest::Method::Post
                               ? m_manager->post(networkRequest, request.body)
                               : m_manager->get(networkRequest);
    // The reply owns the watch, so no pointer is kept. It is attached before control returns to
    // the event loop, in time for the reply's later signals.
    new ReplyWatch(reply, m_options, m_sslErrors);
    return reply;
}

LeagueReply LeagueTransport::result(QNetworkReply *reply)
{
    LeagueReply result;
    const ReplyWatch *watch = reply->findChild<ReplyWatch *>(QString(), Qt::FindDirectChildrenOnly);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The order matters. An abort by the watch looks to Qt like a plain cancellation, so its own
    // text comes first. The status comes before the network error because Qt reports a 404 as an
    // error too, and the status says more; a redirect, which is not followed, is caught here as
    // well. An answer that breaks off after status 200 falls through to the network error.
    if (watch && !watch->failure.isEmpty()) {
        result.error = watch->failure;
    } else if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        // The reason is the server's own text: cut to 80 characters, with line breaks and runs of
        // blanks reduced to single blanks.
        const QString reason =
            QString::fromUtf8(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray())
                .left(80)
                .simplified();
        // The outer trim removes the blank left when there is no reason: "404 Not Found", but
        // "404" alone.
        result.error =
            tr("The server answered with status %1.")
                .arg(QString(QString::number(status.toInt()) + QLatin1Char(' ') + reason).trimmed());
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = networkErrorText(reply->error(), watch ? watch->sslErrors() : QStringList());
    } else {
        // Reading empties the reply, so a second call for the same reply would return an empty
        // body.
        result.body = reply->readAll();
    }
    return result;
}

#include "leaguetransport.moc"
