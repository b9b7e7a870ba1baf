/*
 * Wraps each discipline's search as a function of a FlightPath. The lambdas capture by value, so a
 * scorer can outlive the limits, exit or window it was made from.
 */
#include "scoring/flightscorers.h"

#include "scoring/flaresearch.h"

FlightScorer windowFlightScorer(const WindowLimits &limits, WindowMeasure measure, bool windAdjustment)
{
    return [=](const FlightPath &path) {
        return windowScore(locateWindowIn(path, limits), measure, windAdjustment);
    };
}

FlightScorer speedFlightScorer(const TrackSample &exit, const SpeedWindow &window)
{
    return [=](const FlightPath &path) { return bestSpeedIntervalIn(path, exit, window).speed; };
}

FlightScorer flareFlightScorer(double bottom)
{
    // gain stays 0 when no climb is found, so such a flight scores 0.
    return [=](const FlightPath &path) { return findFlareIn(path, bottom).gain; };
}

FlightScorer trajectoryFlightScorer(const std::function<double(const TrackData &track)> &score)
{
    return [=](const FlightPath &path) { return score(buildTrajectory(path)); };
}
