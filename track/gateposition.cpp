/*
 * Splits the distance from exit to gate into east and north; the azimuth is in radians clockwise
 * from north, so sine gives east.
 */
#include "track/gateposition.h"

#include "track/trackgeodesy.h"

#include <cmath>

GatePosition gatePosition(const TrackSample &exitSample, const TrackSample &gate)
{
    const GeodesicVector v = geodesicVector(exitSample, gate, false);
    const double ground = exitSample.hMSL - exitSample.elevation;
    return {std::sin(v.azimuth) * v.distance, std::cos(v.azimuth) * v.distance, gate.hMSL - ground};
}
