#include "scoring/bottomcrossing.h"

#include "track/trackqueries.h"

#include <cmath>

BottomCrossing bottomCrossing(const TrackData &track, double bottom)
{
    BottomCrossing result;
    int below = -1;
    for (int i = track.size() - 1; i >= 0; --i) {
        const TrackSample &s = track[i];
        if (s.elevation < bottom)
            below = i;
        if (s.trackTime < 0)
            break;
    }
    if (below < 0)
        return result;
    int before = below - 1;
    while (before >= 0 && std::isnan(track[before].elevation))
        --before;
    // The sample before lies above the bottom, unless it precedes the examined ones (the
    // pilot was already below the bottom before exit): then there is no crossing to find.
    if (before < 0 || !(track[before].elevation >= bottom))
        return result;
    const TrackSample &a = track[before];
    const TrackSample &b = track[below];
    result.found = true;
    result.sample = interpolateSamples(a, b, (bottom - a.elevation) / (b.elevation - a.elevation));
    return result;
}
