/*
 * Turns one navigation solution into the numbers the tones are judged by: corrected speeds, glide
 * ratios, dive angle, and the direction and distance to a target. solutionTerms has to run first,
 * because deviceQuantity and the distance check take the divisor, distance and heading errors from
 * its result. Nothing is kept between calls, so equal inputs give equal values.
 */
#include "simulation/devicequantity.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double pi = 3.14159265359;
constexpr float piF = 3.14159265359f;
constexpr float earthRadius = 6371100.0f; // m

// One entry per 2^20 mm of height.
constexpr qint32 altitudeCorrection[12] = {1024, 1077, 1135, 1197, 1265, 1338,
                                           1418, 1505, 1600, 1704, 1818, 1944};

// Takes off one turn at most, so d has to lie within [-540, 540]. A bearing of 350 minus a heading
// of 10 gives 340, which becomes -20; 180 and -180 both stay as they are.
qint32 wrapDegrees(qint32 d)
{
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

qint32 headingDegrees(const NavSolution &nav)
{
    // Adds half a degree before dividing, which rounds to nearest for headings of zero and up.
    // 359.6 degrees gives 360, not 0; wrapDegrees absorbs that in the differences.
    return (nav.heading + 50000) / 100000;
}

float radians(qint32 e7)
{
    return float(e7) / 10000000.0f * piF / 180.0f;
}

// 180 - err to the right, -180 - err to the left: largest when on course.
qint32 courseValue(qint32 err)
{
    // An error of 10 gives 170 and one of -10 gives -170, so the value jumps between the ends of
    // its range as the heading crosses the course.
    return err >= 0 ? 180 - err : -180 - err;
}

qint32 corrected(qint32 speed, qint32 divisor)
{
    // Multiplied in 64 bits, since speed * 1024 no longer fits 32 bits from 2097152 cm/s on. With
    // divisor 1135, 5000 becomes 4511.
    return qint32(qint64(speed) * 1024 / divisor);
}

} // namespace

qint32 altitudeDivisor(qint32 hMSL, bool useSas)
{
    if (!useSas || hMSL < 0)
        return 1024;
    // Keeps k at 10 or below, so that t[k + 1] stays inside the table.
    if (hMSL >= 11 * (1 << 20))
        return 1944;
    const qint32 k = hMSL / (1 << 20);
    // Position between two entries in 1/1024 steps. At 1572864 mm, k is 1 and f is 512, giving
    // 1077 + 58 * 512 / 1024 = 1106.
    const qint32 f = (hMSL / 1024) % 1024;
    const qint32 *t = altitudeCorrection;
    return t[k] + (t[k + 1] - t[k]) * f / 1024;
}

SolutionTerms solutionTerms(const NavSolution &nav, const DeviceConfig &config)
{
    SolutionTerms terms;
    terms.divisor = altitudeDivisor(nav.hMSL, config.useSas != 0);

    const float lat1 = radians(nav.lat);
    const float lat2 = radians(config.lat);
    const float dLat = lat2 - lat1;
    const float dLon = radians(config.lon) - radians(nav.lon);
    const float sLat = std::sin(dLat / 2.0f);
    const float sLon = std::sin(dLon / 2.0f);
    // Haversine formula; c below is the angle between the two points in radians.
    float a = sLat * sLat + std::cos(lat1) * std::cos(lat2) * sLon * sLon;
    a = std::fmin(std::fmax(a, 0.0f), 1.0f); // rounding must not take sqrt(1 - a) below zero
    const float c = 2.0f * std::atan2(std::sqrt(a), std::sqrt(1.0f - a));
    terms.distance = qint32(std::lround(earthRadius * c));

    const float y = std::sin(dLon) * std::cos(lat2);
    const float x = std::cos(lat1) * std::sin(lat2) - std::sin(lat1) * std::cos(lat2) * std::cos(dLon);
    float bearing = std::atan2(y, x) * 180.0f / piF;
    if (bearing < 0)
        bearing += 360.0f;
    // A tiny negative bearing plus 360 can round to exactly 360 in float.
    if (bearing >= 360.0f)
        bearing -= 360.0f;
    const qint32 heading = headingDegrees(nav);
    terms.navError = wrapDegrees(qint32(std::lround(bearing)) - heading);
    terms.fixedError = wrapDegrees(qint32(config.bearing) - heading);
    return terms;
}

bool beyondNavigationRange(const SolutionTerms &terms, const DeviceConfig &config)
{
    return config.maxDist != 0 && terms.distance >= config.maxDist;
}

bool belowNavigationEnd(const NavSolution &nav, const DeviceConfig &config)
{
    return config.endNav != 0 && qint64(nav.hMSL) <= qint64(config.dzElevation) + config.endNav;
}

qint32 diveAngle(const NavSolution &nav, int scale)
{
    return qint32(std::atan2(double(nav.velD), double(nav.gSpeed)) * 180.0 / pi * scale);
}

std::optional<QuantityValue> deviceQuantity(int mode, const NavSolution &nav, const SolutionTerms &terms,
                                            const DeviceConfig &config, qint64 lo, qint64 hi)
{
    QuantityValue q;
    q.lo = lo;
    q.hi = hi;
    switch (mode) {
    case 0:
        q.value = corrected(nav.gSpeed, terms.divisor);
        return q;
    case 1:
        q.value = corrected(nav.velD, terms.divisor);
        return q;
    case 2:
    case 3: {
        const qint32 over = mode == 2 ? nav.gSpeed : nav.velD;
        const qint32 under = mode == 2 ? nav.velD : nav.gSpeed;
        // Level flight (mode 2) or no ground speed (mode 3) has no ratio.
        if (under == 0)
            return std::nullopt;
        // 3000 over 1500 gives 20000; a limit of 200 in the file is scaled to 20000 as well.
        q.value = qint32(qint64(over) * 10000 / under);
        // The file gives glide ratios in hundredths.
        q.lo = lo * 100;
        q.hi = hi * 100;
        return q;
    }
    case 4:
        q.value = corrected(nav.speed3D, terms.divisor);
        return q;
    case 5:
    case 7: {
        const qint32 err = mode == 5 ? terms.navError : terms.fixedError;
        if (mode == 5 && beyondNavigationRange(terms, config))
            return std::nullopt;
        if (belowNavigationEnd(nav, config))
            return std::nullopt;
        // Close enough to the course, the quantity has no value, but only when mode2 selects this
        // same mode.
        if (config.mode2 == mode && config.minAngle != 0 && std::abs(err) <= config.minAngle)
            return std::nullopt;
        q.value = courseValue(err);
        q.lo = -180;
        q.hi = 180;
        return q;
    }
    case 6: {
        const qint32 range = config.maxDist != 0 ? config.maxDist : 10000;
        // Grows as the target nears: with a range of 10000, a distance of 2500 gives 7500, and
        // anything beyond the range gives 0.
        q.value = terms.distance < range ? range - terms.distance : 0;
        q.lo = 0;
        q.hi = range;
        return q;
    }
    case 11:
        q.value = diveAngle(nav, 1);
        return q;
    default:
        return std::nullopt;
    }
}
