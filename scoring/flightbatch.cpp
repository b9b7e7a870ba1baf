/*
 * Flies up to eight lift profiles at once: fly() interleaves them by lane and hands them to the
 * kernel built for the chosen instruction set, then path() exposes one lane's rows in place
 * through a stride. The row arrays belong to the batch and are reused, so another fly() overwrites
 * or reallocates what earlier paths point to.
 */
#include "scoring/flightbatch.h"

#include "scoring/flightbatchisa.h"

#include <algorithm>

bool FlightBatch::available(Isa isa)
{
    switch (isa) {
    case Isa::Portable:
        return true;
#if defined(__x86_64__)
    case Isa::Avx2:
        return __builtin_cpu_supports("avx2");
    case Isa::Avx512:
        return __builtin_cpu_supports("avx512f");
#else
    case Isa::Avx2:
    case Isa::Avx512:
        return false;
#endif
    }
    return false;
}

FlightBatch::Isa FlightBatch::bestIsa()
{
    // The processor is queried on the first call only; the tests run from widest to narrowest, so
    // the first hit is the best.
    static const Isa best = available(Isa::Avx512) ? Isa::Avx512
                            : available(Isa::Avx2) ? Isa::Avx2
                                                   : Isa::Portable;
    return best;
}

void FlightBatch::fly(const FlightStart &start, const double *const *profiles, int count)
{
    fly(start, profiles, count, bestIsa());
}

void FlightBatch::fly(const FlightStart &start, const double *const *profiles, int count, Isa isa)
{
    m_start = &start;
    // One slot per lane for each profile entry: entry 3 of lane 2 sits at 3 * 8 + 2 = 26.
    const size_t entries = size_t(start.length) * Lanes;
    m_lift.resize(entries);
    m_height.resize(entries);
    m_distance.resize(entries);
    m_pathAngle.resize(entries);
    m_airspeed.resize(entries);
    // Unused lanes fly a copy of the first profile: real numbers, never read.
    for (int l = 0; l < Lanes; ++l) {
        m_profiles[l] = l < count ? profiles[l] : profiles[0];
        const double *profile = m_profiles[l];
        double *lift = m_lift.data() + l;
        for (int i = 0; i < start.length; ++i)
            lift[size_t(i) * Lanes] = profile[i];
    }
    const flightbatchisa::Rows rows{m_height.data(), m_distance.data(), m_pathAngle.data(),
                                    m_airspeed.data()};
    // Remains the choice when the requested set is not available here, so no unsupported
    // instruction is run.
    flightbatchisa::Kernel kernel = flightbatchisa::flyPortable;
#if defined(__x86_64__)
    if (isa == Isa::Avx2 && available(isa))
        kernel = flightbatchisa::flyAvx2;
    else if (isa == Isa::Avx512 && available(isa))
        kernel = flightbatchisa::flyAvx512;
#endif
    // Lanes from count on start as not flying, so the padding copies cannot keep the integration
    // going after the real flights have ended.
    kernel(start, m_lift.data(), std::clamp(count, 1, int(Lanes)), rows, m_sizes);
}

FlightPath FlightBatch::path(int lane) const
{
    FlightPath path;
    path.start = m_start;
    // The caller's own profile, not the interleaved copy: lift is indexed by row alone, while the
    // state arrays below step by stride.
    path.lift = m_profiles[lane];
    path.height = m_height.data() + lane;
    path.distance = m_distance.data() + lane;
    path.pathAngle = m_pathAngle.data() + lane;
    path.airspeed = m_airspeed.data() + lane;
    path.stride = Lanes;
    path.rows = m_sizes[lane];
    return path;
}
