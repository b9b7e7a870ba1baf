/*
 * Builds and varies the lift profiles that the search breeds. profileLayout turns a simulation
 * time into a length and three levels, by which the other functions cut a profile into segments. A
 * child passes through crossProfiles, sometimes shiftProfile, then bumpProfile. The optimiser
 * records their draws beforehand, so the order in which they draw must stay as it is.
 */
#include "scoring/liftprofile.h"

#include <algorithm>
#include <cmath>

ProfileLayout profileLayout(double simulationTime)
{
    ProfileLayout layout;
    // Negated so that NaN is refused as well.
    if (!(simulationTime > 2)) {
        layout.error = QStringLiteral("The simulation time must be more than 2 s.");
        return layout;
    }
    if (simulationTime > 10000) {
        layout.error = QStringLiteral("The simulation time must be at most 10000 s.");
        return layout;
    }
    // For 120 s, 0.25 * 2^9 = 128 is the first to reach it: depth 9, length 513, levels 5 to 7.
    while (std::ldexp(0.25, layout.depth) < simulationTime)
        ++layout.depth;
    layout.length = (1 << layout.depth) + 1;
    layout.firstLevel = layout.depth - 4;
    layout.lastLevel = layout.depth - 2;
    return layout;
}

LiftProfile randomProfile(int length, int level, double minLift, double maxLift, RandomDraws &draws)
{
    const int s = segmentLength(length, level);
    LiftProfile profile;
    profile.reserve(size_t(length));
    double a = draws.uniform(minLift, maxLift);
    for (int segment = 0; segment < (1 << level); ++segment) {
        const double b = draws.uniform(minLift, maxLift);
        // Stops short of the right knot, which the next segment writes as its first entry.
        for (int j = 0; j < s; ++j)
            profile.push_back(a + (double(j) / s) * (b - a));
        a = b;
    }
    profile.push_back(a);
    return profile;
}

void crossProfiles(const LiftProfile &p1, const LiftProfile &p2, int level, RandomDraws &draws,
                   LiftProfile &child)
{
    const int length = int(p1.size());
    const int s = segmentLength(length, level);
    // At most 2^level - 1, so knot k + 1 exists.
    const int k = draws.below(1 << level);
    const double a = p1[size_t(k * s)];
    const double b = p2[size_t((k + 1) * s)];
    child.resize(size_t(length));
    std::copy(p1.begin(), p1.begin() + k * s, child.begin());
    for (int j = 0; j < s; ++j)
        child[size_t(k * s + j)] = a + (double(j) / s) * (b - a);
    std::copy(p2.begin() + (k + 1) * s, p2.end(), child.begin() + (k + 1) * s);
}

void shiftProfile(LiftProfile &profile, int level)
{
    const int s = segmentLength(int(profile.size()), level);
    std::copy(profile.begin() + s, profile.end(), profile.begin());
    // The entry that is now last sits s places before the end.
    const double last = profile[profile.size() - 1 - size_t(s)];
    std::fill(profile.end() - s, profile.end(), last);
}

void bumpProfile(LiftProfile &profile, int level, int firstLevel, double minLift, double maxLift,
                 RandomDraws &draws)
{
    const int n = 1 << level;
    const int s = segmentLength(int(profile.size()), level);
    const int k = draws.below(n + 1);
    const double v = profile[size_t(k * s)];
    const double amplitude = maxLift / std::ldexp(1.0, level - firstLevel);
    // Bounds the height so that the knot itself stays within the limits; its neighbours may still
    // leave them, hence the clamp.
    const double lo = std::max(-amplitude, minLift - v);
    const double hi = std::min(amplitude, maxLift - v);
    const double delta = draws.uniform(lo, hi);

    const auto clamp = [minLift, maxLift](double &entry) {
        if (entry > maxLift)
            entry = maxLift;
        if (!(entry > minLift))
            entry = minLift;
    };
    // With s = 16 and delta 0.4 the rise adds 0 to 0.375; the knot gets its 0.4 from the second
    // loop, which k = n skips.
    if (k > 0) {
        for (int u = 0; u < s; ++u) {
            double &entry = profile[size_t((k - 1) * s + u)];
            entry += u * delta / s;
            clamp(entry);
        }
    }
    if (k < n) {
        for (int u = 0; u < s; ++u) {
            double &entry = profile[size_t(k * s + u)];
            entry += delta - u * delta / s;
            clamp(entry);
        }
    }
}
