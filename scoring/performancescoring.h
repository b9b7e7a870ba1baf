#pragma once

#include "scoring/performancespan.h"
#include "scoring/scoringmethod.h"

struct LeagueEntry;

// Performance records: the flight between two moments chosen by the user, in seconds from exit.
// No score for the optimiser, nothing on the map, nothing kept between runs.
class PerformanceScoring : public ScoringMethod
{
    Q_OBJECT

public:
    explicit PerformanceScoring(MainWindow *mainWindow);

    double startTime() const { return m_times.start; }
    double endTime() const { return m_times.end; }

    void setTimeSpan(double start, double end);

    // The span on the loaded track; not found when it is empty.
    PerformanceSpan span() const;
    // What the league gets for the span; false on an empty track.
    bool leagueEntry(LeagueEntry &entry) const;

    void annotatePlot(DataPlot *plot) override;

private:
    PerformanceTimes m_times;
};
