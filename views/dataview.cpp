/*
 * Draws a track as seen from the side, the front or above, turned by the main window's rotation.
 * drawView() collects the fixes in the view range, adds the curve, fits the axes around them and
 * then places gates and markers. The curve, the gates and the cursor positions all go through
 * project(), so they line up. Dragging in the top view changes the shared rotation in the main
 * window.
 */
#include "views/dataview.h"

#include "app/mainwindow.h"
#include "track/trackqueries.h"
#include "views/viewangles.h"
#include "views/viewplot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Starts inside out, so that the first value added becomes both ends; middle() has a meaning only
// after that.
struct Extent
{
    double lower = std::numeric_limits<double>::infinity();
    double upper = -std::numeric_limits<double>::infinity();
    void add(double v)
    {
        lower = std::min(lower, v);
        upper = std::max(upper, v);
    }
    double middle() const { return (lower + upper) / 2; }
};

// The side's blue and the front's red return as the discs of addViewpointMarkers(), which show in
// the top view where each looks from; change them together.
QColor trackColor(DataView::ViewDirection direction)
{
    switch (direction) {
    case DataView::Side:
        return Qt::blue;
    case DataView::Front:
        return Qt::red;
    case DataView::Top:
        break;
    }
    return Qt::black;
}

} // namespace

DataView::DataView(QWidget *parent) : TrackViewPlot(parent) {}

// Takes metres and applies the display factor itself, so values already scaled must not be passed
// in. The side view plots u against height, the front view w against height, the top view u
// against w.
QPointF DataView::project(double east, double north, double z) const
{
    const double k = lengthFactor(mainWindow->unitSystem());
    const TurnedPoint p = turnedPoint(east, north, mainWindow->rotation());
    switch (direction) {
    case Side:
        return QPointF(p.u * k, z * k);
    case Front:
        return QPointF(p.w * k, z * k);
    case Top:
        break;
    }
    return QPointF(p.u * k, p.w * k);
}

QPointF DataView::project(const TrackSample &sample) const
{
    return project(sample.east, sample.north, sample.elevation);
}

void DataView::updateView()
{
    rebuildNow();
}

void DataView::updateCursor()
{
    refresh();
}

void DataView::drawView()
{

    const TrackData &track = mainWindow->track();
    const double k = lengthFactor(mainWindow->unitSystem());
    const double rotation = mainWindow->rotation();
    const int first = indexBefore(track, mainWindow->viewLower()) + 1;
    const int last = indexAfter(track, mainWindow->viewUpper());

    QVector<double> t, x, y;
    QVector<TurnedPoint> turned;
    Extent u, w, z, east, north;
    // Bypasses project() and so scales by k itself: the extents must be in the curve's display
    // units, whatever the direction.
    auto take = [&](const TrackSample &s) {
        const TurnedPoint p = turnedPoint(s.east * k, s.north * k, rotation);
        turned.append(p);
        u.add(p.u);
        w.add(p.w);
        z.add(s.elevation * k);
        east.add(s.east * k);
        north.add(s.north * k);
    };
    t.reserve(std::max(last - first, 0));
    x.reserve(t.capacity());
    y.reserve(t.capacity());
    // Stops short of last, so only fixes inside the view range are drawn.
    for (int i = first; i < last; ++i) {
        const TrackSample &s = track[i];
        take(s);
        const QPointF p = project(s);
        t.append(s.trackTime);
        x.append(p.x());
        y.append(p.y());
    }
    if (turned.isEmpty()) {
        // No fix inside the range (zoomed in between two): frame where the track is at the
        // range's two ends, without drawing a curve there.
        take(mainWindow->sampleAtTime(mainWindow->viewLower()));
        take(mainWindow->sampleAtTime(mainWindow->viewUpper()));
    }

    auto *curve = new QCPCurve(xAxis, yAxis);
    // The curve joins its points in order of t; true says that t is already ascending, which
    // relies on the samples being in time order.
    curve->setData(t, x, y, true);
    curve->setPen(viewPen(trackColor(direction), mainWindow->lineThickness()));

    // The centre comes from the unturned extents and the radius reaches the farthest fix, so the
    // horizontal frame keeps its size while the track turns. Fixes at (0, 0) and (300, 400) give
    // the centre (150, 200) and the radius 250.
    const TurnedPoint c = turnedPoint(east.middle(), north.middle(), rotation);
    double radius = 0;
    for (const TurnedPoint &p : qAsConst(turned))
        radius = std::max(radius, std::hypot(p.u - c.u, p.w - c.w));
    switch (direction) {
    case Top:
        // The fit must come before the markers and the north arrow, which compute their places
        // from the axis ranges it leaves.
        fitEqualAspect(this, c.u - radius, c.u + radius, c.w - radius, c.w + radius);
        addViewpointMarkers(u.middle(), w.middle());
        break;
    case Side:
        fitEqualAspect(this, c.u - radius, c.u + radius, z.lower, z.upper);
        break;
    case Front:
        fitEqualAspect(this, c.w - radius, c.w + radius, z.lower, z.upper);
        break;
    }
    addGateGraph(this, mainWindow,
                 [this](const GatePosition &g) { return project(g.east, g.north, g.height); });
    if (direction == Top)
        addNorthArrow();
}

