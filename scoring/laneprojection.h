#pragma once

// Geometry of a straight lane on the ground, on the WGS84 ellipsoid: the lane runs along the
// geodesic from its start S to its end R.

// A position, degrees.
struct GeoPosition
{
    double lat = 0;
    double lon = 0;
};

// The point `distance` metres from `from` along the azimuth `bearing` (degrees).
GeoPosition directPosition(const GeoPosition &from, double bearing, double distance);
// Geodesic distance (m) between two positions.
double positionDistance(const GeoPosition &a, const GeoPosition &b);
// Forward azimuth (degrees) at a of the geodesic from a to b.
double positionAzimuth(const GeoPosition &a, const GeoPosition &b);

struct LaneProjection
{
    // False when the position is not a number, lies beyond the horizon of a projection, the
    // two ends coincide, or the iteration has not settled: there is then no closest point.
    bool valid = false;
    GeoPosition point;
};

// The point of the geodesic through start and end closest to the position, by iterated
// gnomonic projection: ten times, project the ends and the position about the current
// estimate, take the foot of the perpendicular onto the ends' chord and carry it back. The
// first estimate is the midpoint of the ends' latitudes and longitudes (the shorter way round
// in longitude). The result counts as settled when the last step moved it by 1 mm at most.
LaneProjection projectOntoLane(const GeoPosition &start, const GeoPosition &end, const GeoPosition &position);

// The geodesic distances of a point on the lane from its start (dS) and its end (dR).
struct LaneOffsets
{
    double fromStart = 0;
    double fromEnd = 0;
};
LaneOffsets laneOffsets(const GeoPosition &start, const GeoPosition &end, const GeoPosition &point);

// How far along the lane a point of the lane's geodesic lies, from the start towards the end:
// dS when dS > dR, else laneLength - dR. Negative behind the start, laneLength at the end, more
// past it.
double laneAlong(const LaneOffsets &offsets, double laneLength);
double laneAlong(const GeoPosition &start, const GeoPosition &end, double laneLength,
                 const GeoPosition &point);
