// The league upload against a real HTTPS server on 127.0.0.1: the dialog, its checks, the
// requests byte for byte, every way a reply can fail, and the page opened at the end.
#include "app/mainwindow.h"
#include "scoring/flightprofile.h"
#include "scoring/leaguenumber.h"
#include "scoring/ppcupload.h"
#include "scoring/scoringform.h"
#include "scoring/scoringmethods.h"
#include "scoring/scoringview.h"
#include "scoring/userdatadialog.h"
#include "tests/leaguetestserver.h"
#include "tests/scoringtesting.h"
#include "tests/testfiles.h"
#include "tools/trackgen/trackgenerator.h"
#include "track/isotime.h"
#include "track/trackqueries.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Needed by the "answer" column of failingReplies_data, whose rows each carry a complete server
// reply.
Q_DECLARE_METATYPE(ServerAnswer)

namespace {

// The names are raw UTF-8 bytes, as a server sends them. The final newline matters: splitting
// gives two names and an empty last line, which with the leading empty item makes the 4 entries
// the tests count.
const QByteArray Names = "J\xc3\xb6rg M\xc3\xbcller, SUI\nAnna Smith, USA\n";
// In the filled box, item 1 is "Aura 3" and item 2 is "Corvid"; item 0 is empty. The tests select
// by these positions.
const QByteArray Suits = "Aura 3\nCorvid\n";
const QByteArray Place = R"({"geonames":[{"name":"Z\u00fcrich Oerlikon","countryCode":"CH"}]})";
// The newline at the end must be accepted and dropped: the page opened later has abc-123_X without
// it. The hyphen and the underscore are part of what an identifier may contain.
const QByteArray TrackId = "abc-123_X\n";
// The space and the plus sign both need percent-encoding in a query: kv%20tester%2B1.
const QString Account = QStringLiteral("kv tester+1");

// Stands in for the desktop's browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // In the order of opening. init() empties it, so a test sees only the addresses of its own
    // submission.
    QList<QUrl> urls;

public slots:
    // Must stay a slot with this name: QDesktopServices finds it through the meta-object by the
    // string "openUrl".
    void openUrl(const QUrl &url) { urls.append(url); }
};

// Plays the user: answers each modal window in the order of its steps, from timers, so that
// the code under test may block in its own event loops. A window that no step expects, or a
// step that waits too long, is a failure; the windows are then closed so that the test ends.
class ModalScript : public QObject
{
public:
    // Copies of the texts, because the message box itself may be gone when a test looks at them.
    struct Seen
    {
        QString title;
        QString text;
    };

    // The timer looks for a window every 10 ms, and keeps doing so inside the event loop of a
    // modal window. The clock starts here too, so the patience for the first step counts from
    // construction.
    ModalScript()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::tick);
        m_timer.start(10);
        m_clock.start();
    }

    // The dialog, once `ready` says it is filled as expected; `act` ends it.
    void dialog(const QString &label, std::function<bool(UserDataDialog *)> ready,
                std::function<void(UserDataDialog *)> act)
    {
        // The cast makes `ready` fail for any other kind of window. `act` runs only after `ready`
        // returned true for the same window, so its own cast needs no check.
        m_steps.append({label,
                        [ready](QWidget *w) {
                            auto *d = qobject_cast<UserDataDialog *>(w);
                            return d && ready(d);
                        },
                        [act](QWidget *w) { act(qobject_cast<UserDataDialog *>(w)); }, false});
    }

    // A message box with this title whose text contains `part`; answered with OK.
    void box(const QString &title, const QString &part)
    {
        // Title and text part form the label in the same "title: text" shape that tick() gives to
        // the box it meets, which makes a mismatch easy to compare.
        m_steps.append({title + QStringLiteral(": ") + part,
                        [title, part](QWidget *w) {
                            auto *b = qobject_cast<QMessageBox *>(w);
                            return b && b->windowTitle() == title && b->text().contains(part);
                        },
                        [](QWidget *w) { qobject_cast<QMessageBox *>(w)->button(QMessageBox::Ok)->click(); },
                        true});
    }

    // The last step is counted before its action has run. Without m_acting, finish() could return
    // while the final click is still pending.
    bool done() const { return m_next == m_steps.size() && !m_acting; }

    // Waits until every step was taken or one went wrong; true when all went as written.
    bool finish()
    {
        // qWaitFor runs the event loop, which lets tick() work. A dialog step that gets stuck
        // normally names itself after 60 s without progress; this overall limit covers what tick()
        // cannot see, such as a window that never opens.
        if (!QTest::qWaitFor([this] { return done() || !m_failure.isEmpty(); }, 90000))
            m_failure = QStringLiteral("the script did not end");
        return m_failure.isEmpty();
    }
    QString failure() const { return m_failure; }
    const QVector<Seen> &seen() const { return m_seen; }

