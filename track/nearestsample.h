#pragma once

#include "track/tracksample.h"

// Index of the sample nearest in time to t: of the last sample at or before t and the first at
// or after it, the nearer one (the earlier on a tie). Before the first sample this is the first,
// after the last the last. -1 for an empty track.
int nearestSampleIndex(const TrackData &track, double t);
