#pragma once

#include "scoring/scoringmethod.h"
#include "scoring/windowsearch.h"

struct LeagueEntry;

// The wingsuit performance discipline: the time, horizontal distance or horizontal speed of the
// flight through a vertical window, and an optional designated lane drawn on the map from a
// chosen end point to the pilot's position 10 s after exit.
class PPCScoring : public ScoringMethod
{
    Q_OBJECT

public:
    static constexpr WindowMeasure MeasureTime = WindowMeasure::Time;
    static constexpr WindowMeasure MeasureDistance = WindowMeasure::Distance;
    static constexpr WindowMeasure MeasureSpeed = WindowMeasure::Speed;

    explicit PPCScoring(MainWindow *mainWindow);

    WindowMeasure measure() const { return m_measure; }
    double top() const { return m_limits.top; }
    double bottom() const { return m_limits.bottom; }
    const WindowLimits &windowLimits() const { return m_limits; }
    bool drawLane() const { return m_drawLane; }
    double endLatitude() const { return m_endLatitude; }
    double endLongitude() const { return m_endLongitude; }
    double laneWidth() const { return m_laneWidth; }

    void setWindowLimits(double bottom, double top);
    void setLaneDrawn(bool drawn);
    void setLaneEnd(double lat, double lon);
    void setMeasure(WindowMeasure measure);

    // The window's crossings on a track with the current limits.
    WindowCrossings crossings(const TrackData &track) const;
    // What the league gets for the window on the loaded track; false when it has none.
    bool leagueEntry(LeagueEntry &entry) const;

    double trackScore(const TrackData &track) const override;
    QString formatScore(double score) const override;
    void annotatePlot(DataPlot *plot) override;
    void annotateMap(MapView *view) override;
    bool takeMapPosition(double lat, double lon) override;
    void optimise() override;
    FlightScorer flightScorer() const override;
    void loadSettings() override;
    void saveSettings() override;

private:
    WindowMeasure m_measure = MeasureTime;
    WindowLimits m_limits; // 2500 m top, 1500 m bottom
    bool m_drawLane = false;
    double m_endLatitude = 51.05;
    double m_endLongitude = -114.0667;
    double m_laneWidth = 600; // m, the whole width; fixed
};
