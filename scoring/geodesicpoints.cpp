#include "scoring/geodesicpoints.h"

#include "views/mapgeometry.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int maxDepth = 8;
constexpr double earthRadius = 6371000; // metres
constexpr double degree = 3.14159265358979323846 / 180;

// True when p1 -> p2 is too short for its geodesic to stray `tolerance` from the straight
// drawing: that distance is about L^2 tan(latitude) / 8R, here with a margin of four and
// more, so that the tracks' thousands of short segments skip the geodesic solutions.
bool surelyStraight(double lat1, double lon1, double lat2, double lon2, double tolerance)
{
    const double dx = (lon2 - lon1) * degree * std::cos((lat1 + lat2) / 2 * degree) * earthRadius;
    const double dy = (lat2 - lat1) * degree * earthRadius;
    const double steepest = std::tan(std::max(std::abs(lat1), std::abs(lat2)) * degree);
    return (dx * dx + dy * dy) * (1 + steepest) < 2 * earthRadius * tolerance;
}

} // namespace

void appendGeodesicPoints(QVariantList &list, const QVariantMap &p1, const QVariantMap &p2, double tolerance,
                          int depth)
{
    using GeographicLib::Geodesic;
    const Geodesic &wgs84 = Geodesic::WGS84();
    const double lat1 = latOf(p1), lon1 = lngOf(p1), lat2 = latOf(p2), lon2 = lngOf(p2);
    if (surelyStraight(lat1, lon1, lat2, lon2, tolerance))
        return;
    const GeographicLib::GeodesicLine line = wgs84.InverseLine(lat1, lon1, lat2, lon2, Geodesic::ALL);
    double midLat = 0, midLon = 0;
    line.Position(line.Distance() / 2, midLat, midLon);
    double d = 0;
    wgs84.Inverse((lat1 + lat2) / 2, (lon1 + lon2) / 2, midLat, midLon, d);
    // Written so that a distance that is not a number splits nothing.
    if (!(d > tolerance) || depth >= maxDepth)
        return;
    const QVariantMap mid = latLngMap(midLat, midLon);
    appendGeodesicPoints(list, p1, mid, tolerance, depth + 1);
    list.append(mid);
    appendGeodesicPoints(list, mid, p2, tolerance, depth + 1);
}

QVariantList geodesicPolyline(const QVariantList &vertices, double tolerance)
{
    QVariantList line;
    for (int i = 0; i < vertices.size(); ++i) {
        if (i > 0)
            appendGeodesicPoints(line, vertices[i - 1].toMap(), vertices[i].toMap(), tolerance);
        line.append(vertices[i]);
    }
    return line;
}