private:
    struct Step
    {
        QString label;
        std::function<bool(QWidget *)> ready;
        std::function<void(QWidget *)> act;
        bool isBox;
    };

    // Keeps the first failure, since later ones mostly follow from it, and closes the window.
    // Setting m_failure also switches tick() to closing each further window, so code blocked in a
    // modal loop can return.
    void fail(const QString &text, QWidget *w)
    {
        if (m_failure.isEmpty())
            m_failure = text;
        if (auto *b = qobject_cast<QMessageBox *>(w))
            b->done(QMessageBox::Ok);
        else if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
    }

    void tick()
    {
        QWidget *w = QApplication::activeModalWidget();
        // No window is no failure: the client may still be waiting for a reply. While an action is
        // pending, the window on screen has already been matched and must not be matched to the
        // next step.
        if (m_acting || !w || !w->isVisible())
            return;
        // After a failure, every window is closed, so that the submission ends.
        if (!m_failure.isEmpty()) {
            fail(m_failure, w);
            return;
        }
        auto *box = qobject_cast<QMessageBox *>(w);
        const QString what = box ? box->windowTitle() + QStringLiteral(": ") + box->text() : w->windowTitle();
        // All steps are used up, yet another window is open, such as an error box the test did not
        // foresee.
        if (m_next >= m_steps.size()) {
            fail(QStringLiteral("unexpected window: ") + what, w);
            return;
        }
        const Step &step = m_steps[m_next];
        // A dialog may become ready later, when replies fill it, so it gets up to 60 s. A message
        // box has its final text at once and is judged immediately.
        if (!step.ready(w)) {
            // A box that is not the one expected will not become it.
            if (box)
                fail(QStringLiteral("expected \"%1\", got \"%2\"").arg(step.label, what), w);
            else if (m_clock.elapsed() > 60000)
                fail(QStringLiteral("waited in vain for \"%1\" (showing \"%2\")").arg(step.label, what), w);
            return;
        }
        // Recorded before the click closes the box; checkNothingSecretShown() goes through these
        // texts afterwards.
        if (box)
            m_seen.append({box->windowTitle(), box->text()});
        // Moves on before the action runs, because a window opened by that action already belongs
        // to the next step.
        ++m_next;
        m_clock.restart();
        m_acting = true;
        // In a timer of its own: the action may open a window and wait in its event loop.
        const auto act = step.act;
        // m_acting is cleared before the action, not after it: if the action opens a window and
        // waits there, tick() has to be free to answer it. With w as context, the call is dropped
        // if the window is destroyed first.
        QTimer::singleShot(0, w, [this, act, w] {
            m_acting = false;
            act(w);
        });
    }

    QVector<Step> m_steps;
    // Index of the step being waited for; equal to the number of steps when all have been taken.
    int m_next = 0;
    // True from the moment a step is matched until its action begins.
    bool m_acting = false;
    // Doubles as the failure flag: empty means that all went as written so far.
    QString m_failure;
    QVector<Seen> m_seen;
    QTimer m_timer;
    // Time since the last step was taken, not since the start, so a long script does not run out
    // of patience.
    QElapsedTimer m_clock;
};

// Presses the real button instead of calling accept(), so whatever is connected to it runs as it
// would for a user.
void clickOk(UserDataDialog *d)
{
    d->buttonBox->button(QDialogButtonBox::Ok)->click();
}

// Sets the fields that are still empty (or all of them with `overwrite`), then OK.
std::function<void(UserDataDialog *)> fillAndAccept(const QString &name, const QString &wingsuit,
                                                    const QString &place)
{
    // Captures by value: the strings passed in are gone by the time the script calls this.
    return [=](UserDataDialog *d) {
        d->nameEdit->setCurrentText(name);
        // For speed skydiving the box is disabled and holds "n/a"; that text has to reach the
        // upload unchanged.
        if (d->wingsuitEdit->isEnabled())
            d->wingsuitEdit->setCurrentText(wingsuit);
        d->placeEdit->setText(place);
        clickOk(d);
    };
}

// More than one wingsuit is required because a single entry is the disabled "n/a" state. The place
// text shows that the lookup was answered too, so all three replies are in.
bool listsFilled(UserDataDialog *d)
{
    return d->nameEdit->count() > 0 && d->wingsuitEdit->count() > 1 && !d->placeEdit->text().isEmpty();
}

// Encodes the UTF-8 bytes and leaves only letters, digits and "-._~" as they are. A space becomes
// %20, not a plus sign: "Aura 3" gives Aura%203.
QByteArray pct(const QString &text)
{
    return QUrl::toPercentEncoding(text);
}

// The number format of the upload, with 6 significant digits: 999.5 / 43.2 becomes 23.1366.
QByteArray num(double value)
{
    return leagueNumber(value).toLatin1();
}

} // namespace

class TestPPCUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fullSubmission_data();
    void fullSubmission();
    void checksInOrderKeepTheEntries();
    void typedNameSurvivesLateList();
    void cancelSendsNothing();
    void failingReplies_data();
    void failingReplies();
    void configurationProblems_data();
    void configurationProblems();
    void submitFromEachForm_data();
    void submitFromEachForm();

private:
    // The body the upload should send for this submission of the loaded track.
    QByteArray expectedBody(const QString &name, const QString &country, const QString &place,
                            const QString &equipment, const QString &type, double begin, double end,
                            double time, double distance) const;
    // Through the environment, so it must be called before the submission starts that should use
    // it.
    void setLeague(const QString &url);
    QVector<RecordedRequest> requestsTo(const QByteArray &path) const;
    void checkNothingSecretShown(const ModalScript &script) const;
    // One submission of the loaded track by a new client, played through `script`; true when
    // the script went as written and the client is gone at the end.
    bool submit(ModalScript &script, const QString &type = QStringLiteral("WS"), double begin = 2500,
                double end = 1500, double time = 40, double distance = 3000, int timeoutMs = 30000);

    // Declared first and so destroyed last: the directory with the certificates and tracks
    // outlives the servers.
    QTemporaryDir m_dir;
    TestCertificates m_certificates;
    // One server plays both the league and the place lookup, told apart by the paths /league and
    // /lookup.
    LeagueTestServer m_server;
    // Has a certificate outside the CA file given to the client, so a connection to it has to fail
    // before any request is sent.
    LeagueTestServer m_untrusted;
    quint16 m_refusedPort = 0;
    // Created once in initTestCase() and shared by all tests; deleted in cleanupTestCase().
    MainWindow *m_window = nullptr;
    QString m_wingsuitTrack; // logbook names: a generated flight, loaded for most tests
    QString m_diveTrack;     // and the dive whose scores are known, for the forms
    UrlCatcher m_browser;
};

