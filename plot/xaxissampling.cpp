#include "plot/xaxissampling.h"

#include "plot/plotvalue.h"
#include "track/trackqueries.h"

int indexBeforeX(const TrackData &track, const PlotValue &xValue, UnitSystem system, double x)
{
    int lo = -1, hi = track.size();
    while (hi != lo + 1) {
        const int mid = (lo + hi) / 2;
        if (x > xValue.displayValue(track[mid], system))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

int indexAfterX(const TrackData &track, const PlotValue &xValue, UnitSystem system, double x)
{
    int lo = -1, hi = track.size();
    while (hi != lo + 1) {
        const int mid = (lo + hi) / 2;
        if (x < xValue.displayValue(track[mid], system))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

TrackSample sampleAtX(const TrackData &track, const PlotValue &xValue, UnitSystem system, double x)
{
    const int a = indexBeforeX(track, xValue, system, x);
    const int b = indexAfterX(track, xValue, system, x);
    if (a < 0)
        return track.first();
    if (b >= track.size())
        return track.last();
    const double xa = xValue.displayValue(track[a], system);
    const double xb = xValue.displayValue(track[b], system);
    return interpolateSamples(track[a], track[b], (x - xa) / (xb - xa));
}
