#pragma once

#include "views/cursormarkers.h"

#include <qcustomplot.h>

class MainWindow;

// What the track views (projections, ortho, wind, drag polar) have in common: the main window
// they show, their preferred size, the cursor markers, and when to redraw. A hidden view draws
// nothing and catches up when shown; an update that follows only a cursor move redraws just the
// markers; anything else (the window's data or range, the size, the view's own turn or zoom)
// gets a full redraw.
class TrackViewPlot : public QCustomPlot
{
    Q_OBJECT

public:
    explicit TrackViewPlot(QWidget *parent = nullptr);

    // Also listens to the window's changes of what is drawn, to tell them from cursor moves.
    virtual void setMainWindow(MainWindow *window);

    QSize sizeHint() const override;
    // Small: a row of docks must not make the window wider than the screen. The axes, labels
    // and texts fit themselves to whatever size the view gets.
    QSize minimumSizeHint() const override;

protected:
    // The update slots' work, as described above.
    void refresh();
    // A full redraw, now.
    void rebuildNow();
    // The next update redraws fully.
    void invalidate() { rebuild = true; }

    // Draws the view onto the emptied plot; the track is not empty. The markers follow.
    virtual void drawView() = 0;
    // Where the view draws the track's position at a trackTime (the media cursor, the mark).
    virtual QPointF markerPosition(double time) const = 0;

    void showEvent(QShowEvent *event) override;
    // Ranges and thinning depend on the widget's size.
    void resizeEvent(QResizeEvent *event) override;

    MainWindow *mainWindow = nullptr;
    CursorMarkers cursorMarkers;

private:
    void placeCursorMarkers();

    bool stale = false;  // an update arrived while hidden
    bool rebuild = true; // something besides the cursors changed since the last full redraw
};
