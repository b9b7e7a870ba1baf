#pragma once

#include "scoring/samplesequence.h"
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
// The same over any sequence of samples with TrackSamples' members.
template <class Samples>
SpeedInterval bestSpeedIntervalIn(const Samples &track, const TrackSample &exit, const SpeedWindow &window)
{
    SpeedInterval result;
    const double lowest = exit.elevation - window.fromExit;
    double best = 0;
    int start = -1;
    int end = -1;
    int k = track.size() - 1;
    for (int j = track.size() - 1; j >= 0; --j) {
        const double e = track.trackTime(j);
        // k becomes the latest sample more than 2.995 s before j; it only ever moves back.
        while (k >= 0 && track.trackTime(k) >= e - 3 + 0.005)
            --k;
        if (k < 0)
            break;
        if (track.trackTime(k) < 0)
            break;
        // Only the later sample is tested against the window; a pair across a gap is skipped.
        const double elevation = track.elevation(j);
        if (elevation < lowest || elevation < window.bottom || track.trackTime(k) < e - 3 - 0.005)
            continue;
        const double v = (track.elevation(k) - elevation) / (e - track.trackTime(k));
        if (v > best) {
            best = v;
            start = k;
            end = j;
        }
    }
    if (start >= 0) {
        result.found = true;
        result.start = track.sample(start);
        result.end = track.sample(end);
        result.speed = best;
    }
    return result;
}
