// The data plot's overlay layer: media cursor, mark, selection, cursor line and the readouts.
#include "plot/dataplot.h"

#include "app/mainwindow.h"
#include "plot/plotvalue.h"
#include "plot/readouttip.h"

#include <QCursor>

void DataPlot::clearLayer(const QString &name)
{
    QCPLayer *target = layer(name);
    if (!target)
        return;
    const QList<QCPLayerable *> children = target->children();
    for (QCPLayerable *child : children) {
        if (auto *plottable = qobject_cast<QCPAbstractPlottable *>(child))
            removePlottable(plottable);
        else if (auto *item = qobject_cast<QCPAbstractItem *>(child))
            removeItem(item);
    }
}

void DataPlot::addSampleMarkers(const TrackSample &sample, double x, const QColor &color)
{
    const UnitSystem system = unitSystem();
    for (PlotValue *value : qAsConst(m_yAxisValues)) {
        if (!value->visible || !value->axis)
            continue;
        QCPGraph *graph = addGraph(xAxis, value->axis);
        graph->setData({x}, {value->displayValue(sample, system)}, true);
        graph->setPen(valuePen(color));
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, 6));
    }
}

void DataPlot::addVerticalLine(double x, const QColor &color)
{
    if (!yAxis)
        return; // no value axis gives the line no height
    auto *line = new QCPItemLine(this);
    line->start->setAxes(xAxis, yAxis);
    line->end->setAxes(xAxis, yAxis);
    line->start->setCoords(x, yAxis->range().lower);
    line->end->setCoords(x, yAxis->range().upper);
    line->setPen(QPen(color));
}

void DataPlot::addSelection()
{
    if (!yAxis)
        return;
    auto *rect = new QCPItemRect(this);
    rect->topLeft->setAxes(xAxis, yAxis);
    rect->bottomRight->setAxes(xAxis, yAxis);
    rect->topLeft->setCoords(m_beginX, yAxis->range().upper);
    rect->bottomRight->setCoords(m_endX, yAxis->range().lower);
    rect->setPen(Qt::NoPen);
    rect->setBrush(QColor(181, 217, 42, 64));
    addVerticalLine(m_beginX, Qt::black);
}

void DataPlot::addHorizontalCursor()
{
    if (!yAxis)
        return;
    const double y = yAxis->pixelToCoord(m_endY);
    auto *line = new QCPItemLine(this);
    line->start->setAxes(xAxis, yAxis);
    line->end->setAxes(xAxis, yAxis);
    line->start->setCoords(xAxis->range().lower, y);
    line->end->setCoords(xAxis->range().upper, y);
    line->setPen(QPen(Qt::black));
}

PlotReadoutValues DataPlot::readoutValues() const
{
    return {m_xAxisValues, m_yAxisValues, m_xQuantity, unitSystem()};
}

void DataPlot::showCursorReadout(double x)
{
    if (!trackEmpty())
        showReadoutText(cursorReadoutText(track(), readoutValues(), x));
}

void DataPlot::showRangeReadout(double a, double b)
{
    if (!trackEmpty())
        showReadoutText(rangeReadoutText(track(), readoutValues(), a, b, &m_spanSummaries));
}

void DataPlot::showReadoutText(const QString &text)
{
    if (!m_readoutTip)
        m_readoutTip = new ReadoutTip;
    m_readoutTip->showText(QCursor::pos(), text);
}

void DataPlot::hideReadout()
{
    if (m_readoutTip)
        m_readoutTip->hide();
}

QString DataPlot::shownReadout() const
{
    return m_readoutTip && m_readoutTip->isVisible() ? m_readoutTip->text() : QString();
}

void DataPlot::rebuildOverlay()
{
    ++m_overlayRebuilds;
    setCurrentLayer(QStringLiteral("overlay"));
    clearLayer(QStringLiteral("overlay"));
    if (trackEmpty())
        return;

    if (m_mainWindow->mediaCursorActive()) {
        const TrackSample sample = m_mainWindow->sampleAtTime(m_mainWindow->mediaTime());
        // On a whole pixel, so that the line stays sharp while the video plays.
        const int pixel = int(xAxis->coordToPixel(xOf(sample)) + 0.5);
        const double x = xAxis->pixelToCoord(pixel);
        addSampleMarkers(sample, x, Qt::darkGray);
        addVerticalLine(x, Qt::darkGray);
    }

    if (m_mainWindow->hasMark()) {
        const TrackSample sample = m_mainWindow->sampleAtTime(m_mainWindow->markFinish());
        const double x = xOf(sample);
        addSampleMarkers(sample, x, Qt::black);
        addVerticalLine(x, Qt::black);
        // Only while the mouse is on the plot: after it left, the last position is stale, and a
        // mark placed from another view must not bring up this plot's readout over that view.
        if (m_cursorVisible && insideAxisRect(QPoint(int(xAxis->coordToPixel(m_endX)), m_endY))) {
            if (m_dragging && m_mainWindow->activeTool() == MainWindow::Measure)
                showRangeReadout(m_beginX, m_endX);
            else
                showCursorReadout(m_endX);
        }
    } else {
        hideReadout();
    }

    if (m_cursorVisible) {
        const MainWindow::Tool tool = m_mainWindow->activeTool();
        if (m_dragging && (tool == MainWindow::Zoom || tool == MainWindow::Measure))
            addSelection();
        else
            addHorizontalCursor();
    }
}

