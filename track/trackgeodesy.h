#pragma once

#include "track/tracksample.h"

// pi as the track computations write it in every conversion between degrees and radians.
constexpr double TrackPi = 3.14159265359;

// Distance (m) and forward azimuth at a (radians, clockwise from north) from a to b.
// With wind adjustment off and both samples carrying lat/lon: WGS84 geodesic (inverse
// problem). Otherwise planar from the samples' east/north, which hold air-mass positions
// when wind adjustment is on.
double geodesicDistance(const TrackSample &a, const TrackSample &b, bool windAdjustment);
double geodesicAzimuth(const TrackSample &a, const TrackSample &b, bool windAdjustment);

// Both at once, from a single inverse solution.
struct GeodesicVector
{
    double distance = 0; // m
    double azimuth = 0;  // rad
};
GeodesicVector geodesicVector(const TrackSample &a, const TrackSample &b, bool windAdjustment);
