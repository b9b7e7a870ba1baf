#pragma once

#include "track/tracksample.h"

// The samples of a track as the scoring searches read them. The optimiser's flights in compact
// form (FlightPath) offer the same members, so that one search serves recorded tracks and
// simulated flights alike.
struct TrackSamples
{
    const TrackData &track;

    int size() const { return track.size(); }
    double trackTime(int i) const { return track[i].trackTime; }
    double elevation(int i) const { return track[i].elevation; }
    double hMSL(int i) const { return track[i].hMSL; }
    const TrackSample &sample(int i) const { return track[i]; }
};
