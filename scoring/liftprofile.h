#pragma once

#include <QRandomGenerator>
#include <QString>

#include <vector>

// The lift coefficient flown at each FlightStep after exit: entry i holds for i steps. At a
// level λ the profile is read as 2^λ segments of s = (length - 1) / 2^λ entries whose ends, the
// knots, are the entries k s for k = 0 .. 2^λ; the search changes it knot by knot.
using LiftProfile = std::vector<double>;

struct ScoredProfile
{
    double score = 0;
    LiftProfile profile;
};

// The shape of the profiles for a simulation time: depth c, the smallest c >= 0 with
// 2^c FlightStep >= the time; length 2^c + 1; the three levels c - 4, c - 3 and c - 2.
struct ProfileLayout
{
    QString error; // not empty when the time cannot be searched
    int depth = 0;
    int length = 0;
    int firstLevel = 0;
    int lastLevel = 0;
};

// Times of 2 s or less would give a first level below 0, whose segments are undefined; times
// above 10 000 s (the preferences' limit) would need profiles too large to keep 190 of.
ProfileLayout profileLayout(double simulationTime);

// Entries per segment at a level.
inline int segmentLength(int length, int level)
{
    return (length - 1) >> level;
}

// The draws of a search, each an integer from 0 to 32767.
class RandomDraws
{
public:
    virtual ~RandomDraws() = default;
    virtual int draw() = 0;

    // r mod n of a fresh draw.
    int below(int n) { return draw() % n; }
    // a + r / 32767 (b - a) of a fresh draw.
    double uniform(double a, double b) { return a + draw() / 32767.0 * (b - a); }
};

// The toolkit's generator, seeded once: the same seed gives the same draws on every platform.
class SeededDraws : public RandomDraws
{
public:
    explicit SeededDraws(quint32 seed) : m_generator(seed) {}
    int draw() override { return int(m_generator.bounded(32768u)); }

private:
    QRandomGenerator m_generator;
};

// Piecewise linear through 2^level + 1 knots drawn from [minLift, maxLift].
LiftProfile randomProfile(int length, int level, double minLift, double maxLift, RandomDraws &draws);

// Follows p1 up to a drawn segment k, bridges segment k linearly from p1's knot k to p2's knot
// k + 1, and follows p2 after it. child is overwritten (its storage reused).
void crossProfiles(const LiftProfile &p1, const LiftProfile &p2, int level, RandomDraws &draws,
                   LiftProfile &child);

// Advances the profile by one segment and holds its last entry over the freed end.
void shiftProfile(LiftProfile &profile, int level);

// Adds a triangular bump of a drawn height on a drawn knot, at most maxLift / 2^(level -
// firstLevel) either way and kept within [minLift, maxLift]; the last entry is never changed.
void bumpProfile(LiftProfile &profile, int level, int firstLevel, double minLift, double maxLift,
                 RandomDraws &draws);
