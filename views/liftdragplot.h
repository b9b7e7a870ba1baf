#pragma once

#include "views/cursormarkers.h"

#include <qcustomplot.h>

class MainWindow;

// Lift against drag coefficient of the samples inside the view range, with the parabolic drag
// polar of the main window's aero parameters laid over them. Dragging with the left button moves
// the polar's best-glide point, a click sets the maximum lift.
class LiftDragPlot : public QCustomPlot
{
    Q_OBJECT

public:
    explicit LiftDragPlot(QWidget *parent = nullptr);

    // Also listens to the window's changes of what is drawn, to tell them from cursor moves.
    void setMainWindow(MainWindow *window);

    QSize sizeHint() const override;

public slots:
    void updatePlot();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The drawn samples are thinned per pixel of the current size.
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeCursorMarkers();
    void addPolar();
    void hover(const QPoint &pos);
    void showSampleReadout(double t);

    MainWindow *mainWindow = nullptr;
    QPoint pressPos;
    bool dragging = false;
    // Whether the last press lay inside the axis rectangle; a gesture that started elsewhere
    // (on an axis, a label) neither drags the polar nor sets the maximum lift.
    bool pressInside = false;
    bool stale = false;
    // Something besides the cursors changed since the last full redraw; until then an update
    // moves the cursor markers only.
    bool rebuild = true;
    CursorMarkers cursorMarkers;
};
