#pragma once

#include "views/cursormarkers.h"

#include <qcustomplot.h>

class MainWindow;
struct TrackSample;

// The stretch of the loaded track inside the view range, projected from above (Top), the side
// (Side) or the front (Front). All three turn with the main window's rotation; dragging in the
// Top view turns it. Hovering over the track places the cursor mark.
class DataView : public QCustomPlot
{
    Q_OBJECT

public:
    enum ViewDirection { Top = 0, Side = 1, Front = 2 };

    explicit DataView(QWidget *parent = nullptr);

    void setMainWindow(MainWindow *window) { mainWindow = window; }
    void setDirection(ViewDirection viewDirection) { direction = viewDirection; }
    ViewDirection viewDirection() const { return direction; }

    QSize sizeHint() const override;

public slots:
    void updateView();
    void updateCursor();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The equal-aspect ranges depend on the widget's size.
    void resizeEvent(QResizeEvent *event) override;

private:
    // A position in the view's plane, in display units: east/north turned by the rotation,
    // z the height; the direction picks two of the three.
    QPointF project(double east, double north, double z) const;
    QPointF project(const TrackSample &sample) const;
    void addNorthArrow();
    void addViewpointMarkers(double uMid, double wMid);
    void addGates();
    void placeCursorMarkers();

    MainWindow *mainWindow = nullptr;
    ViewDirection direction = Top;
    QPoint dragOffset;
    bool dragging = false;
    QPoint dragCentre;
    double pixelsPerRadian = 1;
    CursorMarkers cursorMarkers;
    // An update arrived while hidden; done when the view is shown.
    bool stale = false;
};
