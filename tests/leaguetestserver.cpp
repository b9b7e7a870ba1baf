/*
 * Runs a small HTTPS server on the loopback address for tests, with short-lived certificates made
 * by the openssl command. LeagueTestServer belongs to the test's thread and owns a second thread,
 * where the worker accepts connections and parses requests. The two sides share the prepared
 * answers and the recorded requests, both guarded by m_mutex. A test makes the certificates, calls
 * start(), and then uses url(), since the port is known only once the server listens.
 */
#include "tests/leaguetestserver.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QMetaObject>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // Header names are compared without regard to case, as HTTP requires; the first match wins,
    // and a missing header looks like an empty one.
    for (const auto &h : headers)
        if (h.first.toLower() == name.toLower())
            return h.second;
    return QByteArray();
}

namespace {

// Runs in `folder`, so the arguments can name files without a path. A program that cannot be
// started, a run over 60 seconds, a crash and a non-zero exit code all count as failure, and only
// then is `error` written.
bool runOpenssl(const QString &folder, const QStringList &arguments, QString *error)
{
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl %1: %2")
                     .arg(arguments.join(QLatin1Char(' ')),
                          QString::fromLocal8Bit(openssl.readAllStandardError()));
        return false;
    }
    return true;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const char *reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

TestCertificates makeTestCertificates(const QString &folder)
{
    TestCertificates result;
    // -nodes leaves the private keys unencrypted, so they load without a passphrase.
    const QStringList ecKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                            QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    QFile extensions(QDir(folder).filePath(QStringLiteral("server.ext")));
    if (!extensions.open(QIODevice::WriteOnly)) {
        result.error = QStringLiteral("cannot write %1").arg(extensions.fileName());
        return result;
    }
    // The address has to be in subjectAltName because url() addresses the server by IP, and
    // clients check the host against that field.
    extensions.write("basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
    // Closing flushes the text to disk before openssl reads it.
    extensions.close();
    // The order matters: signing the server certificate needs the CA files of the first step and
    // the request of the second. The last certificate names the same address but signs itself, so
    // a client that trusts just ca.pem refuses it for its issuer, not its name. The chain stops at
    // the first failure, whose message stays in result.error.
    const bool made =
        runOpenssl(
            folder,
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"), QStringLiteral("-out"),
                            QStringLiteral("ca.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=League Test CA"),
                            QStringLiteral("-addext"), QStringLiteral("basicConstraints=critical,CA:TRUE"),
                            QStringLiteral("-addext"), QStringLiteral("keyUsage=critical,keyCertSign")},
            &result.error) &&
        runOpenssl(folder,
                   QStringList{QStringLiteral("req")} + ecKey +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                   QStringLiteral("-out"), QStringLiteral("server.csr"),
                                   QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1")},
                   &result.error) &&
        runOpenssl(folder,
                   {QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                    QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                    QStringLiteral("-CAkey"), QStringLiteral("ca.key"), QStringLiteral("-set_serial"),
                    QStringLiteral("2"), QStringLiteral("-days"), QStringLiteral("2"),
                    QStringLiteral("-extfile"), QStringLiteral("server.ext"), QStringLiteral("-out"),
                    QStringLiteral("server.pem")},
                   &result.error) &&
        runOpenssl(folder,
                   QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + ecKey +
                       QStringList{QStringLiteral("-keyout"), QStringLiteral("untrusted.key"),
                                   QStringLiteral("-out"), QStringLiteral("untrusted.pem"),
                                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                                   QStringLiteral("subjectAltName=IP:127.0.0.1")},
                   &result.error);
    if (!made)
        return result;
    const QDir dir(folder);
    result.caFile = dir.filePath(QStringLiteral("ca.pem"));
    result.serverCertificate = fileBytes(dir.filePath(QStringLiteral("server.pem")));
    result.serverKey = fileBytes(dir.filePath(QStringLiteral("server.key")));
    result.untrustedCertificate = fileBytes(dir.filePath(QStringLiteral("untrusted.pem")));
    result.untrustedKey = fileBytes(dir.filePath(QStringLiteral("untrusted.key")));
    return result;
}

// Lives in the server's thread: accepts, decrypts, parses one request per connection, answers.
class LeagueTestServerWorker : public QTcpServer
{
public:
    LeagueTestServerWorker(LeagueTestServer *server, const QSslCertificate &certificate, const QSslKey &key)
        : m_server(server), m_certificate(certificate), m_key(key)
    {}

protected:
    // Replaces the plain socket QTcpServer would create with an encrypted one. The socket is a
    // child of the worker, so it lives in the server's thread and goes with the worker at the
    // latest.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        // The server asks the client for no certificate.
        socket->setPeerVerifyMode(QSslSocket::VerifyNone);
        // A request may arrive in several pieces; the shared buffer collects them for as long as
        // the connection's handler exists.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            serve(socket, *buffer);
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QAbstractSocket::errorOccurred, socket, [socket](QAbstractSocket::SocketError) {
            // A client that refuses the certificate ends here.
            if (socket->state() != QAbstractSocket::ConnectedState)
                socket->deleteLater();
        });
        // The handshake presents the certificate and key, so both must be set before this.
        socket->startServerEncryption();
    }

