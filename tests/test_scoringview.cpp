// The scoring framework in the real main window: the mode table, the dock and its visibility,
// the active mode and its persistence, the window marks on the plot, the lane on the map and
// map picks that follow a drag.
#include "app/mainwindow.h"
#include "plot/dataplot.h"
#include "plot/plotvalue.h"
#include "scoring/performancescoring.h"
#include "scoring/ppcscoring.h"
#include "scoring/scoringform.h"
#include "scoring/scoringmethods.h"
#include "scoring/scoringview.h"
#include "scoring/speedscoring.h"
#include "tests/scoringtesting.h"
#include "tests/testfiles.h"
#include "views/mapcore.h"
#include "views/mapgeometry.h"
#include "views/mapview.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <GeographicLib/Geodesic.hpp>

namespace {

// Holds pointers to objects that belong to the plot. Collect them again after anything that
// redraws the marks instead of keeping an old set.
struct PlotMarks
{
    QVector<QCPGraph *> graphs;
    QVector<QCPItemRect *> rects;
};

// Keeps the order of the layer's children, which windowMarksOnThePlot() relies on: index 0 is the
// earlier boundary and its shade, index 1 the later one. Children of other kinds are skipped.
PlotMarks backgroundMarks(DataPlot *plot)
{
    PlotMarks marks;
    for (QCPLayerable *child : plot->layer(QStringLiteral("background"))->children()) {
        if (auto *graph = qobject_cast<QCPGraph *>(child))
            marks.graphs.append(graph);
        else if (auto *rect = qobject_cast<QCPItemRect *>(child))
            marks.rects.append(rect);
    }
    return marks;
}

// Shortest distance on the WGS84 ellipsoid, from maps with lat and lng in degrees. A key that is
// absent would silently count as 0 degrees.
double geodesicMetres(const QVariantMap &a, const QVariantMap &b)
{
    double s = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.value("lat").toDouble(), a.value("lng").toDouble(),
                                             b.value("lat").toDouble(), b.value("lng").toDouble(), s);
    return s;
}

} // namespace

// Every test starts with its own logbook directory and a metric window from init(). Tests that
// need a second start of the program delete that window and put a new one in m_window, which
// cleanup() then deletes.
class TestScoringView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void modeTableInOrder();
    void hiddenDockDrawsNothingAndDeclinesMapPositions();
    void choosingTheActiveDisciplineEmitsDataChangedOnce();
    void onlyTheActiveFormIsRefreshed();
    void storedModeSelectsItemAndPage_data();
    void storedModeSelectsItemAndPage();
    void modeAndLaneAreStoredAtClose();
    void windowMarksOnThePlot_data();
    void windowMarksOnThePlot();
    void hiddenElevationGivesNoMarks();
    void viewOfNoWidthGetsLinesWithoutShades();
    void laneOnTheMap();
    void mapPickFollowsADrag();

private:
    ScoringView *view() const { return m_window->findChild<ScoringView *>(); }
    MapView *mapView() const { return m_window->findChild<MapView *>(); }
    // Mode 0 is the PPC method, as modeTableInOrder() checks. If the table's order changes, the
    // cast gives null and the tests using it crash.
    PPCScoring *ppc() const { return qobject_cast<PPCScoring *>(m_window->scoringMethodAt(0)); }
    // A QVERIFY that fails here returns from load() only. The failure is recorded, but the calling
    // test carries on with whatever the window holds.
    void load() { QVERIFY(loadTrack(m_window, m_divePath, Dive::exitRow)); }

    QTemporaryDir m_files;
    QString m_divePath;
    // Replaced in init(), after cleanup() has deleted the window that was built on the previous
    // directory.
    QScopedPointer<QTemporaryDir> m_logbook;
    MainWindow *m_window = nullptr;
};

void TestScoringView::initTestCase()
{
    m_divePath = m_files.filePath(QStringLiteral("dive.csv"));
    QVERIFY(writeFile(m_divePath, Dive::csv()));
}

