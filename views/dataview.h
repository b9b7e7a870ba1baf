#pragma once

#include "views/trackviewplot.h"
#include "views/turndrag.h"

struct TrackSample;

// The stretch of the loaded track inside the view range, projected from above (Top), the side
// (Side) or the front (Front). All three turn with the main window's rotation; dragging in the
// Top view turns it. Hovering over the track places the cursor mark.
class DataView : public TrackViewPlot
{
    Q_OBJECT

public:
    enum ViewDirection { Top = 0, Side = 1, Front = 2 };

    explicit DataView(QWidget *parent = nullptr);

    void setDirection(ViewDirection viewDirection) { direction = viewDirection; }
    ViewDirection viewDirection() const { return direction; }

public slots:
    void updateView();
    void updateCursor();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void drawView() override;
    QPointF markerPosition(double time) const override;

private:
    // A position in the view's plane, in display units: east/north turned by the rotation,
    // z the height; the direction picks two of the three.
    QPointF project(double east, double north, double z) const;
    QPointF project(const TrackSample &sample) const;
    void addNorthArrow();
    void addViewpointMarkers(double uMid, double wMid);

    ViewDirection direction = Top;
    TurnDrag drag;
};
