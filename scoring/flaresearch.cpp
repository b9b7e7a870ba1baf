/*
 * Runs the templated flare search over a TrackData through its TrackSamples view.
 */
#include "scoring/flaresearch.h"

FlareClimb findFlare(const TrackData &track, double bottom)
{
    return findFlareIn(TrackSamples{track}, bottom);
}
