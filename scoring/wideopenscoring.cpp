/*
 * Holds the lane that a race is scored on and reports changes to it. The form's edits and the map
 * picks both go through the setters, which store a value and emit scoringChanged. Settings are
 * loaded and saved by walking one table of field pointers, so both directions use the same keys.
 * Loading writes the fields directly and emits no signal.
 */
#include "scoring/wideopenscoring.h"

#include "app/mainwindow.h"
#include "app/settingskeys.h"
#include "scoring/wideopenmarks.h"
#include "scoring/windowmarks.h"
#include "views/mapcore.h"
#include "views/mapview.h"

namespace {

// The keys of a race's settings group ("endLatitude", ...), each defaulting to the current value.
struct LaneKey
{
    const char *name;
    // A pointer to member, so that one loop can read or write whichever field the row names.
    double WideOpenLane::*field;
};

// A further lane parameter needs a row here to be stored. The names are part of the stored path,
// so a renamed one no longer finds its earlier value.
const LaneKey LaneKeys[] = {
    {"endLatitude", &WideOpenLane::endLatitude}, {"endLongitude", &WideOpenLane::endLongitude},
    {"bearing", &WideOpenLane::bearing},         {"bottom", &WideOpenLane::bottom},
    {"laneWidth", &WideOpenLane::laneWidth},     {"laneLength", &WideOpenLane::laneLength},
};

} // namespace

WideOpenScoring::WideOpenScoring(MainWindow *mainWindow, const QString &settingsGroup,
                                 const WideOpenLane &defaults)
    : ScoringMethod(mainWindow), m_settingsGroup(settingsGroup), m_lane(defaults)
{}

void WideOpenScoring::setReferencePoint(double lat, double lon)
{
    // Both coordinates are set before the one signal, so listeners do not see R moved halfway.
    m_lane.endLatitude = lat;
    m_lane.endLongitude = lon;
    emit scoringChanged();
}

void WideOpenScoring::setBearing(double degrees)
{
    m_lane.bearing = degrees;
    emit scoringChanged();
}

void WideOpenScoring::setBottom(double metres)
{
    m_lane.bottom = metres;
    emit scoringChanged();
}

void WideOpenScoring::setLaneWidth(double metres)
{
    m_lane.laneWidth = metres;
    emit scoringChanged();
}

void WideOpenScoring::setLaneLength(double metres)
{
    m_lane.laneLength = metres;
    emit scoringChanged();
}

// Always the loaded track: these races have no optimal trajectory.
void WideOpenScoring::annotatePlot(DataPlot *plot)
{
    if (mainWindow->sampleCount() == 0)
        return;
    const BottomCrossing x = bottomCrossing(mainWindow->track(), m_lane.bottom);
    // Without a crossing the plot gets no marks.
    if (x.found)
        drawWindowMarks(plot, mainWindow, x.sample);
}

bool WideOpenScoring::takeMapPosition(double lat, double lon)
{
    switch (mainWindow->mapMode()) {
    case MainWindow::MapPickDirection:
        // The azimuth is taken at R towards the pick, so the lane's start lies on that side; its
        // distance still comes from laneLength, not from where the pick was.
        setBearing(positionAzimuth(m_lane.end(), {lat, lon}));
        return true;
    case MainWindow::MapPickPoint:
        setReferencePoint(lat, lon);
        return true;
    default:
        // In other map modes the position is not used, and the lane stays as it is.
        return false;
    }
}

SettingKey WideOpenScoring::settingKey(const char *name) const
{
    // For the distance race, "bottom" gives the path "wideOpenDistanceScoring/bottom". The key's
    // own default is left invalid, as loadSettings passes the current value to the read.
    return {m_settingsGroup + QLatin1Char('/') + QLatin1String(name), QVariant::Double, QVariant()};
}

// A stored value that is not a number keeps the current one.
void WideOpenScoring::loadSettings()
{
    const QSettings store = Settings::openStore();
    for (const LaneKey &key : LaneKeys) {
        // A reference, so the present value serves as the fallback and is then overwritten in
        // place.
        double &value = m_lane.*key.field;
        value = Settings::read(store, settingKey(key.name), value).toDouble();
    }
}

void WideOpenScoring::saveSettings()
{
    // Lengths are stored in metres, whichever unit the form shows.
    QSettings store = Settings::openStore();
    for (const LaneKey &key : LaneKeys)
        store.setValue(settingKey(key.name).path, m_lane.*key.field);
}

void WideOpenScoring::sendMarks(MapView *view, const WideOpenMapMarks &marks)
{
    // Qt signals are public members, which lets this class emit those of the map's core.
    MapCore *core = view->core();
    emit core->addPolyline(marks.centreLine);
    emit core->addPolygon(marks.outline);
    for (const QVariantList &mark : marks.marks)
        emit core->addPolyline(mark);
}
