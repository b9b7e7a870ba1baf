// The wide-open speed and distance races in the real main window: the forms' widgets, the
// methods' defaults and settings, the same results on the form, from kestrova-tool and on the
// map for flights that finish, do not finish, pass R, never reach the start or sink below the
// bottom first; the plot's mark at the bottom crossing, picks of R and the bearing by click and
// by drag, Escape, and the marks and a drag in the real map page.
#include "app/mainwindow.h"
#include "plot/dataplot.h"
#include "scoring/laneprojection.h"
#include "scoring/scoringview.h"
#include "scoring/wideopendistanceform.h"
#include "scoring/wideopendistancescoring.h"
#include "scoring/wideopenspeedform.h"
#include "scoring/wideopenspeedscoring.h"
#include "tests/laneflight.h"
#include "tests/pagescript.h"
#include "tests/scoringtesting.h"
#include "tests/testfiles.h"
#include "tests/toolrun.h"
#include "views/mapcore.h"
#include "views/mapgeometry.h"
#include "views/mapview.h"

#include <GeographicLib/Math.hpp>

#include <QAction>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWebEnginePage>
#include <QtTest>

#include <cmath>

namespace {

// Drives a real MainWindow per test and compares what the user sees with what is computed apart
// from it. A crafted flight is written to a CSV file, loaded, and scored by selecting mode 3
// (speed) or 4 (distance); line edits, signals recorded from the map's core, plot layers and the
// command line tool's JSON are then held against each other and against geodesic calculations.
// init() builds the window before a test or data row and cleanup() destroys it, while flight files
// are kept for the whole run. Signal spies have to be set up before the mode is selected, because
// selecting it is what draws the lane.
enum Mark { Cross, FinishLine, LineAcross, ChevronAtR, ChevronAtS };

// Reads the map's own form of a position, a variant map with the keys "lat" and "lng". A missing
// key reads as 0, which then fails the comparison instead of stopping the test.
GeoPosition positionOf(const QVariant &v)
{
    const QVariantMap m = v.toMap();
    return {m.value(QStringLiteral("lat")).toDouble(), m.value(QStringLiteral("lng")).toDouble()};
}

// Whether p lies `distance` metres from q along the azimuth `azimuth`.
bool besideAt(const GeoPosition &q, double azimuth, double distance, const GeoPosition &p)
{
    // AngDiff reduces the difference to within half a turn, so callers may pass azimuths such as b
    // - 225 or b + 225 without normalising them: -225 and 135 count as the same direction.
    const double turn = GeographicLib::Math::AngDiff(azimuth, positionAzimuth(q, p));
    return std::fabs(positionDistance(q, p) - distance) < 1e-6 && std::fabs(turn) < 1e-6;
}

// A thousandth of a millimetre: wide enough for rounding on the way through the map or the page,
// far below anything visible.
bool samePosition(const GeoPosition &a, const GeoPosition &b)
{
    return positionDistance(a, b) < 1e-6;
}

// Hands the lane over as arguments with 17 significant digits, which is enough to get the same
// double back. The tool thus scores exactly the lane of the form, and a differing result cannot be
// blamed on rounded input. If the tool fails, the warning shows its error output and the object
// returned is normally empty, so the caller's comparisons fail.
QJsonObject toolResult(const QString &method, const QString &path, const WideOpenLane &lane)
{
    const ToolRun run = runTool(
        {"score", method, path, "--reference",
         QStringLiteral("%1,%2").arg(lane.endLatitude, 0, 'g', 17).arg(lane.endLongitude, 0, 'g', 17),
         "--bearing", QString::number(lane.bearing, 'g', 17), "--bottom",
         QString::number(lane.bottom, 'g', 17), "--lane-width", QString::number(lane.laneWidth, 'g', 17),
         "--lane-length", QString::number(lane.laneLength, 'g', 17)});
    if (run.status != 0)
        qWarning("the tool failed: %s", run.err.constData());
    return QJsonDocument::fromJson(run.out).object();
}

// JavaScript dispatching a mouse event on the map's element at a position.
const char *const Dispatch = "(function (type, lat, lng) {"
                             "  var p = map.latLngToContainerPoint([lat, lng]);"
                             "  var r = map.getContainer().getBoundingClientRect();"
                             "  map.getContainer().dispatchEvent(new MouseEvent(type, {bubbles: true,"
                             "      clientX: r.left + p.x, clientY: r.top + p.y}));"
                             "})";

} // namespace

