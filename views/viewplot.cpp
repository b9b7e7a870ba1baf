#include "views/viewplot.h"

#include "app/mainwindow.h"
#include "track/unitsystem.h"
#include "views/equalaspect.h"

double viewLengthFactor(int unitSystem)
{
    return lengthFactor(unitSystem == Imperial ? Imperial : Metric);
}

double viewSpeedFactor(int unitSystem)
{
    return speedFactor(unitSystem == Imperial ? Imperial : Metric);
}

double mmPerPixel(const QWidget *widget)
{
    return widget->width() > 0 ? double(widget->widthMM()) / widget->width() : 0;
}

double bottomUnitsPerMm(const QCustomPlot *plot)
{
    const QCPRange range = plot->xAxis->range();
    const int width = plot->axisRect()->width();
    const double mm = mmPerPixel(plot);
    if (width <= 0 || !(mm > 0))
        return 0;
    return range.size() / width / mm;
}

void layOutAxisRect(QCustomPlot *plot)
{
    plot->setViewport(plot->rect());
    plot->plotLayout()->update(QCPLayoutElement::upPreparation);
    plot->plotLayout()->update(QCPLayoutElement::upMargins);
    plot->plotLayout()->update(QCPLayoutElement::upLayout);
}

void fitEqualAspect(QCustomPlot *plot, double xMin, double xMax, double yMin, double yMax)
{
    const double mmX = mmPerPixel(plot);
    const double mmY = plot->height() > 0 ? double(plot->heightMM()) / plot->height() : 0;
    // The axis rectangle depends on the tick labels, which depend on the ranges: lay out, fit,
    // and once more with the labels of the fitted ranges, so the next replot keeps the aspect.
    for (int pass = 0; pass < 2; ++pass) {
        layOutAxisRect(plot);
        const QRect rect = plot->axisRect()->rect();
        const AxisRanges r = equalAspectRanges(xMin, xMax, yMin, yMax, rect.width(), rect.height(), mmX, mmY);
        plot->xAxis->setRange(r.xLower, r.xUpper);
        plot->yAxis->setRange(r.yLower, r.yUpper);
    }
}

QPen viewPen(const QColor &color, double width, Qt::PenStyle style)
{
    return QPen(QBrush(color), width, style, Qt::SquareCap, Qt::BevelJoin);
}

QCPGraph *addPointGraph(QCustomPlot *plot, const QVector<double> &x, const QVector<double> &y,
                        const QColor &color, double width, QCPScatterStyle::ScatterShape shape, double size)
{
    QCPGraph *graph = plot->addGraph(plot->xAxis, plot->yAxis);
    graph->setData(x, y, true);
    graph->setPen(viewPen(color, width));
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(shape, size));
    return graph;
}

QCPGraph *addLineGraph(QCustomPlot *plot, const QVector<double> &x, const QVector<double> &y, const QPen &pen)
{
    QCPGraph *graph = plot->addGraph(plot->xAxis, plot->yAxis);
    graph->setData(x, y, true);
    graph->setPen(pen);
    return graph;
}

QCPItemText *addCornerText(QCustomPlot *plot, const QString &text)
{
    const double mm = mmPerPixel(plot);
    const QRect rect = plot->axisRect()->rect();
    auto *item = new QCPItemText(plot);
    item->setText(text);
    item->setTextAlignment(Qt::AlignRight);
    item->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
    item->position->setType(QCPItemPosition::ptAxisRectRatio);
    item->position->setAxisRect(plot->axisRect());
    const double x = rect.width() > 0 && mm > 0 ? 1 - 5 / (rect.width() * mm) : 1;
    const double y = rect.height() > 0 && mm > 0 ? 1 - 5 / (rect.height() * mm) : 1;
    item->position->setCoords(x, y);
    return item;
}

PolylineHit hoverFirstCurve(QCustomPlot *plot, const QPoint &pos)
{
    const auto *curve = plot->plottableCount() > 0 ? qobject_cast<QCPCurve *>(plot->plottable(0)) : nullptr;
    if (!curve)
        return {};
    const QCPAxis *keyAxis = curve->keyAxis();
    const QCPAxis *valueAxis = curve->valueAxis();
    const QSharedPointer<QCPCurveDataContainer> data = curve->data();
    QVector<QPointF> pixels;
    QVector<double> parameters;
    pixels.reserve(data->size());
    parameters.reserve(data->size());
    for (auto it = data->constBegin(); it != data->constEnd(); ++it) {
        pixels.append(QPointF(keyAxis->coordToPixel(it->key), valueAxis->coordToPixel(it->value)));
        parameters.append(it->t);
    }
    return nearestOnPolyline(pixels, parameters, pos, plot->selectionTolerance());
}

void hoverPlaceMark(QCustomPlot *plot, MainWindow *mainWindow, const QPoint &pos)
{
    if (!mainWindow || plot->plottableCount() == 0)
        return;
    const PolylineHit hit = hoverFirstCurve(plot, pos);
    if (hit.found)
        mainWindow->placeMark(hit.parameter);
    else
        mainWindow->clearMark();
}

QCPGraph *addGateGraph(QCustomPlot *plot, const MainWindow *mainWindow,
                       const std::function<QPointF(const GatePosition &)> &project)
{
    QVector<double> x, y;
    const TrackData &gates = mainWindow->gates();
    if (!gates.isEmpty() && mainWindow->sampleCount() > 0) {
        const TrackSample exitSample = mainWindow->sampleAtTime(0);
        for (const TrackSample &gate : gates) {
            const QPointF p = project(gatePosition(exitSample, gate));
            x.append(p.x());
            y.append(p.y());
        }
    }
    return addPointGraph(plot, x, y, Qt::black, mainWindow->lineThickness(), QCPScatterStyle::ssPlus, 6);
}
