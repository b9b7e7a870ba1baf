#pragma once

#include "scoring/liftprofile.h"
#include "scoring/windowsearch.h"
#include "track/aerodynamics.h"
#include "track/tracksample.h"

// The optimiser written plainly, as a baseline for its figures: one thread, every candidate
// simulated into a full trajectory of samples with the atmosphere evaluated at every use, and
// scored by the PPC window search on that trajectory. Its draws and arithmetic are those of the
// real search in exact mode, so both find the very same best flight from the same seed.
struct PlainOptimiserResult
{
    double score = 0;
    LiftProfile profile;
    int candidates = 0;
    long steps = 0; // Runge-Kutta steps flown
};

PlainOptimiserResult plainOptimise(const TrackSample &exit, const AeroParameters &aero, double simulationTime,
                                   const WindowLimits &window, WindowMeasure measure, quint32 seed);
