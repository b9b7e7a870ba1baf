#pragma once

#include "track/pipelinesettings.h"
#include "track/trackvaluestore.h"

// A wind vector: where the air moves to, m/s.
struct WindVector
{
    double east = 0;
    double north = 0;
};

// The stored "wind_e" and "wind_n" of the track when both are present, else the settings'
// windE and windN. A stored text that does not parse counts as 0.
WindVector trackWind(const QString &trackName, const TrackValueStore &values,
                     const PipelineSettings &settings);

struct WindSummary
{
    double speed = 0;     // m/s
    double direction = 0; // deg the wind blows from, 0..360
};

// Speed and direction of trackWind: speed = sqrt(e^2 + n^2), direction = atan2(-e, -n) in degrees,
// plus 360 when negative.
WindSummary windSummary(const QString &trackName, const TrackValueStore &values,
                        const PipelineSettings &settings);
WindSummary windSummary(const WindVector &wind);

// The inverse of windSummary: the wind of that speed blowing from that direction,
// east = -speed * sin(direction), north = -speed * cos(direction).
WindVector windVector(const WindSummary &summary);
