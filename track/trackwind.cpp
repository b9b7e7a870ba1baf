/*
 * Picks the wind that applies to a track and converts between components, which say where the air
 * goes, and speed with the direction it comes from.
 */
#include "track/trackwind.h"

#include "track/trackgeodesy.h"
#include "track/trackvaluetext.h"

#include <cmath>

WindVector trackWind(const QString &trackName, const TrackValueStore &values,
                     const PipelineSettings &settings)
{
    const QString east = values.trackValue(trackName, TrackValueKey::WindE);
    const QString north = values.trackValue(trackName, TrackValueKey::WindN);
    // One stored component alone is ignored, so a stored half is never mixed with one from the
    // settings.
    if (!east.isEmpty() && !north.isEmpty())
        return {storedNumber(east), storedNumber(north)};
    return {settings.windE, settings.windN};
}

WindSummary windSummary(const WindVector &wind)
{
    WindSummary r;
    r.speed = std::sqrt(wind.east * wind.east + wind.north * wind.north);
    // Air moving east at 5 m/s gives atan2(-5, -0), or -90 degrees, which becomes 270: wind from
    // the west.
    r.direction = std::atan2(-wind.east, -wind.north) * 180 / TrackPi;
    if (r.direction < 0)
        r.direction += 360;
    return r;
}

WindVector windVector(const WindSummary &summary)
{
    const double beta = summary.direction * TrackPi / 180;
    return {-std::sin(beta) * summary.speed, -std::cos(beta) * summary.speed};
}

WindSummary windSummary(const QString &trackName, const TrackValueStore &values,
                        const PipelineSettings &settings)
{
    return windSummary(trackWind(trackName, values, settings));
}
