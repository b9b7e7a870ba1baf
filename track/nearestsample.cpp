/*
 * Finds the first sample at or after a time, then weighs it against its predecessor.
 */
#include "track/nearestsample.h"

#include "track/trackqueries.h"

int nearestSampleIndex(const TrackData &track, double t)
{
    if (track.isEmpty())
        return -1;
    // First index with trackTime >= t.
    const int after = indexBefore(track, t) + 1;
    if (after >= track.size())
        return track.size() - 1;
    // Index 0 has no predecessor to compare with.
    if (after == 0 || track[after].trackTime == t)
        return after;
    const int before = after - 1;
    return t - track[before].trackTime <= track[after].trackTime - t ? before : after;
}
