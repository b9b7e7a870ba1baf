#pragma once

#include "track/tracksample.h"

// A flight between two moments chosen by the user, in seconds of trackTime.
struct PerformanceTimes
{
    double start = 0;
    double end = 0;
};

struct PerformanceSpan
{
    bool found = false;            // false only for an empty track
    TrackSample start;             // sampleAtTime(start), clamped to the track
    TrackSample end;               // sampleAtTime(end), clamped to the track
    double time = 0;               // s, end.trackTime - start.trackTime
    double verticalDistance = 0;   // m, start.elevation - end.elevation (positive descending)
    double horizontalDistance = 0; // m, geodesicDistance(start, end)
};

PerformanceSpan measurePerformance(const TrackData &track, const PerformanceTimes &times, bool windAdjustment);
