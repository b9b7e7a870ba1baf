#include "plot/plotvalues.h"

#include <cmath>

namespace {

// Written with these digits on purpose: the conversions of the whole program use them.
constexpr double Pi = 3.14159265359;
constexpr double Gravity = 9.80665; // m/s^2

double horizontalSpeed(const TrackSample &s)
{
    return std::sqrt(s.airVelE * s.airVelE + s.airVelN * s.airVelN);
}

double totalSpeed(const TrackSample &s)
{
    return std::sqrt(s.airVelE * s.airVelE + s.airVelN * s.airVelN + s.velD * s.velD);
}

} // namespace

double PlotHorizontalSpeed::value(const TrackSample &sample) const
{
    return horizontalSpeed(sample);
}

double PlotTotalSpeed::value(const TrackSample &sample) const
{
    return totalSpeed(sample);
}

double PlotDiveAngle::value(const TrackSample &sample) const
{
    return std::atan2(sample.velD, horizontalSpeed(sample)) / Pi * 180;
}

double PlotGlideRatio::value(const TrackSample &sample) const
{
    // Level flight has no finite glide ratio; the plot shows it as 0.
    if (sample.velD == 0)
        return 0;
    return horizontalSpeed(sample) / sample.velD;
}

double PlotTotalEnergy::value(const TrackSample &sample) const
{
    const double v = totalSpeed(sample);
    return v * v / 2 + sample.elevation * Gravity;
}

double PlotEnergyRate::value(const TrackSample &sample) const
{
    return totalSpeed(sample) * sample.acceleration - sample.velD * Gravity;
}
