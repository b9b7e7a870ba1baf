#include "scoring/windowsearch.h"

#include "track/trackgeodesy.h"
#include "track/trackqueries.h"

WindowCrossings locateWindow(const TrackData &track, const WindowLimits &limits)
{
    WindowCrossings result;
    if (track.isEmpty())
        return result;

    bool belowBottom = false;
    bool aboveTop = false;
    int iB = -1;
    int iT = -1;
    int earliest = 0; // the earliest sample the scan examined
    for (int i = track.size() - 1; i >= 0; --i) {
        const double e = track[i].elevation;
        if (e < limits.bottom) {
            belowBottom = true;
            iB = i;
        }
        if (e < limits.top)
            iT = i;
        // A sample exactly at the top (or without a height) leaves the state to the later one.
        if (e > limits.top)
            aboveTop = true;
        else if (e < limits.top)
            aboveTop = false;
        if (track[i].trackTime < 0) {
            earliest = i;
            break;
        }
    }
    if (!belowBottom || !aboveTop)
        return result;
    // With the top at or below the bottom, the earliest sample may already lie below the
    // bottom: its crossing happened before the examined stretch, so there is no window.
    if (iB <= earliest || iT <= earliest)
        return result;

    const TrackSample &b0 = track[iB - 1];
    const TrackSample &b1 = track[iB];
    const TrackSample &t0 = track[iT - 1];
    const TrackSample &t1 = track[iT];
    result.found = true;
    result.bottom =
        interpolateSamples(b0, b1, (limits.bottom - b0.elevation) / (b1.elevation - b0.elevation));
    result.top = interpolateSamples(t0, t1, (limits.top - t0.elevation) / (t1.elevation - t0.elevation));
    return result;
}

WindowResult windowResult(const WindowCrossings &crossings, bool windAdjustment)
{
    WindowResult r;
    if (!crossings.found)
        return r;
    r.time = crossings.bottom.trackTime - crossings.top.trackTime;
    r.distance = geodesicDistance(crossings.top, crossings.bottom, windAdjustment);
    r.speed = r.distance / r.time;
    return r;
}

double windowScore(const WindowCrossings &crossings, WindowMeasure measure, bool windAdjustment)
{
    if (!crossings.found)
        return 0;
    const WindowResult r = windowResult(crossings, windAdjustment);
    switch (measure) {
    case WindowMeasure::Time:
        return r.time;
    case WindowMeasure::Distance:
        return r.distance;
    case WindowMeasure::Speed:
        return r.speed;
    }
    return 0;
}
