/*
 * Searches for the lift profile with the best window score by a genetic algorithm. plainOptimise
 * breeds the profiles; each candidate passes through simulate, which integrates its flight with
 * rates and step, and then through the window search for its score. One seeded generator feeds the
 * draws in turn, so adding, dropping or reordering a draw shifts the later ones and can change the
 * result.
 */
#include "bench/plainoptimiser.h"

#include <algorithm>
#include <cmath>

namespace {

struct State
{
    double theta, v, x, h;
};

// Time derivatives of the path angle, speed, distance and height of a point mass under lift, drag
// and gravity. The angle is positive when climbing; its rate divides by the speed, which must not
// be zero.
State rates(const State &y, double cl, double cd, const AeroParameters &aero)
{
    const double g = 9.80665;
    State r;
    r.theta =
        (0.5 * airDensity(y.h) * y.v * y.v * aero.planformArea * cl / aero.mass - g * std::cos(y.theta)) /
        y.v;
    r.v = -(0.5 * airDensity(y.h) * y.v * y.v * aero.planformArea * cd / aero.mass) - g * std::sin(y.theta);
    r.x = y.v * std::cos(y.theta);
    r.h = y.v * std::sin(y.theta);
    return r;
}

State step(const State &y, const State &r, double f)
{
    return {y.theta + r.theta * f, y.v + r.v * f, y.x + r.x * f, y.h + r.h * f};
}

TrackData simulate(const LiftProfile &profile, const TrackSample &e, double bottom,
                   const AeroParameters &aero, long &steps)
{
    const double dt = 0.25;
    // Drag is minDrag + k * cl * cl, with k chosen so that the best ratio of lift to drag equals
    // maxLD: for minDrag 0.05 and maxLD 3, k is 0.556, and cl 0.3 gives cd 0.1.
    const double k = (1 / aero.maxLD) * (1 / aero.maxLD) / (4 * aero.minDrag);
    const double vH = std::sqrt(e.airVelE * e.airVelE + e.airVelN * e.airVelN);
    State y{std::atan2(-e.velD, vH), std::sqrt(e.velD * e.velD + vH * vH), 0, e.hMSL};
    double t = e.trackTime, d2 = e.distance2D, d3 = e.distance3D;
    TrackData track{e};
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        const double cl1 = profile[i], cl2 = profile[i + 1];
        const double cd1 = aero.minDrag + k * cl1 * cl1, cd2 = aero.minDrag + k * cl2 * cl2;
        // The midpoint drag is the mean of the two end drags, not the drag of the mean lift.
        const double clm = (cl1 + cl2) / 2, cdm = (cd1 + cd2) / 2;
        const State k1 = rates(y, cl1, cd1, aero);
        const State k2 = rates(step(y, k1, dt / 2), clm, cdm, aero);
        const State k3 = rates(step(y, k2, dt / 2), clm, cdm, aero);
        const State k4 = rates(step(y, k3, dt), cl2, cd2, aero);
        const State before = y;
        y.theta = y.theta + dt * (k1.theta + 2 * k2.theta + 2 * k3.theta + k4.theta) / 6;
        y.v = y.v + dt * (k1.v + 2 * k2.v + 2 * k3.v + k4.v) / 6;
        y.x = y.x + dt * (k1.x + 2 * k2.x + 2 * k3.x + k4.x) / 6;
        y.h = y.h + dt * (k1.h + 2 * k2.h + 2 * k3.h + k4.h) / 6;
        t += dt;
        ++steps;
        const double dx = y.x - before.x, dh = y.h - before.h;
        TrackSample s;
        s.trackTime = t;
        s.hMSL = y.h;
        s.elevation = y.h + (e.elevation - e.hMSL);
        s.east = y.x;
        s.velD = -y.v * std::sin(y.theta);
        // The whole horizontal speed goes into the north component, as the flight stays in one
        // vertical plane.
        s.airVelN = y.v * std::cos(y.theta);
        s.distance2D = (d2 += dx);
        s.distance3D = (d3 += std::sqrt(dx * dx + dh * dh));
        s.liftCoefficient = cl2;
        s.dragCoefficient = cd2;
        track.append(s);
        // Checked after appending, so the track includes the first sample below the bottom.
        if (bottom > s.elevation)
            break;
    }
    return track;
}

// Five draws with replacement decide a parent; a tie keeps the one drawn earlier.
int tournament(const std::vector<ScoredProfile> &population, RandomDraws &draws)
{
    int winner = draws.below(int(population.size()));
    for (int i = 1; i < 5; ++i) {
        const int other = draws.below(int(population.size()));
        if (population[size_t(other)].score > population[size_t(winner)].score)
            winner = other;
    }
    return winner;
}

} // namespace

PlainOptimiserResult plainOptimise(const TrackSample &exit, const AeroParameters &aero, double simulationTime,
                                   const WindowLimits &window, WindowMeasure measure, quint32 seed)
{
    PlainOptimiserResult result;
    int c = 0;
    while (std::ldexp(0.25, c) < simulationTime)
        ++c;
    // For 40 s, c is 8 (0.25 * 256 = 64 s), giving 257 points a quarter second apart and levels 4
    // to 6.
    const int length = (1 << c) + 1, first = c - 4, last = c - 2;
    SeededDraws draws(seed);
    const auto score = [&](const LiftProfile &p) {
        ++result.candidates;
        return windowScore(locateWindow(simulate(p, exit, window.bottom, aero, result.steps), window),
                           measure, false);
    };
    const auto byScore = [](const ScoredProfile &a, const ScoredProfile &b) { return a.score > b.score; };

    std::vector<ScoredProfile> population;
    for (int i = 0; i < 100; ++i) {
        LiftProfile p = randomProfile(length, first, aero.minLift, aero.maxLift, draws);
        population.push_back({score(p), p});
    }
    for (int level = first; level <= last; ++level) {
        for (int generation = 0; generation < 250; ++generation) {
            std::stable_sort(population.begin(), population.end(), byScore);
            // The ten best carry over with their scores, so the best score never drops and 90 new
            // candidates are simulated per generation.
            std::vector<ScoredProfile> next(population.begin(), population.begin() + 10);
            if (level == first) {
                for (int i = 0; i < 10; ++i) {
                    LiftProfile p = randomProfile(length, first, aero.minLift, aero.maxLift, draws);
                    next.push_back({score(p), p});
                }
            }
            while (next.size() < 100) {
                const int p1 = tournament(population, draws);
                const int p2 = tournament(population, draws);
                LiftProfile child;
                crossProfiles(population[size_t(p1)].profile, population[size_t(p2)].profile, level, draws,
                              child);
                if (draws.below(100) < 10)
                    shiftProfile(child, level);
                bumpProfile(child, level, first, aero.minLift, aero.maxLift, draws);
                next.push_back({score(child), child});
            }
            population = next;
        }
    }
    // The last generation bred is still unsorted here.
    std::stable_sort(population.begin(), population.end(), byScore);
    result.score = population.front().score;
    result.profile = population.front().profile;
    return result;
}
