// The four scoring forms in the real main window, on a crafted dive whose results are known in
// closed form: their edits, buttons, results in both unit systems, enabling rules and Escape.
#include "app/mainwindow.h"
#include "scoring/flarescoring.h"
#include "scoring/leagueentry.h"
#include "scoring/performancescoring.h"
#include "scoring/ppcscoring.h"
#include "scoring/scoringform.h"
#include "scoring/scoringtext.h"
#include "scoring/scoringview.h"
#include "scoring/speedscoring.h"
#include "tests/scoringtesting.h"
#include "tests/testfiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The PPC window's horizontal distance on the dive: 100 fixes of longitude.
const double windowDistance = Dive::equatorDistance(0, 100 * Dive::lonStep);

} // namespace

// Drives a real MainWindow through its widgets, then compares the text on the forms, the values in
// the scoring methods and the league entries with numbers worked out from the dive. The dive is
// 4000 m at exit and falls at 50 m/s, except for 3 s at 70 m/s from 3000 m to 2790 m and a climb
// of 15 m starting at 2640 m. A test normally calls load() first and then show() for its form;
// tests that skip load() check the state without a track. Mode 0 is PPC, 1 speed, 2 performance
// and 5 flare.
class TestScoringForms : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase() once, and init() and cleanup() around each test function and
    // each of its data rows, so a row starts with a new window and nothing left over from the row
    // before.
    void initTestCase();
    void init();
    void cleanup();

    void objectNamesAndTexts();

    // Qt Test pairs a function with its rows by name: the _data slot must keep the name of its
    // test plus the suffix, or the test runs without rows and its QFETCH fails.
    void ppcResults_data();
    void ppcResults();
    void ppcEditsAndWindowButtons();
    void ppcMeasureAndScore_data();
    void ppcMeasureAndScore();
    void ppcLaneWidgetsFollowTheCheckBox();
    void ppcWithoutWindow_data();
    void ppcWithoutWindow();
    void ppcWindowOfNoTime();
    void ppcEscapeEndsThePickAndDropsEdits();

    void speedResults_data();
    void speedResults();
    void speedEditsInFeet();
    void speedWithoutInterval();
    void speedEscapeReturnsFocus();
    void speedOnAnEmptyTrackChangesNothing();

    void performanceResults();
    void performanceSubmissionNeedsStartBeforeEnd();
    void performanceClampsToTheTrack();

    void flareResults_data();
    void flareResults();
    void flareButtonsStayEnabled();

    void optimalTrackWithoutResultKeepsTheWayBack_data();
    void optimalTrackWithoutResultKeepsTheWayBack();
    void optimizeScoresTheOptimalTrack_data();
    void optimizeScoresTheOptimalTrack();
    void submitUsesTheCompetitionWindowOnTheLoadedTrack_data();
    void submitUsesTheCompetitionWindowOnTheLoadedTrack();

private:
    // A failing QVERIFY records the failure and returns from this helper only; the calling test
    // goes on to its next line.
    void load() { QVERIFY(loadTrack(m_window, m_divePath, Dive::exitRow)); }
    void show(int mode) { m_window->selectScoringMode(mode); }
    // The lookup starts at one form because object names repeat between forms: label_2 and
    // ppcButton, for example, exist on several of them.
    ScoringForm *form(int mode) const { return m_window->findChild<ScoringView *>()->form(mode); }
    template <typename T = QWidget> T *child(int mode, const char *name) const
    {
        // Callers use the result without a check, so a misspelt name or wrong type is first seen
        // as the warning below, which gives the name.
        T *w = form(mode)->findChild<T *>(QLatin1String(name));
        if (!w)
            qWarning("no %s", name);
        return w;
    }
    QString text(int mode, const char *name) const
    {
        // Takes line edits and labels only: whatever is not a line edit is cast to QLabel and used
        // directly.
        QWidget *w = child(mode, name);
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            return edit->text();
        return qobject_cast<QLabel *>(w)->text();
    }
    bool enabled(int mode, const char *name) const { return child(mode, name)->isEnabled(); }
    // Types the text into the edit and finishes it with Return, as a user does.
    void enter(int mode, const char *name, const QString &value)
    {
        // Real key events are sent rather than setText(), so the form sees the same editing and
        // Return as from a keyboard. Selecting everything first makes the typed value replace the
        // old text instead of being added to it.
        QLineEdit *edit = child<QLineEdit>(mode, name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, value);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    void setUnits(int units)
    {
        // The action has no argument for the wanted system, so it is triggered only when the
        // current one differs. Triggering it regardless would leave the wanted system again.
        if (m_window->unitSystem() != units)
            m_window->on_actionChangeUnits_triggered();
    }
    // The cast gives null when the method at this mode is of another class, so the mode and M must
    // belong together, such as 0 with PPCScoring.
    template <typename M> M *method(int mode) const
    {
        return qobject_cast<M *>(m_window->scoringMethodAt(mode));
    }

    // Lives as long as the test object, since the dive file is written once and read by every
    // load().
    QTemporaryDir m_files;
    QString m_divePath;
    // Replaced for each test, so that nothing stored there by one test is seen by the next.
    QScopedPointer<QTemporaryDir> m_logbook;
    // Owned here and deleted by cleanup(); valid only while a test runs.
    MainWindow *m_window = nullptr;
};