// Helpers look the methods and forms up afresh from m_window on each call. That lets a test
// replace the window, as the settings test does, without leaving stale pointers behind.
class TestWideOpenScoring : public QObject
{
    Q_OBJECT

public:
    // The web engine shares its GL contexts with the widgets; this must precede the application.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void formsHaveTheirWidgets();
    void defaultsAndSettings();
    void settersEmitOnceAndTheFinishNot();
    void editsShowAndApplyInBothUnits();
    void formToolAndMapAgree_data();
    void formToolAndMapAgree();
    void speedFormStoresTheFinish();
    void linesFollowTheGeodesic();
    void plotMarksTheBottomCrossing();
    void bearingPickedByClick();
    void referencePointFollowsADrag();
    void escapeLeavesThePick();
    void marksAndADragInTheMapPage();

private:
    // The races are reached by their place in the list of methods, which is also the mode number
    // used for forms. If another method stood at that place, the cast would give null.
    WideOpenSpeedScoring *speed() const
    {
        return qobject_cast<WideOpenSpeedScoring *>(m_window->scoringMethodAt(3));
    }
    WideOpenDistanceScoring *distance() const
    {
        return qobject_cast<WideOpenDistanceScoring *>(m_window->scoringMethodAt(4));
    }
    QWidget *form(int mode) const { return m_window->findChild<ScoringView *>()->form(mode); }
    // Both forms use the same object names, such as "bottomEdit", so the search has to start at
    // the page of the mode and not at the window. The result is null if the name or the type does
    // not fit.
    template <typename T> T *child(int mode, const char *name) const
    {
        return form(mode)->findChild<T *>(QLatin1String(name));
    }
    MapView *mapView() const { return m_window->findChild<MapView *>(); }
    QString flightFile(const LaneFlight &flight);
    void load(const LaneFlight &flight = LaneFlight());
    // A map around the default lane of about 20 m per pixel.
    void frameTheLane();

    // Lives as long as the test object, so flight files written by one test can be used again by
    // the next.
    QTemporaryDir m_files;
    // Renewed for each test. Replacing it removes the old directory, which happens in init(),
    // after cleanup() has already deleted the window that used it.
    QScopedPointer<QTemporaryDir> m_logbook;
    // Owned by hand: created in init(), deleted in cleanup(), and replaced in the middle of one
    // test.
    MainWindow *m_window = nullptr;
};

void TestWideOpenScoring::initTestCase()
{
    QVERIFY(m_files.isValid());
}

// Runs before each test function and each data row, so changes to a race do not carry over inside
// a window. The window starts in metric units, which the expected texts assume until a test
// switches.
void TestWideOpenScoring::init()
{
    m_logbook.reset(new QTemporaryDir);
    m_window = scoringWindow(*m_logbook, Metric);
}

// Also runs after a failed test. The window goes first; its logbook directory is still there at
// that moment.
void TestWideOpenScoring::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// The name is taken from the content, so equal flights share one file and different ones do not
// overwrite each other. A file that exists already is therefore the right one and need not be
// written again.
QString TestWideOpenScoring::flightFile(const LaneFlight &flight)
{
    const QByteArray csv = laneFlightCsv(flight);
    const QString path = m_files.filePath(md5(csv) + QStringLiteral(".csv"));
    if (!QFileInfo::exists(path))
        writeFile(path, csv);
    return path;
}

// A failed check here marks the test as failed but returns only from this helper, so the calling
// test still runs on with whatever the window holds.
void TestWideOpenScoring::load(const LaneFlight &flight)
{
    QVERIFY(loadTrack(m_window, flightFile(flight), -1));
}

// Size and bounds are set by hand, so the scale does not depend on a loaded page reporting them.
// The check catches a scale that is unset or far off before lines are drawn with it.
void TestWideOpenScoring::frameTheLane()
{
    MapView *map = mapView();
    map->resize(600, 600);
    map->boundsChanged(latLngMap(51.0, -114.2), latLngMap(51.2, -113.9));
    QVERIFY(map->metersPerPixel() > 10 && map->metersPerPixel() < 100);
}

// Both forms, built by the scoring view: every widget by its object name, class and text (the
// group box's title, the label's or the button's text; edits are empty until a track is loaded).
void TestWideOpenScoring::formsHaveTheirWidgets()
{
    struct Widget
    {
        const char *name;
        const char *className;
        const char *text;
    };
    // Shared by both races; only the result row differs. Units are those shown in metric, as the
    // window starts that way.
    const QVector<Widget> common{
        {"groupBox", "QGroupBox", "Reference point"},
        {"label", "QLabel", "Latitude:"},
        {"endLatitudeEdit", "QLineEdit", ""},
        {"latUnits", "QLabel", "deg"},
        {"label_2", "QLabel", "Longitude:"},
        {"endLongitudeEdit", "QLineEdit", ""},
        {"lonUnits", "QLabel", "deg"},
        {"endGlobeButton", "QToolButton", "..."},
        {"groupBox_3", "QGroupBox", "Lane direction"},
        {"label_3", "QLabel", "Bearing:"},
        {"bearingEdit", "QLineEdit", ""},
        {"label_4", "QLabel", "deg"},
        {"startGlobeButton", "QToolButton", "..."},
        {"groupBox_4", "QGroupBox", "Options"},
        {"label_5", "QLabel", "Bottom:"},
        {"bottomEdit", "QLineEdit", ""},
        {"bottomUnits", "QLabel", "m"},
        {"label_6", "QLabel", "Lane width:"},
        {"laneWidthEdit", "QLineEdit", ""},
        {"laneWidthUnits", "QLabel", "m"},
        {"label_7", "QLabel", "Lane length:"},
        {"laneLengthEdit", "QLineEdit", ""},
        {"laneLengthUnits", "QLabel", "m"},
        {"groupBox_2", "QGroupBox", "Results"},
    };
    const QVector<Widget> speedOnly{{"label_12", "QLabel", "Finish time:"}, {"speedEdit", "QLineEdit", ""}};
    const QVector<Widget> distanceOnly{{"label_11", "QLabel", "Distance:"},
                                       {"distanceEdit", "QLineEdit", ""},
                                       {"distanceUnits", "QLabel", "km"}};
    // The list for one page is the common part plus its own result widgets. Each failure message
    // names the page and the widget, since the loop would otherwise hide which one was wrong.
    for (int mode : {3, 4}) {
        QWidget *page = form(mode);
        QCOMPARE(page->objectName(),
                 mode == 3 ? QStringLiteral("WideOpenSpeedForm") : "WideOpenDistanceForm");
        QCOMPARE(page->windowTitle(), QStringLiteral("Form"));
        QVERIFY(page->findChild<QLayout *>(QStringLiteral("verticalLayout")));
        for (const Widget &w : common + (mode == 3 ? speedOnly : distanceOnly)) {
            const QString where = QStringLiteral("%1 %2").arg(page->objectName(), QLatin1String(w.name));
            QObject *widget = page->findChild<QObject *>(QLatin1String(w.name));
            QVERIFY2(widget, qPrintable(where));
            // Compares the exact class name, so a subclass put in place of a plain widget would be
            // noticed.
            QVERIFY2(QLatin1String(widget->metaObject()->className()) == QLatin1String(w.className),
                     qPrintable(where));
            QString text;
            if (auto *box = qobject_cast<QGroupBox *>(widget))
                text = box->title();
            else if (auto *label = qobject_cast<QLabel *>(widget))
                text = label->text();
            else if (auto *button = qobject_cast<QToolButton *>(widget)) {
                text = button->text();
                QVERIFY2(!button->icon().isNull(), qPrintable(where));
            } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
                text = edit->text();
                // The result edits must be read-only and the others must not be. Comparing the two
                // flags checks both directions at once.
                const bool result = qstrcmp(w.name, "speedEdit") == 0 || qstrcmp(w.name, "distanceEdit") == 0;
                QVERIFY2(edit->isReadOnly() == result, qPrintable(where));
            }
            QVERIFY2(text == QLatin1String(w.text), qPrintable(where + QStringLiteral(": ") + text));
        }
    }
}

