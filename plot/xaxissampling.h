#pragma once

#include "track/unitsystem.h"
#include "track/tracksample.h"

class PlotValue;

// Lookups by position on the data plot's horizontal axis. The x coordinate of a sample is
// xValue.value(sample) * xValue.factor(system); all three x quantities are non-decreasing
// along a track, so both lookups bisect.

// Largest index whose x coordinate is strictly less than x, or -1.
int indexBeforeX(const TrackData &track, const PlotValue &xValue, UnitSystem system, double x);

// Smallest index whose x coordinate is strictly greater than x, or track.size().
int indexAfterX(const TrackData &track, const PlotValue &xValue, UnitSystem system, double x);

// The sample at x, interpolated between its neighbours and clamped to the ends.
// The track must not be empty.
TrackSample sampleAtX(const TrackData &track, const PlotValue &xValue, UnitSystem system, double x);