// If the file cannot be written, Qt Test skips the test functions, which could not load the dive
// anyway.
void TestScoringForms::initTestCase()
{
    m_divePath = m_files.filePath(QStringLiteral("dive.csv"));
    QVERIFY(writeFile(m_divePath, Dive::csv()));
}

void TestScoringForms::init()
{
    // The old directory is removed at this point. The window that used it is already gone, because
    // cleanup() ran after the previous test.
    m_logbook.reset(new QTemporaryDir);
    m_window = scoringWindow(*m_logbook, Metric);
}

void TestScoringForms::cleanup()
{
    // Qt Test calls cleanup() after a failed test too, so the window is freed even when a QVERIFY
    // left the test early.
    delete m_window;
    m_window = nullptr;
}

namespace {

// Every labelled widget of the four forms: its object name, text or title, and whether it is
// enabled once the window has started (lane widgets follow the lane switch, off at first).
struct NamedWidget
{
    // The index given to form(), not a row number: the table goes from 2 to 5 because the flare
    // form is number 5.
    int mode;
    const char *name, *text;
    bool enabled;
};
// The state before a track is loaded, in metric units. With no result to act on, the PPC and speed
// forms have their track and submit buttons off, and so has the performance form its submit
// button, while the flare form keeps its three buttons on. The speed form shows its limits in feet
// even here.
const NamedWidget namedWidgets[] = {
    {0, "groupBox", "Settings", true},
    {0, "label", "Top:", true},
    {0, "topUnits", "m", true},
    {0, "label_2", "Bottom:", true},
    {0, "bottomUnits", "m", true},
    {0, "faiButton", "FAI", true},
    {0, "upButton", "...", true},
    {0, "downButton", "...", true},
    {0, "groupBox_3", "Designated lane", true},
    {0, "drawLaneCheck", "Draw lane", true},
    {0, "label_3", "Latitude:", false},
    {0, "latUnits", "deg", false},
    {0, "label_4", "Longitude:", false},
    {0, "lonUnits", "deg", false},
    {0, "endGlobeButton", "...", false},
    {0, "groupBox_2", "Results", true},
    {0, "timeButton", "Time:", true},
    {0, "timeUnits", "s", true},
    {0, "distanceButton", "Distance:", true},
    {0, "distanceUnits", "km", true},
    {0, "hSpeedButton", "H. Speed:", true},
    {0, "horizontalSpeedUnits", "km/h", true},
    {0, "actualButton", "Actual", false},
    {0, "optimalButton", "Optimal", false},
    {0, "optimizeButton", "Optimize", false},
    {0, "ppcButton", "Submit to PPC", false},
    {1, "groupBox", "Settings", true},
    {1, "label_4", "From Exit:", true},
    {1, "bottomUnits_2", "ft", true},
    {1, "label_2", "Bottom:", true},
    {1, "bottomUnits", "ft", true},
    {1, "faiButton", "FAI", true},
    {1, "groupBox_2", "Results", true},
    {1, "label_3", "V. Speed:", true},
    {1, "verticalSpeedUnits", "km/h", true},
    {1, "actualButton", "Actual", false},
    {1, "optimalButton", "Optimal", false},
    {1, "optimizeButton", "Optimize", false},
    {1, "ppcButton", "Submit to PPC", false},
    {2, "groupBox", "Settings", true},
    {2, "label", "Start time:", true},
    {2, "topUnits", "s", true},
    {2, "label_2", "End time:", true},
    {2, "bottomUnits", "s", true},
    {2, "groupBox_3", "Start", true},
    {2, "label_6", "Latitude:", true},
    {2, "label_12", "deg", true},
    {2, "label_7", "Longitude:", true},
    {2, "label_13", "deg", true},
    {2, "label_8", "Altitude:", true},
    {2, "label_14", "m", true},
    {2, "groupBox_4", "End", true},
    {2, "label_9", "Latitude:", true},
    {2, "label_15", "deg", true},
    {2, "label_10", "Longitude:", true},
    {2, "label_16", "deg", true},
    {2, "label_11", "Altitude:", true},
    {2, "label_17", "m", true},
    {2, "groupBox_2", "Results", true},
    {2, "label_4", "Time of fall:", true},
    {2, "distanceUnits", "s", true},
    {2, "label_3", "Distance of fall:", true},
    {2, "timeUnits", "m", true},
    {2, "label_5", "Distance of flight:", true},
    {2, "horizontalSpeedUnits", "m", true},
    {2, "ppcButton", "Submit to PPC", false},
    {5, "groupBox", "Settings", true},
    {5, "label_2", "Bottom:", true},
    {5, "label_3", "m", true},
    {5, "groupBox_2", "Results", true},
    {5, "label", "Elevation gain:", true},
    {5, "flareUnits", "m", true},
    {5, "actualButton", "Actual", true},
    {5, "optimalButton", "Optimal", true},
    {5, "optimizeButton", "Optimize", true},
};

} // namespace

// Leaves out load() on purpose, as the table describes the window just after it starts. Forms need
// not be shown for this: isEnabled() does not depend on whether a widget is visible.
void TestScoringForms::objectNamesAndTexts()
{
    for (const NamedWidget &n : namedWidgets) {
        // Mode and name together, since the name alone would not tell which form failed.
        const QString where = QStringLiteral("%1 %2").arg(n.mode).arg(QLatin1String(n.name));
        QWidget *w = form(n.mode)->findChild<QWidget *>(QLatin1String(n.name));
        QVERIFY2(w, qPrintable(where));
        QString shown;
        // A group box has a title and a button a text of its own; what remains in the table must
        // be a label, as the last branch casts without a check.
        if (auto *box = qobject_cast<QGroupBox *>(w))
            shown = box->title();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            shown = button->text();
        else
            shown = qobject_cast<QLabel *>(w)->text();
        QVERIFY2(shown == QLatin1String(n.text), qPrintable(where + QLatin1Char(' ') + shown));
        QVERIFY2(w->isEnabled() == n.enabled, qPrintable(where));
    }
}

