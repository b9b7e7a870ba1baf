/*
 * Moves a track's exit, ground and course references and edits its stored wind. The operations
 * that take a plot time read the sample there, store the new reference as text and shift the
 * samples in memory to match. The wind setters write to the store alone, so a loaded track keeps
 * its former derived values until recomputeDerived() runs on it.
 */
#include "track/trackreferences.h"

#include "track/isotime.h"
#include "track/trackgeodesy.h"
#include "track/trackpipeline.h"
#include "track/trackqueries.h"
#include "track/trackvaluetext.h"
#include "track/trackwind.h"

#include <cmath>

namespace {

// The wind of the given speed blowing from the given direction (deg), written for the track.
bool writeWindFrom(const QString &trackName, double directionDegrees, double speed, TrackValueStore &values)
{
    // WindSummary takes speed first, the reverse of this function's parameters; both are doubles,
    // so a swap would still compile.
    const WindVector wind = windVector({speed, directionDegrees});
    return setWind(trackName, wind.east, wind.north, values);
}

} // namespace

std::optional<double> setExitAt(TrackData &track, const QString &trackName, double x, TrackValueStore &values)
{
    if (track.isEmpty())
        return std::nullopt;
    // A copy, because the loop changes the samples it subtracts from. With 12.5 s at x, a fix at
    // 10 s moves to -2.5 s. Elevation and course are left alone, as they hang on other references.
    const TrackSample s = sampleAtTime(track, x);
    values.setTrackValue(trackName, TrackValueKey::Exit, isoUtcText(s.time));
    for (TrackSample &t : track) {
        t.trackTime -= s.trackTime;
        t.east -= s.east;
        t.north -= s.north;
        t.distance2D -= s.distance2D;
        t.distance3D -= s.distance3D;
    }
    return s.trackTime;
}

std::optional<double> setGroundAt(TrackData &track, const QString &trackName, double x,
                                  TrackValueStore &values)
{
    if (track.isEmpty())
        return std::nullopt;
    // Taken from hMSL, not from elevation, so the result does not depend on the ground set before.
    const double ground = sampleAtTime(track, x).hMSL;
    setTrackGround(trackName, ground, values);
    applyGroundElevation(track, ground);
    return ground;
}

std::optional<double> setCourseAt(TrackData &track, const QString &trackName, double x,
                                  TrackValueStore &values)
{
    if (track.isEmpty())
        return std::nullopt;
    // The store gets the heading, the samples lose the course. With an old reference of 90 and a
    // heading of 95 here, "course" becomes 95 and every course drops by 5.
    const TrackSample s = sampleAtTime(track, x);
    values.setTrackValue(trackName, TrackValueKey::Course, fixedPointText(s.heading, AngleDecimals));
    for (TrackSample &t : track)
        t.course -= s.course;
    return s.heading;
}

bool setTrackGround(const QString &trackName, double elevation, TrackValueStore &values)
{
    return values.setTrackValue(trackName, TrackValueKey::Ground, fixedPointText(elevation, HeightDecimals));
}

bool setTrackWindDirection(const QString &trackName, double degrees, TrackValueStore &values,
                           const PipelineSettings &settings)
{
    return writeWindFrom(trackName, degrees, windSummary(trackName, values, settings).speed, values);
}

bool setTrackWindSpeed(const QString &trackName, double speed, TrackValueStore &values,
                       const PipelineSettings &settings)
{
    return writeWindFrom(trackName, windSummary(trackName, values, settings).direction, speed, values);
}

bool setWind(const QString &trackName, double east, double north, TrackValueStore &values)
{
    const bool eastWritten =
        values.setTrackValue(trackName, TrackValueKey::WindE, fixedPointText(east, WindDecimals));
    // Written even when the first write failed; trackWind() uses the stored pair only when both
    // texts are present.
    const bool northWritten =
        values.setTrackValue(trackName, TrackValueKey::WindN, fixedPointText(north, WindDecimals));
    return eastWritten && northWritten;
}

void recomputeDerived(TrackData &track, const QString &trackName, TrackValueStore &values,
                      const PipelineSettings &settings)
{
    computeDerived(track, trackName, false, values, settings);
}
