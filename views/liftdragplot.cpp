/*
 * Plots the lift and drag coefficients of the samples in view, lays the aero polar over them and
 * turns mouse gestures into new aero parameters. A redraw sets the axis ranges first, because
 * thinning the discs to one per pixel and drawing the polar both depend on them. An undrawn curve
 * keeps each sample of the view with its time, which hovering searches to place the mark and show
 * a readout. Dragging and clicking write to the main window, and its aeroChanged signal
 * invalidates the plot.
 */
#include "views/liftdragplot.h"

#include "app/mainwindow.h"
#include "plot/plotvalues.h"
#include "track/aerodynamics.h"
#include "track/nearestsample.h"
#include "track/trackqueries.h"
#include "views/viewplot.h"

#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Ranges shown while no sample inside the view range has a positive coefficient: wide enough
// for the polars of canopies and wingsuits. They do not follow the polar, so that dragging its
// best-glide point stays under the mouse.
constexpr double EmptyDragRange = 0.5;
constexpr double EmptyLiftRange = 1.0;

// One table row, in the colour given. All three texts go into a single arg call, so a percent sign
// in a label is not taken for a placeholder.
QString readoutRow(const PlotValue &value, const QColor &color, const TrackSample &s, UnitSystem units)
{
    return QStringLiteral("<tr style='color:%3;'><td>%1</td><td>%2</td></tr>")
        .arg(value.axisLabel(units), QString::number(value.displayValue(s, units)), color.name());
}

// The points that fall on distinct pixels of the plot as laid out now, the first of each pixel.
QSharedPointer<QCPCurveDataContainer> onePointPerPixel(QCustomPlot *plot, const QVector<double> &t,
                                                       const QVector<double> &x, const QVector<double> &y)
{
    // Pixel positions depend on the axis rectangle, so the layout has to be current before the
    // first conversion.
    layOutAxisRect(plot);
    auto data = QSharedPointer<QCPCurveDataContainer>::create();
    QVector<QCPCurveData> points;
    QSet<quint64> pixels;
    for (int i = 0; i < t.size(); ++i) {
        const double px = plot->xAxis->coordToPixel(x[i]), py = plot->yAxis->coordToPixel(y[i]);
        if (!std::isfinite(px) || !std::isfinite(py))
            continue;
        // Packs the pixel's column into the upper 32 bits and its row into the lower 32, so (3.7,
        // 5.2) becomes 3 and 5. The row passes through quint32 so that a negative one does not
        // spill its sign bits into the column.
        const quint64 key =
            (quint64(quint32(qint32(std::floor(px)))) << 32) | quint32(qint32(std::floor(py)));
        if (!pixels.contains(key)) {
            pixels.insert(key);
            points.append(QCPCurveData(t[i], x[i], y[i]));
        }
    }
    // The flag says the points are sorted by t already. They keep the order of the track, so this
    // relies on trackTime rising along it.
    data->set(points, true);
    return data;
}

} // namespace

LiftDragPlot::LiftDragPlot(QWidget *parent) : TrackViewPlot(parent)
{
    xAxis->setLabel(tr("Drag Coefficient"));
    yAxis->setLabel(tr("Lift Coefficient"));
}

void LiftDragPlot::setMainWindow(MainWindow *window)
{
    TrackViewPlot::setMainWindow(window);
    // The polar is part of the drawn view, so moving the mark is not enough when a parameter
    // changes.
    connect(window, &MainWindow::aeroChanged, this, [this] { invalidate(); });
}

void LiftDragPlot::updatePlot()
{
    refresh();
}

