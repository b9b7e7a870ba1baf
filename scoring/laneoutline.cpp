/*
 * Walks the centre line once and collects its two sides, solving at each vertex one inverse
 * geodesic for the direction and two direct ones for the side points.
 */
#include "scoring/laneoutline.h"

#include "views/mapgeometry.h"

#include <GeographicLib/Geodesic.hpp>

QVariantList laneOutline(const QVariantList &centreLine, double halfWidth)
{
    const int n = centreLine.size();
    if (n < 2)
        return {};
    const GeographicLib::Geodesic &wgs84 = GeographicLib::Geodesic::WGS84();
    const auto lat = [&](int i) { return latOf(centreLine[i].toMap()); };
    const auto lng = [&](int i) { return lngOf(centreLine[i].toMap()); };
    QVariantList right, left;
    for (int i = 0; i < n; ++i) {
        double azi1 = 0, azi2 = 0;
        double azimuth = 0;
        if (i < n - 1) {
            wgs84.Inverse(lat(i), lng(i), lat(i + 1), lng(i + 1), azi1, azi2);
            azimuth = azi1;
        } else {
            // No next vertex here, so azi2 is used: it is the forward azimuth on arrival and needs
            // no half turn.
            wgs84.Inverse(lat(i - 1), lng(i - 1), lat(i), lng(i), azi1, azi2);
            azimuth = azi2;
        }
        double sideLat = 0, sideLon = 0;
        wgs84.Direct(lat(i), lng(i), azimuth + 90, halfWidth, sideLat, sideLon);
        right.append(latLngMap(sideLat, sideLon));
        wgs84.Direct(lat(i), lng(i), azimuth - 90, halfWidth, sideLat, sideLon);
        // Prepending brings the left side back from the end: three vertices give R0 R1 R2 L2 L1
        // L0, a ring that doesn't cross over between the sides.
        left.prepend(latLngMap(sideLat, sideLon));
    }
    return right + left;
}