void TestScoringView::init()
{
    m_logbook.reset(new QTemporaryDir);
    m_window = scoringWindow(*m_logbook, Metric);
}

void TestScoringView::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// One index addresses the combo box item, the stacked page and the scoring method, so the three
// lists have to stay in step. The index is also what gets stored in the settings, so reordering
// changes what a stored mode means.
void TestScoringView::modeTableInOrder()
{
    const QStringList texts{"PPC",        "Speed Skydiving", "Performance Records",
                            "WOWS Speed", "WOWS Distance",   "Maximum Flare"};
    const QStringList forms{
        "PPCForm", "SpeedForm", "PerformanceForm", "WideOpenSpeedForm", "WideOpenDistanceForm", "FlareForm"};
    const QStringList methods{"PPCScoring",
                              "SpeedScoring",
                              "PerformanceScoring",
                              "WideOpenSpeedScoring",
                              "WideOpenDistanceScoring",
                              "FlareScoring"};
    ScoringView *v = view();
    QVERIFY(v);
    QCOMPARE(v->objectName(), QStringLiteral("ScoringView"));
    QCOMPARE(v->modeComboBox()->objectName(), QStringLiteral("modeComboBox"));
    QCOMPARE(v->stackedWidget()->objectName(), QStringLiteral("stackedWidget"));
    QCOMPARE(v->modeComboBox()->count(), 6);
    QCOMPARE(v->stackedWidget()->count(), 6);
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(v->modeComboBox()->itemText(i), texts[i]);
        QCOMPARE(v->stackedWidget()->widget(i)->objectName(), forms[i]);
        QCOMPARE(v->stackedWidget()->widget(i)->windowTitle(), QStringLiteral("Form"));
        QCOMPARE(QLatin1String(m_window->scoringMethodAt(i)->metaObject()->className()), methods[i]);
        // The window is the methods' QObject parent and deletes them, so a method pointer is dead
        // once m_window is deleted.
        QCOMPARE(m_window->scoringMethodAt(i)->parent(), m_window);
    }
    // Just past either end of the table gives null, not the nearest method.
    QVERIFY(!m_window->scoringMethodAt(6));
    QVERIFY(!m_window->scoringMethodAt(-1));
}

void TestScoringView::hiddenDockDrawsNothingAndDeclinesMapPositions()
{
    load();
    QVERIFY(m_window->scoringVisible());
    // Shows that there were marks to remove; otherwise the empty layer checked below would prove
    // nothing.
    QCOMPARE(backgroundMarks(m_window->dataPlot()).graphs.size(), 2);

    // Created after load(), so only signals caused by hiding the dock are counted.
    QSignalSpy changed(m_window, &MainWindow::dataChanged);
    m_window->action(QStringLiteral("actionShowScoringView"))->setChecked(false);
    QVERIFY(!m_window->scoringVisible());
    QVERIFY(changed.count() >= 1);
    // The layer is emptied, and nothing drawn on it.
    const PlotMarks marks = backgroundMarks(m_window->dataPlot());
    QVERIFY(marks.graphs.isEmpty());
    QVERIFY(marks.rects.isEmpty());

    // The map's clicks are declined even while a pick is pending, and the method keeps its end.
    m_window->setMapMode(MainWindow::MapPickPoint);
    // The result tells whether the position was taken. 51.05 is the lane end's latitude before any
    // pick, so the refused latitude 1 left no trace.
    QVERIFY(!m_window->offerMapPosition(1, 2));
    QCOMPARE(ppc()->endLatitude(), 51.05);

    // Nor does the map get the lane.
    ppc()->setLaneDrawn(true);
    // Starts after the lane is switched on, so that only the explicit updateView() below is
    // counted.
    QSignalSpy lines(mapView()->core(), &MapCore::addPolyline);
    mapView()->updateView();
    QCOMPARE(lines.count(), 0);
    // The pick is not requested again: the one set while the dock was hidden is taken up as soon
    // as the dock is back.
    m_window->action(QStringLiteral("actionShowScoringView"))->setChecked(true);
    QVERIFY(m_window->offerMapPosition(1, 2));
    QCOMPARE(ppc()->endLatitude(), 1.0);
}

