#pragma once

// A small HTTPS server on 127.0.0.1 for the league client's tests, in a thread of its own: it
// records every request (method, target, headers, body) and answers from a table by path.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

class QThread;
class LeagueTestServerWorker;

struct RecordedRequest
{
    QByteArray method;
    QByteArray target; // path and query as sent
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray path() const
    {
        return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    }
    // The first header of that name (any case), or a null array.
    QByteArray header(const QByteArray &name) const;
};

struct ServerAnswer
{
    enum Behaviour {
        Answer,              // status, Content-Length and body
        AnswerWithoutLength, // status and body, the end marked by closing the connection
        Hang,                // reads the request and never answers
        Close,               // closes the connection without a word
    };
    int status = 200;
    QByteArray body;
    Behaviour behaviour = Answer;
    int delayMs = 0; // before answering
};

// A CA, a server certificate it signed for 127.0.0.1, and a self-signed one nobody trusts,
// made with the openssl command into `folder`.
struct TestCertificates
{
    QString caFile; // PEM of the CA
    QByteArray serverCertificate, serverKey;
    QByteArray untrustedCertificate, untrustedKey;
    QString error; // not empty when openssl failed
};
TestCertificates makeTestCertificates(const QString &folder);

class LeagueTestServer
{
public:
    LeagueTestServer();
    ~LeagueTestServer();

    // Listens on 127.0.0.1 at a free port; false when it cannot.
    bool start(const QByteArray &certificatePem, const QByteArray &keyPem);
    quint16 port() const { return m_port; }
    // "https://127.0.0.1:<port>" + path
    QString url(const QString &path = QStringLiteral("/")) const;

    // The answer for requests to `path` (without the query); 404 for a path not in the table.
    void setAnswer(const QByteArray &path, const ServerAnswer &answer);
    void clearAnswers();

    QVector<RecordedRequest> requests() const;
    void clearRequests();

    // Used by the worker thread.
    ServerAnswer answerFor(const QByteArray &path) const;
    void record(const RecordedRequest &request);

private:
    mutable QMutex m_mutex;
    QHash<QByteArray, ServerAnswer> m_answers;
    QVector<RecordedRequest> m_requests;
    quint16 m_port = 0;
    std::unique_ptr<QThread> m_thread;
    LeagueTestServerWorker *m_worker = nullptr;
};