void TestWideOpenScoring::defaultsAndSettings()
{
    // Both races start with the same lane and differ in the bottom: 4500 ft and 6000 ft.
    for (WideOpenScoring *race : std::initializer_list<WideOpenScoring *>{speed(), distance()}) {
        QCOMPARE(race->endLatitude(), 51.05);
        QCOMPARE(race->endLongitude(), -114.0667);
        QCOMPARE(race->bearing(), 0.0);
        QCOMPARE(race->laneWidth(), 500.0);
        QCOMPARE(race->laneLength(), 10000.0);
        QVERIFY(!race->takeMapPosition(1, 2)); // no map mode
    }
    QVERIFY(speed()->bottom() == 4500 / 3.280839895);
    QVERIFY(distance()->bottom() == 6000 / 3.280839895);
    QVERIFY(!speed()->finishValid());

    // Values unlike the defaults and unlike each other, so that a setting saved under the wrong
    // key would show. The distance race is left alone and has to save its own defaults under its
    // own group.
    speed()->setReferencePoint(-33.5, 151.25);
    speed()->setBearing(123.456789);
    speed()->setBottom(1234.5);
    speed()->setLaneWidth(321);
    speed()->setLaneLength(7777);
    speed()->saveSettings();
    distance()->saveSettings();
    QSettings store(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    QCOMPARE(store.value("wideOpenSpeedScoring/endLatitude").toDouble(), -33.5);
    QCOMPARE(store.value("wideOpenSpeedScoring/endLongitude").toDouble(), 151.25);
    QCOMPARE(store.value("wideOpenSpeedScoring/bearing").toDouble(), 123.456789);
    QCOMPARE(store.value("wideOpenSpeedScoring/bottom").toDouble(), 1234.5);
    QCOMPARE(store.value("wideOpenSpeedScoring/laneWidth").toDouble(), 321.0);
    QCOMPARE(store.value("wideOpenSpeedScoring/laneLength").toDouble(), 7777.0);
    QVERIFY(store.value("wideOpenDistanceScoring/bottom").toDouble() == 6000 / 3.280839895);
    QCOMPARE(store.childGroups().count(QStringLiteral("wideOpenSpeedScoring")), 1);
    // One key for each lane setting: latitude, longitude, bearing, bottom, width and length. A
    // stored finish would make it seven; it belongs to a loaded track and is not a setting.
    QCOMPARE(store.allKeys().filter(QStringLiteral("wideOpenSpeedScoring/")).size(), 6);

    // Read back at the next start; a value that is not a number keeps the default.
    store.setValue("wideOpenDistanceScoring/laneLength", 4242.5);
    store.setValue("wideOpenDistanceScoring/bearing", "north");
    // Writes the changed values out before the next window is built and reads them.
    store.sync();
    delete m_window;
    // The pointer is reused, so speed() and distance() now find the new window's methods and
    // cleanup() deletes this window.
    m_window = new MainWindow;
    QCOMPARE(speed()->endLatitude(), -33.5);
    QCOMPARE(speed()->bearing(), 123.456789);
    QCOMPARE(speed()->laneLength(), 7777.0);
    QCOMPARE(distance()->laneLength(), 4242.5);
    QCOMPARE(distance()->bearing(), 0.0);
}

// Latitude and longitude go in by one setter and give one signal, so no listener sees a new
// latitude with an old longitude. With the other four setters that makes five signals in all.
void TestWideOpenScoring::settersEmitOnceAndTheFinishNot()
{
    for (WideOpenScoring *race : std::initializer_list<WideOpenScoring *>{speed(), distance()}) {
        QSignalSpy changed(race, &ScoringMethod::scoringChanged);
        race->setReferencePoint(1, 2);
        QCOMPARE(changed.count(), 1);
        race->setBearing(3);
        race->setBottom(4);
        race->setLaneWidth(5);
        race->setLaneLength(6);
        QCOMPARE(changed.count(), 5);
        QCOMPARE(race->lane().endLatitude, 1.0);
        QCOMPARE(race->lane().endLongitude, 2.0);
        QCOMPARE(race->lane().bearing, 3.0);
        QCOMPARE(race->lane().bottom, 4.0);
        QCOMPARE(race->lane().laneWidth, 5.0);
        QCOMPARE(race->lane().laneLength, 6.0);
    }
    // The finish is stored by the form while it shows a result, and scoringChanged makes the form
    // score again. A signal from setFinish or clearFinish would therefore lead straight back into
    // the update that caused it.
    QSignalSpy changed(speed(), &ScoringMethod::scoringChanged);
    TrackSample s;
    s.trackTime = 12;
    speed()->setFinish(s);
    QVERIFY(speed()->finishValid());
    QCOMPARE(speed()->finishSample().trackTime, 12.0);
    speed()->clearFinish();
    QVERIFY(!speed()->finishValid());
    QCOMPARE(changed.count(), 0);
}

// Degrees are shown with seven decimals, the bearing with five, and lengths as whole units, so
// what an edit shows is coarser than the value behind it: the bottom of 1828.8 m reads 1829.
void TestWideOpenScoring::editsShowAndApplyInBothUnits()
{
    load();
    m_window->selectScoringMode(4);
    const auto text = [this](const char *name) { return child<QLineEdit>(4, name)->text(); };
    QCOMPARE(text("endLatitudeEdit"), QStringLiteral("51.0500000"));
    QCOMPARE(text("endLongitudeEdit"), QStringLiteral("-114.0667000"));
    QCOMPARE(text("bearingEdit"), QStringLiteral("0.00000"));
    QCOMPARE(text("bottomEdit"), QStringLiteral("1829"));
    QCOMPARE(text("laneWidthEdit"), QStringLiteral("500"));
    QCOMPARE(text("laneLengthEdit"), QStringLiteral("10000"));
    QCOMPARE(text("distanceEdit"), QStringLiteral("8.315"));

    m_window->setUnitSystem(Imperial);
    for (const char *unit : {"bottomUnits", "laneWidthUnits", "laneLengthUnits"})
        QCOMPARE(child<QLabel>(4, unit)->text(), QStringLiteral("ft"));
    QCOMPARE(child<QLabel>(4, "distanceUnits")->text(), QStringLiteral("mi"));
    // The same settings in feet: 500 m is 1640.42 and 10000 m is 32808.4, both cut to whole feet
    // by the display. The method keeps its metres, as only the texts change.
    QCOMPARE(text("bottomEdit"), QStringLiteral("6000"));
    QCOMPARE(text("laneWidthEdit"), QStringLiteral("1640"));
    QCOMPARE(text("laneLengthEdit"), QStringLiteral("32808"));
    QCOMPARE(text("distanceEdit"), QStringLiteral("5.167"));

    // Every edit is applied, feet back to metres; what is not a number is 0.
    child<QLineEdit>(4, "endLatitudeEdit")->setText(QStringLiteral("51.1"));
    child<QLineEdit>(4, "bearingEdit")->setText(QStringLiteral("12.5"));
    child<QLineEdit>(4, "bottomEdit")->setText(QStringLiteral("5000"));
    child<QLineEdit>(4, "laneWidthEdit")->setText(QStringLiteral("wide"));
    QSignalSpy changed(distance(), &ScoringMethod::scoringChanged);
    // setText does not emit editingFinished, so the edits above are still pending. The signal from
    // this single edit must apply the whole form. All changes arriving together also shows that no
    // pending text was overwritten when an earlier setter's signal refreshed the form.
    emit child<QLineEdit>(4, "laneLengthEdit")->editingFinished();
    // One signal for each of the five setters, including those whose edits were left as they were.
    QCOMPARE(changed.count(), 5);
    QCOMPARE(distance()->endLatitude(), 51.1);
    QCOMPARE(distance()->endLongitude(), -114.0667);
    QCOMPARE(distance()->bearing(), 12.5);
    QCOMPARE(distance()->bottom(), 5000 / 3.28084);
    QCOMPARE(distance()->laneWidth(), 0.0);
    // The shown text is what gets applied, also where nobody changed it: 32808 ft comes back as
    // about 9999.88 m, not 10000.
    QCOMPARE(distance()->laneLength(), 32808 / 3.28084);
    QCOMPARE(text("endLatitudeEdit"), QStringLiteral("51.1000000"));
    QCOMPARE(text("laneWidthEdit"), QStringLiteral("0"));

    // The speed form shows its own method, in the same way.
    m_window->selectScoringMode(3);
    QCOMPARE(child<QLineEdit>(3, "bottomEdit")->text(), QStringLiteral("4500"));
    QCOMPARE(child<QLineEdit>(3, "endLatitudeEdit")->text(), QStringLiteral("51.0500000"));
}

// Rows without a result expect the cross. A distance from 0 to the lane length expects a line
// across the lane, a larger one the chevron at R and a negative one the chevron at S. The marks
// are stored as int for the data table.
void TestWideOpenScoring::formToolAndMapAgree_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<double>("startAlong");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("bottom"); // NaN: the method's default
    QTest::addColumn<double>("laneLength");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("imperial");
    QTest::addColumn<int>("mark");
    // NaN can stand for "keep the default" because no row needs it as a real bottom.
    const double keep = std::nan("");
    // The flight crosses R's line at 180.1005 s and sinks through a bottom at (3000 - bottom) / 8 s.
    QTest::newRow("speed: finishes") << 3 << 994.975 << 260.0 << keep << 10000.0 << "05:09:07.100"
                                     << "05:09:07.100" << int(FinishLine);
    QTest::newRow("speed: sinks below the bottom first")
        << 3 << 994.975 << 260.0 << 2000.0 << 10000.0 << "did not finish"
        << "did not finish" << int(Cross);
    QTest::newRow("speed: never reaches R") << 3 << 994.975 << 170.0 << 2000.0 << 10000.0 << "did not finish"
                                            << "did not finish" << int(Cross);
    QTest::newRow("speed: exit below the bottom") << 3 << 994.975 << 260.0 << 3001.0 << 10000.0 << "set exit"
                                                  << "set exit" << int(Cross);
    // The exit is about 9005.8 m from R, just over ten lengths of a 900 m lane.
    QTest::newRow("speed: exit far from R") << 3 << 994.975 << 260.0 << keep << 900.0 << "set reference"
                                            << "set reference" << int(Cross);
    // A bottom of -5 m would be reached at 375.6 s, long after the flight ends at 260 s.
    QTest::newRow("speed: never below the bottom")
        << 3 << 994.975 << 260.0 << -5.0 << 10000.0 << "incomplete data"
        << "incomplete data" << int(Cross);
    QTest::newRow("distance: inside the lane") << 4 << 994.975 << 260.0 << keep << 10000.0 << "8.315"
                                               << "5.167" << int(LineAcross);
    QTest::newRow("distance: passes R") << 4 << 994.975 << 260.0 << 1000.0 << 10000.0 << "13.495"
                                        << "8.385" << int(ChevronAtR);
    QTest::newRow("distance: never reaches the start")
        << 4 << -3000.0 << 260.0 << 2900.0 << 10000.0 << "-2.375"
        << "-1.476" << int(ChevronAtS);
    // At the bottom crossing 1685.025 m are left to R. On a lane of 900 m that is 900 - 1685.025 =
    // -785.025 m, so the point counts as not having reached the start, though the exit distance is
    // ignored here.
    QTest::newRow("distance: exit far from R is no matter")
        << 4 << 994.975 << 260.0 << keep << 900.0 << "-0.785"
        << "-0.488" << int(ChevronAtS);
    QTest::newRow("distance: exit below the bottom")
        << 4 << 994.975 << 260.0 << 3001.0 << 10000.0 << "set exit"
        << "set exit" << int(Cross);
    QTest::newRow("distance: never below the bottom")
        << 4 << 994.975 << 260.0 << -5.0 << 10000.0 << "incomplete data"
        << "incomplete data" << int(Cross);
}

