#pragma once

#include "track/trackgeodesy.h"

// geodesicVector from one fixed point to sample after sample, with the wind switch off. A
// receiver at rest reports the same position fix after fix; such a repeat takes the last
// solution again instead of solving the inverse problem anew, which would give it bit for bit.
class GeodesicFromPoint
{
public:
    explicit GeodesicFromPoint(const TrackSample &origin) : m_origin(origin) {}

    GeodesicVector to(const TrackSample &b);

private:
    TrackSample m_origin;
    bool m_hasLast = false;
    double m_lastLat = 0;
    double m_lastLon = 0;
    GeodesicVector m_last;
};
