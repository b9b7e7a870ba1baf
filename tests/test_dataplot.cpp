// The data plot driven by real mouse events on a shown window: the tools, the cursor and
// its readouts, the axis limits, the horizontal-axis switch and the persisted axis choice.
// Pixel positions come from the axes, so the expectations hold at any window size.
#define QTEST_QPA_MOUSE_HANDLING
#include "app/mainwindow.h"

#include "app/settingskeys.h"
#include "plot/dataplot.h"
#include "plot/plotreadout.h"
#include "plot/plotvalue.h"
#include "plot/readouttip.h"
#include "tests/testfiles.h"

#include <QAction>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

const char *const SampleTrack = KV_SOURCE_DIR "/resources/samples/wingsuit.csv";

} // namespace

class TestDataPlot : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void panKeepsGrabbedPointUnderMouse();
    void wheelZoomKeepsPointUnderMouse_data();
    void wheelZoomKeepsPointUnderMouse();
    void zoomBoxRequestsDraggedSpan_data();
    void zoomBoxRequestsDraggedSpan();
    void zoomWithoutWidthIsIgnored_data();
    void zoomWithoutWidthIsIgnored();
    void markAndReadoutFollowTheMouseAfterAZoom();
    void oneSampleTrackCentresTheAxisOnIt();
    void measureMarksSpanInGestureOrder();
    void referenceToolsReturnToLastZoomTool_data();
    void referenceToolsReturnToLastZoomTool();
    void leavingClearsMarkAndCursor();
    void markFromAnotherViewShowsNoReadout();
    void readoutOperations();
    void cursorMovesRedrawOnlyTheOverlay();
    void cursorRepaintsLeaveTheSamePictureAsAFullPaint();
    void mediaCursorSitsOnAWholePixel();
    void axisLimits_data();
    void axisLimits();
    void equalLimitsCentreTheAxisOnThem();
    void xAxisSwitchKeepsStretchAndCursorSample();
    void xAxisSwitchWithoutTrackChangesNothing();
    void xAxisChoiceAndValuesPersist();
    void windNoteOnlyWithWindAdjustment();
    void hidingEveryValueLeavesNoValueAxis();
    void readoutWindowStaysOnScreen_data();
    void readoutWindowStaysOnScreen();
    void reusedReadoutWindowSizesLikeANewOne();

private:
    void openWindow(bool loadTrack = true);
    void showRange(double lower, double upper);
    QPoint pixelAt(double x) const;
    double timeAt(const QPoint &pos) const;
    void moveTo(const QPoint &pos) { QTest::mouseMove(m_plot, pos); }
    void sendWheel(const QPoint &pos, int delta);
    void selectTool(const char *actionName) { m_window->action(QString::fromLatin1(actionName))->trigger(); }

    MainWindow *m_window = nullptr;
    DataPlot *m_plot = nullptr;
};

void TestDataPlot::init()
{
    // Every case starts as a first start: the plot writes its settings when it is destroyed.
    Settings::openStore().clear();
}

void TestDataPlot::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_plot = nullptr;
}