// One lane goes to the form, the tool and the map, and their answers must match. The lane is read
// back from the method after the changes, so the expected geometry is computed from what the
// method really holds.
void TestWideOpenScoring::formToolAndMapAgree()
{
    QFETCH(int, mode);
    QFETCH(double, startAlong);
    QFETCH(double, to);
    QFETCH(double, bottom);
    QFETCH(double, laneLength);
    QFETCH(QString, metric);
    QFETCH(QString, imperial);
    QFETCH(int, mark);
    LaneFlight flight;
    flight.startAlong = startAlong;
    flight.to = to;
    const QString path = flightFile(flight);
    load(flight);
    frameTheLane();
    auto *race = qobject_cast<WideOpenScoring *>(m_window->scoringMethodAt(mode));
    if (!std::isnan(bottom))
        race->setBottom(bottom);
    race->setLaneLength(laneLength);
    const WideOpenLane lane = race->lane();

    // Set up after the race was changed and just before the mode is selected, so they record one
    // drawing. Spies created earlier could also count drawings of other states.
    QSignalSpy lines(mapView()->core(), &MapCore::addPolyline);
    QSignalSpy areas(mapView()->core(), &MapCore::addPolygon);
    m_window->selectScoringMode(mode); // dataChanged: the form and the map
    QLineEdit *result = child<QLineEdit>(mode, mode == 3 ? "speedEdit" : "distanceEdit");
    QCOMPARE(result->text(), metric);
    const QJsonObject tool = toolResult(mode == 3 ? "wows-speed" : "wows-distance", path, lane);
    QCOMPARE(tool.value("result").toString(), metric);

    // The map: the centre line from R to S, its outline, then the result's marks.
    const int marks = mark == Cross ? 2 : 1;
    QCOMPARE(areas.count(), 1);
    QCOMPARE(lines.count(), 1 + marks);
    const QVariantList centre = lines[0][0].toList();
    const GeoPosition r = lane.end();
    const GeoPosition s = laneStart(lane);
    // R must be the very value of the lane, while S may differ by rounding, since the line's
    // points are computed along the geodesic.
    QCOMPARE(positionOf(centre.first()).lat, r.lat);
    QCOMPARE(positionOf(centre.first()).lon, r.lon);
    QVERIFY(samePosition(positionOf(centre.last()), s));
    const QJsonObject toolStart = tool.value("laneStart").toObject();
    QCOMPARE(toolStart.value("lat").toDouble(), s.lat);
    QCOMPARE(toolStart.value("lon").toDouble(), s.lon);
    const QVariantList outline = areas[0][0].toList();
    // The outline has one point on each side of the lane for each point of the centre line, so
    // both bend alike.
    QCOMPARE(outline.size(), 2 * centre.size());
    // The outline begins beside R, half a lane width from it: 250 m for the default 500 m.
    QVERIFY(std::fabs(positionDistance(positionOf(outline.first()), r) - lane.laneWidth / 2) < 1e-6);

    // The arms of the marks are a full lane width long from their middle, so a line across the
    // lane spans 1000 m over a lane 500 m wide and stands out on both sides.
    const double w = lane.laneWidth;
    const double b = lane.bearing;
    const QVariantList first = lines[1][0].toList();
    const GeoPosition from = positionOf(first.first());
    const GeoPosition until = positionOf(first.last());
    // The bearing at R is also used for marks at S and at the bottom crossing. That holds because
    // these rows keep the bearing 0: along a meridian the azimuth does not change. On a slanting
    // lane the azimuth at the mark itself would be needed.
    switch (Mark(mark)) {
    case Cross: {
        const QVariantList second = lines[2][0].toList();
        // One stroke runs from 45 to 225 degrees off the bearing and the other from -45 to -225,
        // so they meet at right angles in R.
        QVERIFY(besideAt(r, b + 45, w, from) && besideAt(r, b + 225, w, until));
        QVERIFY(besideAt(r, b - 45, w, positionOf(second.first())) &&
                besideAt(r, b - 225, w, positionOf(second.last())));
        break;
    }
    case FinishLine:
        QVERIFY(besideAt(r, b - 90, w, from) && besideAt(r, b + 90, w, until));
        break;
    case LineAcross: {
        // At the bottom crossing put on the lane: its laneAlong is the distance shown.
        const WideOpenDistanceResult d = distance()->result();
        QVERIFY(besideAt(d.point, b - 90, w, from) && besideAt(d.point, b + 90, w, until));
        QVERIFY(std::fabs(laneAlong(s, r, laneLength, d.point) - tool.value("distance").toDouble()) < 1e-9);
        break;
    }
    case ChevronAtR:
        // Both arms lie 45 degrees either side of the direction to S, so the tip at R points
        // onwards, the way the flight went past it. The chevron at S is the reverse: its arms lean
        // towards R and the tip points away from the lane.
        QVERIFY(besideAt(r, b + 45, w, from) && besideAt(r, b - 45, w, until));
        // The tip must be R itself, not a point near it; otherwise two ends at the right places
        // could be joined by a straight line.
        QVERIFY(first.contains(latLngMap(r.lat, r.lon)));
        break;
    case ChevronAtS:
        QVERIFY(besideAt(s, b + 135, w, from) && besideAt(s, b - 135, w, until));
        QVERIFY(first.contains(latLngMap(s.lat, s.lon)));
        break;
    }

    // Left to the end, because the line spies have been read by then and a redraw can no longer
    // disturb the counts.
    m_window->setUnitSystem(Imperial);
    QCOMPARE(result->text(), imperial);
}

