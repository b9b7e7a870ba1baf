#pragma once

#include "scoring/scoringmethod.h"
#include "scoring/speedinterval.h"

struct LeagueEntry;

// Speed skydiving: the fastest vertical descent held over 3 s inside a window that starts at
// exit and ends a depth below the exit elevation or at a height above the ground, whichever
// comes first.
class SpeedScoring : public ScoringMethod
{
    Q_OBJECT

public:
    // The competition window: 7400 ft below exit, down to 5600 ft above the ground.
    static constexpr double faiFromExit = 2255.52;
    static constexpr double faiBottom = 1706.88;

    explicit SpeedScoring(MainWindow *mainWindow);

    double fromExit() const { return m_window.fromExit; }
    double bottom() const { return m_window.bottom; }

    void setFromExit(double metres);
    void setBottom(double metres);

    // The best interval on a track, against the exit of the loaded track (the window hangs from
    // the real exit also when a simulated trajectory is scored). Not found on an empty loaded track.
    SpeedInterval interval(const TrackData &track) const;
    // What the league gets for the best interval on the loaded track; false when it has none.
    bool leagueEntry(LeagueEntry &entry) const;

    double trackScore(const TrackData &track) const override;
    QString formatScore(double score) const override;
    void annotatePlot(DataPlot *plot) override;
    void optimise() override;
    FlightScorer flightScorer() const override;

private:
    SpeedWindow m_window;
};