void TestScoringView::choosingTheActiveDisciplineEmitsDataChangedOnce()
{
    QComboBox *combo = view()->modeComboBox();
    QSignalSpy changed(m_window, &MainWindow::dataChanged);
    // activated() is what a user's choice emits; setCurrentIndex() does not emit it, so the test
    // does so itself. Choosing mode 0 while it is already active must still give one signal, not
    // none.
    emit combo->activated(0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_window->scoringMode(), 0);

    changed.clear();
    // Moves the combo box first, as a real choice would, then reports the choice. The one signal
    // counted covers both steps.
    combo->setCurrentIndex(5);
    emit combo->activated(5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_window->scoringMode(), 5);
    QCOMPARE(view()->stackedWidget()->currentWidget()->objectName(), QStringLiteral("FlareForm"));
}

void TestScoringView::onlyTheActiveFormIsRefreshed()
{
    load();
    auto *speed = qobject_cast<SpeedScoring *>(m_window->scoringMethodAt(1));
    QLineEdit *fromExit = view()->form(1)->findChild<QLineEdit *>(QStringLiteral("fromExitEdit"));
    QLineEdit *top = view()->form(0)->findChild<QLineEdit *>(QStringLiteral("topEdit"));
    // Changes the parameter of a discipline that is not showing. Its edit stays empty until the
    // mode is selected, which then fills it from the method: 1000 m is shown as 3280.84, in feet
    // although the window is metric.
    speed->setFromExit(1000);
    QCOMPARE(top->text(), QStringLiteral("2500"));
    QVERIFY(fromExit->text().isEmpty());
    m_window->selectScoringMode(1);
    QCOMPARE(fromExit->text(), QStringLiteral("3280.84"));
    // A mode chosen elsewhere than in the combo box shows there too.
    QCOMPARE(view()->modeComboBox()->currentIndex(), 1);
    QCOMPARE(view()->stackedWidget()->currentIndex(), 1);
}

void TestScoringView::storedModeSelectsItemAndPage_data()
{
    // A QVariant column lets one table hold both integers and the text that is not a number.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("mode");
    QTest::newRow("flare") << QVariant(5) << 5;
    QTest::newRow("performance") << QVariant(2) << 2;
    // Values from elsewhere start at the first discipline.
    QTest::newRow("past the table") << QVariant(9) << 0;
    QTest::newRow("negative") << QVariant(-1) << 0;
    QTest::newRow("not a number") << QVariant(QStringLiteral("speed")) << 0;
}

void TestScoringView::storedModeSelectsItemAndPage()
{
    QFETCH(QVariant, stored);
    QFETCH(int, mode);
    // The old window goes before the value is written, so nothing it stores on its way out can
    // overwrite the row's value. The new window then has to pick the value up while it is being
    // constructed.
    delete m_window;
    QSettings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"))
        .setValue(QStringLiteral("mainWindow/scoringMode"), stored);
    m_window = new MainWindow;
    QCOMPARE(m_window->scoringMode(), mode);
    QCOMPARE(view()->modeComboBox()->currentIndex(), mode);
    QCOMPARE(view()->stackedWidget()->currentIndex(), mode);
}

