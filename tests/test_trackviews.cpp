// The track views in their docks, driven like a user would: real mouse and wheel events at pixel
// positions worked out from the axes, on small tracks written for each case.
#include "app/mainwindow.h"
#include "tests/testfiles.h"
#include "views/dataview.h"
#include "views/liftdragplot.h"
#include "views/orthoview.h"
#include "views/viewangles.h"
#include "views/windplot.h"

#include <QAction>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

struct Fix
{
    double lat, lon, hMSL, velN, velE, velD;
};

// One fix per second; exit detection finds nothing in such calm data, so trackTime counts
// from the first fix.
QByteArray trackCsv(int count, const std::function<Fix(int)> &fix)
{
    QByteArray text = TrackFileHeader;
    const QDateTime start(QDate(2020, 6, 1), QTime(10, 0), Qt::UTC);
    for (int i = 0; i < count; ++i) {
        const Fix f = fix(i);
        text += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,2,3,0.5,0,1,3,9\n")
                    .arg(start.addSecs(i).toString(Qt::ISODateWithMs))
                    .arg(f.lat, 0, 'f', 7)
                    .arg(f.lon, 0, 'f', 7)
                    .arg(f.hMSL, 0, 'f', 3)
                    .arg(f.velN, 0, 'f', 4)
                    .arg(f.velE, 0, 'f', 4)
                    .arg(f.velD, 0, 'f', 4)
                    .toLatin1();
    }
    return text;
}

// Eastwards at 20 m/s, sinking at 10 m/s: a straight line in every projection.
QByteArray straightTrack()
{
    return trackCsv(6, [](int i) { return Fix{47.0, 8.0 + i * 20 / 75870.0, 2000.0 - 10 * i, 0, 20, 10}; });
}

// Level turn at 40 m/s through the air in a wind of (5, -3) m/s.
QByteArray circlingTrack()
{
    return trackCsv(36, [](int i) {
        const double a = i * 10 * M_PI / 180;
        return Fix{47.0, 8.0, 1500.0, -3 + 40 * std::sin(a), 5 + 40 * std::cos(a), 0};
    });
}

QByteArray standingTrack()
{
    return trackCsv(10, [](int) { return Fix{45.0, 7.0, 500.0, 0, 0, 0}; });
}

