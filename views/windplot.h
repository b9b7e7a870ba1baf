#pragma once

#include "views/cursormarkers.h"

#include <qcustomplot.h>

class MainWindow;

// The wind from the stretch of the loaded track inside the view range: the ground velocities
// (east, north) with the circle fitted through them. Its centre is the wind, its radius the
// speed through the air. "Save" stores the fitted wind as the loaded track's wind.
class WindPlot : public QCustomPlot
{
    Q_OBJECT

public:
    explicit WindPlot(QWidget *parent = nullptr);

    // Also listens to the window's changes of what is drawn, to tell them from cursor moves.
    void setMainWindow(MainWindow *window);
    // The last fit, m/s.
    double fittedEast() const { return windEast; }
    double fittedNorth() const { return windNorth; }
    double fittedAircraftSpeed() const { return aircraftSpeed; }

    QSize sizeHint() const override;

public slots:
    void updatePlot();
    void save();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // The equal-aspect ranges depend on the widget's size.
    void resizeEvent(QResizeEvent *event) override;

private:
    void addResultText(double k);
    void placeCursorMarkers();

    MainWindow *mainWindow = nullptr;
    double windEast = 0;
    double windNorth = 0;
    double aircraftSpeed = 0;
    // Whether the values above were fitted to the loaded track; Save stores nothing before.
    bool fitted = false;
    bool stale = false;
    // Something besides the cursors changed since the last full redraw; until then an update
    // moves the cursor markers only.
    bool rebuild = true;
    CursorMarkers cursorMarkers;
};