void DataView::addViewpointMarkers(double uMid, double wMid)
{
    const double width = mainWindow->lineThickness();
    // The front view looks from the right-hand edge, the side view from the bottom edge; each
    // disc sits just inside its edge, so that it is drawn whole.
    const double size = 12;
    const double inset = size / 2 + std::max(width, 1.0) / 2 + 1;
    // Pixel y grows downwards, so subtracting moves the bottom disc up as it moves the right one
    // left. A line width of 1 gives an inset of 6 + 0.5 + 1 = 7.5 pixels.
    const double right = xAxis->pixelToCoord(xAxis->coordToPixel(xAxis->range().upper) - inset);
    const double bottom = yAxis->pixelToCoord(yAxis->coordToPixel(yAxis->range().lower) - inset);
    addPointGraph(this, {right}, {wMid}, Qt::red, width, QCPScatterStyle::ssDisc, size);
    addPointGraph(this, {uMid}, {bottom}, Qt::blue, width, QCPScatterStyle::ssDisc, size);
}

void DataView::addNorthArrow()
{
    // 10 mm long, centred 10 mm inside the top-right corner; in a view too small for that,
    // shorter and nearer the corner, so that it stays whole inside the axis rectangle.
    const QRect rect = axisRect()->rect();
    const double mm = mmPerPixel(this);
    // At 0.25 mm per pixel, 10 mm is 40 pixels, but a shorter side of 80 pixels limits it to 32.
    // The arrow reaches at most 1.5 lengths in from the corner, 48 of those 80 pixels.
    const double pixels = std::min(mm > 0 ? 10 / mm : 0.0, std::min(rect.width(), rect.height()) / 2.5);
    // Measured on the x axis but used for y too, which relies on the equal aspect set by the fit.
    const double unit = rect.width() > 0 ? pixels * xAxis->range().size() / rect.width() : 0;
    const double theta = mainWindow->rotation();
    const double x = xAxis->range().upper - unit;
    const double y = yAxis->range().upper - unit;
    const double dx = unit / 2 * std::sin(theta), dy = unit / 2 * std::cos(theta);
    auto *arrow = new QCPItemLine(this);
    arrow->start->setCoords(x - dx, y - dy);
    arrow->end->setCoords(x + dx, y + dy);
    arrow->setHead(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10));
}

QPointF DataView::markerPosition(double time) const
{
    return project(mainWindow->sampleAtTime(time));
}

void DataView::mousePressEvent(QMouseEvent *event)
{
    // Only a press inside the top view's axis rectangle starts a turn; every press still goes on
    // to QCustomPlot.
    if (direction == Top && axisRect()->rect().contains(event->pos())) {
        drag.begin(axisRect()->rect(), event->pos());
    }
    QCustomPlot::mousePressEvent(event);
}

void DataView::mouseMoveEvent(QMouseEvent *event)
{
    if (drag.isActive() && mainWindow) {
        // Only the horizontal motion turns: to the right by one radian's pixels is -1 radian.
        mainWindow->setRotation(wrapAngle(mainWindow->rotation() - drag.move(event->pos()).x()));
    }
    // Comes after the rotation is updated, and runs with or without a drag.
    hoverPlaceMark(this, mainWindow, event->pos());
    QCustomPlot::mouseMoveEvent(event);
}

void DataView::mouseReleaseEvent(QMouseEvent *event)
{
    // Runs on the release of any button, even when no drag was begun.
    drag.end();
    QCustomPlot::mouseReleaseEvent(event);
}