// The finish that the form found is kept in the method until the next update.
void TestWideOpenScoring::speedFormStoresTheFinish()
{
    load();
    m_window->selectScoringMode(3);
    QVERIFY(speed()->finishValid());
    QCOMPARE(speed()->finishSample().time, LaneFlightExitTime.addMSecs(180100));
    speed()->setBottom(2000); // sinks below the bottom first: the finish stays
    QVERIFY(speed()->finishValid());
    QCOMPARE(child<QLineEdit>(3, "speedEdit")->text(), QStringLiteral("did not finish"));
    // R 20 km further on: never reached.
    const GeoPosition further = directPosition(speed()->lane().end(), 180, 20000);
    speed()->setReferencePoint(further.lat, further.lon);
    QVERIFY(!speed()->finishValid());
}

// A lane of 500 km and a mark 400 km long on a map of about 1 km per pixel: the straight
// drawing would stray from the geodesics by kilometres.
void TestWideOpenScoring::linesFollowTheGeodesic()
{
    load();
    MapView *map = mapView();
    map->resize(600, 600);
    map->boundsChanged(latLngMap(48, -120), latLngMap(56, -110));
    // The lane is changed before the spy exists and before the mode is selected, so the spy sees
    // only the drawing with the final values.
    distance()->setLaneLength(500000);
    distance()->setLaneWidth(200000);
    distance()->setBearing(60);
    QSignalSpy lines(map->core(), &MapCore::addPolyline);
    m_window->selectScoringMode(4);
    QCOMPARE(lines.count(), 2); // the centre line and the line across the lane
    const WideOpenLane lane = distance()->lane();
    const GeoPosition s = laneStart(lane);
    const QVariantList centre = lines[0][0].toList();
    // More than 4 points shows that the line was divided, and 257 is the most a line may have
    // here, so a long lane cannot flood the map with points.
    QVERIFY2(centre.size() > 4 && centre.size() <= 257, qPrintable(QString::number(centre.size())));
    for (const QVariant &v : centre) {
        // Projecting a point that already lies on the geodesic must give it back, here within 1
        // mm. A point taken from a straight line on the map would fall beside it.
        const GeoPosition p = positionOf(v);
        QVERIFY(positionDistance(projectOntoLane(s, lane.end(), p).point, p) < 1e-3);
    }
    const QVariantList arm = lines[1][0].toList();
    QVERIFY(arm.size() > 2);
    // The mark has no formula of its own to compare with, so its two ends define the geodesic and
    // the points between are checked against that.
    const GeoPosition a = positionOf(arm.first()), z = positionOf(arm.last());
    for (const QVariant &v : arm) {
        const GeoPosition p = positionOf(v);
        QVERIFY(positionDistance(projectOntoLane(a, z, p).point, p) < 1e-3);
    }
}