// Prepares what is costly and can be shared: certificates, both servers, the main window and two
// tracks. What a test may change, such as replies and environment variables, is set in init()
// instead.
void TestPPCUpload::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_certificates = makeTestCertificates(m_dir.path());
    QVERIFY2(m_certificates.error.isEmpty(), qPrintable(m_certificates.error));
    QVERIFY(m_server.start(m_certificates.serverCertificate, m_certificates.serverKey));
    QVERIFY(m_untrusted.start(m_certificates.untrustedCertificate, m_certificates.untrustedKey));
    {
        // A port nobody listens on any more.
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe closes at the end of the block, and
        // connections to the port are refused from then on.
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        m_refusedPort = probe.serverPort();
    }

    m_window = scoringWindow(m_dir, 0);
    // Before the imports, which store the wind they used.
    m_window->setGroundReference(0, 412.25);
    // Together with the 412.25 above, these values come back in each upload: QNE=412.25,
    // WindSpeed=5 from sqrt(3^2 + 4^2), and WindDir=36.8699.
    m_window->setDefaultWind(-3, -4);
    const QString dive = m_dir.filePath(QStringLiteral("dive.csv"));
    QVERIFY(writeFile(dive, Dive::csv()));
    QVERIFY(loadTrack(m_window, dive, Dive::exitRow));
    // Taken from the window after the import, because the logbook chooses the name under which the
    // track can be loaded again.
    m_diveTrack = m_window->currentTrackName();
    TrackGenOptions options;
    options.kind = TrackKind::Wingsuit;
    const QString track = m_dir.filePath(QStringLiteral("wingsuit.csv"));
    QVERIFY(writeFile(track, generateTrackCsv(options)));
    QVERIFY(loadTrack(m_window, track, -1));
    m_wingsuitTrack = m_window->currentTrackName();
    QVERIFY(m_window->sampleCount() > 100);
    // The generated flight must reach back to at least 10 s before its exit; a track without such
    // a lead-in is no use to these tests.
    QVERIFY(m_window->indexBefore(-10) >= 0);

    // From here on, opening a web address ends in m_browser. Without this, each successful
    // submission would start the desktop's browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_browser, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_browser, "openUrl");
}

// Runs before every data row, not just every test function, so each row starts with the standard
// replies, a valid configuration and no recorded requests.
void TestPPCUpload::init()
{
    // submitFromEachForm() leaves the dive loaded. The other tests need the generated flight back,
    // and reloading is skipped when it is still current.
    if (m_window->currentTrackName() != m_wingsuitTrack)
        m_window->loadTrack(m_wingsuitTrack);
    setLeague(m_server.url(QStringLiteral("/league")));
    // Set anew each time because configurationProblems() replaces or removes these variables.
    qputenv("KESTROVA_LOOKUP_URL", m_server.url(QStringLiteral("/lookup/")).toUtf8());
    qputenv("KESTROVA_LOOKUP_ACCOUNT", Account.toUtf8());
    qputenv("KESTROVA_LEAGUE_CA_CERTIFICATES", m_certificates.caFile.toUtf8());
    // Drops replies that an earlier row installed, such as one that hangs, before the good ones
    // are set.
    m_server.clearAnswers();
    m_server.setAnswer("/league/getnames.php", {200, Names});
    m_server.setAnswer("/league/getsuits.php", {200, Suits});
    m_server.setAnswer("/lookup/findNearbyPlaceNameJSON", {200, Place});
    m_server.setAnswer("/league/uploadtrack-db.php", {200, TrackId});
    m_server.clearRequests();
    m_untrusted.clearRequests();
    m_browser.urls.clear();
}

void TestPPCUpload::cleanup()
{
    // Nothing of a submission outlives its test.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// The handlers are removed while m_browser still exists, since QDesktopServices would otherwise
// keep pointing to it.
void TestPPCUpload::cleanupTestCase()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    delete m_window;
}

void TestPPCUpload::setLeague(const QString &url)
{
    qputenv("KESTROVA_LEAGUE_URL", url.toUtf8());
}

// Compares the path without its query, so the place lookup is found whatever coordinates it
// carries. The order of arrival is kept, and the result is empty when nothing was sent there.
QVector<RecordedRequest> TestPPCUpload::requestsTo(const QByteArray &path) const
{
    QVector<RecordedRequest> found;
    for (const RecordedRequest &request : m_server.requests())
        if (request.path() == path)
            found.append(request);
    return found;
}

// Goes through the message boxes a script met. The account is looked for both as written and
// percent-encoded, since an error text that quotes the request address would hold the encoded
// form.
void TestPPCUpload::checkNothingSecretShown(const ModalScript &script) const
{
    for (const ModalScript::Seen &box : script.seen()) {
        QVERIFY2(!box.text.contains(Account) && !box.text.contains(QStringLiteral("kv%20tester")),
                 qPrintable(box.text));
        QVERIFY2(!box.text.contains(QStringLiteral("127.0.0.1")) &&
                     !box.text.contains(QStringLiteral("/league")),
                 qPrintable(box.text));
    }
}

// The script has to be complete before this call, as its timer answers windows as soon as the
// client opens them. It works the same whether submitTrack() returns at once or blocks in an event
// loop.
bool TestPPCUpload::submit(ModalScript &script, const QString &type, double begin, double end, double time,
                           double distance, int timeoutMs)
{
    // The client deletes itself when it has finished; the QPointer then turns null, which is how
    // the wait below sees the end.
    QPointer<PPCUpload> upload = new PPCUpload(m_window);
    // Before submitTrack(), so that the first requests already have this limit.
    upload->setRequestTimeout(timeoutMs);
    upload->submitTrack(type, begin, end, time, distance);
    const bool played = script.finish();
    // Also after a failure: the next test starts without this one's windows.
    return QTest::qWaitFor([&] { return !upload; }, 60000) && played;
}

// Builds the body from the arguments and the loaded track. Field order counts, since the result is
// compared byte for byte: HorizontalSpeed appears twice, and the profile comes last, as plain JSON
// without percent-encoding.
QByteArray TestPPCUpload::expectedBody(const QString &name, const QString &country, const QString &place,
                                       const QString &equipment, const QString &type, double begin,
                                       double end, double time, double distance) const
{
    const TrackData &track = m_window->track();
    // The time stamp is that of the fix just before the exit, which is time 0 of the track.
    const QDateTime timestamp = track[indexBefore(track, 0)].time;
    // windE -3, windN -4: 5 m/s from atan2(3, 4).
    const double direction = std::atan2(3.0, 4.0) * 180 / M_PI;
    return "Source=KVW&Name=" + pct(name) + "&CountryCode=" + pct(country) + "&Place=" + pct(place) +
           "&QNE=412.25&Equipment=" + pct(equipment) + "&Type=" + type.toLatin1() +
           "&Timestamp=" + isoUtcText(timestamp).toLatin1() + "&WindowBegin=" + num(begin) +
           "&WindowEnd=" + num(end) + "&WindDir=" + num(direction) + "&WindSpeed=5&Time=" + num(time) +
           "&Distance=" + num(distance) + "&VerticalSpeed=" + num((begin - end) / time) +
           "&HorizontalSpeed=" + num(distance / time) + "&HorizontalSpeed=" + num(distance / time) +
           "&Profile=" + flightProfileJson(track);
}