void LiftDragPlot::drawView()
{
    const TrackData &track = mainWindow->track();
    // The loop runs from just after the sample indexBefore finds to just before the one indexAfter
    // finds, so neither of these two is plotted.
    const int first = indexBefore(track, mainWindow->viewLower()) + 1;
    const int last = indexAfter(track, mainWindow->viewUpper());
    QVector<double> t, x, y;
    // Starting at minus infinity makes an empty view fail the tests below and get the fallback
    // ranges.
    double xMax = -std::numeric_limits<double>::infinity(), yMax = xMax;
    for (int i = first; i < last; ++i) {
        const TrackSample &s = track[i];
        t.append(s.trackTime);
        x.append(s.dragCoefficient);
        y.append(s.liftCoefficient);
        // With the running maximum as first argument, a coefficient that is not a number compares
        // false and leaves the maximum as it was.
        xMax = std::max(xMax, s.dragCoefficient);
        yMax = std::max(yMax, s.liftCoefficient);
    }

    // Both axes start at zero, so samples with a negative coefficient lie outside the plot. The
    // top leaves a tenth spare: a largest drag of 0.4 gives 0 to 0.44.
    xAxis->setRange(0, xMax > 0 && std::isfinite(xMax) ? 1.1 * xMax : EmptyDragRange);
    yAxis->setRange(0, yMax > 0 && std::isfinite(yMax) ? 1.1 * yMax : EmptyLiftRange);
    layOutAxisRect(this);
    fitAxisLabel(xAxis);
    fitAxisLabel(yAxis);

    // The samples: this curve holds them all for the hover, another draws one disc per pixel
    // (an hour of fixes would otherwise draw tens of thousands of discs on a few hundred pixels).
    const double width = mainWindow->lineThickness();
    // Has to be created before the other plottables here, since hover reads plottable 0. With
    // neither a line nor a scatter style it shows nothing itself.
    auto *curve = new QCPCurve(xAxis, yAxis);
    curve->setData(t, x, y, true);
    curve->setPen(viewPen(Qt::lightGray, width));
    curve->setLineStyle(QCPCurve::lsNone);
    auto *drawn = new QCPCurve(xAxis, yAxis);
    // Thinning works in pixels, so it comes after the ranges are set; other ranges would merge
    // different samples.
    drawn->setData(onePointPerPixel(this, t, x, y));
    drawn->setPen(curve->pen());
    drawn->setLineStyle(QCPCurve::lsNone);
    drawn->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 6));

    addPolar();
}

// Uses the same two coefficients as the plotted samples, so the mark falls on a sample's own
// position.
QPointF LiftDragPlot::markerPosition(double time) const
{
    // An actual sample, not an interpolated point: the coefficients are computed per fix.
    const TrackSample &s = mainWindow->sampleAt(nearestSampleIndex(mainWindow->track(), time));
    return QPointF(s.dragCoefficient, s.liftCoefficient);
}

// Draws the polar and its guide lines across the ranges already on the axes and leaves those
// ranges alone. It runs after the samples, which keeps their curve the first plottable.
void LiftDragPlot::addPolar()
{
    const DragPolar polar = dragPolar(mainWindow->minDrag(), mainWindow->maxLD());
    const double width = mainWindow->lineThickness();
    const QPen dashed = viewPen(Qt::blue, width, Qt::DashLine);
    const QCPRange xr = xAxis->range(), yr = yAxis->range();

    if (polar.k != 0) {
        // The line of constant glide ratio through the origin, with drag worked out from lift. For
        // a maximum L/D of 2.5 and lift from 0 to 1 it runs from (0, 0) to (0.4, 1).
        addLineGraph(this, {yr.lower / polar.maxLD, yr.upper / polar.maxLD}, {yr.lower, yr.upper}, dashed);
    }
    addLineGraph(this, {polar.minDrag, polar.minDrag}, {yr.lower, yr.upper}, dashed);
    addLineGraph(this, {xr.lower, xr.upper}, {mainWindow->maxLift(), mainWindow->maxLift()}, dashed);

    QVector<double> t, x, y;
    // Steps through lift rather than drag, because the polar gives one drag for each lift while
    // one drag can belong to two lifts. The 101 points reuse lift as the curve parameter, which
    // keeps them in rising order.
    for (int i = 0; i <= 100; ++i) {
        const double lift = yr.lower + (yr.upper - yr.lower) / 100 * i;
        t.append(lift);
        x.append(polar.dragAt(lift));
        y.append(lift);
    }
    auto *curve = new QCPCurve(xAxis, yAxis);
    curve->setData(t, x, y, true);
    curve->setPen(viewPen(Qt::red, width));

    addPointGraph(this, {polar.bestGlideDrag()}, {polar.bestGlideLift}, Qt::red, width);

    addCornerText(this,
                  QStringLiteral("Minimum drag = %1\nMaximum lift = %2\nMaximum L/D = %3")
                      .arg(QString::number(std::fabs(mainWindow->minDrag())),
                           QString::number(mainWindow->maxLift()), QString::number(mainWindow->maxLD())));
}

