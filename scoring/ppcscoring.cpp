/*
 * Scores a track by its flight between two altitudes: locateWindow finds the crossings, and the
 * time, distance or speed is worked out from them. crossings() is shared by the score, the league
 * entry and the plot marks, so they use the same limits. The optimiser gets its own scorer, made
 * from the same limits, measure and wind setting. Each setter stores its value and then emits
 * scoringChanged.
 */
#include "scoring/ppcscoring.h"

#include "app/mainwindow.h"
#include "app/settingskeys.h"
#include "scoring/flightscorers.h"
#include "scoring/geodesicpoints.h"
#include "scoring/laneoutline.h"
#include "scoring/leagueentry.h"
#include "scoring/optimiserrun.h"
#include "scoring/windowmarks.h"
#include "views/mapcore.h"
#include "views/mapgeometry.h"
#include "views/mapview.h"

namespace {

// The group "ppcScoring"; the window and the measure are not kept between runs.
const SettingKey DrawLaneKey{QStringLiteral("ppcScoring/drawLane"), QVariant::Bool, QVariant()};
const SettingKey EndLatitudeKey{QStringLiteral("ppcScoring/endLatitude"), QVariant::Double, QVariant()};
const SettingKey EndLongitudeKey{QStringLiteral("ppcScoring/endLongitude"), QVariant::Double, QVariant()};

// The lane starts where the pilot is this long after exit.
constexpr double laneStartTime = 10;

} // namespace

PPCScoring::PPCScoring(MainWindow *mainWindow) : ScoringMethod(mainWindow) {}

void PPCScoring::setWindowLimits(double bottom, double top)
{
    // Both limits are stored before the signal, so a listener never sees a new bottom with the old
    // top.
    m_limits.bottom = bottom;
    m_limits.top = top;
    emit scoringChanged();
}

void PPCScoring::setLaneDrawn(bool drawn)
{
    m_drawLane = drawn;
    emit scoringChanged();
}

void PPCScoring::setLaneEnd(double lat, double lon)
{
    m_endLatitude = lat;
    m_endLongitude = lon;
    emit scoringChanged();
}

void PPCScoring::setMeasure(WindowMeasure measure)
{
    m_measure = measure;
    emit scoringChanged();
}

WindowCrossings PPCScoring::crossings(const TrackData &track) const
{
    return locateWindow(track, m_limits);
}

bool PPCScoring::leagueEntry(LeagueEntry &entry) const
{
    // Uses the loaded track, whereas annotatePlot marks the window of scoredTrack().
    const WindowCrossings c = crossings(mainWindow->track());
    if (!c.found)
        return false;
    const WindowResult result = windowResult(c, mainWindow->windAdjustment());
    entry = {QStringLiteral("WS"), c.top.elevation, c.bottom.elevation, result.time, result.distance};
    return true;
}

double PPCScoring::trackScore(const TrackData &track) const
{
    return windowScore(crossings(track), m_measure, mainWindow->windAdjustment());
}

// The number alone does not tell its unit, so a score has to be formatted under the measure it was
// computed with. Six significant digits are shown: 68.123456 becomes "68.1235 s".
QString PPCScoring::formatScore(double score) const
{
    const UnitSystem units = unitSystem();
    switch (m_measure) {
    case MeasureTime:
        return tr("%1 s").arg(score, 0, 'g', 6);
    case MeasureDistance:
        return (units == Imperial ? tr("%1 mi") : tr("%1 km"))
            .arg(displayLongDistance(score, units), 0, 'g', 6);
    case MeasureSpeed:
        return (units == Imperial ? tr("%1 mph") : tr("%1 km/h")).arg(score * speedFactor(units), 0, 'g', 6);
    }
    return QString();
}

void PPCScoring::annotatePlot(DataPlot *plot)
{
    if (mainWindow->sampleCount() == 0)
        return;
    const WindowCrossings c = crossings(scoredTrack());
    if (c.found)
        drawWindowMarks(plot, mainWindow, c.top, c.bottom);
}

// The lane belongs to the loaded track, whichever track is scored and whether or not it has a
// window.
void PPCScoring::annotateMap(MapView *view)
{
    if (mainWindow->sampleCount() == 0 || !m_drawLane)
        return;
    const TrackSample start = mainWindow->sampleAtTime(laneStartTime);
    const QVariantList centreLine = geodesicPolyline(
        {latLngMap(m_endLatitude, m_endLongitude), latLngMap(start.lat, start.lon)}, view->metersPerPixel());
    emit view->core()->addPolyline(centreLine);
    // The outline is built on the same centre line as the polyline, so the two match. It takes the
    // distance to one side, half the width: 600 / 2 = 300 m.
    emit view->core()->addPolygon(laneOutline(centreLine, m_laneWidth / 2));
}

// Takes the position only in the point-picking mode; false tells the caller that it was not used.
// setLaneEnd emits the signal that brings the new end point into the form.
bool PPCScoring::takeMapPosition(double lat, double lon)
{
    if (mainWindow->mapMode() != MainWindow::MapPickPoint)
        return false;
    setLaneEnd(lat, lon);
    return true;
}

void PPCScoring::optimise()
{
    runOptimiser(this, mainWindow, m_limits.bottom);
}

// The same score as trackScore, read from the compact flight.
FlightScorer PPCScoring::flightScorer() const
{
    return windowFlightScorer(m_limits, m_measure, mainWindow->windAdjustment());
}

// Sets the members directly and emits no scoringChanged, so loading does not by itself refresh a
// view.
void PPCScoring::loadSettings()
{
    const QSettings store = Settings::openStore();
    m_drawLane = Settings::read(store, DrawLaneKey, m_drawLane).toBool();
    m_endLatitude = Settings::read(store, EndLatitudeKey, m_endLatitude).toDouble();
    m_endLongitude = Settings::read(store, EndLongitudeKey, m_endLongitude).toDouble();
}

void PPCScoring::saveSettings()
{
    QSettings store = Settings::openStore();
    // The same key objects serve loading and saving, so a changed path stays consistent between
    // them.
    store.setValue(DrawLaneKey.path, m_drawLane);
    store.setValue(EndLatitudeKey.path, m_endLatitude);
    store.setValue(EndLongitudeKey.path, m_endLongitude);
}