void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void hover(QWidget *widget, const QPoint &pos)
{
    sendMouse(widget, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

// Press at from, move through the given points with the button held, release at the last.
void drag(QWidget *widget, const QPoint &from, const QVector<QPoint> &moves,
          Qt::MouseButton button = Qt::LeftButton)
{
    sendMouse(widget, QEvent::MouseButtonPress, from, button, button);
    for (const QPoint &p : moves)
        sendMouse(widget, QEvent::MouseMove, p, Qt::NoButton, button);
    sendMouse(widget, QEvent::MouseButtonRelease, moves.isEmpty() ? from : moves.last(), button,
              Qt::NoButton);
}

void wheel(QWidget *widget, int delta)
{
    const QPoint pos = widget->rect().center();
    QWheelEvent event(pos, widget->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

QPointF pixelOf(const QCustomPlot *plot, double x, double y)
{
    return QPointF(plot->xAxis->coordToPixel(x), plot->yAxis->coordToPixel(y));
}

QCPCurve *trackCurve(QCustomPlot *plot)
{
    return plot->plottableCount() > 0 ? qobject_cast<QCPCurve *>(plot->plottable(0)) : nullptr;
}

QPointF curvePixel(QCustomPlot *plot, int i)
{
    const QCPCurve *curve = trackCurve(plot);
    const auto it = curve->data()->at(i);
    return pixelOf(plot, it->key, it->value);
}

// Pixels per radian of a drag: the views turn one radian per this many pixels.
double dragScale(QCustomPlot *plot)
{
    const QRect rect = plot->axisRect()->rect();
    return std::min(rect.width(), rect.height()) * 0.5 / 1.2;
}

QStringList texts(QCustomPlot *plot)
{
    QStringList result;
    for (int i = 0; i < plot->itemCount(); ++i)
        if (auto *text = qobject_cast<QCPItemText *>(plot->item(i)))
            result << text->text();
    return result;
}

// The one-point graph drawn in the given colour (the mark is black), or null.
QCPGraph *pointGraph(QCustomPlot *plot, const QColor &color)
{
    for (int i = 0; i < plot->graphCount(); ++i) {
        QCPGraph *g = plot->graph(i);
        if (g->pen().color() == color && g->dataCount() == 1 && g->lineStyle() == QCPGraph::lsNone)
            return g;
    }
    return nullptr;
}

bool validRange(const QCPRange &r)
{
    return std::isfinite(r.lower) && std::isfinite(r.upper) && r.upper > r.lower;
}

} // namespace

class TestTrackViews : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void docksAndActions_data();
    void docksAndActions();
    void topViewDragTurns_data();
    void topViewDragTurns();
    void sideAndFrontDragDoesNotTurn();
    void hoverPlacesAndClearsMark_data();
    void hoverPlacesAndClearsMark();
    void rangesWithoutStretch_data();
    void rangesWithoutStretch();
    void imperialScalesEveryAxis();
    void mediaCursorFollowsAndStopsAtTheEnds_data();
    void mediaCursorFollowsAndStopsAtTheEnds();
    void northArrowPointsNorth_data();
    void northArrowPointsNorth();
    void orthoStartsAsNorthUpMap();
    void orthoDragTurnsAndTilts();
    void orthoWheelZoom();
    void windViewFitsAndSaves();
    void windViewSingleSample();
    void dragPolarDragMovesBestGlide();
    void dragPolarClickSetsMaxLift_data();
    void dragPolarClickSetsMaxLift();
    void dragPolarMarksNearestSampleAndReadsOut();
    void gatesStayPutUnderWindAdjustment();
    void dragPolarIgnoresGesturesWithoutATrack_data();
    void dragPolarIgnoresGesturesWithoutATrack();

private:
    void load(const QByteArray &csv, const QString &name);
    void setUnits(int system);
    template <class View> View *showView(const char *dockName, QSize size = QSize(420, 420));

    QTemporaryDir m_dir;
    MainWindow *m_window = nullptr;
};

void TestTrackViews::init()
{
    QVERIFY(m_dir.isValid());
    m_window = new MainWindow;
    m_window->resize(900, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestTrackViews::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestTrackViews::load(const QByteArray &csv, const QString &name)
{
    const QString path = m_dir.filePath(name + QStringLiteral(".csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();
    m_window->importFile(path);
    QVERIFY(m_window->sampleCount() > 0);
    // The whole track, whatever an earlier case stored for it.
    m_window->setViewRange(m_window->sampleAt(0).trackTime,
                           m_window->sampleAt(m_window->sampleCount() - 1).trackTime, true);
}

void TestTrackViews::setUnits(int system)
{
    if (m_window->unitSystem() != system)
        m_window->changeUnits();
    QCOMPARE(int(m_window->unitSystem()), system);
}

// Shows the dock floating at a known size, so pixel positions are large enough to aim at.
template <class View> View *TestTrackViews::showView(const char *dockName, QSize size)
{
    auto *dock = m_window->findChild<QDockWidget *>(QLatin1String(dockName));
    if (!dock)
        return nullptr;
    dock->setFloating(true);
    dock->show();
    dock->resize(size);
    if (!QTest::qWaitForWindowExposed(dock))
        return nullptr;
    QCoreApplication::processEvents();
    auto *view = qobject_cast<View *>(dock->widget());
    if (view)
        view->replot();
    return view;
}

void TestTrackViews::docksAndActions_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<bool>("visible");
    QTest::newRow("top") << "topView"
                         << "Top View"
                         << "actionShowTopView" << true;
    QTest::newRow("side") << "leftView"
                          << "Side View"
                          << "actionShowLeftView" << true;
    QTest::newRow("front") << "frontView"
                           << "Front View"
                           << "actionShowFrontView" << true;
    QTest::newRow("ortho") << "orthoView"
                           << "Ortho View"
                           << "actionShowOrthoView" << false;
    QTest::newRow("wind") << "windView"
                          << "Wind View"
                          << "actionShowWindView" << false;
    QTest::newRow("polar") << "liftDragView"
                           << "Drag Polar"
                           << "actionShowLiftDragView" << false;
}

void TestTrackViews::docksAndActions()
{
    QFETCH(QString, objectName);
    QFETCH(QString, title);
    QFETCH(QString, actionName);
    QFETCH(bool, visible);
    auto *dock = m_window->findChild<QDockWidget *>(objectName);
    QVERIFY(dock);
    QCOMPARE(dock->windowTitle(), title);
    QCOMPARE(m_window->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    // The hover works without a button held only with mouse tracking on.
    QVERIFY(dock->widget()->hasMouseTracking());
    QCOMPARE(dock->isVisible(), visible);
    QAction *action = m_window->action(actionName);
    QVERIFY(action);
    QCOMPARE(action->isChecked(), visible);
    action->toggle();
    QCOMPARE(dock->isVisible(), !visible);
    dock->setVisible(visible);
    QCOMPARE(action->isChecked(), visible);
}

void TestTrackViews::topViewDragTurns_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("turns"); // drag to the right, in units of the view's pixels per radian
    QTest::newRow("left by one radian") << 0.0 << -1.0;
    QTest::newRow("right by half a radian") << 0.5 << 0.5;
    QTest::newRow("left past +pi wraps") << 3.0 << -0.5;
    QTest::newRow("right past -pi wraps") << -3.0 << 0.5;
}

void TestTrackViews::topViewDragTurns()
{
    QFETCH(double, start);
    QFETCH(double, turns);
    load(straightTrack(), QStringLiteral("straight"));
    auto *top = showView<DataView>("topView");
    auto *side = m_window->findChild<QDockWidget *>(QStringLiteral("leftView"))->widget();
    QVERIFY(top);
    m_window->setRotation(start);
    const QCPRange sideRange = static_cast<DataView *>(side)->xAxis->range();

    const double k = dragScale(top);
    const QPoint from = top->axisRect()->rect().center();
    const int dx = qRound(turns * k);
    // In two steps: each step turns by its own motion.
    drag(top, from, {from + QPoint(dx / 2, 3), from + QPoint(dx, -2)});
    const double expected = start - dx / k;
    QVERIFY(std::fabs(m_window->rotation() - wrapAngle(expected)) < 1e-9);
    QVERIFY(m_window->rotation() >= -M_PI && m_window->rotation() <= M_PI);
    if (turns < 0)
        QVERIFY(expected > start); // dragging left increases the rotation
    // The other projections turned with it.
    QVERIFY(static_cast<DataView *>(side)->xAxis->range() != sideRange || std::fabs(dx / k) < 1e-9);

    // After the release moving does not turn.
    const double after = m_window->rotation();
    hover(top, from + QPoint(40, 0));
    QCOMPARE(m_window->rotation(), after);
}

void TestTrackViews::sideAndFrontDragDoesNotTurn()
{
    load(straightTrack(), QStringLiteral("straight"));
    for (const char *name : {"leftView", "frontView"}) {
        auto *view = showView<DataView>(name);
        QVERIFY(view);
        const QPoint from = view->axisRect()->rect().center();
        drag(view, from, {from + QPoint(-60, 0)});
        QCOMPARE(m_window->rotation(), 0.0);
        m_window->clearMark();
        hover(view, curvePixel(view, 3).toPoint());
        QVERIFY(m_window->hasMark());
    }
}

void TestTrackViews::hoverPlacesAndClearsMark_data()
{
    QTest::addColumn<QString>("dock");
    QTest::addColumn<double>("between"); // 0: at fix 2, 0.5: half way to fix 3
    QTest::addColumn<QPointF>("offset"); // pixels away from that point
    QTest::addColumn<bool>("placed");
    QTest::newRow("top, on a fix") << "topView" << 0.0 << QPointF(0, 0) << true;
    QTest::newRow("top, 7 px off a segment") << "topView" << 0.5 << QPointF(0, 7) << true;
    QTest::newRow("top, 9 px off") << "topView" << 0.5 << QPointF(0, -9) << false;
    QTest::newRow("side, on a fix") << "leftView" << 0.0 << QPointF(0, 0) << true;
    QTest::newRow("side, half way") << "leftView" << 0.5 << QPointF(0, 0) << true;
    QTest::newRow("front, 7 px off") << "frontView" << 0.5 << QPointF(7, 0) << true;
    QTest::newRow("front, 9 px off") << "frontView" << 0.5 << QPointF(-9, 0) << false;
    QTest::newRow("ortho, on a fix") << "orthoView" << 0.0 << QPointF(0, 0) << true;
    QTest::newRow("ortho, 9 px off") << "orthoView" << 0.5 << QPointF(0, 9) << false;
}

void TestTrackViews::hoverPlacesAndClearsMark()
{
    QFETCH(QString, dock);
    QFETCH(double, between);
    QFETCH(QPointF, offset);
    QFETCH(bool, placed);
    load(straightTrack(), QStringLiteral("straight"));
    auto *view = showView<QCustomPlot>(dock.toLatin1().constData());
    QVERIFY(view);
    QCOMPARE(trackCurve(view)->dataCount(), 6);

    const QPointF a = curvePixel(view, 2), b = curvePixel(view, 3);
    const double ta = m_window->sampleAt(2).trackTime, tb = m_window->sampleAt(3).trackTime;
    m_window->placeMark(m_window->sampleAt(0).trackTime);
    const QPoint pos = (a + (b - a) * between + offset).toPoint();
    hover(view, pos);
    QCOMPARE(m_window->hasMark(), placed);
    if (placed) {
        // Rounding the mouse to whole pixels moves the hit by at most one pixel along the segment.
        const double tolerance = (tb - ta) / std::hypot(b.x() - a.x(), b.y() - a.y());
        QVERIFY2(std::fabs(m_window->markFinish() - (ta + (tb - ta) * between)) <= tolerance,
                 qPrintable(QString::number(m_window->markFinish())));
    }
}

void TestTrackViews::rangesWithoutStretch_data()
{
    QTest::addColumn<QString>("dock");
    QTest::newRow("top") << "topView";
    QTest::newRow("side") << "leftView";
    QTest::newRow("front") << "frontView";
    QTest::newRow("ortho") << "orthoView";
    QTest::newRow("wind") << "windView";
    QTest::newRow("polar") << "liftDragView";
}

void TestTrackViews::rangesWithoutStretch()
{
    QFETCH(QString, dock);
    load(straightTrack(), QStringLiteral("straight"));
    auto *view = showView<QCustomPlot>(dock.toLatin1().constData());
    QVERIFY(view);
    const double t2 = m_window->sampleAt(2).trackTime;

    // Zoomed in between two fixes: no point, yet usable ranges (never from undefined extents).
    m_window->setViewRange(t2 + 0.25, t2 + 0.75, true);
    QCOMPARE(trackCurve(view)->dataCount(), 0);
    QVERIFY(validRange(view->xAxis->range()));
    QVERIFY(validRange(view->yAxis->range()));

    // One fix: one point, no segment, so hovering right on it clears the mark.
    m_window->setViewRange(t2 - 0.5, t2 + 0.5, true);
    QCOMPARE(trackCurve(view)->dataCount(), 1);
    QVERIFY(validRange(view->xAxis->range()));
    QVERIFY(validRange(view->yAxis->range()));
    if (!qobject_cast<LiftDragPlot *>(view)) {
        m_window->placeMark(t2);
        hover(view, curvePixel(view, 0).toPoint());
        QVERIFY(!m_window->hasMark());
    }
}

void TestTrackViews::imperialScalesEveryAxis()
{
    load(straightTrack(), QStringLiteral("straight"));
    for (const char *name : {"leftView", "orthoView"}) {
        auto *view = showView<QCustomPlot>(name);
        QVERIFY(view);
        setUnits(0);
        const auto metric = trackCurve(view)->data()->at(4);
        const double metricX = metric->key, metricY = metric->value;
        const double metricCentre = view->yAxis->range().center();
        setUnits(1);
        const auto imperial = trackCurve(view)->data()->at(4);
        QVERIFY(std::fabs(imperial->key - metricX * 3.28084) < 1e-3);
        QVERIFY(std::fabs(imperial->value - metricY * 3.28084) < 1e-3);
        // The same picture: centred on the same place, in feet.
        QVERIFY(std::fabs(view->yAxis->range().center() - metricCentre * 3.28084) < 1e-3);
    }
}

void TestTrackViews::mediaCursorFollowsAndStopsAtTheEnds_data()
{
    rangesWithoutStretch_data();
}

void TestTrackViews::mediaCursorFollowsAndStopsAtTheEnds()
{
    QFETCH(QString, dock);
    load(straightTrack(), QStringLiteral("straight"));
    auto *view = showView<QCustomPlot>(dock.toLatin1().constData());
    QVERIFY(view);
    const auto curve = trackCurve(view)->data();
    auto mediaAt = [&](int i) {
        const QCPGraph *media = pointGraph(view, Qt::darkGray);
        // The media cursor is interpolated (at a fix's own time between its neighbours), so it
        // matches the fix to a millimetre, not to the bit.
        return media && std::fabs(media->data()->at(0)->key - curve->at(i)->key) < 1e-3 &&
               std::fabs(media->data()->at(0)->value - curve->at(i)->value) < 1e-3;
    };
    QWidget mediaView;
    m_window->setMediaTime(m_window->sampleAt(3).trackTime);
    QVERIFY(!pointGraph(view, Qt::darkGray)); // no media view is visible yet
    m_window->registerMediaView(&mediaView);
    QVERIFY(mediaAt(3));
    // Before the first and after the last fix the cursor waits at that end of the track.
    m_window->setMediaTime(m_window->sampleAt(0).trackTime - 100);
    QVERIFY(mediaAt(0));
    m_window->setMediaTime(m_window->sampleAt(5).trackTime + 100);
    QVERIFY(mediaAt(5));
    m_window->unregisterMediaView(&mediaView);
    QVERIFY(!pointGraph(view, Qt::darkGray));
}

void TestTrackViews::northArrowPointsNorth_data()
{
    QTest::addColumn<double>("rotation");
    QTest::newRow("north up") << 0.0;
    QTest::newRow("turned left") << 0.7;
    QTest::newRow("turned far right") << -2.0;
}

void TestTrackViews::northArrowPointsNorth()
{
    QFETCH(double, rotation);
    // Due north for 5 s: in the Top view the track runs where the arrow points.
    load(trackCsv(6, [](int i) { return Fix{47.0 + i * 20 / 111200.0, 8.0, 1000, 20, 0, 0}; }),
         QStringLiteral("north"));
    auto *top = showView<DataView>("topView");
    QVERIFY(top);
    m_window->setRotation(rotation);
    QCPItemLine *arrow = nullptr;
    for (int i = 0; i < top->itemCount() && !arrow; ++i)
        arrow = qobject_cast<QCPItemLine *>(top->item(i));
    QVERIFY(arrow);
    const QPointF a = arrow->end->coords() - arrow->start->coords();
    const auto data = trackCurve(top)->data();
    const QPointF t(data->at(5)->key - data->at(0)->key, data->at(5)->value - data->at(0)->value);
    const double cosine =
        (a.x() * t.x() + a.y() * t.y()) / std::hypot(a.x(), a.y()) / std::hypot(t.x(), t.y());
    QVERIFY2(cosine > 0.9999, qPrintable(QString::number(cosine)));
}

void TestTrackViews::orthoStartsAsNorthUpMap()
{
    // East for 5 s, then north for 5 s.
    load(trackCsv(11,
                  [](int i) {
                      const double east = std::min(i, 5) * 20, north = std::max(i - 5, 0) * 20;
                      return Fix{47.0 + north / 111200.0, 8.0 + east / 75870.0, 1000, 0, 0, 0};
                  }),
         QStringLiteral("corner"));
    auto *ortho = showView<OrthoView>("orthoView");
    QVERIFY(ortho);
    const auto data = trackCurve(ortho)->data();
    QVERIFY(data->at(5)->key - data->at(0)->key > 90); // east is to the right
    QVERIFY(std::fabs(data->at(5)->value - data->at(0)->value) < 1);
    QVERIFY(data->at(10)->value - data->at(5)->value > 90); // north is up
    QVERIFY(std::fabs(data->at(10)->key - data->at(5)->key) < 1);

    // The axis symbol: east and north with heads, up pointing at the viewer without one.
    int heads = 0, lines = 0;
    for (int i = 0; i < ortho->itemCount(); ++i) {
        if (auto *line = qobject_cast<QCPItemLine *>(ortho->item(i))) {
            ++lines;
            heads += line->head().style() == QCPLineEnding::esSpikeArrow;
        }
    }
    QCOMPARE(lines, 3);
    QCOMPARE(heads, 2);
}

void TestTrackViews::orthoDragTurnsAndTilts()
{
    load(straightTrack(), QStringLiteral("straight"));
    auto *ortho = showView<OrthoView>("orthoView");
    QVERIFY(ortho);
    const double k = dragScale(ortho);
    const QPoint centre = ortho->axisRect()->rect().center();

    // Already looking straight down: dragging down changes nothing.
    drag(ortho, centre, {centre + QPoint(0, 50)});
    QCOMPARE(ortho->elevation(), 1.570796326795);
    // Up by 60 pixels tilts towards the horizon by 60 / k radians, then stops at the horizon.
    drag(ortho, centre, {centre + QPoint(0, -60)});
    QVERIFY(std::fabs(ortho->elevation() - (1.570796326795 - 60 / k)) < 1e-9);
    drag(ortho, centre, {centre + QPoint(0, -qRound(3 * k))});
    QCOMPARE(ortho->elevation(), 0.0);

    // A full circle of drags to the right keeps the azimuth within [-pi, pi] after every step.
    double expected = ortho->azimuth();
    const int step = qRound(k);
    for (int i = 0; i < 8; ++i) {
        const double scale = dragScale(ortho); // of this gesture's press
        drag(ortho, centre, {centre + QPoint(step, 0)});
        expected = wrapAngle(expected - step / scale);
        QVERIFY(ortho->azimuth() >= -M_PI && ortho->azimuth() <= M_PI);
        QVERIFY(std::fabs(ortho->azimuth() - expected) < 1e-9);
    }
}

void TestTrackViews::orthoWheelZoom()
{
    load(straightTrack(), QStringLiteral("straight"));
    auto *ortho = showView<OrthoView>("orthoView");
    QVERIFY(ortho);
    const double size = ortho->xAxis->range().size();

    wheel(ortho, -120);
    QCOMPARE(ortho->zoomFactor(), 1.0);
    QVERIFY(ortho->zoomTextShown());
    QVERIFY(texts(ortho).contains(QStringLiteral("Zoom = 100%")));

    wheel(ortho, 120);
    QVERIFY(texts(ortho).contains(QStringLiteral("Zoom = 127%")));
    QVERIFY(std::fabs(ortho->xAxis->range().size() * std::exp(120 / 500.0) / size - 1) < 1e-6);

    // The text goes when the second has passed.
    QTRY_VERIFY_WITH_TIMEOUT(!ortho->zoomTextShown(), 3000);
    QVERIFY(texts(ortho).isEmpty());
}

void TestTrackViews::windViewFitsAndSaves()
{
    load(circlingTrack(), QStringLiteral("circling"));
    setUnits(0);
    auto *wind = showView<WindPlot>("windView");
    QVERIFY(wind);
    QCOMPARE(texts(wind), QStringList{QStringLiteral("Wind speed = 20.9914 km/h\nWind direction = 300.964 "
                                                     "deg\nAircraft speed = 144 km/h")});

    // Hovering over a velocity point places the mark at its fix.
    hover(wind, curvePixel(wind, 7).toPoint());
    QVERIFY(m_window->hasMark());
    QVERIFY(std::fabs(m_window->markFinish() - m_window->sampleAt(7).trackTime) < 0.1);
    QVERIFY(pointGraph(wind, Qt::black));

    auto *save = wind->findChild<QPushButton *>();
    QVERIFY(save);
    QCOMPARE(save->text(), QStringLiteral("Save"));
    QTest::mouseClick(save, Qt::LeftButton);
    const WindVector stored = m_window->trackWind(m_window->currentTrackName());
    QCOMPARE(stored.east, 5.0);
    QCOMPARE(stored.north, -3.0);
    // The refit after the recomputation shows the same circle: the ground velocities are raw.
    QVERIFY(std::fabs(wind->fittedEast() - 5) < 1e-6 && std::fabs(wind->fittedNorth() + 3) < 1e-6);

    setUnits(1);
    const QString mph = QString::number(std::hypot(5.0, -3.0) * 2.23694);
    QVERIFY2(texts(wind).value(0).startsWith(QStringLiteral("Wind speed = %1 mph\n").arg(mph)),
             qPrintable(texts(wind).value(0)));
    QVERIFY(texts(wind).value(0).endsWith(QStringLiteral("Aircraft speed = %1 mph").arg(40 * 2.23694)));
}

void TestTrackViews::windViewSingleSample()
{
    load(circlingTrack(), QStringLiteral("circling"));
    auto *wind = showView<WindPlot>("windView");
    QVERIFY(wind);
    const double t = m_window->sampleAt(4).trackTime;
    m_window->setViewRange(t - 0.5, t + 0.5, true);
    QCOMPARE(wind->fittedEast(), 0.0);
    QCOMPARE(wind->fittedNorth(), 0.0);
    QCOMPARE(wind->fittedAircraftSpeed(), 0.0);
}

void TestTrackViews::dragPolarDragMovesBestGlide()
{
    load(standingTrack(), QStringLiteral("standing"));
    auto *polar = showView<LiftDragPlot>("liftDragView", QSize(640, 640));
    QVERIFY(polar);
    QCOMPARE(polar->xAxis->label(), QStringLiteral("Drag Coefficient"));
    QCOMPARE(polar->yAxis->label(), QStringLiteral("Lift Coefficient"));
    // Defaults: best glide at (0.1, 0.3).
    QCOMPARE(m_window->minDrag(), 0.05);
    QCOMPARE(m_window->maxLD(), 3.0);
    QVERIFY(pointGraph(polar, Qt::red));
    QVERIFY(std::fabs(pointGraph(polar, Qt::red)->data()->at(0)->key - 0.1) < 1e-12);

    QSignalSpy aero(m_window, &MainWindow::aeroChanged);
    const QPoint from = pixelOf(polar, 0.1, 0.3).toPoint();
    const QPoint to = pixelOf(polar, 0.2, 0.5).toPoint();
    drag(polar, from, {from + QPoint(3, -3), (from + to) / 2, to});
    QVERIFY(aero.count() >= 2);
    // One pixel is about 0.001 of drag and 0.002 of lift here.
    QVERIFY2(std::fabs(m_window->minDrag() - 0.1) < 0.001, qPrintable(QString::number(m_window->minDrag())));
    QVERIFY2(std::fabs(m_window->maxLD() - 2.5) < 0.02, qPrintable(QString::number(m_window->maxLD())));
    QCOMPARE(m_window->maxLift(), 0.5); // a drag is not a click
    QVERIFY(texts(polar).value(0).startsWith(QStringLiteral("Minimum drag = ")));

    // Dragging onto the lift axis would make the glide ratio infinite: the polar stays put.
    const double minDrag = m_window->minDrag();
    drag(polar, to, {pixelOf(polar, 0, 0.4).toPoint()});
    QCOMPARE(m_window->minDrag(), minDrag);
    QVERIFY(std::isfinite(m_window->maxLD()));

    // A minimum drag left of the origin reads as its size.
    m_window->setMinDrag(-0.125);
    QVERIFY(texts(polar).value(0).startsWith(QStringLiteral("Minimum drag = 0.125\n")));
}

void TestTrackViews::dragPolarClickSetsMaxLift_data()
{
    QTest::addColumn<QPointF>("press"); // (drag, lift) coordinates; x < 0 lies left of the axis rect
    QTest::addColumn<QPoint>("move");   // pixels moved before the release
    QTest::addColumn<double>("maxLift");
    QTest::newRow("click") << QPointF(0.3, 0.8) << QPoint(0, 0) << 0.8;
    QTest::newRow("moved 8 px is a click") << QPointF(0.2, 0.6) << QPoint(0, 8) << 0.6;
    QTest::newRow("press outside the axes") << QPointF(-0.1, 0.7) << QPoint(0, 0) << 0.5;
}

void TestTrackViews::dragPolarClickSetsMaxLift()
{
    QFETCH(QPointF, press);
    QFETCH(QPoint, move);
    QFETCH(double, maxLift);
    load(standingTrack(), QStringLiteral("standing"));
    auto *polar = showView<LiftDragPlot>("liftDragView", QSize(640, 640));
    QVERIFY(polar);
    QCOMPARE(m_window->maxLift(), 0.5);
    const QPoint pos = pixelOf(polar, press.x(), press.y()).toPoint();
    drag(polar, pos, move.isNull() ? QVector<QPoint>{} : QVector<QPoint>{pos + move});
    QVERIFY2(std::fabs(m_window->maxLift() - maxLift) < 0.003,
             qPrintable(QString::number(m_window->maxLift())));
    QCOMPARE(m_window->minDrag(), 0.05);
}

void TestTrackViews::dragPolarMarksNearestSampleAndReadsOut()
{
    QFile fixture(QStringLiteral(KV_FIXTURES_DIR "/wingsuit-exit.csv"));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    load(fixture.readAll(), QStringLiteral("wingsuit"));
    auto *polar = showView<LiftDragPlot>("liftDragView", QSize(640, 640));
    QVERIFY(polar);
    const int n = m_window->sampleCount();
    QVERIFY(n > 10);
    QCOMPARE(trackCurve(polar)->dataCount(), n);

    // A mark a quarter of the way from fix 5 to fix 6 shows fix 5 itself, not a mix.
    const TrackSample &s5 = m_window->sampleAt(5), &s6 = m_window->sampleAt(6);
    m_window->placeMark(s5.trackTime + (s6.trackTime - s5.trackTime) * 0.25);
    QCPGraph *mark = pointGraph(polar, Qt::black);
    QVERIFY(mark);
    QCOMPARE(mark->data()->at(0)->key, s5.dragCoefficient);
    QCOMPARE(mark->data()->at(0)->value, s5.liftCoefficient);

    // Hovering a sample's point marks it and reads out both coefficients.
    m_window->clearMark();
    const TrackSample &s8 = m_window->sampleAt(8);
    hover(polar, pixelOf(polar, s8.dragCoefficient, s8.liftCoefficient).toPoint());
    QVERIFY(m_window->hasMark());
    QCOMPARE(m_window->markFinish(), s8.trackTime);
    // The readout is the track at the mark's time, lift in dark green (#008000), drag in dark
    // blue (#000080). At a fix's own time the track reads as the interpolation of its two
    // neighbours, so these are the values between fixes 7 and 9 at fix 8's time.
    const TrackSample &s7 = m_window->sampleAt(7), &s9 = m_window->sampleAt(9);
    const double f = (s8.trackTime - s7.trackTime) / (s9.trackTime - s7.trackTime);
    const double lift = s7.liftCoefficient + (s9.liftCoefficient - s7.liftCoefficient) * f;
    const double dragC = s7.dragCoefficient + (s9.dragCoefficient - s7.dragCoefficient) * f;
    const QString expected =
        QStringLiteral("<table width='200'>"
                       "<tr style='color:#008000;'><td>Lift Coefficient</td><td>%1</td></tr>"
                       "<tr style='color:#000080;'><td>Drag Coefficient</td><td>%2</td></tr></table>")
            .arg(QString::number(lift), QString::number(dragC));
    QCOMPARE(QToolTip::text(), expected);
    // Far from every point: the mark goes.
    hover(polar, polar->axisRect()->rect().topRight() + QPoint(-2, 2));
    QVERIFY(!m_window->hasMark());
}

// The fault: a gate's planar position was never set, so with wind adjustment on every gate
// was drawn at the exit point.
void TestTrackViews::gatesStayPutUnderWindAdjustment()
{
    load(straightTrack(), QStringLiteral("straight"));
    const QString gateFile = m_dir.filePath(QStringLiteral("gate.csv"));
    QFile file(gateFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("time,lat,lon,hMSL\n,(deg),(deg),(m)\n2020-06-01T10:00:00.000Z,47.0005,8.0010,1980\n");
    file.close();
    QTimer::singleShot(0, this, [gateFile] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->selectFile(gateFile);
        static_cast<QDialog *>(dialog)->accept();
    });
    m_window->action(QStringLiteral("actionImportGates"))->trigger();
    QCOMPARE(m_window->gates().size(), 1);

    auto *top = showView<DataView>("topView");
    QVERIFY(top);
    auto gateAt = [top] {
        for (int i = 0; i < top->graphCount(); ++i) {
            QCPGraph *g = top->graph(i);
            if (g->scatterStyle().shape() == QCPScatterStyle::ssPlus && g->dataCount() == 1)
                return QPointF(g->data()->at(0)->key, g->data()->at(0)->value);
        }
        return QPointF(qQNaN(), qQNaN());
    };
    const QPointF still = gateAt();
    QVERIFY(std::hypot(still.x(), still.y()) > 50); // about 76 m east, 56 m north of the exit
    m_window->action(QStringLiteral("actionWind"))->trigger();
    QVERIFY(m_window->windAdjustment());
    const QPointF adjusted = gateAt();
    QVERIFY2(std::hypot(adjusted.x() - still.x(), adjusted.y() - still.y()) < 1e-6,
             qPrintable(QStringLiteral("(%1, %2) instead of (%3, %4)")
                            .arg(adjusted.x())
                            .arg(adjusted.y())
                            .arg(still.x())
                            .arg(still.y())));
}

// The fault: with nothing drawn, a click or a drag on the empty view still changed the polar,
// which is saved and used by the optimiser later.
void TestTrackViews::dragPolarIgnoresGesturesWithoutATrack_data()
{
    QTest::addColumn<QPoint>("move"); // pixels moved before the release
    QTest::newRow("click") << QPoint(0, 0);
    QTest::newRow("drag") << QPoint(60, -60);
}

void TestTrackViews::dragPolarIgnoresGesturesWithoutATrack()
{
    QFETCH(QPoint, move);
    auto *polar = showView<LiftDragPlot>("liftDragView", QSize(640, 640));
    QVERIFY(polar);
    QCOMPARE(m_window->sampleCount(), 0);
    QSignalSpy aero(m_window, &MainWindow::aeroChanged);
    const QPoint pos = polar->axisRect()->rect().center();
    drag(polar, pos, move.isNull() ? QVector<QPoint>{} : QVector<QPoint>{pos + move / 2, pos + move});
    QCOMPARE(aero.count(), 0);
    QCOMPARE(m_window->maxLift(), 0.5);
    QCOMPARE(m_window->minDrag(), 0.05);
    QCOMPARE(m_window->maxLD(), 3.0);
}

QTEST_MAIN(TestTrackViews)
#include "test_trackviews.moc"