void TestScoringView::modeAndLaneAreStoredAtClose()
{
    // Mode 4 is active while the lane belongs to mode 0, so this also checks that the lane is
    // stored when its discipline is not the one showing.
    m_window->selectScoringMode(4);
    ppc()->setLaneDrawn(true);
    ppc()->setLaneEnd(1.5, -2.25);
    ppc()->setWindowLimits(1000, 2000);
    // Closing is what has to write the settings: they are read back before the window is deleted.
    // The test relies on the window object surviving close(), since it deletes it afterwards.
    m_window->close();
    {
        // The inner block ends this settings object before the second window is created.
        QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
        QCOMPARE(settings.value(QStringLiteral("mainWindow/scoringMode")).toInt(), 4);
        QCOMPARE(settings.value(QStringLiteral("ppcScoring/drawLane")).toBool(), true);
        QCOMPARE(settings.value(QStringLiteral("ppcScoring/endLatitude")).toDouble(), 1.5);
        QCOMPARE(settings.value(QStringLiteral("ppcScoring/endLongitude")).toDouble(), -2.25);
    }
    delete m_window;
    m_window = new MainWindow;
    QCOMPARE(m_window->scoringMode(), 4);
    QCOMPARE(ppc()->drawLane(), true);
    QCOMPARE(ppc()->endLatitude(), 1.5);
    QCOMPARE(ppc()->endLongitude(), -2.25);
    // The window is not kept.
    QCOMPARE(ppc()->bottom(), 1500.0);
    QCOMPARE(ppc()->top(), 2500.0);
}

void TestScoringView::windowMarksOnThePlot_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("units");
    QTest::addColumn<double>("timeA");
    QTest::addColumn<double>("timeB");
    // Times on the plot's axis at which each discipline's window starts and ends. PPC's 32.1 to
    // 52.1 is the 20 s that the form shows for the dive, and performance's 5 to 25 is the span the
    // test sets itself.
    const struct
    {
        const char *name;
        int mode;
        double a, b;
    } cases[] = {
        {"PPC", 0, 32.1, 52.1}, {"speed", 1, 20, 23}, {"performance", 2, 5, 25}, {"flare", 5, 26, 29}};
    for (const auto &c : cases) {
        QTest::addRow("%s metric", c.name) << c.mode << int(Metric) << c.a << c.b;
        QTest::addRow("%s imperial", c.name) << c.mode << int(Imperial) << c.a << c.b;
    }
}

// Dashed lines at both boundaries' elevations across the view, in the plot's units, and shades
// before the first and after the second.
void TestScoringView::windowMarksOnThePlot()
{
    QFETCH(int, mode);
    QFETCH(int, units);
    QFETCH(double, timeA);
    QFETCH(double, timeB);
    // The action toggles the units, and init() always makes a metric window, so one trigger gives
    // imperial.
    if (units == Imperial)
        m_window->on_actionChangeUnits_triggered();
    load();
    // Set in every row, but it decides the marks only when mode 2 is selected.
    qobject_cast<PerformanceScoring *>(m_window->scoringMethodAt(2))->setTimeSpan(5, 25);
    m_window->selectScoringMode(mode);
    // Fixes the view to a width of 65, from -5 to 60, which the line ends and the shade ratios
    // below are computed from.
    m_window->setViewRange(-5, 60, true);

    const PlotMarks marks = backgroundMarks(m_window->dataPlot());
    QCOMPARE(marks.graphs.size(), 2);
    QCOMPARE(marks.rects.size(), 2);
    const double factor = units == Imperial ? 3.28084 : 1;
    const double times[] = {timeA, timeB};
    // The first y value is the elevation. The lines have to use its axis, or their heights would
    // be read on another value's scale.
    PlotValue *elevation = m_window->dataPlot()->yAxisValues().first();
    for (int i = 0; i < 2; ++i) {
        const QCPGraph *g = marks.graphs[i];
        QCOMPARE(g->valueAxis(), elevation->axis);
        QCOMPARE(g->data()->size(), 2);
        // Each line is two points, one at each edge of the view, with the same value at both,
        // which makes it horizontal.
        QCOMPARE(g->data()->at(0)->key, -5.0);
        QCOMPARE(g->data()->at(1)->key, 60.0);
        QVERIFY(qFuzzyCompare(g->data()->at(0)->value, Dive::elevationAt(times[i]) * factor));
        QCOMPARE(g->data()->at(1)->value, g->data()->at(0)->value);
        QCOMPARE(g->pen().style(), Qt::DashLine);
        QCOMPARE(g->pen().color(), QColor(Qt::lightGray));
    }
    // A time becomes a fraction of the view's width. For PPC these are 37.1 / 65 = 0.571 and 57.1
    // / 65 = 0.878.
    const double ratioA = (timeA + 5) / 65, ratioB = (timeB + 5) / 65;
    // The shades reach a tenth of the axis rectangle beyond its edges on every side but the one at
    // the boundary, so no unshaded strip is left at the border.
    QCOMPARE(marks.rects[0]->topLeft->coords(), QPointF(-0.1, -0.1));
    QVERIFY(std::abs(marks.rects[0]->bottomRight->coords().x() - ratioA) < 1e-9);
    QCOMPARE(marks.rects[0]->bottomRight->coords().y(), 1.1);
    QVERIFY(std::abs(marks.rects[1]->topLeft->coords().x() - ratioB) < 1e-9);
    QCOMPARE(marks.rects[1]->topLeft->coords().y(), -0.1);
    QCOMPARE(marks.rects[1]->bottomRight->coords(), QPointF(1.1, 1.1));
    QCOMPARE(marks.rects[1]->brush().color(), QColor(0, 0, 0, 8));
    // The coordinates checked above are fractions of the axis rectangle, 0 to 1 from left to right
    // and from top to bottom, not plot values.
    QCOMPARE(marks.rects[1]->topLeft->type(), QCPItemPosition::ptAxisRectRatio);
}