void TestScoringForms::ppcResults_data()
{
    // The expected texts go through the same generalText() as the form's, so a row fails on a
    // wrong value or factor and not on a difference in rounding. The 20 in the speed is the time
    // in seconds for the 1000 m between 2500 m and 1500 m at 50 m/s.
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("distance");
    QTest::addColumn<QString>("distanceUnits");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("speedUnits");
    QTest::newRow("metric") << int(Metric) << generalText(windowDistance / 1000) << "km"
                            << generalText(windowDistance / 20 * 3.6) << "km/h";
    // Metres become feet and then miles, 5280 ft each, while the speed goes from m/s to mph with
    // one factor.
    QTest::newRow("imperial") << int(Imperial) << generalText(windowDistance * 3.28084 / 5280) << "mi"
                              << generalText(windowDistance / 20 * 2.23694) << "mph";
}

void TestScoringForms::ppcResults()
{
    QFETCH(int, units);
    QFETCH(QString, distance);
    QFETCH(QString, distanceUnits);
    QFETCH(QString, speed);
    QFETCH(QString, speedUnits);
    setUnits(units);
    load();
    QCOMPARE(text(0, "timeEdit"), QStringLiteral("20"));
    QCOMPARE(text(0, "distanceEdit"), distance);
    QCOMPARE(text(0, "distanceUnits"), distanceUnits);
    QCOMPARE(text(0, "horizontalSpeedEdit"), speed);
    QCOMPARE(text(0, "horizontalSpeedUnits"), speedUnits);
    // The window's edits hold metres in both systems.
    QCOMPARE(text(0, "topEdit"), QStringLiteral("2500"));
    QCOMPARE(text(0, "bottomEdit"), QStringLiteral("1500"));
    QCOMPARE(text(0, "topUnits"), QStringLiteral("m"));
    QVERIFY(enabled(0, "actualButton"));
    QVERIFY(enabled(0, "optimizeButton"));
    QVERIFY(enabled(0, "ppcButton"));
    // No optimal trajectory has been computed yet, so there is nothing to switch to.
    QVERIFY(!enabled(0, "optimalButton"));
    QVERIFY(child<QPushButton>(0, "actualButton")->isChecked());
    for (const char *result : {"timeEdit", "distanceEdit", "horizontalSpeedEdit"})
        QVERIFY(child<QLineEdit>(0, result)->isReadOnly());
}

void TestScoringForms::ppcEditsAndWindowButtons()
{
    load();
    PPCScoring *ppc = method<PPCScoring>(0);
    // The spy counts from here on, so the signals sent while loading are not included.
    QSignalSpy changed(ppc, &PPCScoring::scoringChanged);
    enter(0, "topEdit", QStringLiteral("2600"));
    // One change per setter: the window, the lane switch and the lane end; the focus going
    // back to the main window applies nothing again.
    QCOMPARE(changed.count(), 3);
    QCOMPARE(ppc->top(), 2600.0);
    QCOMPARE(ppc->bottom(), 1500.0);
    // The focus may return only after events have been processed, so this polls instead of
    // checking once.
    QTRY_VERIFY(m_window->hasFocus());
    QCOMPARE(text(0, "timeEdit"), QStringLiteral("22")); // 2600 is crossed at 30.1 s
    // Text that is not a number is taken as 0, and the edit is rewritten to show it. Zero is a
    // usable bottom here, as the dive ends at 0 m.
    enter(0, "bottomEdit", QStringLiteral("no number"));
    QCOMPARE(ppc->bottom(), 0.0);
    QCOMPARE(text(0, "bottomEdit"), QStringLiteral("0"));
    // What was typed is shown as it is kept.
    enter(0, "bottomEdit", QStringLiteral("1500.0625"));
    QCOMPARE(text(0, "bottomEdit"), QStringLiteral("1500.0625"));

    // Puts both limits back to 2500 m and 1500 m, which gives the button clicks below a known
    // start.
    child<QPushButton>(0, "faiButton")->click();
    QCOMPARE(ppc->bottom(), 1500.0);
    QCOMPARE(ppc->top(), 2500.0);
    // A click moves both limits by 10 m and keeps the window 1000 m high: two clicks up take 1500
    // to 1520, and one down then gives 1510.
    child<QToolButton>(0, "upButton")->click();
    child<QToolButton>(0, "upButton")->click();
    QCOMPARE(ppc->bottom(), 1520.0);
    QCOMPARE(ppc->top(), 2520.0);
    QCOMPARE(text(0, "topEdit"), QStringLiteral("2520"));
    child<QToolButton>(0, "downButton")->click();
    QCOMPARE(ppc->bottom(), 1510.0);
    QCOMPARE(ppc->top(), 2510.0);
}

