#include "plot/plotvalues.h"

#include "track/trackgeodesy.h"
#include "track/trackpipeline.h"

#include <cmath>

namespace {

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
    return std::atan2(sample.velD, horizontalSpeed(sample)) / TrackPi * 180;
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
    return v * v / 2 + sample.elevation * StandardGravity;
}

double PlotEnergyRate::value(const TrackSample &sample) const
{
    return totalSpeed(sample) * sample.acceleration - sample.velD * StandardGravity;
}
