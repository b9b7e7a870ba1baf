/*
 * Draws the visible stretch of the track as a flat curve of projected points and lets the mouse
 * change the viewing angles and the zoom. Dragging and the wheel alter viewAzimuth, viewElevation
 * and zoom, then call rebuildNow, which reaches drawView through the base class while the view is
 * visible. drawView sets the axis ranges before it adds the axis symbol, because the symbol is
 * sized and placed from them. markerPosition projects with the same angles and unit factor as the
 * curve, so the cursor markers share its coordinates.
 */
#include "views/orthoview.h"

#include "app/mainwindow.h"
#include "track/trackqueries.h"
#include "views/orthobasis.h"
#include "views/viewangles.h"
#include "views/viewplot.h"

#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Bounds of the points added so far. It starts inside out, lower at plus and upper at minus
// infinity, so the first point sets both. The centre of an empty box is NaN, so at least one point
// must be added before asking for it. upper is initialised from lower and has to stay declared
// after it.
struct Box
{
    QVector3D lower{std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::infinity()};
    QVector3D upper = -lower;
    void add(const QVector3D &p)
    {
        for (int i = 0; i < 3; ++i) {
            lower[i] = std::min(lower[i], p[i]);
            upper[i] = std::max(upper[i], p[i]);
        }
    }
    QVector3D centre() const { return (lower + upper) / 2; }
};

} // namespace

OrthoView::OrthoView(QWidget *parent)
    : TrackViewPlot(parent), viewAzimuth(OrthoInitialAzimuth), viewElevation(OrthoMaxElevation),
      zoomTimer(new QTimer(this))
{
    // Each wheel turn restarts the second, so the zoom text goes one second after the last turn.
    zoomTimer->setSingleShot(true);
    zoomTimer->setInterval(1000);
    connect(zoomTimer, &QTimer::timeout, this, &OrthoView::endTimer);
}

bool OrthoView::zoomTextShown() const
{
    return zoomTimer->isActive();
}

// A single-shot timer is already inactive when it fires, so this rebuild leaves the zoom text out.
void OrthoView::endTimer()
{
    rebuildNow();
}

QVector3D OrthoView::project(const OrthoBasis &basis, double east, double north, double up) const
{
    const float k = float(lengthFactor(mainWindow->unitSystem()));
    return basis.project(QVector3D(float(east), float(north), float(up)) * k);
}

void OrthoView::updateView()
{
    refresh();
}

void OrthoView::drawView()
{
    const OrthoBasis basis = orthoBasis(viewAzimuth, viewElevation);
    const TrackData &track = mainWindow->track();
    const float k = float(lengthFactor(mainWindow->unitSystem()));
    // Samples from first up to, but not including, last are drawn; a last at or below first means
    // none.
    const int first = indexBefore(track, mainWindow->viewLower()) + 1;
    const int last = indexAfter(track, mainWindow->viewUpper());

    QVector<double> t, x, y;
    QVector<QVector3D> projected;
    Box box;
    const int count = std::max(last - first, 0);
    t.reserve(count);
    x.reserve(count);
    y.reserve(count);
    projected.reserve(std::max(count, 2));
    // The box collects unprojected points, so its centre does not depend on the viewing angles.
    auto take = [&](const TrackSample &s) {
        const QVector3D p = QVector3D(float(s.east), float(s.north), float(s.elevation)) * k;
        box.add(p);
        projected.append(basis.project(p));
    };
    for (int i = first; i < last; ++i) {
        take(track[i]);
        t.append(track[i].trackTime);
        x.append(projected.last().x());
        y.append(projected.last().y());
    }
    // These two points go into the box and the projected list but not into t, x and y, so they set
    // the frame while the curve stays empty.
    if (projected.isEmpty()) {
        // No fix inside the range: frame the track's positions at the range's two ends.
        take(mainWindow->sampleAtTime(mainWindow->viewLower()));
        take(mainWindow->sampleAtTime(mainWindow->viewUpper()));
    }

    auto *curve = new QCPCurve(xAxis, yAxis);
    // The last argument says that the keys already ascend, which spares QCustomPlot a sort.
    curve->setData(t, x, y, true);
    curve->setPen(viewPen(Qt::black, mainWindow->lineThickness()));

    // The radius is the largest distance from the centre with depth included. The basis is a pure
    // rotation and keeps lengths, so turning the view changes neither the scale nor the centre's
    // place in the middle. Measuring x and y alone would make the picture grow and shrink during a
    // drag. A zoom of 2 halves the radius and so doubles the picture.
    const QVector3D c = basis.project(box.centre());
    float radius = 0;
    for (const QVector3D &p : qAsConst(projected))
        radius = std::max(radius, (p - c).length());
    radius /= float(zoom);
    fitEqualAspect(this, c.x() - radius, c.x() + radius, c.y() - radius, c.y() + radius);

    addGateGraph(this, mainWindow,
                 [&](const GatePosition &g) { return project(basis, g.east, g.north, g.height).toPointF(); });
    if (zoomTimer->isActive())
        addZoomText();
    addAxisSymbol(basis);
}

QPointF OrthoView::markerPosition(double time) const
{
    const TrackSample s = mainWindow->sampleAtTime(time);
    return project(orthoBasis(viewAzimuth, viewElevation), s.east, s.north, s.elevation).toPointF();
}