void TestWideOpenScoring::plotMarksTheBottomCrossing()
{
    load();
    m_window->selectScoringMode(3);
    DataPlot *plot = m_window->findChild<DataPlot *>();
    // Counts what lies on the background layer at the moment of the call: graphs, whose first
    // value gives the level, and rectangles. Other kinds of children are passed over, and the
    // level stays 0 when there is no graph.
    const auto marks = [plot] {
        int graphs = 0, rects = 0;
        double level = 0;
        for (QCPLayerable *l : plot->layer(QStringLiteral("background"))->children()) {
            if (auto *graph = qobject_cast<QCPGraph *>(l)) {
                ++graphs;
                level = graph->data()->begin()->value;
            }
            rects += qobject_cast<QCPItemRect *>(l) ? 1 : 0;
        }
        return std::make_tuple(graphs, rects, level);
    };
    auto [graphs, rects, level] = marks();
    // One line at the bottom's level and one rectangle. The later checks again expect a single
    // graph, so an update has to replace the old mark, not add another.
    QCOMPARE(graphs, 1);
    QCOMPARE(rects, 1);
    QVERIFY(std::fabs(level - 4500 / 3.280839895) < 1e-6);
    // Also when the exit is below the bottom ("set exit"): the crossing is still marked.
    m_window->selectScoringMode(4);
    distance()->setBottom(2500);
    std::tie(graphs, rects, level) = marks();
    QCOMPARE(graphs, 1);
    QVERIFY(std::fabs(level - 2500) < 1e-6);
    // Without a crossing nothing.
    distance()->setBottom(-5);
    std::tie(graphs, rects, level) = marks();
    QCOMPARE(graphs + rects, 0);
}

