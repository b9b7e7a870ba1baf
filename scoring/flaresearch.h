#pragma once

#include "track/tracksample.h"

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
