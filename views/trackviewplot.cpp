/*
 * Decides between two ways of updating a track view: a full rebuild through the subclass's
 * drawView, or just moving the cursor markers over the existing picture. rebuild asks for the full
 * way, and stale records that an update was missed while the view was hidden, to be made up in
 * showEvent. Both flags are cleared when a rebuild starts.
 */
#include "views/trackviewplot.h"

#include "app/mainwindow.h"
#include "plot/fittedticker.h"
#include "views/viewplot.h"

TrackViewPlot::TrackViewPlot(QWidget *parent) : QCustomPlot(parent), cursorMarkers(this)
{
    // Every track view places the mark where the mouse hovers, no button held.
    setMouseTracking(true);
    FittedTicker::install(xAxis);
    FittedTicker::install(yAxis);
}

void TrackViewPlot::setMainWindow(MainWindow *window)
{
    mainWindow = window;
    // Connected before the dock's own connections, so this runs before the update slot.
    for (auto signal : {&MainWindow::dataChanged, &MainWindow::rangeChanged})
        connect(window, signal, this, [this] { invalidate(); });
}

QSize TrackViewPlot::sizeHint() const
{
    return QSize(ViewPreferredSize, ViewPreferredSize);
}

QSize TrackViewPlot::minimumSizeHint() const
{
    return QSize(ViewPreferredSize / 3, ViewPreferredSize / 3);
}

void TrackViewPlot::refresh()
{
    if (!isVisible()) {
        stale = true;
        return;
    }
    const bool hasTrack = mainWindow && mainWindow->sampleCount() > 0;
    // The cheap way, for when just the media cursor or the mark has moved. It needs markers left
    // by an earlier rebuild and no request for a new picture.
    if (!rebuild && !stale && hasTrack && cursorMarkers.exists()) {
        placeCursorMarkers();
        cursorMarkers.replot();
        return;
    }
    rebuild = stale = false;
    clearPlottables();
    clearItems();
    // clearItems has deleted the plot's items, so the markers must drop theirs before create makes
    // new ones.
    cursorMarkers.forget();
    if (hasTrack) {
        drawView();
        cursorMarkers.create(mainWindow->lineThickness());
        placeCursorMarkers();
    }
    // Also without a track: the picture of a deleted track must not stay.
    replot(rpRefreshHint);
}

// For changes that affect the whole picture, such as a new viewing angle. While the view is
// hidden, the request waits until it is shown.
void TrackViewPlot::rebuildNow()
{
    rebuild = true;
    refresh();
}

void TrackViewPlot::showEvent(QShowEvent *event)
{
    QCustomPlot::showEvent(event);
    if (stale)
        refresh();
}

void TrackViewPlot::resizeEvent(QResizeEvent *event)
{
    QCustomPlot::resizeEvent(event);
    // Set even when hidden, since a picture fitted to the old size no longer suits; a visible view
    // is redrawn at once.
    rebuild = true;
    if (isVisible())
        refresh();
}

// Needs a main window with a loaded track, which refresh checks before both calls. A position is
// computed just for a marker that is on; one that is off gets an empty point.
void TrackViewPlot::placeCursorMarkers()
{
    const bool media = mainWindow->mediaCursorActive(), mark = mainWindow->hasMark();
    cursorMarkers.setMedia(media, media ? markerPosition(mainWindow->mediaTime()) : QPointF());
    cursorMarkers.setMark(mark, mark ? markerPosition(mainWindow->markFinish()) : QPointF());
}
