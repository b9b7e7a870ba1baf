#pragma once

#include "views/trackviewplot.h"
#include "views/turndrag.h"

class QTimer;
struct OrthoBasis;

// The stretch of the loaded track inside the view range as an orthographic 3-D projection.
// Dragging turns (horizontal motion) and tilts (vertical motion) the scene, the wheel zooms.
// The view keeps its own viewing direction, apart from the projection views' rotation.
class OrthoView : public TrackViewPlot
{
    Q_OBJECT

public:
    explicit OrthoView(QWidget *parent = nullptr);

    double azimuth() const { return viewAzimuth; }
    double elevation() const { return viewElevation; }
    double zoomFactor() const { return zoom; }
    bool zoomTextShown() const;

public slots:
    void updateView();
    void endTimer();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void drawView() override;
    QPointF markerPosition(double time) const override;

private:
    // A point of the track's frame (m) in display units, projected: screen x, screen y, depth.
    QVector3D project(const OrthoBasis &basis, double east, double north, double up) const;
    void addZoomText();
    void addAxisSymbol(const OrthoBasis &basis);

    TurnDrag drag;
    double viewAzimuth;
    double viewElevation;
    double zoom = 1;
    QTimer *zoomTimer = nullptr;
};
