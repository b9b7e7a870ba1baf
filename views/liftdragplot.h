#pragma once

#include "views/trackviewplot.h"

// Lift against drag coefficient of the samples inside the view range, with the parabolic drag
// polar of the main window's aero parameters laid over them. Dragging with the left button moves
// the polar's best-glide point, a click sets the maximum lift.
class LiftDragPlot : public TrackViewPlot
{
    Q_OBJECT

public:
    explicit LiftDragPlot(QWidget *parent = nullptr);

    // Also redraws fully on changes of the aero parameters.
    void setMainWindow(MainWindow *window) override;

public slots:
    void updatePlot();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void drawView() override;
    QPointF markerPosition(double time) const override;

private:
    void addPolar();
    void hover(const QPoint &pos);
    void showSampleReadout(double t);

    QPoint pressPos;
    bool dragging = false;
    // Whether the last press lay inside the axis rectangle of a drawn view; a gesture that
    // started elsewhere (on an axis, a label, an empty view) neither drags the polar nor sets
    // the maximum lift.
    bool pressInside = false;
};