void TestWideOpenScoring::bearingPickedByClick()
{
    load();
    m_window->selectScoringMode(3);
    MapView *map = mapView();
    const GeoPosition clicked{51.2, -113.9};
    QVERIFY(!m_window->offerMapPosition(clicked.lat, clicked.lon)); // nothing to pick yet
    // The button arms a pick of the direction and gives the form the focus, which it needs to
    // receive the Escape key. Before that, an offered position is refused.
    child<QToolButton>(3, "startGlobeButton")->click();
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapPickDirection));
    QVERIFY(form(3)->hasFocus());
    map->mouseDown(latLngMap(clicked.lat, clicked.lon));
    QVERIFY(map->dragging());
    // Releasing the button ends the pick, so a single click sets the bearing once and returns the
    // map to idle.
    map->mouseUp(latLngMap(clicked.lat, clicked.lon));
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapIdle));
    // The azimuth at R towards the click; the lane start lies on that geodesic, laneLength away.
    const WideOpenLane lane = speed()->lane();
    QVERIFY(std::fabs(lane.bearing - positionAzimuth(lane.end(), clicked)) < 1e-12);
    const GeoPosition s = laneStart(lane);
    // The click lies about 20 km from R, beyond the start of the 10 km lane. It gives the
    // direction only; the length stays, and the click is found on the lane's geodesic extended
    // past S.
    QVERIFY(std::fabs(positionDistance(lane.end(), s) - 10000) < 1e-6);
    QVERIFY(positionDistance(projectOntoLane(s, lane.end(), clicked).point, clicked) < 1e-3);
    QCOMPARE(child<QLineEdit>(3, "bearingEdit")->text(), QString::number(lane.bearing, 'f', 5));
    QCOMPARE(lane.endLatitude, 51.05); // R stays
}

