/*
 * Helpers with which a track view lays out its plot, adds its graphs and texts, and answers the
 * mouse. The order of calls matters: fitEqualAspect sets the ranges and leaves the layout up to
 * date, and the corner text, the axis labels and the hover then measure against that layout. The
 * hover takes the plot's first plottable as the track, so a view has to add its track curve before
 * any other graph.
 */
#include "views/viewplot.h"

#include "app/mainwindow.h"
#include "views/equalaspect.h"

#include <QFontMetricsF>

#include <algorithm>

double mmPerPixel(const QWidget *widget)
{
    // A widget without width gives 0, which addCornerText takes as an unknown scale and then uses
    // no margin.
    return widget->width() > 0 ? double(widget->widthMM()) / widget->width() : 0;
}

void layOutAxisRect(QCustomPlot *plot)
{
    // The phases build on each other: the margins are computed from the tick labels of the current
    // ranges, and the last phase places the axis rectangle inside those margins. Without the new
    // viewport they would work with the size of the previous replot.
    plot->setViewport(plot->rect());
    plot->plotLayout()->update(QCPLayoutElement::upPreparation);
    plot->plotLayout()->update(QCPLayoutElement::upMargins);
    plot->plotLayout()->update(QCPLayoutElement::upLayout);
}

void fitEqualAspect(QCustomPlot *plot, double xMin, double xMax, double yMin, double yMax)
{
    const double mmX = mmPerPixel(plot);
    // The vertical scale is taken separately, because pixels need not be square on each screen.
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
    // And for the labels of the ranges just set, so that what is placed in pixels next (the
    // viewpoint discs, the corner text) lands where the replot draws it.
    layOutAxisRect(plot);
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
    // Coordinates are fractions of the axis rectangle, with (1, 1) its bottom-right corner, so the
    // text keeps to that corner if the rectangle moves.
    item->position->setType(QCPItemPosition::ptAxisRectRatio);
    item->position->setAxisRect(plot->axisRect());
    // 5 mm from the corner where the text fits so; in a small view the margin shrinks and
    // then the font, so that the text stays whole inside the axis rectangle.
    const double wanted = mm > 0 ? 5 / mm : 0;
    QFont font = item->font();
    QSizeF size = QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignRight, text).size();
    // The margin is at most half the spare space in either direction, and 0 when the text is
    // larger than the rectangle. With a wanted margin of 19 pixels, a text of 190 x 40 in a
    // rectangle of 200 x 100 gets min(19, 5, 30) = 5.
    const double margin = std::max(
        0.0, std::min({wanted, (rect.width() - size.width()) / 2, (rect.height() - size.height()) / 2}));
    // The factor by which the text would have to be scaled to fit; 1 or more means it fits
    // already. A text 250 pixels wide in a rectangle of 200 has margin 0 and room 0.8, so a 10
    // point font starts at 8 points. A rectangle without area gives 0 and leaves the font alone.
    const double room =
        std::min((rect.width() - 2 * margin) / size.width(), (rect.height() - 2 * margin) / size.height());
    if (room < 1 && room > 0) {
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * room));
        // Glyphs do not scale exactly with the point size: step down until it fits.
        for (int i = 0; i < 20; ++i) {
            size = QFontMetricsF(font).boundingRect(QRectF(), Qt::AlignRight, text).size();
            if ((size.width() <= rect.width() - 2 * margin && size.height() <= rect.height() - 2 * margin) ||
                font.pointSizeF() <= 1)
                break;
            font.setPointSizeF(std::max(1.0, font.pointSizeF() * 0.9));
        }
        item->setFont(font);
    }
    // The pixel margin as a fraction: 5 pixels in a width of 200 put the text's right edge at
    // 0.975.
    const double x = rect.width() > 0 ? 1 - margin / rect.width() : 1;
    const double y = rect.height() > 0 ? 1 - margin / rect.height() : 1;
    item->position->setCoords(x, y);
    return item;
}

void fitAxisLabel(QCPAxis *axis)
{
    // The label is centred on the axis rectangle's side, as laid out now.
    QFont font = axis->parentPlot()->font();
    // The font starts from the plot's own on each call, not from the label's last one, so a label
    // that was shrunk grows back when the plot gets larger.
    const QRect viewport = axis->parentPlot()->viewport();
    const QRect rect = axis->axisRect()->rect();
    // A centred label can extend only as far as the nearer viewport edge on both sides. With the
    // viewport from 0 to 199 and the centre at 110, that is 2 * min(110, 89) = 178 pixels.
    const double room =
        axis->orientation() == Qt::Horizontal
            ? 2 * std::min(rect.center().x() - viewport.left(), viewport.right() - rect.center().x())
            : 2 * std::min(rect.center().y() - viewport.top(), viewport.bottom() - rect.center().y());
    const double width = QFontMetricsF(font).horizontalAdvance(axis->label());
    // Four pixels are kept free. Room of 4 or less would make the factor zero or negative, so the
    // font then stays as it is.
    if (width > room - 4 && room > 4)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * (room - 4) / width));
    axis->setLabelFont(font);
}

PolylineHit hoverFirstCurve(QCustomPlot *plot, const QPoint &pos)
{
    // The cast gives null when the first plottable is a graph instead of a curve, and the result
    // is then no hit.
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
    // The two vectors stay parallel, so a hit on a segment can be interpolated between the
    // parameters of its two ends.
    for (auto it = data->constBegin(); it != data->constEnd(); ++it) {
        pixels.append(QPointF(keyAxis->coordToPixel(it->key), valueAxis->coordToPixel(it->value)));
        parameters.append(it->t);
    }
    return nearestOnPolyline(pixels, parameters, pos, plot->selectionTolerance());
}

void hoverPlaceMark(QCustomPlot *plot, MainWindow *mainWindow, const QPoint &pos)
{
    // An empty plot leaves the mark where it is, while moving away from a drawn curve clears it.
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
    // Without gates or track samples the vectors stay empty, and the graph is still added, so
    // callers get a valid pointer either way.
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
