/*
 * Draws a scoring window's boundaries on the data plot. Both public overloads lead to drawMarks,
 * where a null earlier boundary drops that boundary's line and shade. Lines are placed in plot
 * coordinates, shades in fractions of the axis rectangle, and both start from the x positions of
 * the visible range's two ends.
 */
#include "scoring/windowmarks.h"

#include "app/mainwindow.h"
#include "plot/dataplot.h"
#include "plot/plotvalue.h"

#include <cmath>

namespace {

void drawMarks(DataPlot *plot, const MainWindow *mainWindow, const TrackSample *a, const TrackSample &b)
{
    // value(0) gives null for an empty list, which the test below turns into drawing nothing.
    PlotValue *elevation = plot->yAxisValues().value(0);
    if (!elevation || !elevation->visible || !elevation->axis)
        return;
    const UnitSystem units = mainWindow->unitSystem() == Imperial ? Imperial : Metric;
    const PlotValue *xValue = plot->currentXValue();
    const auto xOf = [&](const TrackSample &s) { return xValue->displayValue(s, units); };
    const double x0 = xOf(mainWindow->sampleAtTime(mainWindow->viewLower()));
    const double x1 = xOf(mainWindow->sampleAtTime(mainWindow->viewUpper()));
    const QPen pen(QBrush(Qt::lightGray), mainWindow->lineThickness(), Qt::DashLine, Qt::SquareCap,
                   Qt::BevelJoin);

    const auto boundaryLine = [&](const TrackSample &s) {
        const double e = elevation->displayValue(s, units);
        QCPGraph *graph = plot->addGraph(plot->xAxis, elevation->axis);
        graph->setData(QVector<double>{x0, x1}, QVector<double>{e, e}, true);
        graph->setPen(pen);
    };
    // From left to right in ratios of the axis rectangle; a view of no width has no ratios.
    const auto shade = [&](double left, double right) {
        if (!std::isfinite(left) || !std::isfinite(right))
            return;
        auto *rect = new QCPItemRect(plot);
        rect->setPen(pen);
        rect->setBrush(QColor(0, 0, 0, 8));
        for (QCPItemPosition *corner : {rect->topLeft, rect->bottomRight}) {
            corner->setType(QCPItemPosition::ptAxisRectRatio);
            corner->setAxisRect(plot->axisRect());
            corner->setAxes(plot->xAxis, elevation->axis);
        }
        // Ratios run from 0 to 1 across the rectangle, so reaching from -0.1 to 1.1 keeps the
        // outer dashed edges out of sight.
        rect->topLeft->setCoords(left, -0.1);
        rect->bottomRight->setCoords(right, 1.1);
    };
    // With a view from x 10 to 30, a boundary at 25 gives 0.75, and the later shade runs from 0.75
    // to 1.1.
    const auto ratio = [&](const TrackSample &s) { return (xOf(s) - x0) / (x1 - x0); };

    if (a)
        boundaryLine(*a);
    boundaryLine(b);
    if (a)
        shade(-0.1, ratio(*a));
    shade(ratio(b), 1.1);
}

} // namespace

void drawWindowMarks(DataPlot *plot, const MainWindow *mainWindow, const TrackSample &a, const TrackSample &b)
{
    drawMarks(plot, mainWindow, &a, b);
}

void drawWindowMarks(DataPlot *plot, const MainWindow *mainWindow, const TrackSample &b)
{
    drawMarks(plot, mainWindow, nullptr, b);
}