private:
    // Called after each arrival with all bytes so far. It returns without effect until the header
    // and the whole body are there, then parses from the beginning.
    void serve(QSslSocket *socket, QByteArray &buffer)
    {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Splitting at the line feed leaves a carriage return on the lines, which trimmed()
        // removes.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        RecordedRequest request;
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        // value() gives an empty string for a missing part, so a malformed request line does not
        // index out of range.
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.append({lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed()});
        }
        // A missing or unreadable length becomes 0, meaning no body.
        const int length = request.header("Content-Length").toInt();
        // The 4 is the blank line's "\r\n\r\n": a header ending at 120 with a 30-byte body needs
        // 154 bytes.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        // Without this, further bytes on the connection would serve the same request again.
        buffer.clear();
        // Recorded before any answer goes out, so a client that has its reply finds the request in
        // requests(); one left hanging is recorded too.
        m_server->record(request);

        const ServerAnswer answer = m_server->answerFor(request.path());
        // With the socket as context, the delayed answer is dropped if the socket is destroyed
        // first.
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, socket, [socket, answer] { respond(socket, answer); });
        else
            respond(socket, answer);
    }

    static void respond(QSslSocket *socket, const ServerAnswer &answer)
    {
        // The connection stays open without a reply, leaving the client to its own timeout.
        if (answer.behaviour == ServerAnswer::Hang)
            return;
        if (answer.behaviour == ServerAnswer::Close) {
            // Drops the connection at once, without sending a response.
            socket->abort();
            socket->deleteLater();
            return;
        }
        QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' +
                           reasonPhrase(answer.status) +
                           "\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n";
        // For the remaining behaviour no length is announced, so the client learns where the body
        // ends only from the closing connection.
        if (answer.behaviour == ServerAnswer::Answer)
            reply += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        reply += "\r\n" + answer.body;
        socket->write(reply);
        // Closes after the pending reply has been written, so the body is not cut off.
        socket->disconnectFromHost();
    }

    LeagueTestServer *m_server;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

LeagueTestServer::LeagueTestServer() = default;

// The worker and its sockets belong to the server's thread and must be destroyed there. The
// blocking call finishes that before the event loop is told to quit; it would deadlock if the
// destructor ran in the server's thread itself. If start() made no thread, there is nothing to do.
LeagueTestServer::~LeagueTestServer()
{
    if (m_thread) {
        QMetaObject::invokeMethod(
            m_worker, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
        m_thread->quit();
        m_thread->wait();
    }
}

bool LeagueTestServer::start(const QByteArray &certificatePem, const QByteArray &keyPem)
{
    const QSslCertificate certificate(certificatePem, QSsl::Pem);
    // The key type must match the elliptic-curve keys that makeTestCertificates() produces.
    const QSslKey key(keyPem, QSsl::Ec, QSsl::Pem);
    if (certificate.isNull() || key.isNull())
        return false;
    m_worker = new LeagueTestServerWorker(this, certificate, key);
    m_thread = std::make_unique<QThread>();
    // Moved before listen(), so that the listening socket is created in the thread whose event
    // loop serves it.
    m_worker->moveToThread(m_thread.get());
    m_thread->start();
    bool listening = false;
    // Blocking makes the captured local valid throughout the call and m_port set before start()
    // returns.
    QMetaObject::invokeMethod(
        m_worker,
        [&] {
            // Port 0 lets the system choose a free port, so parallel test runs do not collide.
            listening = m_worker->listen(QHostAddress::LocalHost, 0);
            m_port = m_worker->serverPort();
        },
        Qt::BlockingQueuedConnection);
    return listening;
}

QString LeagueTestServer::url(const QString &path) const
{
    // The path goes in last, so an escape such as "%20" in it is not taken for a placeholder. It
    // must begin with a slash.
    return QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path);
}

void LeagueTestServer::setAnswer(const QByteArray &path, const ServerAnswer &answer)
{
    QMutexLocker lock(&m_mutex);
    m_answers.insert(path, answer);
}

void LeagueTestServer::clearAnswers()
{
    QMutexLocker lock(&m_mutex);
    m_answers.clear();
}

QVector<RecordedRequest> LeagueTestServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    // Returns a copy taken under the lock, so the caller can go through it while the worker
    // records more.
    return m_requests;
}

void LeagueTestServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

ServerAnswer LeagueTestServer::answerFor(const QByteArray &path) const
{
    QMutexLocker lock(&m_mutex);
    // A path without a prepared answer gets status 404, so a test need only set up the paths it
    // expects to succeed.
    ServerAnswer notFound;
    notFound.status = 404;
    return m_answers.value(path, notFound);
}

void LeagueTestServer::record(const RecordedRequest &request)
{
    QMutexLocker lock(&m_mutex);
    m_requests.append(request);
}
