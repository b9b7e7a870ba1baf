#pragma once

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

    void setMainWindow(MainWindow *window) { mainWindow = window; }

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
    void addSampleMarker(double time, const QColor &color);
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
};
