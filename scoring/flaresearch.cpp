#include "scoring/flaresearch.h"

#include <cmath>

FlareClimb findFlare(const TrackData &track, double bottom)
{
    FlareClimb result;
    if (track.isEmpty())
        return result;

    const int last = track.size() - 1;
    int p = last; // the sample examined just before (the next later one)
    int low = last;
    int high = last;
    int iT = -1; // the top of the climb being followed
    double hT = std::nan("");
    for (int i = last; i >= 0; --i) {
        const TrackSample &s = track[i];
        // Below the bottom every climb found later in the track is dropped.
        if (i == last || s.elevation < bottom)
            p = low = high = i;
        if (s.hMSL >= track[p].hMSL) {
            iT = i;
            hT = s.hMSL;
        }
        // hT is NaN until a top exists, so the comparison fails without one.
        if (hT - s.hMSL > track[high].hMSL - track[low].hMSL) {
            high = iT;
            low = i;
        }
        p = i;
        if (s.trackTime < 0)
            break;
    }
    if (track[high].hMSL > track[low].hMSL) {
        result.found = true;
        result.low = track[low];
        result.high = track[high];
        result.gain = result.high.hMSL - result.low.hMSL;
    }
    return result;
}
