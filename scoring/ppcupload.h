#pragma once

#include "scoring/leagueservices.h"
#include "scoring/leaguetransport.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class MainWindow;
class QNetworkReply;
class QWidget;
class UserDataDialog;

// Submits a scored jump to the competition league: asks the pilot's details, posts the result
// with a flight profile and opens the league's page of the new entry. Made for one submission
// (the forms create one per press of their button); it deletes itself once that has ended.
// The services are those of the deployment configuration as it stands at creation.
class PPCUpload : public QObject
{
    Q_OBJECT

public:
    explicit PPCUpload(MainWindow *mainWindow);

    // type "WS" or "SS"; the elevations (m above ground) of the window's two ends, the time (s)
    // and the horizontal distance (m) between them.
    void submitTrack(const QString &type, double windowBegin, double windowEnd, double time, double distance);

    // Each request's time limit, 30 s unless a test shortens it; before submitTrack.
    void setRequestTimeout(int milliseconds) { m_transportOptions.timeoutMs = milliseconds; }

public slots:
    // The upload's answer: the new track's identifier.
    void finished(QNetworkReply *reply);
    // The lists of pilots and of wingsuits, and the place lookup, while the dialog is open.
    void usersFinished(QNetworkReply *reply);
    void suitsFinished(QNetworkReply *reply);
    void placeFinished(QNetworkReply *reply);

    // Runs the "User Data" dialog until it is accepted with valid entries (true; the four texts
    // are appended to the given strings) or cancelled (false).
    bool getUserDetails(QString *name, QString *countrycode, bool getEquipment, QString *equipment,
                        QString *place);

private:
    LeagueTransport *transport();
    // Sends a request whose answer fills the dialog; answers still out when it closes are dropped.
    void sendForDialog(const LeagueRequest &request, void (PPCUpload::*slot)(QNetworkReply *));
    // The answer, or false after the "Error" box saying `what` failed and why.
    bool takeReply(QNetworkReply *reply, const QString &what, QByteArray *body);
    QWidget *boxParent() const;
    void showError(const QString &text) const;

    QPointer<MainWindow> m_mainWindow; // the answer to the upload may come after it closed
    LeagueServicesResult m_services;
    LeagueTransportOptions m_transportOptions;
    LeagueTransport *m_transport = nullptr;
    QPointer<UserDataDialog> m_dialog;
    QList<QPointer<QNetworkReply>> m_dialogReplies;
};
