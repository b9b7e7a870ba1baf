/*
 * Scores a track by its fastest 3 s descent inside a window whose two limits are kept in metres.
 * Score, plot marks and league entry go through interval, so they share one search and one window.
 * The optimiser gets a separate scorer, which has to agree with trackScore.
 */
#include "scoring/speedscoring.h"

#include "app/mainwindow.h"
#include "scoring/flightscorers.h"
#include "scoring/leagueentry.h"
#include "scoring/optimiserrun.h"
#include "scoring/windowmarks.h"
#include "track/trackgeodesy.h"

SpeedScoring::SpeedScoring(MainWindow *mainWindow) : ScoringMethod(mainWindow) {}

void SpeedScoring::setFromExit(double metres)
{
    m_window.fromExit = metres;
    emit scoringChanged();
}

void SpeedScoring::setBottom(double metres)
{
    m_window.bottom = metres;
    emit scoringChanged();
}

SpeedInterval SpeedScoring::interval(const TrackData &track) const
{
    if (mainWindow->sampleCount() == 0)
        return {};
    // The higher limit decides: with the exit at 4000 m the default window ends at 4000 - 2255.52
    // = 1744.48 m, above the bottom of 1706.88 m; with the exit at 3900 m the bottom decides, as
    // 1644.48 m lies below it.
    return bestSpeedInterval(track, mainWindow->sampleAtTime(0), m_window);
}

bool SpeedScoring::leagueEntry(LeagueEntry &entry) const
{
    const SpeedInterval best = interval(mainWindow->track());
    if (!best.found)
        return false;
    entry = {QStringLiteral("SS"), best.start.elevation, best.end.elevation,
             best.end.trackTime - best.start.trackTime,
             geodesicDistance(best.start, best.end, mainWindow->windAdjustment())};
    return true;
}

double SpeedScoring::trackScore(const TrackData &track) const
{
    const SpeedInterval best = interval(track);
    return best.found ? best.speed : 0;
}

QString SpeedScoring::formatScore(double score) const
{
    const UnitSystem units = unitSystem();
    return (units == Imperial ? tr("%1 mph") : tr("%1 km/h")).arg(score * speedFactor(units), 0, 'g', 6);
}

void SpeedScoring::annotatePlot(DataPlot *plot)
{
    const SpeedInterval best = interval(scoredTrack());
    if (best.found)
        drawWindowMarks(plot, mainWindow, best.start, best.end);
}

void SpeedScoring::optimise()
{
    runOptimiser(this, mainWindow, m_window.bottom);
}

// The same score as trackScore, read from the compact flight.
FlightScorer SpeedScoring::flightScorer() const
{
    // An empty loaded track has no exit sample to hand over; the general scorer then gives 0
    // through trackScore.
    if (mainWindow->sampleCount() == 0)
        return ScoringMethod::flightScorer();
    return speedFlightScorer(mainWindow->sampleAtTime(0), m_window);
}