void TestDataPlot::openWindow(bool loadTrack)
{
    m_window = new MainWindow;
    m_window->setZoomBurstInterval(20);
    m_window->resize(1000, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_plot = m_window->dataPlot();
    QVERIFY(m_plot);
    QCOMPARE(m_plot->objectName(), QStringLiteral("plotArea"));
    if (loadTrack) {
        m_window->importFile(QString::fromLatin1(SampleTrack));
        QVERIFY(m_window->sampleCount() > 1000);
    }
}

void TestDataPlot::showRange(double lower, double upper)
{
    // Committed to the zoom history before the gesture starts, so that a gesture is a burst of
    // its own.
    m_window->setViewRange(lower, upper, true);
    QTRY_VERIFY(m_window->zoomHistory().canUndo());
}

QPoint TestDataPlot::pixelAt(double x) const
{
    return QPoint(int(m_plot->xAxis->coordToPixel(x) + 0.5), m_plot->axisRect()->center().y());
}

double TestDataPlot::timeAt(const QPoint &pos) const
{
    return m_plot->sampleAtX(m_plot->xAxis->pixelToCoord(pos.x())).trackTime;
}

void TestDataPlot::sendWheel(const QPoint &pos, int delta)
{
    QWheelEvent event(QPointF(pos), QPointF(m_plot->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(m_plot, &event);
}

void TestDataPlot::panKeepsGrabbedPointUnderMouse()
{
    openWindow();
    showRange(-100, 100);
    const QPoint from = pixelAt(-20);
    const QPoint to = pixelAt(30);
    const double grabbed = m_plot->xAxis->pixelToCoord(from.x());
    const double shift = grabbed - m_plot->xAxis->pixelToCoord(to.x());

    QTest::mousePress(m_plot, Qt::LeftButton, {}, from);
    moveTo(to);
    QCOMPARE(m_plot->xAxis->pixelToCoord(to.x()), grabbed);
    QVERIFY(qAbs(m_window->viewLower() - (-100 + shift)) < 1e-6);
    QVERIFY(qAbs(m_window->viewUpper() - (100 + shift)) < 1e-6);
    QTest::mouseRelease(m_plot, Qt::LeftButton, {}, to);
    QVERIFY(!m_plot->isDragging());

    // A burst of pan moves becomes one history entry: the range before the drag. The pause
    // is well beyond the test's 20 ms burst interval.
    QTest::qWait(200);
    m_window->action(QStringLiteral("actionUndoZoom"))->trigger();
    QCOMPARE(m_window->viewLower(), -100.0);
    QCOMPARE(m_window->viewUpper(), 100.0);
}

void TestDataPlot::wheelZoomKeepsPointUnderMouse_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<double>("factor");
    QTest::newRow("notch in") << 120 << 0.786628;
    QTest::newRow("notch out") << -120 << 1.271249;
}

void TestDataPlot::wheelZoomKeepsPointUnderMouse()
{
    QFETCH(int, delta);
    QFETCH(double, factor);
    openWindow();
    showRange(-100, 100);
    const QPoint pos = pixelAt(40);
    const double x0 = m_plot->xAxis->pixelToCoord(pos.x());
    auto fractionOf = [this](double x) {
        const QCPRange range = m_plot->xAxis->range();
        return (x - range.lower) / range.size();
    };
    const double fraction = fractionOf(x0);

    sendWheel(pos, delta);
    QVERIFY(qAbs(m_window->viewLower() - ((-100 - x0) * factor + x0)) < 1e-4);
    QVERIFY(qAbs(m_window->viewUpper() - ((100 - x0) * factor + x0)) < 1e-4);
    // The point under the mouse keeps its place within the axis.
    QVERIFY(qAbs(fractionOf(x0) - fraction) < 1e-9);

    // Outside the axis rectangle the wheel does nothing.
    const double lower = m_window->viewLower();
    sendWheel(QPoint(m_plot->axisRect()->left() - 5, pos.y()), delta);
    QCOMPARE(m_window->viewLower(), lower);
}

void TestDataPlot::zoomBoxRequestsDraggedSpan_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::newRow("left to right") << -50.0 << 20.0;
    QTest::newRow("right to left") << 20.0 << -50.0;
}

void TestDataPlot::zoomBoxRequestsDraggedSpan()
{
    QFETCH(double, from);
    QFETCH(double, to);
    openWindow();
    showRange(-100, 100);
    selectTool("actionZoom");
    const QPoint a = pixelAt(from);
    const QPoint b = pixelAt(to);
    const double ta = timeAt(a);
    const double tb = timeAt(b);

    QTest::mousePress(m_plot, Qt::LeftButton, {}, a);
    moveTo(b);
    QVERIFY(m_plot->isDragging());
    QCOMPARE(m_window->viewLower(), -100.0); // the box only shows while dragging
    QTest::mouseRelease(m_plot, Qt::LeftButton, {}, b);
    QCOMPARE(m_window->viewLower(), qMin(ta, tb));
    QCOMPARE(m_window->viewUpper(), qMax(ta, tb));
}

// The fault: a click with the Zoom tool collapsed the view range to one instant, which was
// stored for the track while the plot kept its old axis and the views went empty.
void TestDataPlot::zoomWithoutWidthIsIgnored_data()
{
    QTest::addColumn<int>("pixels"); // from press to release
    QTest::newRow("click") << 0;
    QTest::newRow("two pixels") << 2;
}

void TestDataPlot::zoomWithoutWidthIsIgnored()
{
    QFETCH(int, pixels);
    openWindow();
    const double lower = -100, upper = 100;
    showRange(lower, upper);
    const QCPRange axis = m_plot->xAxis->range();
    const QString tMin = m_window->trackValue(m_window->currentTrackName(), QStringLiteral("t_min"));
    const QString tMax = m_window->trackValue(m_window->currentTrackName(), QStringLiteral("t_max"));
    selectTool("actionZoom");
    const QPoint a = pixelAt(10);
    const QPoint b = a + QPoint(pixels, 0);

    QSignalSpy ranges(m_window, &MainWindow::rangeChanged);
    QTest::mousePress(m_plot, Qt::LeftButton, {}, a);
    moveTo(b);
    QTest::mouseRelease(m_plot, Qt::LeftButton, {}, b);
    QTest::qWait(100); // well past the test's burst interval: anything emitted has been stored
    QCOMPARE(ranges.count(), 0);
    QCOMPARE(m_window->viewLower(), lower);
    QCOMPARE(m_window->viewUpper(), upper);
    QCOMPARE(m_plot->xAxis->range(), axis);
    QCOMPARE(m_window->trackValue(m_window->currentTrackName(), QStringLiteral("t_min")), tMin);
    QCOMPARE(m_window->trackValue(m_window->currentTrackName(), QStringLiteral("t_max")), tMax);
}

// The fault: after a zoom the mark and the readout stayed at the time the mouse had pointed at
// before, now elsewhere on the new axis.
void TestDataPlot::markAndReadoutFollowTheMouseAfterAZoom()
{
    openWindow();
    showRange(-100, 100);
    selectTool("actionZoom");
    const QPoint from = pixelAt(-60);
    const QPoint to = pixelAt(20);
    QTest::mousePress(m_plot, Qt::LeftButton, {}, from);
    moveTo(to);
    QTest::mouseRelease(m_plot, Qt::LeftButton, {}, to);
    QVERIFY(m_window->viewUpper() - m_window->viewLower() < 100);

    const PlotReadoutValues values{m_plot->xAxisValues(), m_plot->yAxisValues(), m_plot->xQuantity(),
                                   UnitSystem(m_window->unitSystem())};
    auto followsTheMouse = [&] {
        const double x = m_plot->xAxis->pixelToCoord(to.x());
        QVERIFY(m_window->hasMark());
        QCOMPARE(m_window->markFinish(), timeAt(to));
        QCOMPARE(m_plot->endX(), x);
        QCOMPARE(m_plot->shownReadout(), cursorReadoutText(m_window->track(), values, x));
    };
    followsTheMouse();

    // The same when the range changes under the resting mouse by a menu action.
    QTest::qWait(100); // the zoom's burst is in the history
    m_window->action(QStringLiteral("actionUndoZoom"))->trigger();
    QCOMPARE(m_window->viewLower(), -100.0);
    followsTheMouse();
}

// The fault: a track of one sample has a view range of one instant, which the axis cannot
// show, so the plot kept the previous track's axis and the sample lay off screen.
void TestDataPlot::oneSampleTrackCentresTheAxisOnIt()
{
    openWindow();
    showRange(200, 300);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("one.csv"));
    QVERIFY(writeFile(file, "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,numSV\n"
                            ",,,,,,,,,,\n"
                            "2019-05-10T12:00:00.000Z,47.1,8.1,1000,10,5,20,3,4,0.5,9\n"));
    m_window->importFile(file);
    QCOMPARE(m_window->sampleCount(), 1);
    const double x = m_window->sampleAt(0).trackTime; // on the time axis
    const QCPRange axis = m_plot->xAxis->range();
    QVERIFY2(axis.lower < x && x < axis.upper,
             qPrintable(QStringLiteral("[%1, %2]").arg(axis.lower).arg(axis.upper)));
    QVERIFY(axis.size() > 0 && axis.size() < 100);
}

