#include "scoring/speedinterval.h"

SpeedInterval bestSpeedInterval(const TrackData &track, const TrackSample &exit, const SpeedWindow &window)
{
    SpeedInterval result;
    const double lowest = exit.elevation - window.fromExit;
    double best = 0;
    int k = track.size() - 1;
    for (int j = track.size() - 1; j >= 0; --j) {
        const TrackSample &s = track[j];
        const double e = s.trackTime;
        // k becomes the latest sample more than 2.995 s before s; it only ever moves back.
        while (k >= 0 && track[k].trackTime >= e - 3 + 0.005)
            --k;
        if (k < 0)
            break;
        const TrackSample &r = track[k];
        if (r.trackTime < 0)
            break;
        // Only the later sample is tested against the window; a pair across a gap is skipped.
        if (s.elevation < lowest || s.elevation < window.bottom || r.trackTime < e - 3 - 0.005)
            continue;
        const double v = (r.elevation - s.elevation) / (e - r.trackTime);
        if (v > best) {
            best = v;
            result.found = true;
            result.start = r;
            result.end = s;
            result.speed = v;
        }
    }
    return result;
}
