#include "scoring/geodesicpoints.h"

#include "views/mapgeometry.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>

namespace {

constexpr int maxDepth = 8;

} // namespace

void appendGeodesicPoints(QVariantList &list, const QVariantMap &p1, const QVariantMap &p2, double tolerance,
                          int depth)
{
    using GeographicLib::Geodesic;
    const Geodesic &wgs84 = Geodesic::WGS84();
    const double lat1 = latOf(p1), lon1 = lngOf(p1), lat2 = latOf(p2), lon2 = lngOf(p2);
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