void TestDataPlot::measureMarksSpanInGestureOrder()
{
    openWindow();
    showRange(-100, 100);
    selectTool("actionMeasure");
    const QPoint right = pixelAt(60);
    const QPoint left = pixelAt(-40);

    QTest::mousePress(m_plot, Qt::LeftButton, {}, right);
    moveTo(left);
    QVERIFY(m_window->hasMark());
    QCOMPARE(m_window->markBegin(), timeAt(right));
    QCOMPARE(m_window->markFinish(), timeAt(left));

    const PlotReadoutValues values{m_plot->xAxisValues(), m_plot->yAxisValues(), m_plot->xQuantity(),
                                   m_window->unitSystem()};
    const QString shown = m_plot->shownReadout();
    QCOMPARE(shown, rangeReadoutText(m_window->track(), values, m_plot->beginX(), m_plot->endX()));
    // Time runs backwards in this gesture: the change has its own minus and no plus.
    QVERIFY2(shown.contains(QStringLiteral("<td>(-")), qPrintable(shown));

    // Released, the span stays; the next move places a single mark with the cursor readout.
    QTest::mouseRelease(m_plot, Qt::LeftButton, {}, left);
    QCOMPARE(m_window->markBegin(), timeAt(right));
    moveTo(right);
    QCOMPARE(m_window->markBegin(), m_window->markFinish());
    QCOMPARE(m_plot->shownReadout(), cursorReadoutText(m_window->track(), values, m_plot->endX()));
}

