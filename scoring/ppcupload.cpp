/*
 * Submits a flight to the league: asks for the pilot's details in a modal dialog, sends the flight
 * profile with the result and opens the track's page in the browser. The dialog's lists are
 * requested before it opens and arrive while its event loop runs. The object disposes of itself
 * with deleteLater(), on an early return from submitTrack or once the upload is answered, so it
 * must live on the heap and be used for one submission.
 */
#include "scoring/ppcupload.h"

#include "app/deploymentconfig.h"
#include "app/mainwindow.h"
#include "scoring/flightprofile.h"
#include "scoring/leaguereplies.h"
#include "scoring/uploadform.h"
#include "scoring/userdata.h"
#include "scoring/userdatadialog.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkReply>

namespace {

// Server texts end up in these boxes: never read as rich text.
void showBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

// An empty item, then the lines; what the pilot typed meanwhile stays.
void fillList(QComboBox *combo, const QStringList &lines)
{
    // The first item added to an empty combo box becomes current and replaces the edit text, so
    // the text is saved first and put back last.
    const QString typed = combo->currentText();
    combo->addItem(QString());
    combo->addItems(lines);
    combo->setCurrentText(typed);
}

} // namespace

PPCUpload::PPCUpload(MainWindow *mainWindow) : m_mainWindow(mainWindow)
{
    // A configuration problem is not reported here; it waits in m_services.error until submitTrack
    // shows it.
    const DeploymentConfig config = DeploymentConfig::load();
    m_services = leagueServices(config.leagueServerUrl, config.placeLookupUrl, config.placeLookupAccount,
                                config.leagueCaCertificates);
    // transport() passes these options on when it is first called, so they have to be complete by
    // then.
    m_transportOptions.caCertificates = m_services.services.caCertificates;
}

LeagueTransport *PPCUpload::transport()
{
    if (!m_transport)
        m_transport = new LeagueTransport(m_transportOptions, this);
    return m_transport;
}

// A reply can fail while the modal dialog is open; its error box then belongs to the dialog rather
// than to the window behind it.
QWidget *PPCUpload::boxParent() const
{
    if (m_dialog && m_dialog->isVisible())
        return m_dialog;
    return m_mainWindow;
}

void PPCUpload::showError(const QString &text) const
{
    showBox(boxParent(), QMessageBox::Critical, tr("Error"), text);
}

