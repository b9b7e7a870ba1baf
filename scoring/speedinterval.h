#pragma once

#include "track/tracksample.h"

// The speed skydiving window: from exit down to fromExit below the exit elevation or to the
// bottom height above ground, whichever comes first.
struct SpeedWindow
{
    double fromExit = 2255.52; // m below the exit elevation (7400 ft)
    double bottom = 1706.88;   // m above ground (5600 ft)
};

struct SpeedInterval
{
    bool found = false;
    TrackSample start; // the earlier sample of the best pair (a sample of the track)
    TrackSample end;   // the later one
    double speed = 0;  // m/s of descent between them, positive downwards
};

// The fastest descent over a pair of samples 3 s apart (more than 2.995 s, at most 3.005 s)
// whose later sample lies inside the window, scanned backwards from the end of the track and
// stopping at the first earlier sample before exit. exit is the exit sample of the loaded
// track (its elevation sets the window's lower end with fromExit). Ties keep the later pair.
SpeedInterval bestSpeedInterval(const TrackData &track, const TrackSample &exit, const SpeedWindow &window);