// The types differ in the wingsuit: WS loads the list and needs a choice, while SS sends "n/a" and
// must not ask for the list.
void TestPPCUpload::fullSubmission_data()
{
    QTest::addColumn<QString>("type");
    QTest::addRow("wingsuit") << QStringLiteral("WS");
    QTest::addRow("speed skydiving") << QStringLiteral("SS");
}

void TestPPCUpload::fullSubmission()
{
    QFETCH(QString, type);
    const bool wingsuit = type == QLatin1String("WS");
    ModalScript script;
    // Set inside the action and checked after the submission. A QCOMPARE in a lambda leaves only
    // the lambda, so a later check makes sure the action got this far.
    bool suitState = false;
    script.dialog(
        QStringLiteral("filled"),
        [wingsuit](UserDataDialog *d) {
            return d->nameEdit->count() > 0 && !d->placeEdit->text().isEmpty() &&
                   (!wingsuit || d->wingsuitEdit->count() > 1);
        },
        [&](UserDataDialog *d) {
            QCOMPARE(d->objectName(), QStringLiteral("Dialog"));
            QCOMPARE(d->windowTitle(), QStringLiteral("User Data"));
            // An empty item, then the lines as sent (the last one empty).
            QCOMPARE(d->nameEdit->count(), 4);
            QCOMPARE(d->nameEdit->itemText(0), QString());
            QCOMPARE(d->nameEdit->itemText(1), QStringLiteral("Jörg Müller, SUI"));
            QCOMPARE(d->placeEdit->text(), QStringLiteral("Zürich Oerlikon"));
            suitState = wingsuit ? d->wingsuitEdit->isEnabled() && d->wingsuitEdit->itemText(1) == "Aura 3"
                                 : !d->wingsuitEdit->isEnabled() && d->wingsuitEdit->count() == 1 &&
                                       d->wingsuitEdit->currentText() == "n/a";
            // Item 1 is "Jörg Müller, SUI", which the upload has to split into a name and a
            // country code.
            d->nameEdit->setCurrentIndex(1);
            if (wingsuit)
                d->wingsuitEdit->setCurrentIndex(1);
            clickOk(d);
        });
    script.box(QStringLiteral("Success"), QStringLiteral("Track submitted successfully."));

    // The fractions make the number format visible: (2500 - 1500.5) / 43.2 gives 23.1366 and
    // 3050.75 / 43.2 gives 70.6192.
    QVERIFY2(submit(script, type, 2500, 1500.5, 43.2, 3050.75), qPrintable(script.failure()));
    QVERIFY(suitState);
    QCOMPARE(script.seen().size(), 1);

    const QUrl page(m_server.url(QStringLiteral("/league/showTrack.php&?track=abc-123_X")));
    QCOMPARE(m_browser.urls, QList<QUrl>{page});

    const QVector<RecordedRequest> requests = m_server.requests();
    // Names, place and upload for both types, plus the wingsuits for WS. A repeated request would
    // show up in this count.
    QCOMPARE(requests.size(), wingsuit ? 4 : 3);
    for (const RecordedRequest &request : requests) {
        QCOMPARE(request.header("User-Agent"), QByteArray("Kestrova Viewer"));
        QCOMPARE(request.header("Charset"), QByteArray("utf8"));
    }
    QCOMPARE(requestsTo("/league/getnames.php").size(), 1);
    QCOMPARE(requestsTo("/league/getnames.php").first().method, QByteArray("GET"));
    QCOMPARE(requestsTo("/league/getsuits.php").size(), wingsuit ? 1 : 0);

    // The place is looked up for the landing point, not for the exit.
    const TrackSample &landing = m_window->sampleAt(m_window->landingIndex());
    const QVector<RecordedRequest> place = requestsTo("/lookup/findNearbyPlaceNameJSON");
    QCOMPARE(place.size(), 1);
    QCOMPARE(place.first().method, QByteArray("GET"));
    // The plus sign of the account must arrive as %2B, because a bare one in a query is commonly
    // read as a space.
    QCOMPARE(place.first().target, "/lookup/findNearbyPlaceNameJSON?lat=" + num(landing.lat) +
                                       "&lng=" + num(landing.lon) + "&username=kv%20tester%2B1");

    const QVector<RecordedRequest> uploads = requestsTo("/league/uploadtrack-db.php");
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().method, QByteArray("POST"));
    QCOMPARE(uploads.first().header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
    const QByteArray body = uploads.first().body;
    QCOMPARE(body, expectedBody(QStringLiteral("Jörg Müller"), QStringLiteral("SUI"),
                                QStringLiteral("Zürich Oerlikon"),
                                wingsuit ? QStringLiteral("Aura 3") : QStringLiteral("n/a"), type, 2500,
                                1500.5, 43.2, 3050.75));
    // The spelled-out parts, independent of the helper above.
    QVERIFY(body.startsWith("Source=KVW&Name=J%C3%B6rg%20M%C3%BCller&CountryCode=SUI&"
                            "Place=Z%C3%BCrich%20Oerlikon&QNE=412.25&Equipment=" +
                            QByteArray(wingsuit ? "Aura%203" : "n%2Fa") + "&Type=" + type.toLatin1() + "&"));
    QVERIFY(body.contains("&WindowBegin=2500&WindowEnd=1500.5&WindDir=36.8699&WindSpeed=5&Time=43.2&"
                          "Distance=3050.75&VerticalSpeed=23.1366&HorizontalSpeed=70.6192&"
                          "HorizontalSpeed=70.6192&Profile={\""));
    QVERIFY(body.endsWith("]}"));
}

