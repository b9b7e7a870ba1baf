/*
 * Applies the shared pair search to a recorded track through TrackSamples.
 */
#include "scoring/speedinterval.h"

SpeedInterval bestSpeedInterval(const TrackData &track, const TrackSample &exit, const SpeedWindow &window)
{
    return bestSpeedIntervalIn(TrackSamples{track}, exit, window);
}
