/*
 * Moves the cursor points of a plot by swapping the data of lasting graphs. The constructor makes
 * their layer once, and create() puts both graphs on it. Setting a position draws nothing by
 * itself; replot() brings it to the screen.
 */
#include "views/cursormarkers.h"

#include "views/viewplot.h"

namespace {

void place(QCPGraph *graph, bool shown, const QPointF &position)
{
    // Null before create() and after forget(), when a position is simply dropped.
    if (!graph)
        return;
    if (shown)
        graph->setData({position.x()}, {position.y()}, true);
    else
        graph->data()->clear();
}

} // namespace

CursorMarkers::CursorMarkers(QCustomPlot *plot) : plot(plot)
{
    plot->addLayer(QStringLiteral("cursor"), plot->layer(QStringLiteral("main")), QCustomPlot::limAbove);
    layer = plot->layer(QStringLiteral("cursor"));
    layer->setMode(QCPLayer::lmBuffered);
}

void CursorMarkers::create(double lineWidth)
{
    media = addPointGraph(plot, {}, {}, Qt::darkGray, lineWidth);
    mark = addPointGraph(plot, {}, {}, Qt::black, lineWidth);
    media->setLayer(layer);
    mark->setLayer(layer);
}

void CursorMarkers::setMedia(bool shown, const QPointF &position)
{
    place(media, shown, position);
}

void CursorMarkers::setMark(bool shown, const QPointF &position)
{
    place(mark, shown, position);
}

void CursorMarkers::replot()
{
    layer->replot();
}