void TestScoringForms::ppcMeasureAndScore_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<int>("units");
    // The raw score is in seconds, metres or metres per second whatever the unit system; only the
    // formatted text changes. That is why the metric and imperial rows share one score.
    QTest::addColumn<double>("score");
    QTest::addColumn<QString>("formatted");
    QTest::newRow("time") << "timeButton" << int(Imperial) << 20.0 << "20 s";
    QTest::newRow("distance metric") << "distanceButton" << int(Metric) << windowDistance
                                     << generalText(windowDistance / 1000) + " km";
    QTest::newRow("distance imperial") << "distanceButton" << int(Imperial) << windowDistance
                                       << generalText(windowDistance * 3.28084 / 5280) + " mi";
    QTest::newRow("speed metric") << "hSpeedButton" << int(Metric) << windowDistance / 20
                                  << generalText(windowDistance / 20 * 3.6) + " km/h";
    QTest::newRow("speed imperial") << "hSpeedButton" << int(Imperial) << windowDistance / 20
                                    << generalText(windowDistance / 20 * 2.23694) + " mph";
}

void TestScoringForms::ppcMeasureAndScore()
{
    QFETCH(QString, radio);
    QFETCH(int, units);
    QFETCH(double, score);
    QFETCH(QString, formatted);
    setUnits(units);
    load();
    PPCScoring *ppc = method<PPCScoring>(0);
    // Clicking a radio button that is already checked changes nothing. Choosing time first makes
    // the later click on distance or speed a real change, whichever of them was selected at the
    // start.
    if (radio != QLatin1String("timeButton"))
        child<QRadioButton>(0, "timeButton")->click();
    child<QRadioButton>(0, radio.toLatin1().constData())->click();
    const double s = ppc->trackScore(m_window->track());
    // The tolerance is relative, because the score is 20 in one row and hundreds of metres in
    // another: for 20 s it allows 0.00002 s.
    QVERIFY2(std::abs(s - score) < 1e-6 * score, qPrintable(QString::number(s, 'g', 17)));
    // Formats the expected score rather than the computed one, so a tiny difference in s cannot
    // change the text.
    QCOMPARE(ppc->formatScore(score), formatted);
    // No window, no score.
    ppc->setWindowLimits(9000, 10000);
    QCOMPARE(ppc->trackScore(m_window->track()), 0.0);
}

void TestScoringForms::ppcLaneWidgetsFollowTheCheckBox()
{
    load();
    const char *laneWidgets[] = {"label_3",  "label_4",  "endLatitudeEdit", "endLongitudeEdit",
                                 "latUnits", "lonUnits", "endGlobeButton"};
    for (const char *name : laneWidgets)
        QVERIFY2(!enabled(0, name), name);
    // The lane end is filled in even while the lane is off; the switch changes only whether its
    // widgets can be used.
    QCOMPARE(text(0, "endLatitudeEdit"), QStringLiteral("51.0500000"));
    QCOMPARE(text(0, "endLongitudeEdit"), QStringLiteral("-114.0667000"));
    child<QCheckBox>(0, "drawLaneCheck")->click();
    QVERIFY(method<PPCScoring>(0)->drawLane());
    for (const char *name : laneWidgets)
        QVERIFY2(enabled(0, name), name);
    // Ten decimals are typed to tell the kept value from the shown one: the method holds
    // 0.0123456789, while the edit rounds to seven decimals, 0.0123457.
    enter(0, "endLatitudeEdit", QStringLiteral("0.0123456789"));
    QCOMPARE(method<PPCScoring>(0)->endLatitude(), 0.0123456789);
    QCOMPARE(text(0, "endLatitudeEdit"), QStringLiteral("0.0123457"));
    // An edit hands the lane switch to the method again, so this makes sure that the switch is
    // still on afterwards.
    QVERIFY(method<PPCScoring>(0)->drawLane());

    child<QToolButton>(0, "endGlobeButton")->click();
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapPickPoint));
    QVERIFY(form(0)->hasFocus());
    // A pick goes to the lane end.
    QVERIFY(m_window->offerMapPosition(0.5, 10.5));
    QCOMPARE(text(0, "endLongitudeEdit"), QStringLiteral("10.5000000"));
}

void TestScoringForms::ppcWithoutWindow_data()
{
    // Heights in metres, with the bottom first as in setWindowLimits(). The exit is at 4000 m and
    // the ground at 0 m, so 4500 m is never crossed after exit and -100 m is never reached.
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("top");
    QTest::newRow("top above exit") << 1500.0 << 4500.0;
    QTest::newRow("bottom below the ground") << -100.0 << 2500.0;
    // The top at or below the bottom: the exit lies between the limits.
    QTest::newRow("upside down") << 4200.0 << 3800.0;
}

void TestScoringForms::ppcWithoutWindow()
{
    QFETCH(double, bottom);
    QFETCH(double, top);
    setUnits(Imperial);
    load();
    method<PPCScoring>(0)->setWindowLimits(bottom, top);
    for (const char *result : {"timeEdit", "distanceEdit", "horizontalSpeedEdit"})
        QCOMPARE(text(0, result), QStringLiteral("n/a"));
    // The units are still set when there is no number to show, so they must be those of the
    // imperial system and not left from the metric start.
    QCOMPARE(text(0, "distanceUnits"), QStringLiteral("mi"));
    QCOMPARE(text(0, "horizontalSpeedUnits"), QStringLiteral("mph"));
    for (const char *button : {"actualButton", "optimalButton", "optimizeButton", "ppcButton"})
        QVERIFY2(!enabled(0, button), button);
}

