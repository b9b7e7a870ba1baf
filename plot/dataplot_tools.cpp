// The data plot's mouse handling: the cursor mark and the tools Pan, Zoom, Measure, Set Exit,
// Set Ground and Set Course.
#include "plot/dataplot.h"

#include "app/mainwindow.h"

#include <algorithm>
#include <cmath>

namespace {

// A Zoom box narrower than this, in pixels, was meant as a click: it zooms nothing.
constexpr double MinZoomPixels = 3;

} // namespace

bool DataPlot::insideAxisRect(const QPoint &pos) const
{
    return axisRect()->rect().contains(pos);
}

void DataPlot::mousePressEvent(QMouseEvent *event)
{
    if (!trackEmpty() && insideAxisRect(event->pos())) {
        m_beginX = m_endX = xAxis->pixelToCoord(event->pos().x());
        m_endPixelX = event->pos().x();
        m_beginY = m_endY = event->pos().y();
        m_dragging = true;
        m_spanSummaries.clear(); // built afresh for each measurement
        updateCursor();
    }
    QCustomPlot::mousePressEvent(event);
}

void DataPlot::mouseMoveEvent(QMouseEvent *event)
{
    if (!trackEmpty()) {
        const bool inside = insideAxisRect(event->pos());
        const int overlayRebuilds = m_overlayRebuilds;
        m_endX = xAxis->pixelToCoord(event->pos().x());
        m_endPixelX = event->pos().x();
        m_endY = event->pos().y();
        m_cursorVisible = m_dragging || inside;

        if (m_dragging && m_mainWindow->activeTool() == MainWindow::Pan) {
            // The grabbed point follows the mouse: the range change moves the axis at once.
            const QCPRange range = xAxis->range();
            const double d = m_beginX - m_endX;
            setXRange(QCPRange(range.lower + d, range.upper + d));
            m_endX = m_beginX;
            m_beginY = m_endY;
        }

        if (inside) {
            if (m_dragging && m_mainWindow->activeTool() == MainWindow::Measure)
                m_mainWindow->placeMarkSpan(sampleAtX(m_beginX).trackTime, sampleAtX(m_endX).trackTime);
            else
                m_mainWindow->placeMark(sampleAtX(m_endX).trackTime);
        } else {
            m_mainWindow->clearMark();
            hideReadout();
        }
        // The horizontal cursor line follows the mouse also when the mark stayed put.
        if (m_overlayRebuilds == overlayRebuilds)
            updateCursor();
    }
    QCustomPlot::mouseMoveEvent(event);
}

void DataPlot::mouseReleaseEvent(QMouseEvent *event)
{
    if (!trackEmpty() && m_dragging) {
        const double x = xAxis->pixelToCoord(event->pos().x());
        const int tool = m_mainWindow->activeTool();
        switch (tool) {
        case MainWindow::Zoom:
            if (std::abs(xAxis->coordToPixel(m_beginX) - event->pos().x()) >= MinZoomPixels)
                setXRange(QCPRange(std::min(m_beginX, x), std::max(m_beginX, x)));
            break;
        case MainWindow::Zero:
            m_mainWindow->setExitAt(sampleAtX(x).trackTime);
            break;
        case MainWindow::Ground:
            m_mainWindow->setGroundAt(sampleAtX(x).trackTime);
            break;
        case MainWindow::Course:
            m_mainWindow->setCourseAt(sampleAtX(x).trackTime);
            break;
        default: // Pan and Measure: the drag did the work
            break;
        }
        m_dragging = false;
        // The axis changed under the mouse during the drag.
        if (tool == MainWindow::Zoom)
            markUnderMouse();
        updateCursor();
    }
    QCustomPlot::mouseReleaseEvent(event);
}

void DataPlot::markUnderMouse()
{
    if (!m_cursorVisible || m_dragging || !insideAxisRect(QPoint(m_endPixelX, m_endY)))
        return;
    m_endX = xAxis->pixelToCoord(m_endPixelX);
    m_mainWindow->placeMark(sampleAtX(m_endX).trackTime);
}

void DataPlot::wheelEvent(QWheelEvent *event)
{
    const QPoint pos = event->position().toPoint();
    if (trackEmpty() || !insideAxisRect(pos))
        return;
    const double f = std::exp(-event->angleDelta().y() / 500.0);
    const double x0 = xAxis->pixelToCoord(pos.x());
    const QCPRange range = xAxis->range();
    setXRange(QCPRange((range.lower - x0) * f + x0, (range.upper - x0) * f + x0));
    event->accept();
}

void DataPlot::hideEvent(QHideEvent *event)
{
    hideReadout();
    QCustomPlot::hideEvent(event);
}

void DataPlot::leaveEvent(QEvent *event)
{
    if (!trackEmpty()) {
        // Hidden first, so that the redraw that clearing the mark brings drops the line too.
        m_cursorVisible = false;
        m_mainWindow->clearMark();
        update();
    }
    QCustomPlot::leaveEvent(event);
}
