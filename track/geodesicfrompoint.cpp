#include "track/geodesicfrompoint.h"

#include <cstring>

namespace {

// Equal bit for bit: 0 and -0 are different inputs to the inverse solution.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

GeodesicVector GeodesicFromPoint::to(const TrackSample &b)
{
    // Planar vectors depend on east and north, which change between calls; only positions on
    // the ellipsoid are remembered.
    if (!m_origin.hasLatLon || !b.hasLatLon)
        return geodesicVector(m_origin, b, false);
    if (m_hasLast && sameBits(b.lat, m_lastLat) && sameBits(b.lon, m_lastLon))
        return m_last;
    m_last = geodesicVector(m_origin, b, false);
    m_lastLat = b.lat;
    m_lastLon = b.lon;
    m_hasLast = true;
    return m_last;
}
