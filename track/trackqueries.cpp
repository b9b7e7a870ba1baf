#include "track/trackqueries.h"

#include <cmath>

TrackSample interpolateSamples(const TrackSample &a, const TrackSample &b, double f)
{
    auto mix = [f](double x, double y) { return x + (y - x) * f; };

    TrackSample r;
    const qint64 span = a.time.msecsTo(b.time);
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

int indexBefore(const TrackData &track, double x)
{
    int lo = -1, hi = track.size();
    while (hi != lo + 1) {
        const int mid = (lo + hi) / 2;
        if (x > track[mid].trackTime)
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

int indexAfter(const TrackData &track, double x)
{
    int lo = -1, hi = track.size();
    while (hi != lo + 1) {
        const int mid = (lo + hi) / 2;
        if (x < track[mid].trackTime)
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

TrackSample sampleAtTime(const TrackData &track, double x)
{
    const int n = track.size();
    const int a = indexBefore(track, x);
    const int b = indexAfter(track, x);
    if (a < 0)
        return track.first();
    if (b < n) {
        const TrackSample &sa = track[a];
        const TrackSample &sb = track[b];
        return interpolateSamples(sa, sb, (x - sa.trackTime) / (sb.trackTime - sa.trackTime));
    }
    return track.last();
}

int landingIndex(const TrackData &track)
{
    const int n = track.size();
    int i = indexBefore(track, 0) + 1;
    while (i < n - 1) {
        const TrackSample &s = track[i];
        if (s.velN * s.velN + s.velE * s.velE + s.velD * s.velD < 1)
            break;
        ++i;
    }
    return i;
}