// Walks through the checks one at a time: wingsuit, then place, then name and country code. After
// each error the dialog shows again with the entries kept, so each action corrects only what was
// reported last.
void TestPPCUpload::checksInOrderKeepTheEntries()
{
    ModalScript script;
    // Wingsuit and place empty together: only the wingsuit is reported.
    script.dialog(QStringLiteral("filled"), listsFilled,
                  fillAndAccept(QStringLiteral("Doe"), QString(), QString()));
    script.box(QStringLiteral("Error"), QStringLiteral("Wingsuit must not be empty!"));
    script.dialog(
        QStringLiteral("again, as left"),
        [](UserDataDialog *d) { return d->nameEdit->currentText() == QLatin1String("Doe"); },
        [](UserDataDialog *d) {
            d->wingsuitEdit->setCurrentText(QStringLiteral("Corvid"));
            clickOk(d);
        });
    script.box(QStringLiteral("Error"), QStringLiteral("Place must not be empty!"));
    script.dialog(
        QStringLiteral("place"), [](UserDataDialog *d) { return d->wingsuitEdit->currentText() == "Corvid"; },
        [](UserDataDialog *d) {
            d->placeEdit->setText(QStringLiteral("Lauterbrunnen Tal"));
            clickOk(d);
        });
    script.box(QStringLiteral("Error"), QStringLiteral("Invalid Name/CountryCode!"));
    script.dialog(
        QStringLiteral("two letters"), [](UserDataDialog *d) { return !d->placeEdit->text().isEmpty(); },
        [](UserDataDialog *d) {
            // Has a comma this time, but the code has two letters where three are needed, so the
            // same error must return.
            d->nameEdit->setCurrentText(QStringLiteral("Doe, US"));
            clickOk(d);
        });
    script.box(QStringLiteral("Error"), QStringLiteral("Invalid Name/CountryCode!"));
    script.dialog(
        QStringLiteral("valid"), [](UserDataDialog *) { return true; },
        [](UserDataDialog *d) {
            // Only the last comma separates the country: the upload gets the name "Doe, John" and
            // the code USA.
            d->nameEdit->setCurrentText(QStringLiteral("Doe, John, USA"));
            clickOk(d);
        });
    script.box(QStringLiteral("Success"), QStringLiteral("Track submitted successfully."));

    QVERIFY2(submit(script), qPrintable(script.failure()));
    // Waits, because the page may open a little after the success box is closed.
    QTRY_COMPARE(m_browser.urls.size(), 1);
    const QVector<RecordedRequest> uploads = requestsTo("/league/uploadtrack-db.php");
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(uploads.first().body, expectedBody(QStringLiteral("Doe, John"), QStringLiteral("USA"),
                                                QStringLiteral("Lauterbrunnen Tal"), QStringLiteral("Corvid"),
                                                QStringLiteral("WS"), 2500, 1500, 40, 3000));
}

void TestPPCUpload::typedNameSurvivesLateList()
{
    // The delay of 400 ms leaves time to type before the answer comes; tick() looks every 10 ms
    // and catches the dialog while its list is still empty.
    ServerAnswer late{200, Names};
    late.delayMs = 400;
    m_server.setAnswer("/league/getnames.php", late);
    // Reuses the object, so the place answer has the same delay and only its body differs.
    late.body = Place;
    m_server.setAnswer("/lookup/findNearbyPlaceNameJSON", late);
    ModalScript script;
    script.dialog(
        QStringLiteral("before the lists"), [](UserDataDialog *d) { return d->nameEdit->count() == 0; },
        [](UserDataDialog *d) {
            // Does not press OK, so the next two steps meet the same open dialog.
            d->nameEdit->setCurrentText(QStringLiteral("Kim Lee, KOR"));
            d->placeEdit->setText(QStringLiteral("My field"));
        });
    // The answers fill the lists and keep what was typed.
    script.dialog(
        QStringLiteral("lists in"), [](UserDataDialog *d) { return d->nameEdit->count() == 4; },
        [](UserDataDialog *d) {
            QCOMPARE(d->nameEdit->currentText(), QStringLiteral("Kim Lee, KOR"));
            // Item 2 is Corvid. The wingsuit list has no delay here, unlike the names that this
            // step waited for.
            d->wingsuitEdit->setCurrentIndex(2);
        });
    script.dialog(
        QStringLiteral("place answered"),
        [this](UserDataDialog *) { return requestsTo("/lookup/findNearbyPlaceNameJSON").size() == 1; },
        [](UserDataDialog *d) {
            // Give the late place answer time to arrive; it must not replace the typed place.
            QTest::qWait(700);
            QCOMPARE(d->placeEdit->text(), QStringLiteral("My field"));
            clickOk(d);
        });
    script.box(QStringLiteral("Success"), QStringLiteral("Track submitted successfully."));

    QVERIFY2(submit(script), qPrintable(script.failure()));
    QTRY_COMPARE(requestsTo("/league/uploadtrack-db.php").size(), 1);
    QVERIFY(
        requestsTo("/league/uploadtrack-db.php")
            .first()
            .body.startsWith(
                "Source=KVW&Name=Kim%20Lee&CountryCode=KOR&Place=My%20field&QNE=412.25&Equipment=Corvid&"));
}

// Cancels a dialog that is completely filled, so that missing data cannot be the reason why
// nothing is uploaded.
void TestPPCUpload::cancelSendsNothing()
{
    ModalScript script;
    script.dialog(QStringLiteral("filled"), listsFilled, [](UserDataDialog *d) {
        d->nameEdit->setCurrentIndex(2);
        d->buttonBox->button(QDialogButtonBox::Cancel)->click();
    });
    script.box(QStringLiteral("Submit to PPC"), QStringLiteral("Upload aborted"));

    QVERIFY2(submit(script), qPrintable(script.failure()));
    // Gives a request sent by mistake time to reach the server before the count is checked.
    QTest::qWait(100);
    QCOMPARE(requestsTo("/league/uploadtrack-db.php").size(), 0);
    QVERIFY(m_browser.urls.isEmpty());
}

