#pragma once

#include "scoring/leaguerequest.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

struct LeagueTransportOptions
{
    QString caCertificates;         // PEM file of CA certificates trusted besides the system's
    int timeoutMs = 30000;          // for the whole of each request, answer included
    qint64 maxReplyBytes = 4 << 20; // a longer answer is cut off and fails
};

// What a request came to: the answer's body, or why there is none.
struct LeagueReply
{
    QByteArray body;
    QString error;
};

// Sends the league client's requests. Certificates are always verified, against the system's
// store and the optional extra CA file; every request ends within its time limit, and an
// answer larger than the limit fails instead of being read. Error texts never contain an
// address or a query, which may carry the deployment's values.
class LeagueTransport : public QObject
{
    Q_OBJECT

public:
    explicit LeagueTransport(const LeagueTransportOptions &options, QObject *parent = nullptr);

    // Not empty when the extra CA file was named but holds no certificate it could read;
    // nothing should then be sent.
    QString error() const { return m_error; }

    // The reply belongs to the transport; its finished() signal ends every request, also one
    // that timed out or grew too large. Read it with result().
    QNetworkReply *send(const LeagueRequest &request);

    // The body of a 2xx answer, or an error text.
    static LeagueReply result(QNetworkReply *reply);

private:
    LeagueTransportOptions m_options;
    QSslConfiguration m_ssl;
    QString m_error;
    std::shared_ptr<QHash<QString, QStringList>> m_sslErrors; // the last ones by server
    QNetworkAccessManager *m_manager;
};
