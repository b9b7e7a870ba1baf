#pragma once

#include "scoring/samplesequence.h"
#include "track/trackqueries.h"
#include "track/tracksample.h"

// A vertical scoring window between two heights above the ground: the pilot enters it where
// the track first drops below the top after exit and leaves it where it first drops below
// the bottom.
struct WindowLimits
{
    double top = 2500;    // m above ground
    double bottom = 1500; // m above ground
};

struct WindowCrossings
{
    bool found = false;
    TrackSample top;    // interpolated so that its elevation is the window's top
    TrackSample bottom; // interpolated so that its elevation is the window's bottom
};

// The crossings of the window, searched backwards from the last sample down to the last sample
// before exit (or the first sample when none precedes exit). Found only when some examined
// sample lies below the bottom and the earliest examined one above the top. Limits whose
// bottom crossing would have no earlier sample (top at or below the bottom) give not found.
WindowCrossings locateWindow(const TrackData &track, const WindowLimits &limits);
// The same over any sequence of samples with TrackSamples' members.
template <class Samples> WindowCrossings locateWindowIn(const Samples &track, const WindowLimits &limits);

// What a flight through the window is scored by.
enum class WindowMeasure { Time = 0, Distance = 1, Speed = 2 };

// The window's time (s), horizontal distance (m, geodesic, or planar for samples without
// latitude and longitude or under wind adjustment) and horizontal speed (m/s).
struct WindowResult
{
    double time = 0;
    double distance = 0;
    double speed = 0;
};
WindowResult windowResult(const WindowCrossings &crossings, bool windAdjustment);

// The chosen measure of the result; 0 when no window was found.
double windowScore(const WindowCrossings &crossings, WindowMeasure measure, bool windAdjustment);

template <class Samples> WindowCrossings locateWindowIn(const Samples &track, const WindowLimits &limits)
{
    WindowCrossings result;
    if (track.size() == 0)
        return result;

    bool belowBottom = false;
    bool aboveTop = false;
    int iB = -1;
    int iT = -1;
    int earliest = 0; // the earliest sample the scan examined
    for (int i = track.size() - 1; i >= 0; --i) {
        const double e = track.elevation(i);
        if (e < limits.bottom) {
            belowBottom = true;
            iB = i;
        }
        if (e < limits.top)
            iT = i;
        // A sample exactly at the top (or without a height) leaves the state to the later one.
        if (e > limits.top)
            aboveTop = true;
        else if (e < limits.top)
            aboveTop = false;
        if (track.trackTime(i) < 0) {
            earliest = i;
            break;
        }
    }
    if (!belowBottom || !aboveTop)
        return result;
    // With the top at or below the bottom, the earliest sample may already lie below the
    // bottom: its crossing happened before the examined stretch, so there is no window.
    if (iB <= earliest || iT <= earliest)
        return result;

    const auto &b0 = track.sample(iB - 1);
    const auto &b1 = track.sample(iB);
    const auto &t0 = track.sample(iT - 1);
    const auto &t1 = track.sample(iT);
    result.found = true;
    result.bottom =
        interpolateSamples(b0, b1, (limits.bottom - b0.elevation) / (b1.elevation - b0.elevation));
    result.top = interpolateSamples(t0, t1, (limits.top - t0.elevation) / (t1.elevation - t0.elevation));
    return result;
}
