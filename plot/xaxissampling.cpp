/*
 * Turns a position on the horizontal axis into a sample or index by handing the searches by key
 * one shared key function, so x has to be in the units of system.
 */
#include "plot/xaxissampling.h"

#include "plot/plotvalue.h"
#include "track/trackqueries.h"

namespace {

// The sample's x coordinate on the data plot.
auto xOf(const PlotValue &xValue, UnitSystem system)
{
    return [&xValue, system](const TrackSample &s) { return xValue.displayValue(s, system); };
}

} // namespace

// With x coordinates 0, 5, 5, 9 and x = 5 this gives 0 and indexAfterX gives 3: samples equal to x
// are skipped on both sides.
int indexBeforeX(const TrackData &track, const PlotValue &xValue, UnitSystem system, double x)
{
    return indexBeforeKey(track, x, xOf(xValue, system));
}

int indexAfterX(const TrackData &track, const PlotValue &xValue, UnitSystem system, double x)
{
    return indexAfterKey(track, x, xOf(xValue, system));
}

TrackSample sampleAtX(const TrackData &track, const PlotValue &xValue, UnitSystem system, double x)
{
    return sampleAtKey(track, x, xOf(xValue, system));
}