// Rows fall into two groups. A failed list or lookup costs only its help: an error box appears and
// the user types the entry. A failed upload ends the submission with an error and no page opened.
void TestPPCUpload::failingReplies_data()
{
    QTest::addColumn<QString>("league"); // "good", "refused" or "untrusted"
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<ServerAnswer>("answer");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QStringList>("dialogErrors"); // a part of each "Error" box while the dialog is open
    QTest::addColumn<QString>("uploadError");      // empty: the submission succeeds
    QTest::addColumn<QString>("missing");          // the field the failure leaves empty

    const QByteArray names = "/league/getnames.php";
    const QByteArray suits = "/league/getsuits.php";
    const QByteArray place = "/lookup/findNearbyPlaceNameJSON";
    const QByteArray upload = "/league/uploadtrack-db.php";
    // 4194305 bytes, one more than the limit of 4194304 named in the message.
    const QByteArray huge((4 << 20) + 1, 'x');
    const int t = 30000;
    const QString ok;
    const QString pilots = QStringLiteral("list of pilots could not be loaded.\n");
    const QString notId = QStringLiteral("did not answer with a track identifier");
    // Accepts the request but leaves the client waiting, so only the client's own limit can end
    // it.
    ServerAnswer hang{200, TrackId, ServerAnswer::Hang};

    QTest::newRow("names HTTP 500")
        << "good" << names << ServerAnswer{500, "oops"} << t
        << QStringList{pilots + "The server answered with status 500 Internal Server Error."} << ok << "name";
    QTest::newRow("wingsuits connection closed")
        << "good" << suits << ServerAnswer{200, Suits, ServerAnswer::Close} << t
        << QStringList{"list of wingsuits could not be loaded.\nThe server closed the connection"} << ok
        << "wingsuit";
    QTest::newRow("names oversized") << "good" << names << ServerAnswer{200, huge} << t
                                     << QStringList{pilots +
                                                    "The server's answer is larger than 4194304 bytes"}
                                     << ok << "name";
    QTest::newRow("place malformed JSON")
        << "good" << place << ServerAnswer{200, "{\"geonames\":[{\"name\""} << t
        << QStringList{"landing could not be looked up.\nThe place lookup's "
                       "answer is not JSON."}
        << ok << "place";
    // Long enough for the other requests to be answered, also in a slow (sanitizer) build.
    const int limit = 4000;
    QTest::newRow("place time-out")
        << "good" << place << ServerAnswer{200, Place, ServerAnswer::Hang} << limit
        << QStringList{"landing could not be looked up.\nThe server did not answer within 4 s."} << ok
        << "place";
    QTest::newRow("place HTTP 500") << "good" << place << ServerAnswer{500, "{}"} << t
                                    << QStringList{"status 500"} << ok << "place";
    QTest::newRow("upload HTTP 500")
        << "good" << upload << ServerAnswer{500, "abc"} << t << QStringList()
        << "The track could not be submitted.\nThe server answered with status 500" << ok;
    // A redirect must be reported as an error, not followed: the posted data may go only to the
    // configured address.
    QTest::newRow("upload redirected")
        << "good" << upload << ServerAnswer{302, "abc"} << t << QStringList() << "status 302 Found" << ok;
    QTest::newRow("upload time-out")
        << "good" << upload << hang << limit << QStringList()
        << "The track could not be submitted.\nThe server did not answer within 4 s." << ok;
    QTest::newRow("upload oversized") << "good" << upload << ServerAnswer{200, huge} << t << QStringList()
                                      << "larger than 4194304 bytes" << ok;
    // Without a length header the size is not known in advance, so the limit has to act on the
    // bytes as they arrive.
    QTest::newRow("upload oversized, no length")
        << "good" << upload << ServerAnswer{200, huge, ServerAnswer::AnswerWithoutLength} << t
        << QStringList() << "larger than 4194304 bytes" << ok;
    QTest::newRow("upload closed") << "good" << upload << ServerAnswer{200, "", ServerAnswer::Close} << t
                                   << QStringList() << "closed the connection" << ok;
    // This row and the next four answer with status 200 but without a usable identifier. The text
    // would become part of the address that is opened, so it has to be checked first.
    QTest::newRow("upload answers a page") << "good" << upload << ServerAnswer{200, "<html><b>1</b></html>"}
                                           << t << QStringList() << notId << ok;
    QTest::newRow("upload answers an address")
        << "good" << upload << ServerAnswer{200, "javascript:alert(1)"} << t << QStringList() << notId << ok;
    QTest::newRow("upload answers a query")
        << "good" << upload << ServerAnswer{200, "12&next=x"} << t << QStringList() << notId << ok;
    QTest::newRow("upload answers nothing")
        << "good" << upload << ServerAnswer{200, ""} << t << QStringList() << notId << ok;
    // The characters are all allowed; only the length is wrong.
    QTest::newRow("upload answers 65 characters")
        << "good" << upload << ServerAnswer{200, QByteArray(65, 'a')} << t << QStringList() << notId << ok;
    // Names and wingsuits both come from the league, hence two errors. The place lookup uses the
    // other server and still works, and the upload then fails in the same way.
    QTest::newRow("league refuses connections")
        << "refused" << QByteArray() << ServerAnswer() << t
        << QStringList{"The server refused the connection.", "The server refused the connection."}
        << "The server refused the connection."
        << "name";
    QTest::newRow("league certificate untrusted")
        << "untrusted" << QByteArray() << ServerAnswer() << t
        << QStringList{"certificate is not trusted", "certificate is not trusted"}
        << "certificate is not trusted"
        << "name";
}

