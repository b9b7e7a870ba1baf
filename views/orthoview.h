#pragma once

#include "views/cursormarkers.h"

#include <qcustomplot.h>

class MainWindow;
class QTimer;
struct OrthoBasis;

// The stretch of the loaded track inside the view range as an orthographic 3-D projection.
// Dragging turns (horizontal motion) and tilts (vertical motion) the scene, the wheel zooms.
// The view keeps its own viewing direction, apart from the projection views' rotation.
class OrthoView : public QCustomPlot
{
    Q_OBJECT

public:
    explicit OrthoView(QWidget *parent = nullptr);

    // Also listens to the window's changes of what is drawn, to tell them from cursor moves.
    void setMainWindow(MainWindow *window);
    double azimuth() const { return viewAzimuth; }
    double elevation() const { return viewElevation; }
    double zoomFactor() const { return zoom; }
    bool zoomTextShown() const;

    QSize sizeHint() const override;

public slots:
    void updateView();
    void endTimer();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The equal-aspect ranges depend on the widget's size.
    void resizeEvent(QResizeEvent *event) override;

private:
    // A point of the track's frame (m) in display units, projected: screen x, screen y, depth.
    QVector3D project(const OrthoBasis &basis, double east, double north, double up) const;
    void placeCursorMarkers(const OrthoBasis &basis);
    void rebuildView();
    void addGates(const OrthoBasis &basis);
    void addZoomText();
    void addAxisSymbol(const OrthoBasis &basis);

    MainWindow *mainWindow = nullptr;
    QPoint dragOffset;
    bool dragging = false;
    QPoint dragCentre;
    double pixelsPerRadian = 1;
    double viewAzimuth;
    double viewElevation;
    double zoom = 1;
    QTimer *zoomTimer = nullptr;
    bool stale = false;
    // Something besides the cursors changed since the last full redraw; until then an update
    // moves the cursor markers only.
    bool rebuild = true;
    CursorMarkers cursorMarkers;
};
