/*
 * Turns a track's window crossings into time, distance and speed, and picks one of them as the
 * score. The search itself is the header's template, run here over a TrackSamples view.
 */
#include "scoring/windowsearch.h"

#include "track/trackgeodesy.h"

WindowCrossings locateWindow(const TrackData &track, const WindowLimits &limits)
{
    return locateWindowIn(TrackSamples{track}, limits);
}

WindowResult windowResult(const WindowCrossings &crossings, bool windAdjustment)
{
    WindowResult r;
    if (!crossings.found)
        return r;
    r.time = crossings.bottom.trackTime - crossings.top.trackTime;
    r.distance = geodesicDistance(crossings.top, crossings.bottom, windAdjustment);
    // For example, 1000 m covered in 20 s gives 50 m/s.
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
