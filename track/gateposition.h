#pragma once

#include "track/tracksample.h"

// Where a gate stands in a track's frame: east and north of the exit point (m, from the geodesic
// distance and azimuth) and its height above the track's ground reference (its hMSL minus the
// ground's hMSL, which every sample carries as hMSL - elevation). Gate files give a gate's height
// above sea level only, so this puts gates at their real height in the side and front views.
// A gate stands on the ground: its place comes from its latitude and longitude whether or not
// the track is drawn in the air mass (a gate has no planar position of its own to move).
struct GatePosition
{
    double east = 0;
    double north = 0;
    double height = 0;
};

GatePosition gatePosition(const TrackSample &exitSample, const TrackSample &gate);
