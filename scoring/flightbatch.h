#pragma once

#include "scoring/flightmodel.h"

#include <vector>

// Candidates flown side by side in the lanes of the widest vectors the processor has, with the
// atmosphere and the trigonometry as polynomials: each row within 1e-9 relative of the exact
// flight, and bit for bit the same whatever the lane, the other candidates of the batch or the
// instruction set.
class FlightBatch
{
public:
    static constexpr int Lanes = 8;

    // The instruction sets there is a build of; Portable runs everywhere.
    enum class Isa { Portable, Avx2, Avx512 };
    static bool available(Isa isa);
    // The widest available one, used unless a caller picks another.
    static Isa bestIsa();

    // Flies count (1 .. Lanes) profiles of start.length entries each. start and the profiles
    // must outlive the paths read afterwards.
    void fly(const FlightStart &start, const double *const *profiles, int count);
    void fly(const FlightStart &start, const double *const *profiles, int count, Isa isa);

    // Lane l's flight after fly().
    FlightPath path(int lane) const;

private:
    const FlightStart *m_start = nullptr;
    const double *m_profiles[Lanes] = {};
    std::vector<double> m_lift; // interleaved: entry i of lane l at [i * Lanes + l]
    std::vector<double> m_height, m_distance, m_pathAngle, m_airspeed;
    int m_sizes[Lanes] = {};
};