void TestDataPlot::referenceToolsReturnToLastZoomTool_data()
{
    QTest::addColumn<QString>("zoomTool");
    QTest::addColumn<int>("zoomToolIndex");
    QTest::addColumn<QString>("referenceTool");
    QTest::newRow("exit after pan") << "actionPan" << int(MainWindow::Pan) << "actionZero";
    QTest::newRow("ground after zoom") << "actionZoom" << int(MainWindow::Zoom) << "actionGround";
    QTest::newRow("course after measure") << "actionMeasure" << int(MainWindow::Measure) << "actionSetCourse";
}

void TestDataPlot::referenceToolsReturnToLastZoomTool()
{
    QFETCH(QString, zoomTool);
    QFETCH(int, zoomToolIndex);
    QFETCH(QString, referenceTool);
    openWindow();
    showRange(-100, 100);
    m_window->action(zoomTool)->trigger();
    m_window->action(referenceTool)->trigger();
    const QPoint pos = pixelAt(35);
    const double t = timeAt(pos);
    const TrackSample before = m_window->sampleAtTime(t);

    QTest::mouseClick(m_plot, Qt::LeftButton, {}, pos);
    QCOMPARE(int(m_window->activeTool()), zoomToolIndex);
    QVERIFY(m_window->action(zoomTool)->isChecked());
    QVERIFY(!m_window->action(referenceTool)->isChecked());

    if (referenceTool == QLatin1String("actionZero")) {
        // The clicked instant is the new exit; the view keeps the same stretch of flight.
        QVERIFY(qAbs(m_window->sampleAtTime(0).time.msecsTo(before.time)) <= 1);
        QVERIFY(qAbs(m_window->viewLower() - (-100 - t)) < 1e-6);
    } else if (referenceTool == QLatin1String("actionGround")) {
        QVERIFY(qAbs(m_window->sampleAtTime(t).elevation) < 1e-3);
    } else {
        QVERIFY(qAbs(m_window->sampleAtTime(t).course) < 1e-4);
    }
}

