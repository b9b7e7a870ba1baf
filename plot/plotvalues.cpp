/*
 * Computes the six plot values that are not plain fields of a sample by passing the sample to the
 * track's flight quantity functions; displayValue applies the unit factor to the results
 * afterwards.
 */
#include "plot/plotvalues.h"

#include "track/flightquantities.h"

double PlotHorizontalSpeed::value(const TrackSample &sample) const
{
    return horizontalAirSpeed(sample);
}

double PlotTotalSpeed::value(const TrackSample &sample) const
{
    return totalAirSpeed(sample);
}

double PlotDiveAngle::value(const TrackSample &sample) const
{
    return diveAngle(sample);
}

double PlotGlideRatio::value(const TrackSample &sample) const
{
    return glideRatio(sample);
}

double PlotTotalEnergy::value(const TrackSample &sample) const
{
    return totalEnergy(sample);
}

double PlotEnergyRate::value(const TrackSample &sample) const
{
    return energyRate(sample);
}
