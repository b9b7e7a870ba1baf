#pragma once

#include "views/trackviewplot.h"

// The wind from the stretch of the loaded track inside the view range: the ground velocities
// (east, north) with the circle fitted through them. Its centre is the wind, its radius the
// speed through the air. "Save" stores the fitted wind as the loaded track's wind.
class WindPlot : public TrackViewPlot
{
    Q_OBJECT

public:
    explicit WindPlot(QWidget *parent = nullptr);

    // The last fit, m/s.
    double fittedEast() const { return windEast; }
    double fittedNorth() const { return windNorth; }
    double fittedAircraftSpeed() const { return aircraftSpeed; }

public slots:
    void updatePlot();
    void save();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void drawView() override;
    QPointF markerPosition(double time) const override;

private:
    void addResultText(double k);

    double windEast = 0;
    double windNorth = 0;
    double aircraftSpeed = 0;
    // Whether the values above were fitted to the loaded track; Save stores nothing before.
    bool fitted = false;
};
