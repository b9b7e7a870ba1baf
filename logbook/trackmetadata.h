#pragma once

#include "track/tracksample.h"

#include <QDateTime>

// What a logbook row records about a track's samples. Nothing of it can be worked out for
// an empty track (valid is false then). A time that does not parse takes no part: the start is
// invalid when the first sample's time is, and there is no duration unless both ends have one.
struct TrackMetadata
{
    bool valid = false;
    bool hasDuration = false;
    QDateTime start;           // first sample's time
    qint64 duration = 0;       // ms from the first to the last sample's time
    qint64 samplePeriod = 0;   // median interval between consecutive valid times, ms; 0 without one
    qint64 minLat = 900000000; // degrees x 10^7, truncated towards zero
    qint64 maxLat = -900000000;
    qint64 minLon = 1800000000;
    qint64 maxLon = -1800000000;
};

TrackMetadata trackMetadata(const TrackData &track);
