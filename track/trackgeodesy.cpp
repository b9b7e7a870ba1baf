/*
 * Gives distance and azimuth between two samples by one of two routes: the WGS84 inverse solution
 * or plane geometry on east/north. The three public functions share one test for the route, so a
 * distance and an azimuth asked for the same pair and switch agree with each other.
 */
#include "track/trackgeodesy.h"

#include <GeographicLib/Geodesic.hpp>

#include <cmath>

namespace {

bool onEllipsoid(const TrackSample &a, const TrackSample &b, bool windAdjustment)
{
    return !windAdjustment && a.hasLatLon && b.hasLatLon;
}

double planarDistance(const TrackSample &a, const TrackSample &b)
{
    const double dN = b.north - a.north;
    const double dE = b.east - a.east;
    return std::sqrt(dN * dN + dE * dE);
}

double planarAzimuth(const TrackSample &a, const TrackSample &b)
{
    // East goes first so that the angle runs clockwise from north: 1 m east and 0 m north gives
    // pi/2.
    return std::atan2(b.east - a.east, b.north - a.north);
}

double radians(double degrees)
{
    return degrees * TrackPi / 180;
}

} // namespace

double geodesicDistance(const TrackSample &a, const TrackSample &b, bool windAdjustment)
{
    if (!onEllipsoid(a, b, windAdjustment))
        return planarDistance(a, b);
    double s12 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, s12);
    return s12;
}

double geodesicAzimuth(const TrackSample &a, const TrackSample &b, bool windAdjustment)
{
    if (!onEllipsoid(a, b, windAdjustment))
        return planarAzimuth(a, b);
    double azi1 = 0, azi2 = 0;
    // Inverse gives azimuths in degrees; azi2, the one at b, is dropped.
    GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, azi1, azi2);
    return radians(azi1);
}

GeodesicVector geodesicVector(const TrackSample &a, const TrackSample &b, bool windAdjustment)
{
    GeodesicVector r;
    if (!onEllipsoid(a, b, windAdjustment)) {
        r.distance = planarDistance(a, b);
        r.azimuth = planarAzimuth(a, b);
        return r;
    }
    double azi1 = 0, azi2 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(a.lat, a.lon, b.lat, b.lon, r.distance, azi1, azi2);
    r.azimuth = radians(azi1);
    return r;
}
