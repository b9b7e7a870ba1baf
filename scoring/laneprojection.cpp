#include "scoring/laneprojection.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Gnomonic.hpp>
#include <GeographicLib/Math.hpp>

#include <cmath>

namespace {

const GeographicLib::Geodesic &wgs84()
{
    return GeographicLib::Geodesic::WGS84();
}

bool isPosition(const GeoPosition &p)
{
    return std::isfinite(p.lat) && std::isfinite(p.lon);
}

// The plain average of two longitudes, unless they lie more than half the world apart: then
// the average across the antimeridian, which is the lane's middle (the plain one would lie on
// the far side of the Earth, beyond every projection's horizon).
double middleLongitude(double a, double b)
{
    if (std::fabs(b - a) <= 180)
        return (a + b) / 2;
    return a + GeographicLib::Math::AngDiff(a, b) / 2;
}

// A converged iteration moves by nanometres; a millimetre after ten steps means it has not.
constexpr double SettledStep = 1e-3; // m

} // namespace

GeoPosition directPosition(const GeoPosition &from, double bearing, double distance)
{
    GeoPosition to;
    wgs84().Direct(from.lat, from.lon, bearing, distance, to.lat, to.lon);
    return to;
}

double positionDistance(const GeoPosition &a, const GeoPosition &b)
{
    double s12 = 0;
    wgs84().Inverse(a.lat, a.lon, b.lat, b.lon, s12);
    return s12;
}

double positionAzimuth(const GeoPosition &a, const GeoPosition &b)
{
    double azi1 = 0, azi2 = 0;
    wgs84().Inverse(a.lat, a.lon, b.lat, b.lon, azi1, azi2);
    return azi1;
}

LaneProjection projectOntoLane(const GeoPosition &start, const GeoPosition &end, const GeoPosition &position)
{
    LaneProjection result;
    if (!isPosition(start) || !isPosition(end) || !isPosition(position))
        return result;
    const GeographicLib::Gnomonic gnomonic(wgs84());
    double lat = (start.lat + end.lat) / 2;
    double lon = middleLongitude(start.lon, end.lon);
    double step = 0;
    for (int i = 0; i < 10; ++i) {
        double ax, ay, bx, by, cx, cy, azi, rk;
        // Beyond the horizon Forward gives not-a-number, which carries through to the end.
        gnomonic.Forward(lat, lon, start.lat, start.lon, ax, ay, azi, rk);
        gnomonic.Forward(lat, lon, end.lat, end.lon, bx, by, azi, rk);
        gnomonic.Forward(lat, lon, position.lat, position.lon, cx, cy, azi, rk);
        const double dx = bx - ax;
        const double dy = by - ay;
        const double length2 = dx * dx + dy * dy;
        if (!(length2 > 0))
            return result; // the ends coincide: no line to project onto
        const double u = ((cx - ax) * dx + (cy - ay) * dy) / length2;
        const double fx = ax + u * dx;
        const double fy = ay + u * dy;
        step = std::hypot(fx, fy);
        gnomonic.Reverse(lat, lon, fx, fy, lat, lon, azi, rk);
    }
    result.point = {lat, lon};
    result.valid = isPosition(result.point) && step <= SettledStep;
    return result;
}

LaneOffsets laneOffsets(const GeoPosition &start, const GeoPosition &end, const GeoPosition &point)
{
    return {positionDistance(start, point), positionDistance(end, point)};
}

double laneAlong(const LaneOffsets &offsets, double laneLength)
{
    return offsets.fromStart > offsets.fromEnd ? offsets.fromStart : laneLength - offsets.fromEnd;
}

double laneAlong(const GeoPosition &start, const GeoPosition &end, double laneLength,
                 const GeoPosition &point)
{
    return laneAlong(laneOffsets(start, end, point), laneLength);
}