void TestDataPlot::leavingClearsMarkAndCursor()
{
    openWindow();
    const QPoint inside = m_plot->axisRect()->center();
    moveTo(inside);
    QVERIFY(m_window->hasMark());
    QVERIFY(m_plot->isCursorVisible());
    QVERIFY(!m_plot->shownReadout().isEmpty());

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_plot, &leave);
    QVERIFY(!m_window->hasMark());
    QVERIFY(!m_plot->isCursorVisible());
    QVERIFY(m_plot->shownReadout().isEmpty());

    // The next move places it again; outside the axis rectangle a move clears it as well.
    moveTo(inside + QPoint(7, 0));
    QVERIFY(m_window->hasMark());
    moveTo(QPoint(m_plot->axisRect()->left() - 10, inside.y()));
    QVERIFY(!m_window->hasMark());
}

void TestDataPlot::markFromAnotherViewShowsNoReadout()
{
    // The fault: after the mouse left the plot straight from inside the axis rectangle, a mark
    // placed by a track view brought up the plot's readout, for the last plot position, over
    // that view.
    openWindow();
    moveTo(m_plot->axisRect()->center());
    QVERIFY(!m_plot->shownReadout().isEmpty());
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_plot, &leave);

    m_window->placeMark(10);
    QVERIFY(m_window->hasMark());
    QVERIFY(m_plot->shownReadout().isEmpty());
    moveTo(m_plot->axisRect()->center() + QPoint(3, 0));
    QVERIFY(!m_plot->shownReadout().isEmpty());
}

void TestDataPlot::readoutOperations()
{
    openWindow(false);
    m_plot->showCursorReadout(0);
    m_plot->showRangeReadout(0, 1);
    QVERIFY(m_plot->shownReadout().isEmpty()); // no track, no readout

    cleanup();
    openWindow();
    const PlotReadoutValues values{m_plot->xAxisValues(), m_plot->yAxisValues(), m_plot->xQuantity(),
                                   m_window->unitSystem()};
    m_plot->showRangeReadout(30, 10);
    QCOMPARE(m_plot->shownReadout(), rangeReadoutText(m_window->track(), values, 30, 10));
    m_plot->showCursorReadout(20);
    QCOMPARE(m_plot->shownReadout(), cursorReadoutText(m_window->track(), values, 20));
}

void TestDataPlot::cursorMovesRedrawOnlyTheOverlay()
{
    // A full replot draws every graph of the whole track; a cursor move must not cause one.
    openWindow();
    showRange(-100, 100);
    moveTo(pixelAt(-30));
    QSignalSpy fullReplots(m_plot, &QCustomPlot::beforeReplot);
    moveTo(pixelAt(20));
    moveTo(pixelAt(25));
    QVERIFY(m_window->hasMark());
    QVERIFY(m_plot->layer(QStringLiteral("overlay"))->children().size() > 2);
    QCOMPARE(fullReplots.count(), 0);

    // A range change redraws everything.
    sendWheel(pixelAt(25), 120);
    QVERIFY(fullReplots.count() > 0);
}