void TestScoringView::hiddenElevationGivesNoMarks()
{
    load();
    DataPlot *plot = m_window->dataPlot();
    QVERIFY(plot->yAxisValues().first()->visible);
    QCOMPARE(backgroundMarks(plot).graphs.size(), 2);
    // Index 0 is the elevation value checked just above. Hiding it has to remove the marks at
    // once, with no further call from the test.
    plot->toggleValueShown(0);
    const PlotMarks marks = backgroundMarks(plot);
    QVERIFY(marks.graphs.isEmpty());
    QVERIFY(marks.rects.isEmpty());
    // The search still finds the window; only the plot shows nothing.
    QCOMPARE(view()->form(0)->findChild<QLineEdit *>(QStringLiteral("timeEdit"))->text(),
             QStringLiteral("20"));
}

// A zoom to a single instant gives a view without width, where the shades have no ratios.
void TestScoringView::viewOfNoWidthGetsLinesWithoutShades()
{
    load();
    // With start and end both 40 the ratio's divisor is 0. The lines need no ratio, only an
    // elevation, so they are still expected.
    m_window->setViewRange(40, 40, true);
    const PlotMarks marks = backgroundMarks(m_window->dataPlot());
    QCOMPARE(marks.graphs.size(), 2);
    QVERIFY(marks.rects.isEmpty());
}

