#pragma once

#include "scoring/samplesequence.h"
#include "track/tracksample.h"

#include <cmath>

struct FlareClimb
{
    bool found = false;
    TrackSample low;  // the sample where the climb starts (a sample of the track)
    TrackSample high; // the sample where it ends
    double gain = 0;  // m of hMSL, high - low
};

// The largest rise of a run of consecutive samples, each strictly higher (hMSL) than the one
// before, between the last sample before exit and the first sample below bottom (m above
// ground). Scanned backwards; ties keep the later run.
FlareClimb findFlare(const TrackData &track, double bottom);
// The same over any sequence of samples with TrackSamples' members.
template <class Samples> FlareClimb findFlareIn(const Samples &track, double bottom)
{
    FlareClimb result;
    if (track.size() == 0)
        return result;

    const int last = track.size() - 1;
    int p = last; // the sample examined just before (the next later one)
    int low = last;
    int high = last;
    int iT = -1; // the top of the climb being followed
    double hT = std::nan("");
    for (int i = last; i >= 0; --i) {
        const double h = track.hMSL(i);
        // Below the bottom every climb found later in the track is dropped.
        if (i == last || track.elevation(i) < bottom)
            p = low = high = i;
        if (h >= track.hMSL(p)) {
            iT = i;
            hT = h;
        }
        // hT is NaN until a top exists, so the comparison fails without one.
        if (hT - h > track.hMSL(high) - track.hMSL(low)) {
            high = iT;
            low = i;
        }
        p = i;
        if (track.trackTime(i) < 0)
            break;
    }
    if (track.hMSL(high) > track.hMSL(low)) {
        result.found = true;
        result.low = track.sample(low);
        result.high = track.sample(high);
        result.gain = result.high.hMSL - result.low.hMSL;
    }
    return result;
}
