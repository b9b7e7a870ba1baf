#pragma once

#include "track/tracksample.h"

struct BottomCrossing
{
    bool found = false;
    TrackSample sample; // interpolated so that its elevation is the bottom
};

// Where the flight first sinks below bottom (m above ground): scanning backwards from the last
// sample down to the last sample before exit (or the first sample), the earliest sample below
// the bottom, and the crossing interpolated between it and the sample before it. None when no
// examined sample is below the bottom, or when no sample before the earliest one lies at or
// above the bottom (it is the track's first, or the pilot was below the bottom before exit).
// Samples whose elevation is not a number are passed over: they are neither below the bottom
// nor the sample before one.
BottomCrossing bottomCrossing(const TrackData &track, double bottom);
