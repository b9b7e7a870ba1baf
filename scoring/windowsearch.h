#pragma once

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
