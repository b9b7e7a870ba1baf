/*
 * Scores a track by its largest climb above the bottom, the one setting here, which the score, the
 * plot's marks and the optimiser all use.
 */
#include "scoring/flarescoring.h"

#include "app/mainwindow.h"
#include "scoring/flightscorers.h"
#include "scoring/optimiserrun.h"
#include "scoring/windowmarks.h"

FlareScoring::FlareScoring(MainWindow *mainWindow) : ScoringMethod(mainWindow) {}

void FlareScoring::setBottom(double metres)
{
    m_bottom = metres;
    // Sent after the bottom is stored, so that listeners that read it back get the new one, and
    // sent even when the value is the same.
    emit scoringChanged();
}

double FlareScoring::trackScore(const TrackData &track) const
{
    const FlareClimb c = climb(track);
    return c.found ? c.gain : 0;
}

// Metres in every unit system.
QString FlareScoring::formatScore(double score) const
{
    return tr("%1 m").arg(score, 0, 'g', 6);
}

void FlareScoring::annotatePlot(DataPlot *plot)
{
    if (mainWindow->sampleCount() == 0)
        return;
    const FlareClimb c = climb(scoredTrack());
    // Without a climb there is no low and high point to mark.
    if (c.found)
        drawWindowMarks(plot, mainWindow, c.low, c.high);
}

void FlareScoring::optimise()
{
    runOptimiser(this, mainWindow, m_bottom);
}

// The same score as trackScore, read from the compact flight.
FlightScorer FlareScoring::flightScorer() const
{
    return flareFlightScorer(m_bottom);
}