// Both limits at one height: a window of no time, which has no speed.
void TestScoringForms::ppcWindowOfNoTime()
{
    load();
    // Both limits are crossed at the same moment, so time and distance are real zeros, but the
    // speed would be zero divided by zero.
    method<PPCScoring>(0)->setWindowLimits(2000, 2000);
    QCOMPARE(text(0, "timeEdit"), QStringLiteral("0"));
    QCOMPARE(text(0, "distanceEdit"), QStringLiteral("0"));
    QCOMPARE(text(0, "horizontalSpeedEdit"), QStringLiteral("n/a"));
    // A window of no time still counts as a result, unlike the missing windows in
    // ppcWithoutWindow(), which turn this button off.
    QVERIFY(enabled(0, "ppcButton"));
}

void TestScoringForms::ppcEscapeEndsThePickAndDropsEdits()
{
    load();
    child<QCheckBox>(0, "drawLaneCheck")->click();
    child<QToolButton>(0, "endGlobeButton")->click();
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapPickPoint));
    // Typed, not applied: the end of the pick takes the focus away, and Escape drops it.
    QLineEdit *top = child<QLineEdit>(0, "topEdit");
    top->setFocus();
    // setText() applies nothing by itself, so 3333 exists only in the edit when Escape arrives.
    top->setText(QStringLiteral("3333"));
    QSignalSpy modes(m_window, &MainWindow::mapModeChanged);
    QTest::keyClick(top, Qt::Key_Escape);
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapIdle));
    // Exactly one change: the pick ends once, although the same key also resets the edits.
    QCOMPARE(modes.count(), 1);
    QCOMPARE(text(0, "topEdit"), QStringLiteral("2500"));
    QCOMPARE(method<PPCScoring>(0)->top(), 2500.0);
    // With the pick over, a position from the map is refused and the lane end cannot move by
    // accident.
    QVERIFY(!m_window->offerMapPosition(1, 1));
}

void TestScoringForms::speedResults_data()
{
    // The best stretch is the fast one: 3000 m to 2790 m is 210 m in 3 s, so 70 m/s or 252 km/h.
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("speedUnits");
    QTest::newRow("metric") << int(Metric) << generalText(70 * 3.6) << "km/h";
    QTest::newRow("imperial") << int(Imperial) << generalText(70 * 2.23694) << "mph";
}

void TestScoringForms::speedResults()
{
    QFETCH(int, units);
    QFETCH(QString, speed);
    QFETCH(QString, speedUnits);
    setUnits(units);
    load();
    show(1);
    QCOMPARE(text(1, "verticalSpeedEdit"), speed);
    QCOMPARE(text(1, "verticalSpeedUnits"), speedUnits);
    // Feet in both systems.
    QCOMPARE(text(1, "fromExitEdit"), QStringLiteral("7400"));
    QCOMPARE(text(1, "bottomEdit"), QStringLiteral("5600"));
    for (const char *button : {"actualButton", "optimizeButton", "ppcButton"})
        QVERIFY2(enabled(1, button), button);
    QVERIFY(!enabled(1, "optimalButton"));
    SpeedScoring *s = method<SpeedScoring>(1);
    // The score stays in metres per second in both rows; only formatScore() converts to the units
    // on display.
    QVERIFY(std::abs(s->trackScore(m_window->track()) - 70) < 1e-9);
    QCOMPARE(s->formatScore(70), speed + QLatin1Char(' ') + speedUnits);
}

void TestScoringForms::speedEditsInFeet()
{
    load();
    show(1);
    SpeedScoring *s = method<SpeedScoring>(1);
    QSignalSpy changed(s, &SpeedScoring::scoringChanged);
    enter(1, "fromExitEdit", QStringLiteral("1000"));
    // As on the PPC form, one edit gives one change for each setter called: two here, against
    // three there.
    QCOMPARE(changed.count(), 2);
    // Typed feet are divided by 3.280839895, so 1000 ft is kept as about 304.8 m. The same factor
    // has to be used here, because QCOMPARE allows doubles a relative difference of only about
    // 1e-12.
    QCOMPARE(s->fromExit(), 1000 / 3.280839895);
    // The window now ends 1000 ft below exit (3695 m): the fast stretch is out of it.
    QCOMPARE(text(1, "verticalSpeedEdit"), generalText(50 * 3.6));
    QTRY_VERIFY(m_window->hasFocus());

    // The button sets the limits in metres directly, with no conversion from feet, so they can be
    // compared with QCOMPARE.
    child<QPushButton>(1, "faiButton")->click();
    QCOMPARE(s->fromExit(), 2255.52);
    QCOMPARE(s->bottom(), 1706.88);
    // The feet of the rules give the same window.
    enter(1, "fromExitEdit", QStringLiteral("7400"));
    enter(1, "bottomEdit", QStringLiteral("5600"));
    // 7400 ft through the rounded factor comes out about 0.00000001 m away from 2255.52. That is
    // nothing for the score, but too much for QCOMPARE, hence the explicit tolerance.
    QVERIFY(std::abs(s->fromExit() - 2255.52) < 1e-6);
    QVERIFY(std::abs(s->bottom() - 1706.88) < 1e-6);
    QCOMPARE(text(1, "verticalSpeedEdit"), generalText(70 * 3.6));
}

