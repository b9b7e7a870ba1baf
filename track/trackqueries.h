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

// Bisections over a key of the samples that does not decrease along the track (trackTime,
// or a distance as the data plot displays it).

// Largest index whose key is strictly less than x, or -1.
template <typename Key> int indexBeforeKey(const TrackData &track, double x, Key key)
{
    int lo = -1, hi = track.size();
    while (hi != lo + 1) {
        const int mid = (lo + hi) / 2;
        if (x > key(track[mid]))
            lo = mid;
        else
            hi = mid;
    }
    return lo;
}

// Smallest index whose key is strictly greater than x, or track.size().
template <typename Key> int indexAfterKey(const TrackData &track, double x, Key key)
{
    int lo = -1, hi = track.size();
    while (hi != lo + 1) {
        const int mid = (lo + hi) / 2;
        if (x < key(track[mid]))
            hi = mid;
        else
            lo = mid;
    }
    return hi;
}

// The sample at key x, interpolated between its neighbours and clamped to the ends. The track
// must not be empty.
template <typename Key> TrackSample sampleAtKey(const TrackData &track, double x, Key key)
{
    const int a = indexBeforeKey(track, x, key);
    const int b = indexAfterKey(track, x, key);
    if (a < 0)
        return track.first();
    if (b >= track.size())
        return track.last();
    const double xa = key(track[a]);
    const double xb = key(track[b]);
    return interpolateSamples(track[a], track[b], (x - xa) / (xb - xa));
}

// Largest index whose trackTime is strictly less than x, or -1.
int indexBefore(const TrackData &track, double x);

// Smallest index whose trackTime is strictly greater than x, or track.size().
int indexAfter(const TrackData &track, double x);

// The sample at trackTime x, interpolated and clamped to the ends. The track must not be empty.
TrackSample sampleAtTime(const TrackData &track, double x);

// First index at or after the exit whose 3-D speed is below 1 m/s (the last index if none).
int landingIndex(const TrackData &track);