void TestDataPlot::cursorRepaintsLeaveTheSamePictureAsAFullPaint()
{
    // A cursor change redraws and repaints only around the old and the new cursor; whatever it
    // misses stays on screen as a stale line. The window's picture is compared with the plot
    // drawn afresh after every step.
    openWindow();
    m_window->action(QStringLiteral("actionTotalSpeed"))->trigger();
    showRange(-100, 100);
    const QPoint origin = m_plot->mapTo(m_window, QPoint());
    auto onScreen = [&] {
        QCoreApplication::processEvents();
        return m_window->screen()
            ->grabWindow(m_window->winId(), origin.x(), origin.y(), m_plot->width(), m_plot->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    auto painted = [this] {
        m_plot->replot(QCustomPlot::rpImmediateRefresh); // every layer drawn afresh
        return m_plot->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QPoint up(0, -60);
    const QPoint offAxis(m_plot->axisRect()->left() - 20, m_plot->axisRect()->center().y());

    const std::vector<std::function<void()>> steps = {
        [&] { moveTo(pixelAt(-40)); },
        [&] { moveTo(pixelAt(30)); },
        [&] { moveTo(pixelAt(30) + up); }, // the mark stays, the horizontal line moves
        [&] { moveTo(offAxis); },
        [&] { moveTo(pixelAt(10)); },
        [&] {
            selectTool("actionMeasure");
            QTest::mousePress(m_plot, Qt::LeftButton, {}, pixelAt(-20));
            moveTo(pixelAt(40));
        },
        [&] { moveTo(pixelAt(-60) + up); },
        [&] { QTest::mouseRelease(m_plot, Qt::LeftButton, {}, pixelAt(-60) + up); },
        [&] { m_window->placeMark(75); }, // from another view, the mouse still on the plot
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i]();
        const QImage shown = onScreen();
        QVERIFY2(shown == painted(), qPrintable(QStringLiteral("after step %1").arg(i)));
    }
}

void TestDataPlot::mediaCursorSitsOnAWholePixel()
{
    openWindow();
    m_window->action(QStringLiteral("actionTotalSpeed"))->trigger();
    showRange(-100, 100);
    auto grayItems = [this](QColor color) {
        int graphs = 0;
        QVector<double> lines;
        for (QCPLayerable *child : m_plot->layer(QStringLiteral("overlay"))->children()) {
            if (auto *graph = qobject_cast<QCPGraph *>(child))
                graphs += graph->pen().color() == color;
            else if (auto *line = qobject_cast<QCPItemLine *>(child))
                if (line->pen().color() == color)
                    lines << line->start->coords().x();
        }
        return qMakePair(graphs, lines);
    };
    QCOMPARE(grayItems(Qt::darkGray).first, 0);

    QWidget mediaView;
    m_window->registerMediaView(&mediaView);
    m_window->setMediaTime(12.34);
    const auto [graphs, lines] = grayItems(Qt::darkGray);
    QCOMPARE(graphs, 2); // one marker per shown value
    QCOMPARE(lines.size(), 1);
    const double x = m_plot->xAxis->pixelToCoord(int(m_plot->xAxis->coordToPixel(12.34) + 0.5));
    QCOMPARE(lines.first(), x);

    m_window->unregisterMediaView(&mediaView);
    QCOMPARE(grayItems(Qt::darkGray).first, 0);
}

void TestDataPlot::axisLimits_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<bool>("useMinimum");
    QTest::addColumn<bool>("useMaximum");
    QTest::newRow("data range") << int(Metric) << false << false;
    QTest::newRow("fixed minimum") << int(Metric) << true << false;
    QTest::newRow("fixed maximum") << int(Metric) << false << true;
    QTest::newRow("both fixed, imperial") << int(Imperial) << true << true;
    QTest::newRow("fixed minimum, imperial") << int(Imperial) << true << false;
}

void TestDataPlot::axisLimits()
{
    QFETCH(int, units);
    QFETCH(bool, useMinimum);
    QFETCH(bool, useMaximum);
    openWindow();
    if (m_window->unitSystem() != units)
        m_window->action(QStringLiteral("actionChangeUnits"))->trigger();
    PlotValue *elevation = m_plot->yAxisValues().at(0);
    // Limits outside the data of the stretch (about 3000 m), in base units.
    elevation->minimum = 100;
    elevation->maximum = 8000;
    elevation->useMinimum = useMinimum;
    elevation->useMaximum = useMaximum;
    showRange(10, 30);

    const double factor = units == Metric ? 1 : 3.28084;
    double low = qInf(), high = -qInf();
    for (const TrackSample &sample : m_window->track()) {
        if (sample.trackTime >= m_plot->xAxis->range().lower &&
            sample.trackTime <= m_plot->xAxis->range().upper) {
            low = qMin(low, sample.elevation * factor);
            high = qMax(high, sample.elevation * factor);
        }
    }
    QVERIFY(low < high);
    const QCPRange range = elevation->axis->range();
    QCOMPARE(range.lower, useMinimum ? 100 * factor : low);
    QCOMPARE(range.upper, useMaximum ? 8000 * factor : high);
}

void TestDataPlot::equalLimitsCentreTheAxisOnThem()
{
    // The library refuses an empty range: taken as it is, the axis would keep its old span and
    // the line would lie off the axis.
    openWindow();
    PlotValue *elevation = m_plot->yAxisValues().at(0);
    elevation->minimum = elevation->maximum = 100;
    elevation->useMinimum = elevation->useMaximum = true;
    showRange(10, 30);
    const QCPRange range = elevation->axis->range();
    QVERIFY(range.size() > 0);
    QVERIFY(qAbs(range.center() - 100 * elevation->factor(m_window->unitSystem())) < 1e-9);
}

void TestDataPlot::xAxisSwitchKeepsStretchAndCursorSample()
{
    openWindow();
    showRange(20, 60);
    const QPoint pos = pixelAt(45);
    moveTo(pos);
    const double cursorTime = m_plot->sampleAtX(m_plot->endX()).trackTime;

    m_window->action(QStringLiteral("actionDistance2D"))->trigger();
    QCOMPARE(m_plot->xQuantity(), 1);
    QVERIFY(m_window->action(QStringLiteral("actionDistance2D"))->isChecked());
    QVERIFY(!m_window->action(QStringLiteral("actionTime"))->isChecked());
    QVERIFY(!m_window->action(QStringLiteral("actionDistance3D"))->isChecked());
    QCOMPARE(m_plot->xAxis->label(), QStringLiteral("Horizontal Distance (ft)"));

    QCOMPARE(m_window->viewLower(), 20.0);
    QCOMPARE(m_window->viewUpper(), 60.0);
    QVERIFY(qAbs(m_plot->sampleAtX(m_plot->xAxis->range().lower).trackTime - 20) < 1e-6);
    QVERIFY(qAbs(m_plot->sampleAtX(m_plot->xAxis->range().upper).trackTime - 60) < 1e-6);
    QVERIFY(qAbs(m_plot->sampleAtX(m_plot->endX()).trackTime - cursorTime) < 1e-6);
}

void TestDataPlot::xAxisSwitchWithoutTrackChangesNothing()
{
    openWindow(false);
    m_window->action(QStringLiteral("actionDistance2D"))->trigger();
    QCOMPARE(m_plot->xQuantity(), 0);
    QVERIFY(m_window->action(QStringLiteral("actionTime"))->isChecked());
    QVERIFY(!m_window->action(QStringLiteral("actionDistance2D"))->isChecked());
}

void TestDataPlot::xAxisChoiceAndValuesPersist()
{
    openWindow();
    m_window->action(QStringLiteral("actionDistance3D"))->trigger();
    m_window->action(QStringLiteral("actionTotalSpeed"))->trigger();
    m_plot->yAxisValues().at(3)->color = QColor(0x12, 0x34, 0x56);
    cleanup();

    openWindow(false);
    QCOMPARE(m_plot->xQuantity(), 2);
    QVERIFY(m_window->action(QStringLiteral("actionDistance3D"))->isChecked());
    QVERIFY(!m_window->action(QStringLiteral("actionTime"))->isChecked());
    QVERIFY(m_plot->yAxisValues().at(3)->visible);
    QVERIFY(m_window->action(QStringLiteral("actionTotalSpeed"))->isChecked());
    QCOMPARE(m_plot->yAxisValues().at(3)->color, QColor(0x12, 0x34, 0x56));
    QCOMPARE(m_plot->yAxisValues().at(3)->defaultColor, QColor(Qt::blue));

    // A stored axis choice out of range falls back to time.
    cleanup();
    Settings::openStore().setValue(Settings::XAxis.path, 7);
    openWindow(false);
    QCOMPARE(m_plot->xQuantity(), 0);
}

void TestDataPlot::windNoteOnlyWithWindAdjustment()
{
    openWindow();
    auto windNote = [this]() -> QCPItemText * {
        for (int i = 0; i < m_plot->itemCount(); ++i) {
            auto *text = qobject_cast<QCPItemText *>(m_plot->item(i));
            if (text && text->text() == QLatin1String("Results are adjusted for wind"))
                return text;
        }
        return nullptr;
    };
    QVERIFY(!windNote());
    m_window->action(QStringLiteral("actionWind"))->trigger();
    QCPItemText *note = windNote();
    QVERIFY(note);
    QCOMPARE(note->layer()->name(), QStringLiteral("main"));
    QCOMPARE(note->position->coords(), QPointF(1, 0));
    QCOMPARE(note->positionAlignment(), Qt::AlignTop | Qt::AlignRight);
    m_window->action(QStringLiteral("actionWind"))->trigger();
    QVERIFY(!windNote());
}

void TestDataPlot::hidingEveryValueLeavesNoValueAxis()
{
    // Without a value axis the cursor and mark have no height: they are left out, and the
    // tools keep working on the bottom axis.
    openWindow();
    m_window->action(QStringLiteral("actionElevation"))->trigger();
    QVERIFY(m_plot->axisRect()->axes(QCPAxis::atLeft).isEmpty());
    QCOMPARE(m_plot->graphCount(), 0);
    showRange(-100, 100);
    moveTo(pixelAt(10));
    QVERIFY(m_window->hasMark());
    sendWheel(pixelAt(10), 120);
    QVERIFY(m_window->viewUpper() - m_window->viewLower() < 200);
}

void TestDataPlot::readoutWindowStaysOnScreen_data()
{
    QTest::addColumn<QPointF>("where"); // in fractions of the screen
    QTest::newRow("middle") << QPointF(0.5, 0.5);
    QTest::newRow("bottom right corner") << QPointF(0.99, 0.99);
    QTest::newRow("top left corner") << QPointF(0, 0);
}

void TestDataPlot::readoutWindowStaysOnScreen()
{
    QFETCH(QPointF, where);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint pos(area.left() + int(where.x() * area.width()),
                     area.top() + int(where.y() * area.height()));
    const QString text =
        QStringLiteral("<p align='center'><u>heading</u></p><table width='300'><tr><td>Elevation "
                       "(m)</td><td>1234.5</td></tr></table>");
    ReadoutTip tip;
    tip.showText(pos, text);
    QVERIFY(tip.isVisible());
    QCOMPARE(tip.text(), text);
    QVERIFY2(area.contains(tip.geometry()),
             qPrintable(
                 QStringLiteral("%1,%2 %3x%4").arg(tip.x()).arg(tip.y()).arg(tip.width()).arg(tip.height())));
    QVERIFY(tip.width() >= 300);
    // Never under the pointer, which would take the plot's mouse events away.
    QVERIFY(!tip.geometry().contains(pos));
}

// One window shows text after text and keeps its laid-out document: a width kept from an
// earlier text with a centred line must not narrow or widen the next one.
void TestDataPlot::reusedReadoutWindowSizesLikeANewOne()
{
    const QString texts[] = {
        QStringLiteral("<p align='center'><u>a heading wider than the table below it, by far</u></p>"
                       "<table width='100'><tr><td>x</td></tr></table>"),
        QStringLiteral("<table width='300'><tr><td>Elevation (m)</td><td>1234.5</td></tr></table>"),
        QStringLiteral("<p align='center'>short</p><table width='200'><tr><td>y</td></tr></table>"),
        QStringLiteral("<table width='150'><tr><td>z</td></tr></table>"),
    };
    const QPoint pos = QGuiApplication::primaryScreen()->availableGeometry().center();
    ReadoutTip reused;
    for (const QString &text : texts) {
        reused.showText(pos, text);
        ReadoutTip fresh;
        fresh.showText(pos, text);
        QCOMPARE(reused.size(), fresh.size());
    }
}

QTEST_MAIN(TestDataPlot)
#include "test_dataplot.moc"
