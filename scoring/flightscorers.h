#pragma once

#include "scoring/optimiser.h"
#include "scoring/speedinterval.h"
#include "scoring/windowsearch.h"

// The disciplines' scores of simulated flights, read from the compact form through the same
// searches the methods run on tracks: each gives exactly the score its method's trackScore
// gives the flight's trajectory, without building the trajectory.

// The PPC window's measure.
FlightScorer windowFlightScorer(const WindowLimits &limits, WindowMeasure measure, bool windAdjustment);
// The fastest 3-second descent; exit is the loaded track's exit sample.
FlightScorer speedFlightScorer(const TrackSample &exit, const SpeedWindow &window);
// The largest climb above bottom.
FlightScorer flareFlightScorer(double bottom);
// Any score of a track: builds each flight's trajectory first, for scorers without a compact
// form.
FlightScorer trajectoryFlightScorer(const std::function<double(const TrackData &track)> &score);
