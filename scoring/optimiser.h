#pragma once

#include "scoring/flightbatch.h"
#include "scoring/flightmodel.h"
#include "scoring/liftprofile.h"
#include "track/aerodynamics.h"
#include "track/tracksample.h"

#include <QString>

#include <functional>

// The search for the lift history that flies the best score from the pilot's exit: a genetic
// algorithm over piecewise linear profiles, refined over three levels of segments. Every random
// draw is made in a fixed order on the calling thread; only the scoring of candidates, which
// draws nothing, is spread over worker threads. So a run's result is a function of its seed
// and inputs alone, whatever the number of threads or their timing.

// The score of a flown candidate, higher is better. Called from several threads at once.
using FlightScorer = std::function<double(const FlightPath &path)>;

// The work of an uninterrupted run: 100 initial candidates, then 3 levels of 250 generations
// of 10 steps and 90 candidates.
constexpr int OptimiserWork = 100 + 3 * 250 * (10 + 90);

struct OptimiserProgress
{
    int value = 0;               // work done so far, of OptimiserWork
    bool generationDone = false; // a generation just ended: best is the best score so far
    double best = 0;
};

// Called on the thread that runs the search whenever the work done grows; false stops the
// search at the next step, which still ends with the best candidate scored so far.
using OptimiserProgressHook = std::function<bool(const OptimiserProgress &progress)>;

struct OptimiserSettings
{
    AeroParameters aero;
    double simulationTime = 120; // s
    double bottom = 0;           // m above ground: flights end when they first go below it
    quint32 seed = 0;
    int threads = 0; // candidates scored at once; 0 for one per processor core
    // Fast flies the candidates with polynomials for the atmosphere and the trigonometry, several
    // at a time (each flight within 1e-9 relative of the exact one); Exact uses the formulas
    // themselves, one candidate at a time.
    enum class Arithmetic { Fast, Exact } arithmetic = Arithmetic::Fast;
    // The instruction set of the fast flights (an unavailable one falls back to Portable): the
    // result is the same with each, only the time differs.
    FlightBatch::Isa isa = FlightBatch::bestIsa();
};

struct OptimiserResult
{
    QString error;          // not empty when no search ran (the simulation time is unusable)
    bool cancelled = false; // the progress hook stopped the search
    bool found = false;     // some candidate was scored: best and trajectory hold the best one
    ScoredProfile best;     // its score as the search ranked it
    TrackData trajectory;   // simulateFlight of the best profile: what the search hands on
    int candidates = 0;     // candidates scored
};

OptimiserResult optimiseFlight(const TrackSample &exit, const OptimiserSettings &settings,
                               const FlightScorer &scorer, const OptimiserProgressHook &progress = {});
