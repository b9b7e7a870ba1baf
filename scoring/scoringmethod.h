#pragma once

#include "scoring/optimiser.h"
#include "track/tracksample.h"
#include "track/unitsystem.h"

#include <QObject>
#include <QString>

class DataPlot;
class MainWindow;
class MapView;

// One competition discipline: its parameters, its score of a track and its marks on the plot
// and the map. The main window owns one of each and drives the active one; every setter of a
// parameter emits scoringChanged once.
class ScoringMethod : public QObject
{
    Q_OBJECT

public:
    // The main window is also the parent.
    explicit ScoringMethod(MainWindow *mainWindow);

    // The discipline's score of a track, higher is better, 0 without a valid result. The
    // optimiser calls it on simulated trajectories, possibly from several threads at once:
    // it must only read.
    virtual double trackScore(const TrackData &track) const;
    // A score as display text with its unit, in the main window's unit system.
    virtual QString formatScore(double score) const;
    // Adds graphs and items to the plot's current layer ("background", emptied by the caller).
    virtual void annotatePlot(DataPlot *plot);
    // Adds lines and areas through the map's signals (its annotations were just cleared).
    virtual void annotateMap(MapView *view);
    // A map position offered under the mouse; true when the method took it.
    virtual bool takeMapPosition(double lat, double lon);
    // Runs the optimiser with this method as the scorer; the result is the optimal track.
    virtual void optimise();
    virtual void loadSettings();
    virtual void saveSettings();
    // The optimiser's scorer of simulated flights: exactly trackScore of each flight's
    // trajectory, called from several threads. This one builds the trajectory and calls
    // trackScore; methods that can score the compact flight directly return a faster one.
    virtual FlightScorer flightScorer() const;

    // The track the forms evaluate and mark: the loaded one, or the optimal trajectory when the
    // main window scores that.
    const TrackData &scoredTrack() const;
    // The main window's unit system; any other value counts as metric, as in the plot.
    UnitSystem unitSystem() const;

signals:
    void scoringChanged();

protected:
    MainWindow *mainWindow;
};