void LiftDragPlot::mousePressEvent(QMouseEvent *event)
{
    // With nothing drawn there is no polar to grab: the gesture changes nothing.
    const bool drawn = mainWindow && mainWindow->sampleCount() > 0;
    // Decided once at the press and kept for the whole gesture, so a drag that leaves the
    // rectangle goes on working.
    pressInside = drawn && axisRect()->rect().contains(event->pos());
    if (pressInside)
        pressPos = event->pos();
    QCustomPlot::mousePressEvent(event);
}

void LiftDragPlot::mouseMoveEvent(QMouseEvent *event)
{
    if (!mainWindow) {
        QCustomPlot::mouseMoveEvent(event);
        return;
    }
    if (event->buttons() & Qt::LeftButton) {
        // Small movements still count as a click. Once the tolerance is passed, dragging stays set
        // until the release, even if the pointer returns to where it started.
        const QVector2D moved(event->pos() - pressPos);
        if (pressInside && moved.length() > selectionTolerance())
            dragging = true;
        if (dragging) {
            const double drag = xAxis->pixelToCoord(event->pos().x());
            const double lift = yAxis->pixelToCoord(event->pos().y());
            // Works backwards from the pointer: it becomes the best-glide point, and the minimum
            // drag and glide ratio follow from it.
            const PolarParameters p = polarThroughBestGlide(drag, lift);
            // On either axis the glide ratio would be zero or infinite; such a polar cannot be
            // drawn, stored or dragged back, so the polar stays where it was.
            if (std::isfinite(p.maxLD) && p.maxLD != 0) {
                mainWindow->setMinDrag(p.minDrag);
                mainWindow->setMaxLD(p.maxLD);
            }
        }
    } else {
        hover(event->pos());
    }
    QCustomPlot::mouseMoveEvent(event);
}

// Ends a drag without touching the maximum lift. A press inside the rectangle that never became a
// drag is taken as a click.
void LiftDragPlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (dragging) {
        dragging = false;
    } else if (mainWindow && pressInside) {
        // Takes the height of the press, not of the release, which may be a few pixels off.
        mainWindow->setMaxLift(yAxis->pixelToCoord(pressPos.y()));
        mainWindow->clearMark();
        QToolTip::hideText();
    }
    QCustomPlot::mouseReleaseEvent(event);
}

// Measures the distance from the pointer to each sample in pixels, since the two axes have
// different scales. The search goes through the full curve rather than the thinned discs, so
// samples hidden behind a shared disc are found too.
void LiftDragPlot::hover(const QPoint &pos)
{
    const auto *curve = plottableCount() > 0 ? qobject_cast<QCPCurve *>(plottable(0)) : nullptr;
    if (!curve)
        return;
    const QVector2D mouse(pos);
    float best = std::numeric_limits<float>::infinity();
    double bestTime = 0;
    const QSharedPointer<QCPCurveDataContainer> data = curve->data();
    for (auto it = data->constBegin(); it != data->constEnd(); ++it) {
        // In this curve the key is drag, the value is lift and t is the sample's trackTime.
        const QVector2D p(float(xAxis->coordToPixel(it->key)), float(yAxis->coordToPixel(it->value)));
        const float d = (p - mouse).length();
        if (d < best) {
            best = d;
            bestTime = it->t;
        }
    }
    // Without samples the best distance is still infinite, so the mark and the tooltip are cleared
    // here as well.
    if (best < selectionTolerance()) {
        showSampleReadout(bestTime);
    } else {
        mainWindow->clearMark();
        QToolTip::hideText();
    }
}

void LiftDragPlot::showSampleReadout(double t)
{
    if (mainWindow->sampleCount() == 0)
        return;
    const TrackSample s = mainWindow->sampleAtTime(t);
    mainWindow->placeMark(t);
    const UnitSystem units = mainWindow->unitSystem();
    const PlotLift lift;
    const PlotDrag drag;
    const QString text = QStringLiteral("<table width='200'>") + readoutRow(lift, Qt::darkGreen, s, units) +
                         readoutRow(drag, Qt::darkBlue, s, units) + QStringLiteral("</table>");
    QToolTip::showText(QCursor::pos(), text);
}
