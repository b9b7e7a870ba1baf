#pragma once

#include "scoring/laneprojection.h"
#include "track/tracksample.h"

struct LaneFinish
{
    enum Outcome {
        Crossed = 0,    // sample holds the finish
        NotCrossed = 1, // the walk ended without reaching the end's line
        Unmeasured = 2, // a position before the finish has no closest point on the lane
    };
    Outcome outcome = NotCrossed;
    TrackSample sample; // interpolated so that its laneAlong is laneLength
};

// Where the track first reaches the lane's end: walking the samples from the first one at or
// after exit, the first pair of consecutive positions (samples without a position are
// skipped) whose laneAlong values a' < laneLength <= a; the finish is interpolated between
// them at (laneLength - a') / (a - a'), and is the later sample itself when a = laneLength.
LaneFinish findLaneFinish(const TrackData &track, const GeoPosition &start, const GeoPosition &end,
                          double laneLength);
