#pragma once

#include "simulation/deviceconfig.h"
#include "simulation/navsolution.h"

#include <optional>

// What the receiver derives from one solution before it picks its quantities.
struct SolutionTerms
{
    qint32 divisor = 1024; // altitude-corrected speed divisor A; speeds are used as v * 1024 / A
    qint32 distance = 0;   // m to the navigation target
    qint32 navError = 0;   // deg, bearing to the target minus heading, in [-180, 180]
    qint32 fixedError = 0; // deg, "Bearing" minus heading, in [-180, 180]
};

// The value of one quantity and the range it is judged against.
struct QuantityValue
{
    qint32 value = 0;
    qint64 lo = 0;
    qint64 hi = 0;
};

qint32 altitudeDivisor(qint32 hMSL, bool useSas);
SolutionTerms solutionTerms(const NavSolution &nav, const DeviceConfig &config);

// Navigation stops out of range ("Max_Dist") and low down ("End_Nav").
bool beyondNavigationRange(const SolutionTerms &terms, const DeviceConfig &config);
bool belowNavigationEnd(const NavSolution &nav, const DeviceConfig &config);

// The quantity `mode` selects, judged against [lo, hi] unless the quantity imposes its own
// range; nothing when the quantity has no value this time.
std::optional<QuantityValue> deviceQuantity(int mode, const NavSolution &nav, const SolutionTerms &terms,
                                            const DeviceConfig &config, qint64 lo, qint64 hi);

// atan2(velD, gSpeed) in degrees (scale 1) or hundredths of a degree (scale 100), truncated.
qint32 diveAngle(const NavSolution &nav, int scale);
