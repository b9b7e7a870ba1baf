#pragma once

#include "track/trackgeodesy.h"
#include "track/tracksample.h"

#include <cmath>

// The quantities of one sample that plots, readouts, scoring and the optimiser all read, in SI
// units. Speeds are relative to the air mass (they equal the ground speeds with wind adjustment
// off); the vertical speed is positive downwards.

// Standard gravity, m/s^2.
constexpr double StandardGravity = 9.80665;

// sqrt(airVelE^2 + airVelN^2), m/s.
inline double horizontalAirSpeed(const TrackSample &s)
{
    return std::sqrt(s.airVelE * s.airVelE + s.airVelN * s.airVelN);
}

// sqrt(airVelE^2 + airVelN^2 + velD^2), m/s.
inline double totalAirSpeed(const TrackSample &s)
{
    return std::sqrt(s.airVelE * s.airVelE + s.airVelN * s.airVelN + s.velD * s.velD);
}

// Degrees below the horizon: positive while descending, 90 straight down.
inline double diveAngle(const TrackSample &s)
{
    return std::atan2(s.velD, horizontalAirSpeed(s)) / TrackPi * 180;
}

// Horizontal over vertical speed; negative while climbing. Level flight has no finite ratio
// and gives exactly 0.
inline double glideRatio(const TrackSample &s)
{
    if (s.velD == 0)
        return 0;
    return horizontalAirSpeed(s) / s.velD;
}

// Kinetic plus potential energy per unit mass above the ground reference, J/kg.
inline double totalEnergy(const TrackSample &s)
{
    const double v = totalAirSpeed(s);
    return v * v / 2 + s.elevation * StandardGravity;
}

// Rate of change of totalEnergy, J/kg/s.
inline double energyRate(const TrackSample &s)
{
    return totalAirSpeed(s) * s.acceleration - s.velD * StandardGravity;
}