void TestPPCUpload::failingReplies()
{
    QFETCH(QString, league);
    QFETCH(QByteArray, path);
    QFETCH(ServerAnswer, answer);
    QFETCH(int, timeoutMs);
    QFETCH(QStringList, dialogErrors);
    QFETCH(QString, uploadError);
    QFETCH(QString, missing);
    // Replaces the league address set by init(); the lookup address stays, so the place is still
    // found.
    if (league == QLatin1String("refused"))
        setLeague(QStringLiteral("https://127.0.0.1:%1/league").arg(m_refusedPort));
    else if (league == QLatin1String("untrusted"))
        setLeague(m_untrusted.url(QStringLiteral("/league")));
    // Overrides a single reply and leaves the others good. The rows in which the whole league is
    // down have no path and skip this.
    if (!path.isEmpty())
        m_server.setAnswer(path, answer);
    const bool leagueDown = league != QLatin1String("good");

    ModalScript script;
    for (const QString &error : qAsConst(dialogErrors))
        script.box(QStringLiteral("Error"), error);
    // What did not fail fills the dialog all the same.
    script.dialog(
        QStringLiteral("what did not fail"),
        [=](UserDataDialog *d) {
            // Waits for each field the row does not expect to stay empty. With the league down,
            // `missing` names only the pilots, so leagueDown excuses the wingsuits as well, and
            // the place alone is awaited.
            return (missing == QLatin1String("name") || d->nameEdit->count() == 4) &&
                   (missing == QLatin1String("wingsuit") || leagueDown || d->wingsuitEdit->count() == 4) &&
                   (missing == QLatin1String("place") || !d->placeEdit->text().isEmpty());
        },
        [=](UserDataDialog *d) {
            if (missing == QLatin1String("name"))
                QCOMPARE(d->nameEdit->count(), 0);
            if (missing == QLatin1String("wingsuit"))
                QCOMPARE(d->wingsuitEdit->count(), 0);
            if (missing == QLatin1String("place"))
                QVERIFY(d->placeEdit->text().isEmpty());
            if (missing != QLatin1String("place"))
                QCOMPARE(d->placeEdit->text(), QStringLiteral("Zürich Oerlikon"));
            // fillAndAccept() returns a function, which is called at once with d. The found place
            // is passed back unchanged, as the function sets the field in any case.
            fillAndAccept(QStringLiteral("Anna Smith, USA"), QStringLiteral("Corvid"),
                          missing == QLatin1String("place") ? QStringLiteral("Typed place")
                                                            : d->placeEdit->text())(d);
        });
    if (uploadError.isEmpty())
        script.box(QStringLiteral("Success"), QStringLiteral("Track submitted successfully."));
    else
        script.box(QStringLiteral("Error"), uploadError);

    QVERIFY2(submit(script, QStringLiteral("WS"), 2500, 1500, 40, 3000, timeoutMs),
             qPrintable(script.failure()));
    checkNothingSecretShown(script);

    if (uploadError.isEmpty()) {
        QCOMPARE(m_browser.urls.size(), 1);
        const QVector<RecordedRequest> uploads = requestsTo("/league/uploadtrack-db.php");
        QCOMPARE(uploads.size(), 1);
        QVERIFY(uploads.first().body.startsWith("Source=KVW&Name=Anna%20Smith&CountryCode=USA&Place="));
    } else {
        // A page that opened in spite of the error would come after the box, so the check waits a
        // moment.
        QTest::qWait(50);
        QVERIFY(m_browser.urls.isEmpty());
    }
    // Nothing at all crossed a connection whose certificate was refused.
    QVERIFY(m_untrusted.requests().isEmpty());
}

// Each row spoils one variable and leaves the rest as init() set them. "absent" and "garbage" are
// markers that the test replaces with paths in its temporary directory.
void TestPPCUpload::configurationProblems_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("no league") << QByteArray("KESTROVA_LEAGUE_URL") << QByteArray()
                               << QStringLiteral("No league server is configured");
    QTest::newRow("league over http")
        << QByteArray("KESTROVA_LEAGUE_URL") << QByteArray("http://127.0.0.1:1/")
        << QStringLiteral("not a valid https address");
    QTest::newRow("lookup not a web address") << QByteArray("KESTROVA_LOOKUP_URL") << QByteArray("ftp://x/")
                                              << QStringLiteral("place lookup address is not");
    QTest::newRow("CA file missing") << QByteArray("KESTROVA_LEAGUE_CA_CERTIFICATES") << QByteArray("absent")
                                     << QStringLiteral(
                                            "extra CA certificates configured for the league cannot be read");
    QTest::newRow("CA file without certificates")
        << QByteArray("KESTROVA_LEAGUE_CA_CERTIFICATES") << QByteArray("garbage")
        << QStringLiteral("extra CA certificates configured for the league cannot be read");
}

void TestPPCUpload::configurationProblems()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, message);
    if (value == "absent") {
        value = m_dir.filePath(QStringLiteral("absent.pem")).toUtf8();
    } else if (value == "garbage") {
        value = m_dir.filePath(QStringLiteral("garbage.pem")).toUtf8();
        // Starts like a PEM certificate but holds none. The file can be opened, so the client must
        // notice that nothing usable was read from it.
        QVERIFY(writeFile(QString::fromUtf8(value), "-----BEGIN CERTIFICATE-----\nnot one\n"));
    }
    // An empty value in the row stands for a variable that is not set at all.
    if (value.isEmpty())
        qunsetenv(variable.constData());
    else
        qputenv(variable.constData(), value);
    ModalScript script;
    // The only step: the problem has to be reported before the dialog opens. A dialog would not
    // fit this step and would fail the script.
    script.box(QStringLiteral("Submit to PPC"), message);
    QVERIFY2(submit(script), qPrintable(script.failure()));
    QTest::qWait(100);
    QVERIFY(m_server.requests().isEmpty());
    QVERIFY(m_browser.urls.isEmpty());
    checkNothingSecretShown(script);
}

// The times give the expected window in seconds after the exit; the test turns them into
// elevation, distance and speeds with the formulas of the dive.
void TestPPCUpload::submitFromEachForm_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("begin"); // s from exit
    QTest::addColumn<double>("end");
    // The FAI window 2500..1500 m, crossed halfway between two fixes.
    QTest::newRow("PPC") << int(ScoringDiscipline::PPC) << "WS" << 32.1 << 52.1;
    // The fastest 3 s.
    QTest::newRow("Speed Skydiving") << int(ScoringDiscipline::Speed) << "SS" << 20.0 << 23.0;
    // The two moments entered in the form.
    QTest::newRow("Performance Records") << int(ScoringDiscipline::Performance) << "WS" << 30.0 << 50.0;
}