void TestScoringView::laneOnTheMap()
{
    load();
    MapView *map = mapView();
    // Gives the map view its visible area as two opposite corners. The lane end used below, 0.01
    // and 10.02, lies inside it.
    map->boundsChanged(latLngMap(-0.02, 9.99), latLngMap(0.02, 10.05));
    // The core's signals are the drawing commands, so counting them shows what is drawn without a
    // page being loaded.
    QSignalSpy lines(map->core(), &MapCore::addPolyline);
    QSignalSpy areas(map->core(), &MapCore::addPolygon);
    QSignalSpy cleared(map->core(), &MapCore::clearAnnotations);
    map->updateView();
    QCOMPARE(lines.count(), 0); // the lane is off at first
    QCOMPARE(cleared.count(), 1);

    ppc()->setLaneEnd(0.01, 10.02);
    ppc()->setLaneDrawn(true);
    // The setters above may already have caused a redraw. Clearing here leaves exactly the one
    // updateView() to count.
    lines.clear();
    areas.clear();
    map->updateView();
    QCOMPARE(lines.count(), 1);
    QCOMPARE(areas.count(), 1);
    // The first emission's first argument, the list of points. It runs from the lane end to the
    // pilot's position.
    const QVariantList line = lines.first().first().toList();
    QVERIFY(line.size() >= 2);
    QCOMPARE(line.first().toMap(), latLngMap(0.01, 10.02));
    // Where the pilot is 10 s after exit.
    QCOMPARE(line.last().toMap().value("lat").toDouble(), 0.0);
    QVERIFY(std::abs(line.last().toMap().value("lng").toDouble() - Dive::lonAt(10)) < 1e-9);
    // 600 m wide: every outline vertex is 300 m from its centre line vertex.
    const QVariantList outline = areas.first().first().toList();
    // The outline runs along one side of the lane and back along the other, so vertex i and vertex
    // size - 1 - i flank centre vertex i. With a line of 3 points the outline has 6, and points 0
    // and 5 belong to line point 0.
    QCOMPARE(outline.size(), 2 * line.size());
    for (int i = 0; i < line.size(); ++i) {
        QVERIFY(std::abs(geodesicMetres(line[i].toMap(), outline[i].toMap()) - 300) < 1e-6);
        QVERIFY(std::abs(geodesicMetres(line[i].toMap(), outline[outline.size() - 1 - i].toMap()) - 300) <
                1e-6);
    }

    // Also while the optimal trajectory is scored, and whatever the window.
    ppc()->setWindowLimits(9000, 10000);
    m_window->setScoredTrack(MainWindow::OptimalTrack);
    lines.clear();
    map->updateView();
    QCOMPARE(lines.count(), 1);
    // Other disciplines draw nothing here.
    m_window->selectScoringMode(1);
    // Selecting the mode may redraw the map by itself, so the count starts over before the
    // explicit update.
    lines.clear();
    map->updateView();
    QCOMPARE(lines.count(), 0);
}

// The map view's press, moves and release as the page reports them: the lane end follows the
// mouse until the release, which ends the pick.
void TestScoringView::mapPickFollowsADrag()
{
    load();
    MapView *map = mapView();
    ppc()->setLaneDrawn(true);
    // Placed only so that the check after the press can show that the mark is gone.
    m_window->placeMark(10);
    QLineEdit *lat = view()->form(0)->findChild<QLineEdit *>(QStringLiteral("endLatitudeEdit"));

    // Without a pick pending the press is declined and the map drags as usual.
    map->mouseDown(latLngMap(0.001, 10.01));
    QVERIFY(!map->dragging());
    QCOMPARE(ppc()->endLatitude(), 51.05);

    // The globe button starts the pick. The press that was declined a moment ago is now taken and
    // sets the lane end straight away, before any move.
    view()->form(0)->findChild<QAbstractButton *>(QStringLiteral("endGlobeButton"))->click();
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapPickPoint));
    // Created after the click, so the change into pick mode is not counted. The count must stay 0
    // through the drag and reach 1 at the release; ending the pick at the press would leave the
    // moves without effect.
    QSignalSpy modes(m_window, &MainWindow::mapModeChanged);
    map->mouseDown(latLngMap(0.001, 10.01));
    QVERIFY(map->dragging());
    QVERIFY(!m_window->hasMark());
    QCOMPARE(ppc()->endLatitude(), 0.001);
    // Two moves in a row show that each position replaces the last one and that the pick outlives
    // the first move.
    map->mouseMove(latLngMap(0.002, 10.02));
    map->mouseMove(latLngMap(0.003, 10.03));
    QCOMPARE(ppc()->endLatitude(), 0.003);
    QCOMPARE(ppc()->endLongitude(), 10.03);
    // The edit follows during the drag as well, with seven decimals, not just when the button is
    // released.
    QCOMPARE(lat->text(), QStringLiteral("0.0030000"));
    QCOMPARE(modes.count(), 0);

    map->mouseUp(latLngMap(0.003, 10.03));
    QVERIFY(!map->dragging());
    QCOMPARE(m_window->mapMode(), int(MainWindow::MapIdle));
    QCOMPARE(modes.count(), 1);
    // Later moves hover again and leave the lane end alone.
    map->mouseMove(latLngMap(0.004, 10.04));
    QCOMPARE(ppc()->endLatitude(), 0.003);
}

QTEST_MAIN(TestScoringView)
#include "test_scoringview.moc"
