#pragma once

#include "track/tracksample.h"

// The sample's time in ms since the epoch. An invalid time counts as the epoch, so that
// trackTime does not depend on the local zone.
inline qint64 sampleMsecs(const TrackSample &s)
{
    return s.time.isValid() ? s.time.toMSecsSinceEpoch() : 0;
}

// The sample at fraction f between a (f = 0) and b (f = 1); f is not clamped.
TrackSample interpolateSamples(const TrackSample &a, const TrackSample &b, double f);

// Largest index whose trackTime is strictly less than x, or -1.
int indexBefore(const TrackData &track, double x);

// Smallest index whose trackTime is strictly greater than x, or track.size().
int indexAfter(const TrackData &track, double x);

// The sample at trackTime x, interpolated and clamped to the ends. The track must not be empty.
TrackSample sampleAtTime(const TrackData &track, double x);

// First index at or after the exit whose 3-D speed is below 1 m/s (the last index if none).
int landingIndex(const TrackData &track);