void TestPPCUpload::submitFromEachForm()
{
    QFETCH(int, mode);
    QFETCH(QString, type);
    QFETCH(double, begin);
    QFETCH(double, end);
    const bool wingsuit = type == QLatin1String("WS");
    if (m_window->currentTrackName() != m_diveTrack)
        m_window->loadTrack(m_diveTrack);
    m_window->selectScoringMode(mode);
    auto *view = m_window->findChild<ScoringView *>();
    QVERIFY(view);
    QWidget *form = view->form(mode);
    if (mode == int(ScoringDiscipline::Performance)) {
        auto *startEdit = form->findChild<QLineEdit *>(QStringLiteral("startEdit"));
        auto *endEdit = form->findChild<QLineEdit *>(QStringLiteral("endEdit"));
        startEdit->setText(QString::number(begin));
        endEdit->setText(QString::number(end));
        // setText() does not emit this signal, so it is sent by hand to make the form take over
        // the new times, as it would when the user leaves the field.
        emit endEdit->editingFinished();
    } else {
        // The button takes the competition window, whatever the form shows.
        auto *topEdit = form->findChild<QLineEdit *>(QStringLiteral("topEdit"));
        // Not every form has this field, so its absence is no failure.
        if (topEdit) {
            // Moves the window shown from 2500 to 3000 m. For PPC the upload must still begin at
            // 2500 m, the elevation at 32.1 s.
            topEdit->setText(QStringLiteral("3000"));
            emit topEdit->editingFinished();
        }
    }
    auto *button = form->findChild<QPushButton *>(QStringLiteral("ppcButton"));
    QVERIFY(button);
    QTRY_VERIFY(button->isEnabled());

    // Created before the click, because its timer must already be running when the button opens
    // the dialog.
    ModalScript script;
    script.dialog(
        QStringLiteral("filled"),
        [wingsuit](UserDataDialog *d) {
            return d->nameEdit->count() > 0 && !d->placeEdit->text().isEmpty() &&
                   (wingsuit ? d->wingsuitEdit->count() > 1 : !d->wingsuitEdit->isEnabled());
        },
        fillAndAccept(QStringLiteral("Anna Smith, USA"), QStringLiteral("Corvid"), QStringLiteral("Mürren")));
    script.box(QStringLiteral("Success"), QStringLiteral("Track submitted successfully."));
    button->click();
    QVERIFY2(script.finish(), qPrintable(script.failure()));
    QTRY_COMPARE(m_browser.urls.size(), 1);

    const QVector<RecordedRequest> uploads = requestsTo("/league/uploadtrack-db.php");
    QCOMPARE(uploads.size(), 1);
    QCOMPARE(requestsTo("/league/getsuits.php").size(), wingsuit ? 1 : 0);
    const QByteArray body = uploads.first().body;
    // Every field in its place; the numbers to 6 significant digits.
    const QList<QByteArray> fields = body.left(body.indexOf("&Profile=")).split('&');
    const QByteArrayList keys{
        "Source",          "Name",           "CountryCode", "Place",       "QNE",
        "Equipment",       "Type",           "Timestamp",   "WindowBegin", "WindowEnd",
        "WindDir",         "WindSpeed",      "Time",        "Distance",    "VerticalSpeed",
        "HorizontalSpeed", "HorizontalSpeed"};
    QCOMPARE(fields.size(), keys.size());
    // HorizontalSpeed occurs twice and the hash keeps the later one; the loop has checked that
    // both are present and in place.
    QHash<QByteArray, QByteArray> value;
    for (int i = 0; i < fields.size(); ++i) {
        QCOMPARE(fields[i].left(fields[i].indexOf('=')), keys[i]);
        value.insert(keys[i], fields[i].mid(fields[i].indexOf('=') + 1));
    }
    QCOMPARE(value["Name"], QByteArray("Anna%20Smith"));
    QCOMPARE(value["Place"], QByteArray("M%C3%BCrren"));
    QCOMPARE(value["Equipment"], QByteArray(wingsuit ? "Corvid" : "n%2Fa"));
    QCOMPARE(value["Type"], type.toLatin1());
    const TrackData &track = m_window->track();
    // The fix just before the exit row, the same one that expectedBody() finds through
    // indexBefore().
    QCOMPARE(value["Timestamp"], isoUtcText(track[Dive::exitRow - 1].time).toLatin1());
    const double time = end - begin;
    // Expected values come from the formulas that define the dive, not from the scoring code, so
    // an error there cannot cancel itself out.
    const double distance = Dive::equatorDistance(Dive::lonAt(begin), Dive::lonAt(end));
    const double fall = Dive::elevationAt(begin) - Dive::elevationAt(end);
    // A relative tolerance of 1e-5, which leaves room for rounding to 6 digits: for 2500 it allows
    // 0.025. Below 1 it becomes an absolute 1e-5, so an expected 0 does not demand an exact match.
    const auto close = [](const QByteArray &text, double expected) {
        return std::abs(text.toDouble() - expected) <= 1e-5 * std::max(1.0, std::abs(expected));
    };
    QVERIFY2(close(value["WindowBegin"], Dive::elevationAt(begin)), value["WindowBegin"]);
    QVERIFY2(close(value["WindowEnd"], Dive::elevationAt(end)), value["WindowEnd"]);
    QVERIFY2(close(value["Time"], time), value["Time"]);
    QVERIFY2(close(value["Distance"], distance), value["Distance"]);
    QVERIFY2(close(value["VerticalSpeed"], fall / time), value["VerticalSpeed"]);
    QVERIFY2(close(value["HorizontalSpeed"], distance / time), value["HorizontalSpeed"]);
    // From index 8, WindowBegin, the fields are numbers. Reading one and formatting it again must
    // give the same text, which shows that it was written in the league's format.
    for (const QByteArray &key : keys.mid(8))
        QVERIFY2(value[key] == leagueNumber(value[key].toDouble()).toLatin1(), key + '=' + value[key]);
    // The dive starts 10 s before its exit, so its first fix sets the profile's reference.
    QCOMPARE(body.mid(body.indexOf("&Profile=") + 9), flightProfileJson(track));
    QVERIFY(body.contains("\"times\":[-9,"));
}

// Starts a full QApplication, which the main window and the dialogs need.
QTEST_MAIN(TestPPCUpload)
#include "test_ppcupload.moc"
