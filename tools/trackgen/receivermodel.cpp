/*
 * Each true fix becomes one row through random processes whose state carries over from fix to fix.
 * The flight phase sets target accuracies, the smoothed accuracies scale the position drift and
 * velocity noise, and the noisy values are rounded last. One generator feeds every step, so
 * adding, removing or reordering a draw changes the rows a seed gives. Fixes must come in time
 * order, one call each, because the time stamp counts calls and the step length is fixed.
 */
#include "tools/trackgen/receivermodel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;
constexpr double kSemiMajorAxis = 6378137.0;
constexpr double kEccentricity2 = 6.69437999014e-3; // WGS84

// Rounds to the number of decimals the file shows; adding 0.0 turns -0 into 0.
double rounded(double value, double scale)
{
    return std::round(value * scale) / scale + 0.0;
}

constexpr double kMilli = 1e3;
constexpr double kSeventh = 1e7;
constexpr double kFifth = 1e5;

} // namespace

ReceiverModel::ReceiverModel(qint64 startMsecs, double rateHz, quint64 seed)
    : m_startMsecs(startMsecs), m_rateHz(rateHz), m_dt(1.0 / rateHz), m_random(seed)
{}

ReceiverModel::Quality ReceiverModel::quality(const TrueFix &fix)
{
    if (fix.inAircraft)
        return {5.5, 8.0, 1.1, 6, 9};
    switch (fix.phase) {
    case FlightPhase::Freefall: {
        const double speed = std::sqrt(fix.vE * fix.vE + fix.vN * fix.vN + fix.vU * fix.vU);
        return {2.2, 3.3, 0.45 + 0.004 * speed, 9, 14};
    }
    case FlightPhase::Canopy:
        return {1.9, 3.0, 0.4, 10, 14};
    case FlightPhase::Ground:
    // Reached only with inAircraft false, since the test above returns first; such fixes get the
    // open-sky values.
    case FlightPhase::Aircraft:
        break;
    }
    return {1.8, 2.9, 0.35, 10, 14};
}

double ReceiverModel::markov(double value, double sigma, double timeConstant)
{
    // The noise factor keeps the long-run standard deviation at sigma whatever the rate. At 5 Hz
    // with a time constant of 1 s, decay is 0.819 and the factor 0.574, and their squares add up
    // to 1.
    const double decay = std::exp(-m_dt / timeConstant);
    return value * decay + sigma * std::sqrt(1 - decay * decay) * m_random.normal();
}

double ReceiverModel::drift(Drift &d, double sigma)
{
    // An integrated slow rate: large errors, but small changes from one fix to the next, as
    // in a real receiver's filtered positions.
    constexpr double rateTime = 5, pullBack = 30;
    // With these two time constants the value spreads about 30 * sqrt(5 / 35) = 11.3 times as far
    // as the rate, so the division makes sigma the spread of the value. Changing either constant
    // changes this divisor.
    d.rate = markov(d.rate, sigma / 11.3, rateTime);
    d.value += (d.rate - d.value / pullBack) * m_dt;
    return d.value;
}

void ReceiverModel::updateSatellites(const Quality &q)
{
    const double chance = m_random.uniform();
    if (m_numSV < q.minSV) {
        if (chance < 0.5 * m_dt)
            ++m_numSV;
    } else if (m_numSV > q.maxSV) {
        if (chance < 0.5 * m_dt)
            --m_numSV;
    } else if (chance < 0.15 * m_dt) {
        m_numSV += m_random.uniform() < 0.5 ? -1 : 1;
        m_numSV = std::clamp(m_numSV, q.minSV, q.maxSV);
    }
    m_numSV = std::clamp(m_numSV, 6, 14);
}

TrackGenRow ReceiverModel::observe(const TrueFix &fix)
{
    const Quality q = quality(fix);
    // A cold start: accuracies begin poor and settle over the first half minute.
    const double coldStart = 1 + 12 * std::exp(-fix.t / 6);
    m_wander = markov(m_wander, 1, 20);
    // The floor keeps the factor positive when m_wander falls below about -2.7.
    const double wander = std::max(0.6, 1 + 0.15 * m_wander);
    // The first fix jumps straight to its target instead of climbing from 0. Later ones close a
    // share of the gap, 1/15 at 5 Hz; the cap stops an overshoot at rates below 1/3 Hz.
    const double follow = m_first ? 1.0 : std::min(1.0, m_dt / 3);
    m_hAcc += (q.hAcc * coldStart * wander - m_hAcc) * follow;
    m_vAcc += (q.vAcc * coldStart * wander - m_vAcc) * follow;
    m_sAcc += (q.sAcc * coldStart * wander - m_sAcc) * follow;
    m_first = false;
    updateSatellites(q);

    const double errorE = drift(m_driftE, 0.2 * m_hAcc);
    const double errorN = drift(m_driftN, 0.2 * m_hAcc);
    const double errorU = drift(m_driftU, 0.2 * m_vAcc);
    m_noiseE = markov(m_noiseE, 0.2 * m_sAcc, 1);
    m_noiseN = markov(m_noiseN, 0.2 * m_sAcc, 1);
    m_noiseD = markov(m_noiseD, 0.3 * m_sAcc, 1);

    const double sinLat = std::sin(fix.lat * kDegree);
    const double w = std::sqrt(1 - kEccentricity2 * sinLat * sinLat);
    const double meridian = kSemiMajorAxis * (1 - kEccentricity2) / (w * w * w) + fix.h;
    const double prime = kSemiMajorAxis / w + fix.h;

    TrackGenRow row;
    // Computed from the index, so rounding does not add up: at 3 Hz the offsets are 0, 333, 667
    // and 1000 ms.
    row.msecsSinceEpoch = m_startMsecs + qint64(std::llround(double(m_index++) * 1000 / m_rateHz));
    row.lat = rounded(fix.lat + errorN / meridian / kDegree, kSeventh);
    row.lon = rounded(fix.lon + errorE / (prime * std::cos(fix.lat * kDegree)) / kDegree, kSeventh);
    row.hMSL = rounded(fix.h + errorU, kMilli);
    row.velN = rounded(fix.vN + m_noiseN, kMilli);
    row.velE = rounded(fix.vE + m_noiseE, kMilli);
    row.velD = rounded(-fix.vU + m_noiseD, kMilli);
    row.hAcc = rounded(m_hAcc, kMilli);
    row.vAcc = rounded(m_vAcc, kMilli);
    row.sAcc = rounded(m_sAcc, kMilli);
    // Heading and cAcc use the rounded velocities, so they agree with the columns written beside
    // them.
    double heading = std::atan2(row.velE, row.velN) / kDegree;
    if (heading < 0)
        heading += 360;
    row.heading = rounded(heading, kFifth);
    // A heading just below 360 can round up to 360, which belongs at 0.
    if (row.heading >= 360)
        row.heading = 0;
    const double speed = std::hypot(row.velE, row.velN);
    row.cAcc = rounded(speed > 0 ? std::min(180.0, row.sAcc / speed / kDegree) : 180.0, kFifth);
    row.gpsFix = 3;
    row.numSV = m_numSV;
    return row;
}