void OrthoView::addZoomText()
{
    addCornerText(this, tr("Zoom = %1%").arg(zoom * 100, 0, 'f', 0));
}

void OrthoView::addAxisSymbol(const OrthoBasis &basis)
{
    // One symbol unit is 5 mm, anchored two units inside the top-right corner; in a view too
    // small for that the symbol shrinks, so that it stays whole inside the axis rectangle.
    const QRect rect = axisRect()->rect();
    const double mm = mmPerPixel(this);
    // At 0.25 mm per pixel a unit is 5 / 0.25 = 20 pixels; in a rectangle 90 pixels high it is cut
    // to 90 / 6 = 15. An unknown pixel size gives 0 and shrinks the symbol to a point.
    const double unitPixels = std::min(mm > 0 ? 5 / mm : 0.0, std::min(rect.width(), rect.height()) / 6.0);
    // Pixels become axis units through the x axis alone; this serves y as well because the ranges
    // were fitted with equal aspect.
    const double unit = rect.width() > 0 ? unitPixels * xAxis->range().size() / rect.width() : 0;
    const double x0 = xAxis->range().upper - 2 * unit;
    const double y0 = yAxis->range().upper - 2 * unit;
    auto screen = [&](const QVector3D &p) {
        return QPointF(x0 + unit * QVector3D::dotProduct(p, basis.right),
                       y0 + unit * QVector3D::dotProduct(p, basis.up));
    };
    // The arrows start at one corner of a cube of side 2 centred on the anchor. Its corners are
    // sqrt(3), about 1.73 units, from the centre, so in any orientation the lines stay within the
    // two-unit margin.
    const QVector3D p0(-1, -1, -1), e(1, -1, -1), n(-1, 1, -1), u(-1, -1, 1);

    // The quarter disc between the east and north axes shows which side of the ground is up.
    QVector<double> t, x, y;
    // The running count serves as the curve key and keeps the points in the order they were added.
    auto append = [&](const QVector3D &p) {
        const QPointF s = screen(p);
        t.append(t.size());
        x.append(s.x());
        y.append(s.y());
    };
    // The outline goes from the corner along the arc, from the east end to the north end in 9
    // degree steps, and back to the corner, which closes the area to be filled.
    append(p0);
    for (int i = 0; i <= 10; ++i) {
        const float beta = float(i / 10.0 * 3.14159265359 * 0.5);
        append(p0 + std::cos(beta) * (e - p0) + std::sin(beta) * (n - p0));
    }
    append(p0);
    auto *disc = new QCPCurve(xAxis, yAxis);
    disc->setData(t, x, y, true);
    disc->setPen(viewPen(Qt::green, mainWindow->lineThickness()));
    disc->setBrush(QColor(0, 255, 0, 64));

    const QPointF origin = screen(p0);
    for (const QVector3D &end : {e, n, u}) {
        auto *line = new QCPItemLine(this);
        line->start->setCoords(origin);
        line->end->setCoords(screen(end));
        // An axis pointing at the viewer shows no head.
        const QVector3D d = end - p0;
        const double length =
            std::hypot(QVector3D::dotProduct(d, basis.right), QVector3D::dotProduct(d, basis.up));
        // An axis is 2 units long, so 0.2 on screen means it lies within about 6 degrees of the
        // line of sight. In the initial view from above this applies to the up axis.
        if (length > 0.2)
            line->setHead(QCPLineEnding(QCPLineEnding::esSpikeArrow, 8, 10));
    }
}

void OrthoView::mousePressEvent(QMouseEvent *event)
{
    // A drag starts just inside the axis rectangle; a press elsewhere still reaches QCustomPlot.
    if (axisRect()->rect().contains(event->pos())) {
        drag.begin(axisRect()->rect(), event->pos());
    }
    QCustomPlot::mousePressEvent(event);
}

void OrthoView::mouseMoveEvent(QMouseEvent *event)
{
    if (drag.isActive()) {
        const QPointF turn = drag.move(event->pos());
        viewAzimuth = wrapAngle(viewAzimuth - turn.x());
        // Dragging down turns the view towards looking from above.
        viewElevation = clampOrthoElevation(viewElevation + turn.y());
        // The angles affect each projected point, so a full rebuild is needed; a plain refresh
        // could settle for moving the cursor markers.
        rebuildNow();
    }
    hoverPlaceMark(this, mainWindow, event->pos());
    QCustomPlot::mouseMoveEvent(event);
}

void OrthoView::mouseReleaseEvent(QMouseEvent *event)
{
    drag.end();
    QCustomPlot::mouseReleaseEvent(event);
}

// Zooms by an exponential factor, so equal turns forward and back cancel out while the limit is
// not met. One notch of 120 gives f = exp(-0.24), about 0.79, and multiplies the zoom by about
// 1.27. Zoom stops at 1, where the radius takes in all the points.
void OrthoView::wheelEvent(QWheelEvent *event)
{
    const double f = std::exp(-event->angleDelta().y() / 500.0);
    zoom = std::max(zoom / f, 1.0);
    // Started before the rebuild, since drawView adds the zoom text while the timer is active.
    zoomTimer->start();
    rebuildNow();
    event->accept();
}
