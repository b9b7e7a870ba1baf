/*
 * Gives a discipline neutral defaults, so that a subclass overrides just what it supports: score
 * 0, empty text, no marks, no map position taken. Two helpers read the scored track and the unit
 * system from the main window at each call.
 */
#include "scoring/scoringmethod.h"

#include "app/mainwindow.h"
#include "scoring/flightscorers.h"

ScoringMethod::ScoringMethod(MainWindow *mainWindow) : QObject(mainWindow), mainWindow(mainWindow)
{
}

double ScoringMethod::trackScore(const TrackData &) const
{
    return 0;
}

QString ScoringMethod::formatScore(double) const
{
    return QString();
}

void ScoringMethod::annotatePlot(DataPlot *)
{
}

void ScoringMethod::annotateMap(MapView *)
{
}

bool ScoringMethod::takeMapPosition(double, double)
{
    return false;
}

void ScoringMethod::optimise()
{
}

void ScoringMethod::loadSettings()
{
}

void ScoringMethod::saveSettings()
{
}

FlightScorer ScoringMethod::flightScorer() const
{
    // The lambda keeps the this pointer, so the method must outlive the scorer.
    return trajectoryFlightScorer([this](const TrackData &track) { return trackScore(track); });
}

const TrackData &ScoringMethod::scoredTrack() const
{
    return mainWindow->scoredTrack() == MainWindow::OptimalTrack ? mainWindow->optimalTrack()
                                                                 : mainWindow->track();
}

UnitSystem ScoringMethod::unitSystem() const
{
    return mainWindow->unitSystem() == Imperial ? Imperial : Metric;
}