void PPCUpload::submitTrack(const QString &type, double windowBegin, double windowEnd, double time,
                            double distance)
{
    if (!m_mainWindow || m_mainWindow->sampleCount() == 0) {
        deleteLater();
        return;
    }
    QString problem = m_services.error;
    // The transport is created only if the configuration has no error, and its own error is looked
    // at next.
    if (problem.isEmpty())
        problem = transport()->error();
    if (!problem.isEmpty()) {
        showBox(m_mainWindow, QMessageBox::Warning, tr("Submit to PPC"), problem);
        deleteLater();
        return;
    }

    UploadForm form;
    form.profile = flightProfileJson(m_mainWindow->track());
    form.timestamp = exitTimestamp(m_mainWindow->track());
    const WindSummary wind = m_mainWindow->windSummary(m_mainWindow->currentTrackName());
    form.windSpeed = wind.speed;
    form.windDirection = wind.direction;
    // Blocks until the details are valid or the pilot cancels. Only the type WS asks for a
    // wingsuit; for other types the field is fixed to n/a.
    if (!getUserDetails(&form.name, &form.countryCode, type == QLatin1String("WS"), &form.equipment,
                        &form.place)) {
        showBox(m_mainWindow, QMessageBox::Information, tr("Submit to PPC"), tr("Upload aborted"));
        deleteLater();
        return;
    }
    form.qne = m_mainWindow->pipelineSettings().fixedReference;
    form.type = type;
    form.windowBegin = windowBegin;
    form.windowEnd = windowEnd;
    form.time = time;
    form.distance = distance;

    // submitTrack returns while the upload is under way. The object stays alive until finished()
    // has the answer.
    QNetworkReply *reply = transport()->send(uploadRequest(m_services.services, uploadFormBody(form)));
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

// The results are appended to the strings, and only on acceptance, so the caller has to pass empty
// ones.
bool PPCUpload::getUserDetails(QString *name, QString *countrycode, bool getEquipment, QString *equipment,
                               QString *place)
{
    if (!m_mainWindow)
        return false;
    UserDataDialog dialog(m_mainWindow);
    // The dialog is on the stack: this pointer is valid only during this call and is reset at the
    // end, which is why the reply slots test it.
    m_dialog = &dialog;
    const LeagueServices &services = m_services.services;
    sendForDialog(namesRequest(services), &PPCUpload::usersFinished);
    if (getEquipment) {
        sendForDialog(wingsuitsRequest(services), &PPCUpload::suitsFinished);
    } else {
        dialog.wingsuitEdit->addItem(QStringLiteral("n/a"));
        dialog.wingsuitEdit->setEnabled(false);
    }
    // Without a lookup service or a track, the place is left for the pilot to type.
    if (!services.lookup.isEmpty() && m_mainWindow->sampleCount() > 0) {
        const TrackSample &landing = m_mainWindow->sampleAt(m_mainWindow->landingIndex());
        sendForDialog(placeRequest(services, landing.lat, landing.lon), &PPCUpload::placeFinished);
    }

    bool accepted = false;
    // After an entry error the same dialog opens again with its fields as they were; cancelling
    // ends the loop with accepted still false.
    while (!accepted && dialog.exec() == QDialog::Accepted) {
        const UserDataResult entry = checkUserData(
            dialog.nameEdit->currentText(), dialog.wingsuitEdit->currentText(), dialog.placeEdit->text());
        if (!entry.error.isEmpty()) {
            showBox(m_mainWindow, QMessageBox::Critical, tr("Error"), entry.error);
            continue;
        }
        *name += entry.data.name;
        *countrycode += entry.data.countryCode;
        *equipment += entry.data.equipment;
        *place += entry.data.place;
        accepted = true;
    }

    // Answers that come later have nothing left to fill.
    for (const QPointer<QNetworkReply> &reply : qAsConst(m_dialogReplies)) {
        // The QPointer is null if the reply has been deleted already.
        if (!reply)
            continue;
        // Disconnected first, because abort() emits finished and the slot would then report a
        // failure the pilot did not cause.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_dialogReplies.clear();
    m_dialog = nullptr;
    return accepted;
}

void PPCUpload::sendForDialog(const LeagueRequest &request, void (PPCUpload::*slot)(QNetworkReply *))
{
    QNetworkReply *reply = transport()->send(request);
    // Listed so that getUserDetails can abort the request if the dialog closes before the answer.
    m_dialogReplies.append(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, slot] { (this->*slot)(reply); });
}

bool PPCUpload::takeReply(QNetworkReply *reply, const QString &what, QByteArray *body)
{
    // The deletion waits for the event loop, so the reply can still be read below.
    reply->deleteLater();
    // Does nothing for the upload's own reply, which is never put in this list.
    m_dialogReplies.removeAll(reply);
    const LeagueReply result = LeagueTransport::result(reply);
    if (!result.error.isEmpty()) {
        showError(what + QLatin1Char('\n') + result.error);
        return false;
    }
    *body = result.body;
    return true;
}

void PPCUpload::usersFinished(QNetworkReply *reply)
{
    QByteArray body;
    // takeReply stands first in the condition so that the reply is released even when no dialog is
    // left to fill.
    if (takeReply(reply, tr("The league's list of pilots could not be loaded."), &body) && m_dialog)
        fillList(m_dialog->nameEdit, parseLineList(body));
}

void PPCUpload::suitsFinished(QNetworkReply *reply)
{
    QByteArray body;
    if (takeReply(reply, tr("The league's list of wingsuits could not be loaded."), &body) && m_dialog)
        fillList(m_dialog->wingsuitEdit, parseLineList(body));
}

void PPCUpload::placeFinished(QNetworkReply *reply)
{
    const QString what = tr("The place of the landing could not be looked up.");
    QByteArray body;
    if (!takeReply(reply, what, &body))
        return;
    const PlaceNameResult place = parsePlaceName(body);
    // Only an empty field is filled, so a place the pilot has typed meanwhile is kept.
    if (!place.error.isEmpty())
        showError(what + QLatin1Char('\n') + place.error);
    else if (m_dialog && m_dialog->placeEdit->text().isEmpty())
        m_dialog->placeEdit->setText(place.name);
}

void PPCUpload::finished(QNetworkReply *reply)
{
    // The submission ends here, whatever the answer.
    deleteLater();
    // The boxes below run nested event loops, but Qt deletes the object only when control is back
    // in the loop where deleteLater() was called, so the members remain usable.
    const QString what = tr("The track could not be submitted.");
    QByteArray body;
    if (!takeReply(reply, what, &body))
        return;
    const TrackIdResult id = parseTrackId(body);
    const QUrl page = id.error.isEmpty() ? resultPageUrl(m_services.services, id.trackId) : QUrl();
    // An empty page means either that no track id could be read or that no address came out of it;
    // id.error decides which message is shown.
    if (page.isEmpty()) {
        showError(id.error.isEmpty() ? tr("The league's page of the track has no web address.") : id.error);
        return;
    }
    showBox(m_mainWindow, QMessageBox::Information, tr("Success"), tr("Track submitted successfully."));
    QDesktopServices::openUrl(page);
}