void TestScoringForms::speedWithoutInterval()
{
    load();
    show(1);
    SpeedScoring *s = method<SpeedScoring>(1);
    // In metres, as the setters take them, while the form's edits are in feet. With the bottom
    // above the 4000 m exit no stretch is left to measure: the text is n/a, the score 0 and
    // leagueEntry() returns false.
    s->setBottom(5000); // above the exit
    QCOMPARE(text(1, "verticalSpeedEdit"), QStringLiteral("n/a"));
    for (const char *button : {"actualButton", "optimalButton", "optimizeButton", "ppcButton"})
        QVERIFY2(!enabled(1, button), button);
    QCOMPARE(s->trackScore(m_window->track()), 0.0);
    LeagueEntry entry;
    QVERIFY(!s->leagueEntry(entry));
}

void TestScoringForms::speedEscapeReturnsFocus()
{
    load();
    show(1);
    QLineEdit *fromExit = child<QLineEdit>(1, "fromExitEdit");
    fromExit->setFocus();
    fromExit->setText(QStringLiteral("1"));
    QTest::keyClick(fromExit, Qt::Key_Escape);
    QCOMPARE(fromExit->text(), QStringLiteral("7400"));
    QTRY_VERIFY(m_window->hasFocus());
    // Also shows that Escape does not apply the restored text: 7400 ft converted back would differ
    // enough from 2255.52 to fail this comparison.
    QCOMPARE(method<SpeedScoring>(1)->fromExit(), 2255.52);
}

void TestScoringForms::speedOnAnEmptyTrackChangesNothing()
{
    // There is no load() before this. The setter is still called, but without a track the form
    // leaves its edits empty rather than showing n/a.
    show(1);
    method<SpeedScoring>(1)->setBottom(1000);
    QVERIFY(text(1, "bottomEdit").isEmpty());
    QVERIFY(text(1, "verticalSpeedEdit").isEmpty());
    QCOMPARE(method<SpeedScoring>(1)->trackScore(TrackData()), 0.0);
}

void TestScoringForms::performanceResults()
{
    setUnits(Imperial); // metres and seconds anyway
    load();
    show(2);
    // Both times at exit: nothing between them, and both ends at the exit's position (the
    // track's sample at exit, which lies on the kink where the dive begins).
    QCOMPARE(text(2, "timeEdit"), QStringLiteral("0.000"));
    QCOMPARE(text(2, "vDistanceEdit"), QStringLiteral("0.000"));
    QCOMPARE(text(2, "hDistanceEdit"), QStringLiteral("0.000"));
    QCOMPARE(text(2, "startLonEdit"), QStringLiteral("10.0036000"));
    QCOMPARE(text(2, "endLonEdit"), QStringLiteral("10.0036000"));
    // The expected height is read from the track at exit instead of being written as 4000, since
    // the sample on the kink need not be a round number.
    QCOMPARE(text(2, "startElevEdit"), fixedText(m_window->sampleAtTime(0).elevation, 3));
    QCOMPARE(text(2, "endElevEdit"), text(2, "startElevEdit"));

    enter(2, "startEdit", QStringLiteral("5"));
    enter(2, "endEdit", QStringLiteral("25"));
    QCOMPARE(text(2, "timeEdit"), QStringLiteral("20.000"));
    // 17 s at 50 m/s are 850 m and the 3 s of the fast stretch are 210 m, together the 1060 m
    // between 3750 m and 2690 m. The climb does not count, as it begins after 25 s.
    QCOMPARE(text(2, "vDistanceEdit"), QStringLiteral("1060.000"));
    QCOMPARE(text(2, "hDistanceEdit"), fixedText(windowDistance, 3));
    QCOMPARE(text(2, "startLatEdit"), QStringLiteral("0.0000000"));
    QCOMPARE(text(2, "startLonEdit"), fixedText(Dive::lonAt(5), 7));
    QCOMPARE(text(2, "startElevEdit"), QStringLiteral("3750.000"));
    QCOMPARE(text(2, "endLonEdit"), fixedText(Dive::lonAt(25), 7));
    QCOMPARE(text(2, "endElevEdit"), QStringLiteral("2690.000"));
    QCOMPARE(text(2, "distanceUnits"), QStringLiteral("s"));
    for (const char *result : {"timeEdit", "vDistanceEdit", "hDistanceEdit", "startLatEdit", "endElevEdit"})
        QVERIFY(child<QLineEdit>(2, result)->isReadOnly());
    // The entry has the type WS, as for PPC, but its window is made of the heights at the two
    // chosen times instead of fixed limits.
    LeagueEntry entry;
    QVERIFY(method<PerformanceScoring>(2)->leagueEntry(entry));
    QCOMPARE(entry.type, QStringLiteral("WS"));
    QCOMPARE(entry.windowBegin, 3750.0);
    QCOMPARE(entry.windowEnd, 2690.0);
    QVERIFY(std::abs(entry.time - 20) < 1e-9);
    QVERIFY(std::abs(entry.distance - windowDistance) < 1e-6);
}

void TestScoringForms::performanceSubmissionNeedsStartBeforeEnd()
{
    load();
    show(2);
    // Both times are 0 after loading, and equal times do not allow a submission; the start must be
    // strictly before the end.
    QVERIFY(!enabled(2, "ppcButton"));
    enter(2, "endEdit", QStringLiteral("25"));
    QVERIFY(enabled(2, "ppcButton"));
    // Waits for the focus to go back to the window before the next edit takes it.
    QTRY_VERIFY(m_window->hasFocus());
    enter(2, "startEdit", QStringLiteral("30"));
    QVERIFY(!enabled(2, "ppcButton"));
    // Backwards: negative time, and the plot's marks follow the two times as they stand.
    QCOMPARE(text(2, "timeEdit"), QStringLiteral("-5.000"));
    enter(2, "startEdit", QStringLiteral("25"));
    QVERIFY(!enabled(2, "ppcButton"));
    QCOMPARE(text(2, "timeEdit"), QStringLiteral("0.000"));
}