namespace {

// The layer's items draw themselves through protected members; member pointers formed in a
// derived class reach them, so that the overlay can be redrawn within a region.
struct LayerableDrawing : QCPLayerable
{
    static void drawWithin(QCPLayerable *item, QCPPainter *painter, const QRegion &area)
    {
        painter->save();
        // As the library's layers clip their items, within the area.
        painter->setClipRegion(area & (item->*(&LayerableDrawing::clipRect))().translated(0, -1));
        (item->*(&LayerableDrawing::applyDefaultAntialiasingHint))(painter);
        (item->*(&LayerableDrawing::draw))(painter);
        painter->restore();
    }
};

// Room around an item's outline for its pen, antialiasing and rounding to pixels.
const int PaintMargin = 3;

QRectF pixelBounds(const QPointF &a, const QPointF &b)
{
    return QRectF(a, b).normalized();
}

} // namespace

QRegion DataPlot::OverlayCoverage::changedTo(const OverlayCoverage &next) const
{
    if (fillColor != next.fillColor)
        return outline | fill | next.outline | next.fill;
    // Inside both fills nothing changed but what the outlines cover; the fills' antialiased
    // edges lie within the margin around their difference.
    QRegion changed = outline | next.outline;
    for (const QRect &part : fill ^ next.fill)
        changed += part.adjusted(-PaintMargin, -PaintMargin, PaintMargin, PaintMargin);
    return changed;
}

DataPlot::OverlayCoverage DataPlot::overlayCoverage() const
{
    OverlayCoverage coverage;
    const QCPLayer *overlay = layer(QStringLiteral("overlay"));
    if (!overlay)
        return coverage;
    for (QCPLayerable *child : overlay->children()) {
        if (!child->realVisibility())
            continue;
        QRectF bounds;
        double margin = PaintMargin;
        if (auto *line = qobject_cast<QCPItemLine *>(child)) {
            bounds = pixelBounds(line->start->pixelPosition(), line->end->pixelPosition());
            margin += line->pen().widthF();
        } else if (auto *box = qobject_cast<QCPItemRect *>(child)) {
            bounds = pixelBounds(box->topLeft->pixelPosition(), box->bottomRight->pixelPosition());
            const QColor color = box->brush().color();
            if (box->pen().style() == Qt::NoPen && box->brush().style() == Qt::SolidPattern &&
                (coverage.fill.isEmpty() || coverage.fillColor == color)) {
                coverage.fill += bounds.toAlignedRect() & rect();
                coverage.fillColor = color;
                continue;
            }
            margin += box->pen().widthF();
        } else if (auto *graph = qobject_cast<QCPGraph *>(child);
                   graph && graph->lineStyle() == QCPGraph::lsNone) {
            for (const QCPGraphData &point : *graph->data()) {
                const QPointF pixel = graph->coordsToPixels(point.key, point.value);
                bounds |= pixelBounds(pixel, pixel);
            }
            margin += graph->scatterStyle().size() / 2 + graph->pen().widthF();
        } else if (auto *selection = qobject_cast<QCPSelectionRect *>(child)) {
            if (!selection->isActive())
                continue; // the library's own, drawn only during its selection gestures
            bounds = selection->rect();
            margin += selection->pen().widthF();
        } else {
            coverage.outline = QRegion(rect()); // anything else may cover the whole plot
            return coverage;
        }
        coverage.outline += bounds.adjusted(-margin, -margin, margin, margin).toAlignedRect() & rect();
    }
    return coverage;
}

void DataPlot::replotOverlay()
{
    QCPLayer *overlay = layer(QStringLiteral("overlay"));
    // The topmost buffered layer owns the last paint buffer. Without a buffer of its own the
    // overlay can only be drawn with everything else.
    if (overlay->mode() != QCPLayer::lmBuffered || overlay != layer(layerCount() - 1) ||
        mPaintBuffers.size() < 2) {
        overlay->replot();
        return;
    }
    // Adding and removing the cursor's items marks the overlay's buffer invalid, and the
    // library would then replot every layer. The overlay is redrawn right here, so its own mark
    // is dropped; an invalid buffer of any other layer still brings the full replot.
    const QSharedPointer<QCPAbstractPaintBuffer> buffer = mPaintBuffers.last();
    buffer->setInvalidated(false);
    if (hasInvalidatedPaintBuffers()) {
        replot();
        return;
    }
    // Only where the cursor was and where it is now, on the overlay's buffer and on the
    // widget: clearing and compositing every layer's full-size buffer would cost more than the
    // whole cursor update may.
    OverlayCoverage drawn = overlayCoverage();
    const QRegion changed = m_overlayCoverage.changedTo(drawn);
    m_overlayCoverage = std::move(drawn);
    if (changed.isEmpty())
        return;
    if (QCPPainter *painter = buffer->startPainting()) {
        painter->save();
        painter->setClipRegion(changed);
        painter->setCompositionMode(QPainter::CompositionMode_Source);
        painter->fillRect(changed.boundingRect(), Qt::transparent);
        painter->restore();
        for (QCPLayerable *child : overlay->children())
            if (child->realVisibility())
                LayerableDrawing::drawWithin(child, painter, changed);
        delete painter;
        buffer->donePainting();
    }
    update(changed);
}

void DataPlot::updateCursor()
{
    rebuildOverlay();
    if (trackEmpty())
        return;
    replotOverlay();
}
