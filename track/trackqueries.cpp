/*
 * Finds places in a track by trackTime and builds samples between two recorded ones. The time
 * lookups pass trackTimeOf to the bisection templates, so trackTime must be set and must not
 * decrease along the track.
 */
#include "track/trackqueries.h"

#include <cmath>

TrackSample interpolateSamples(const TrackSample &a, const TrackSample &b, double f)
{
    auto mix = [f](double x, double y) { return x + (y - x) * f; };

    TrackSample r;
    const qint64 span = a.time.msecsTo(b.time);
    // Truncated to whole milliseconds: a span of 25 ms at f = 0.5 adds 12 ms.
    r.time = a.time.addMSecs(qint64(std::trunc(double(span) * f)));
    r.hasLatLon = a.hasLatLon && b.hasLatLon;
    r.numSV = f < 0.5 ? a.numSV : b.numSV;

    r.lat = mix(a.lat, b.lat);
    r.lon = mix(a.lon, b.lon);
    r.hMSL = mix(a.hMSL, b.hMSL);
    r.velN = mix(a.velN, b.velN);
    r.velE = mix(a.velE, b.velE);
    r.velD = mix(a.velD, b.velD);
    r.hAcc = mix(a.hAcc, b.hAcc);
    r.vAcc = mix(a.vAcc, b.vAcc);
    r.sAcc = mix(a.sAcc, b.sAcc);
    // Plain mixing relies on unwrapped headings: 350 to 370 gives 360 halfway, while 350 to 10
    // would give 180.
    r.heading = mix(a.heading, b.heading);
    r.cAcc = mix(a.cAcc, b.cAcc);
    r.trackTime = mix(a.trackTime, b.trackTime);
    r.east = mix(a.east, b.east);
    r.north = mix(a.north, b.north);
    r.elevation = mix(a.elevation, b.elevation);
    r.distance2D = mix(a.distance2D, b.distance2D);
    r.distance3D = mix(a.distance3D, b.distance3D);
    r.curvature = mix(a.curvature, b.curvature);
    r.acceleration = mix(a.acceleration, b.acceleration);
    r.accForward = mix(a.accForward, b.accForward);
    r.accRight = mix(a.accRight, b.accRight);
    r.accDown = mix(a.accDown, b.accDown);
    r.accMagnitude = mix(a.accMagnitude, b.accMagnitude);
    r.liftCoefficient = mix(a.liftCoefficient, b.liftCoefficient);
    r.dragCoefficient = mix(a.dragCoefficient, b.dragCoefficient);
    r.airVelE = mix(a.airVelE, b.airVelE);
    r.airVelN = mix(a.airVelN, b.airVelN);
    r.course = mix(a.course, b.course);
    r.courseRate = mix(a.courseRate, b.courseRate);
    return r;
}

namespace {

constexpr auto trackTimeOf = [](const TrackSample &s) { return s.trackTime; };

} // namespace

int indexBefore(const TrackData &track, double x)
{
    return indexBeforeKey(track, x, trackTimeOf);
}

int indexAfter(const TrackData &track, double x)
{
    return indexAfterKey(track, x, trackTimeOf);
}

TrackSample sampleAtTime(const TrackData &track, double x)
{
    return sampleAtKey(track, x, trackTimeOf);
}

int landingIndex(const TrackData &track)
{
    const int n = track.size();
    // The sample after the last one before trackTime 0; when none lies before it, -1 + 1 starts
    // the scan at index 0.
    int i = indexBefore(track, 0) + 1;
    while (i < n - 1) {
        const TrackSample &s = track[i];
        // Squared speed against 1 squared, which saves the root. A NaN velocity fails the test, so
        // the scan moves on.
        if (s.velN * s.velN + s.velE * s.velE + s.velD * s.velD < 1)
            break;
        ++i;
    }
    return i;
}