void TestScoringForms::performanceClampsToTheTrack()
{
    load();
    show(2);
    enter(2, "startEdit", QStringLiteral("-30")); // the track begins 10 s before exit
    enter(2, "endEdit", QStringLiteral("1000"));  // and ends 92 s after it
    // The times are cut to the ends of the track, -10 s and 92.2 s, which gives 102.2 s instead of
    // the 1030 s typed. Before exit the dive is level, so the start height is 4000 m.
    QCOMPARE(text(2, "timeEdit"), QStringLiteral("102.200"));
    QCOMPARE(text(2, "startElevEdit"), QStringLiteral("4000.000"));
    QCOMPARE(text(2, "endElevEdit"), QStringLiteral("0.000"));
    QCOMPARE(text(2, "startLonEdit"), QStringLiteral("10.0000000"));
}

void TestScoringForms::flareResults_data()
{
    // The bottom is typed in metres in every row, and only the gain changes with the units: 15 m
    // is 49.2126 ft. Text that is no number gives the full gain, as a bottom of 0 would. The climb
    // goes from 2640 m to 2655 m, so a bottom of 2650 m lies inside it and is passed on the way
    // down before the climb starts.
    QTest::addColumn<int>("units");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<QString>("gain");
    QTest::addColumn<QString>("gainUnits");
    QTest::newRow("metric") << int(Metric) << "2000"
                            << "15"
                            << "m";
    QTest::newRow("imperial") << int(Imperial) << "2000" << generalText(15 * 3.28084) << "ft";
    QTest::newRow("not a number") << int(Metric) << "x"
                                  << "15"
                                  << "m";
    QTest::newRow("climb starts at the bottom") << int(Metric) << "2640"
                                                << "15"
                                                << "m";
    // The first fix below the bottom comes before the climb.
    QTest::newRow("climb starts below the bottom") << int(Metric) << "2650"
                                                   << "n/a"
                                                   << "m";
    QTest::newRow("bottom above everything") << int(Imperial) << "5000"
                                             << "n/a"
                                             << "ft";
}

void TestScoringForms::flareResults()
{
    QFETCH(int, units);
    QFETCH(QString, bottom);
    QFETCH(QString, gain);
    QFETCH(QString, gainUnits);
    setUnits(units);
    load();
    show(5);
    enter(5, "bottomEdit", bottom);
    QCOMPARE(text(5, "flareEdit"), gain);
    QCOMPARE(text(5, "flareUnits"), gainUnits);
    QTRY_VERIFY(m_window->hasFocus());
    FlareScoring *flare = method<FlareScoring>(5);
    // A form showing n/a has a score of 0, never a leftover gain. The score is in metres, so the
    // imperial row expects 15 too.
    QCOMPARE(flare->trackScore(m_window->track()), gain == QLatin1String("n/a") ? 0.0 : 15.0);
    // Metres in every system.
    QCOMPARE(flare->formatScore(15), QStringLiteral("15 m"));
}

void TestScoringForms::flareButtonsStayEnabled()
{
    load();
    show(5);
    // Set through the method and not typed, so that the form has no gain at all while the buttons
    // are checked. On the PPC and speed forms the same state turns them off.
    method<FlareScoring>(5)->setBottom(5000);
    QCOMPARE(text(5, "flareEdit"), QStringLiteral("n/a"));
    for (const char *button : {"actualButton", "optimalButton", "optimizeButton"})
        QVERIFY2(enabled(5, button), button);
    // No optimizer has run, yet the click switches the scored track and the checked button moves
    // with it.
    child<QPushButton>(5, "optimalButton")->click();
    QCOMPARE(m_window->scoredTrack(), int(MainWindow::OptimalTrack));
    QVERIFY(child<QPushButton>(5, "optimalButton")->isChecked());
    QVERIFY(!child<QPushButton>(5, "actualButton")->isChecked());
    child<QLineEdit>(5, "bottomEdit")->setText(QStringLiteral("7"));
    child<QLineEdit>(5, "bottomEdit")->setFocus();
    QTest::keyClick(child<QLineEdit>(5, "bottomEdit"), Qt::Key_Escape);
    // Escape brings back the method's current bottom, the 5000 set above, and not the value the
    // form started with.
    QCOMPARE(text(5, "bottomEdit"), QStringLiteral("5000"));
    QTRY_VERIFY(m_window->hasFocus());
}

void TestScoringForms::optimalTrackWithoutResultKeepsTheWayBack_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("result");
    QTest::newRow("PPC") << 0 << "timeEdit";
    QTest::newRow("speed") << 1 << "verticalSpeedEdit";
}