// R follows from the press onwards, not just at the release. After the release a further move must
// change nothing, which shows that the pick was ended and not only the drag.
void TestWideOpenScoring::referencePointFollowsADrag()
{
    load();
    m_window->selectScoringMode(4);
    MapView *map = mapView();
    child<QToolButton>(4, "endGlobeButton")->click();
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapPickPoint));
    map->mouseDown(latLngMap(51.1, -114.1));
    QCOMPARE(distance()->endLatitude(), 51.1);
    map->mouseMove(latLngMap(51.11, -114.11));
    map->mouseMove(latLngMap(51.12, -114.12));
    QCOMPARE(distance()->endLatitude(), 51.12);
    QCOMPARE(distance()->endLongitude(), -114.12);
    QCOMPARE(child<QLineEdit>(4, "endLongitudeEdit")->text(), QStringLiteral("-114.1200000"));
    map->mouseUp(latLngMap(51.12, -114.12));
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapIdle));
    map->mouseMove(latLngMap(51.13, -114.13));
    QCOMPARE(distance()->endLatitude(), 51.12);
    QCOMPARE(distance()->bearing(), 0.0);
    // Each race has its own reference point, though both started from the same default.
    QCOMPARE(speed()->endLatitude(), 51.05); // the other race's own R
}

// Escape must end the pick and also drop a pending edit. The text was set without editingFinished,
// so the method still holds 500 m and the form shows that value again.
void TestWideOpenScoring::escapeLeavesThePick()
{
    load();
    m_window->selectScoringMode(3);
    child<QToolButton>(3, "endGlobeButton")->click();
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapPickPoint));
    child<QLineEdit>(3, "laneWidthEdit")->setText(QStringLiteral("123")); // not applied
    // Sent to the form itself, which has the focus during a pick; the line edit is not the
    // receiver.
    QTest::keyClick(form(3), Qt::Key_Escape);
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapIdle));
    QCOMPARE(child<QLineEdit>(3, "laneWidthEdit")->text(), QStringLiteral("500"));
    // The position is refused, so a click after Escape cannot move R.
    QVERIFY(!m_window->offerMapPosition(1, 2));
}

// The real page: the lane, its outline and the line across the lane are drawn, and a drag by
// page events moves R, which redraws them.
void TestWideOpenScoring::marksAndADragInTheMapPage()
{
    m_window->action(QStringLiteral("actionShowMapView"))->setChecked(true);
    MapView *map = mapView();
    QTRY_VERIFY(map->isVisible());
    // Starting the web engine and loading the page can take far longer than the default wait of
    // the QTRY macros.
    QTRY_VERIFY_WITH_TIMEOUT(map->isPageReady(), 20000);
    const auto js = [map](const QString &script) { return evalJs(map->page(), script); };
    load();
    m_window->selectScoringMode(4);
    // The area is tested first because Leaflet's Polygon is itself a kind of Polyline; the other
    // way round, the outline would be reported as a line.
    const QString kinds =
        QStringLiteral("JSON.stringify(annotations.map(a => a instanceof L.Polygon ? 'area' : "
                       "a instanceof L.Polyline ? 'line' : '?'))");
    QTRY_COMPARE(js(kinds).toString(), QStringLiteral("[\"line\",\"area\",\"line\"]"));
    // The first annotation is the centre line and its first point is R, so this reads back where
    // the page has drawn R. It is asked again after the drag.
    const auto centreStart = [&] {
        const QVariantList p =
            js(QStringLiteral("var q = annotations[0].getLatLngs()[0]; [q.lat, q.lng]")).toList();
        return GeoPosition{p.value(0).toDouble(), p.value(1).toDouble()};
    };
    QVERIFY(samePosition(centreStart(), distance()->lane().end()));

    // Drag R with page events, to the flight's exit.
    child<QToolButton>(4, "endGlobeButton")->click();
    // The page must stop panning first, or the drag below would shift the map and not R. The
    // change reaches the page asynchronously, hence the waiting.
    QTRY_COMPARE(js(QStringLiteral("map.dragging.enabled()")).toBool(), false);
    const TrackSample exit = m_window->sampleAt(0);
    const TrackSample later = m_window->sampleAt(200);
    // Appends the arguments to the function text, which makes a call of it. The page turns the
    // position into pixels at the moment of the event, so the current view decides where the
    // pointer lands.
    const auto send = [&](const char *type, const TrackSample &s) {
        js(QLatin1String(Dispatch) + QStringLiteral("('%1', %2, %3)")
                                         .arg(QLatin1String(type))
                                         .arg(s.lat, 0, 'g', 17)
                                         .arg(s.lon, 0, 'g', 17));
    };
    send("mousemove", exit);
    send("mousedown", exit);
    // The press travels from the page to the program asynchronously. Moving before it has arrived
    // could be taken for a plain move without a drag.
    QTRY_VERIFY(map->dragging());
    send("mousemove", later);
    send("mouseup", later);
    QTRY_COMPARE(m_window->mapMode(), int(MainWindow::MapIdle));
    // Within a pixel or two of where the page put the pointer.
    const double slack = 3 * map->metersPerPixel();
    QVERIFY2(positionDistance(distance()->lane().end(), {later.lat, later.lon}) < slack,
             qPrintable(QString::number(positionDistance(distance()->lane().end(), {later.lat, later.lon}))));
    // The redraw reaches the page later than the method changes, so this is waited for. Panning
    // must come back afterwards, or the map would stay stuck once a pick is over.
    QTRY_VERIFY(samePosition(centreStart(), distance()->lane().end()));
    QTRY_COMPARE(js(QStringLiteral("map.dragging.enabled()")).toBool(), true);
}

// Creates the full widget application, after calling initMain(), which is how the attribute set
// there comes before the application.
QTEST_MAIN(TestWideOpenScoring)
#include "test_wideopenscoring.moc"