// With no optimal trajectory (or none with a result) scored, the Actual button must stay usable:
// otherwise the form would be stuck on "n/a" with every button disabled until the next start.
void TestScoringForms::optimalTrackWithoutResultKeepsTheWayBack()
{
    QFETCH(int, mode);
    QFETCH(QString, result);
    load();
    show(mode);
    const QByteArray name = result.toLatin1();
    // Makes sure the loaded track has a result, so that the n/a below comes from switching tracks.
    QVERIFY(text(mode, name) != QLatin1String("n/a"));
    // The optimizer has not run, so the optimal track has nothing to score.
    m_window->setScoredTrack(MainWindow::OptimalTrack);
    QCOMPARE(text(mode, name), QStringLiteral("n/a"));
    QVERIFY(!enabled(mode, "optimizeButton"));
    QVERIFY(enabled(mode, "actualButton"));
    child<QPushButton>(mode, "actualButton")->click();
    QCOMPARE(m_window->scoredTrack(), int(MainWindow::ActualTrack));
    QVERIFY(text(mode, name) != QLatin1String("n/a"));
    QVERIFY(enabled(mode, "optimizeButton"));
    QVERIFY(child<QPushButton>(mode, "actualButton")->isChecked());
}

void TestScoringForms::optimizeScoresTheOptimalTrack_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("PPC") << 0;
    QTest::newRow("speed") << 1;
    QTest::newRow("flare") << 5;
}

// The optimiser runs behind a modal window, which the test closes at once (and so cancels).
void TestScoringForms::optimizeScoresTheOptimalTrack()
{
    QFETCH(int, mode);
    load();
    show(mode);
    // Must exist before the click: the button's slot does not return until its modal window is
    // closed, so nothing after the click could close it.
    ModalCloser closer;
    child<QPushButton>(mode, "optimizeButton")->click();
    QVERIFY(!closer.closed.isEmpty());
    QCOMPARE(m_window->scoredTrack(), int(MainWindow::OptimalTrack));
    QVERIFY(child<QPushButton>(mode, "optimalButton")->isChecked());
    // The optimal button comes on with the run; a trajectory without a result turns it off
    // again on the PPC and speed forms.
    const bool hasResult = mode == 5 || method<ScoringMethod>(mode)->trackScore(m_window->optimalTrack()) > 0;
    // A cancelled run may or may not leave a trajectory with a score, so the expectation comes
    // from the optimal track itself. The flare form keeps its button on either way.
    QCOMPARE(enabled(mode, "optimalButton"), mode == 5 || hasResult);
}

void TestScoringForms::submitUsesTheCompetitionWindowOnTheLoadedTrack_data()
{
    QTest::addColumn<int>("mode");
    // For speed the window is not the pair of limits from the form but the best 3 s found between
    // them: 3000 m down to 2790 m, which is 15 fixes of longitude at five a second.
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("windowBegin");
    QTest::addColumn<double>("windowEnd");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("distance");
    QTest::newRow("PPC") << 0 << "WS" << 2500.0 << 1500.0 << 20.0 << windowDistance;
    QTest::newRow("speed") << 1 << "SS" << 3000.0 << 2790.0 << 3.0
                           << Dive::equatorDistance(0, 15 * Dive::lonStep);
}

void TestScoringForms::submitUsesTheCompetitionWindowOnTheLoadedTrack()
{
    QFETCH(int, mode);
    QFETCH(QString, type);
    QFETCH(double, windowBegin);
    QFETCH(double, windowEnd);
    QFETCH(double, time);
    QFETCH(double, distance);
    load();
    // Each form gets limits that differ from the competition ones but still give a result, or the
    // button would be off. For speed, 1000 m below exit is 3000 m, just where the fast stretch
    // begins, so an entry made from these limits would miss the 70 m/s.
    show(mode);
    // Whatever window the form showed before.
    if (mode == 0)
        method<PPCScoring>(0)->setWindowLimits(1000, 3000);
    else
        method<SpeedScoring>(1)->setFromExit(1000);
    QVERIFY(enabled(mode, "ppcButton"));

    // Created before the click for the same reason as with the optimizer: the click returns only
    // after the modal window is closed.
    ModalCloser closer;
    child<QPushButton>(mode, "ppcButton")->click();
    QCOMPARE(m_window->scoredTrack(), int(MainWindow::ActualTrack));
    QVERIFY(child<QPushButton>(mode, "actualButton")->isChecked());
    // The competition limits have replaced the ones set above and stay on the form after the
    // submission.
    if (mode == 0) {
        QCOMPARE(method<PPCScoring>(0)->bottom(), 1500.0);
        QCOMPARE(method<PPCScoring>(0)->top(), 2500.0);
    } else {
        QCOMPARE(method<SpeedScoring>(1)->fromExit(), 2255.52);
        QCOMPARE(method<SpeedScoring>(1)->bottom(), 1706.88);
    }
    // The league client was asked (it asks the pilot, or says why it cannot).
    QCOMPARE(closer.closed.size(), 1);

    LeagueEntry entry;
    // Asks for the entry again after the click, so it is built from the restored limits; with the
    // limits set before, the window heights below would not match.
    const bool found =
        mode == 0 ? method<PPCScoring>(0)->leagueEntry(entry) : method<SpeedScoring>(1)->leagueEntry(entry);
    QVERIFY(found);
    QCOMPARE(entry.type, type);
    // Tolerances instead of QCOMPARE, as these values come from calculations on the track's fixes.
    // The distance has the wider one, a millionth of a metre.
    QVERIFY(std::abs(entry.windowBegin - windowBegin) < 1e-9);
    QVERIFY(std::abs(entry.windowEnd - windowEnd) < 1e-9);
    QVERIFY(std::abs(entry.time - time) < 1e-9);
    QVERIFY(std::abs(entry.distance - distance) < 1e-6);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestScoringForms)
#include "test_scoringforms.moc"
