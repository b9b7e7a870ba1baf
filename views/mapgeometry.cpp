/*
 * Does the map's arithmetic without touching the view or the page: scale, path thinning, position
 * conversion and finding the path point under the pointer. Positions from the page are checked for
 * type and finiteness before they become LatLng or MapBounds. The pixel functions then map
 * linearly between those bounds, and the path search measures its distances with them.
 */
#include "views/mapgeometry.h"

#include <cmath>

double metersPerPixel(const MapBounds &bounds, int heightPixels)
{
    if (heightPixels <= 0)
        return 0;
    // One degree of latitude is about 111 319 m here, so a view of 0.01 degrees over 500 pixels
    // has about 2.2 m per pixel.
    return (bounds.neLat - bounds.swLat) * 4.0075e7 / 360 / heightPixels;
}

QVector<int> thinnedPathIndices(const TrackData &track, double metersPerPixel, double lower, double upper)
{
    QVector<int> indices;
    if (track.isEmpty())
        return indices;
    double reference = track[0].distance2D;
    // Only the output is filtered by time; the caller moves the reference itself, whether or not
    // the sample is listed.
    const auto take = [&](int i) {
        const double t = track[i].trackTime;
        if (lower <= t && t <= upper)
            indices.append(i);
    };
    take(0);
    for (int i = 1; i < track.size(); ++i) {
        // At 10 m per pixel, distances of 0, 4, 9, 12, 20 and 23 keep 0, 12 and 23, since 20 is
        // only 8 past the last kept one.
        const double step = track[i].distance2D - reference;
        // Written as "not below" so that a step that is not a number is taken too.
        if (!(step < metersPerPixel)) {
            // After a distance that is not a number the next sample is taken as well, and thinning
            // resumes from there.
            reference = track[i].distance2D;
            take(i);
        }
    }
    return indices;
}

namespace {

// Numbers only: the page sends numbers, and a text that happens to convert is no position.
std::optional<double> degreesOf(const QVariant &value)
{
    switch (value.userType()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        break;
    default:
        return std::nullopt;
    }
    const double degrees = value.toDouble();
    // Infinity and not-a-number are doubles as well, so the type check alone would let them
    // through.
    if (!std::isfinite(degrees))
        return std::nullopt;
    return degrees;
}

} // namespace

std::optional<LatLng> latLngOf(const QVariantMap &position)
{
    const std::optional<double> lat = degreesOf(position.value(QStringLiteral("lat")));
    const std::optional<double> lng = degreesOf(position.value(QStringLiteral("lng")));
    if (!lat || !lng)
        return std::nullopt;
    return LatLng{*lat, *lng};
}

std::optional<MapBounds> mapBoundsOf(const QVariantMap &southWest, const QVariantMap &northEast)
{
    const std::optional<LatLng> sw = latLngOf(southWest);
    const std::optional<LatLng> ne = latLngOf(northEast);
    if (!sw || !ne)
        return std::nullopt;
    return MapBounds{sw->lat, sw->lng, ne->lat, ne->lng};
}

QVariantMap latLngMap(double lat, double lng)
{
    QVariantMap map;
    map.insert(QStringLiteral("lat"), lat);
    map.insert(QStringLiteral("lng"), lng);
    return map;
}

double latOf(const QVariantMap &position)
{
    return position.value(QStringLiteral("lat")).toDouble();
}

double lngOf(const QVariantMap &position)
{
    return position.value(QStringLiteral("lng")).toDouble();
}

QVariantList latLngList(const TrackData &track, const QVector<int> &indices)
{
    QVariantList list;
    list.reserve(indices.size());
    for (int i : indices)
        list.append(latLngMap(track[i].lat, track[i].lon));
    return list;
}

double pixelX(const MapBounds &bounds, int width, double lng)
{
    // Divides by the box's longitude span, so the two corners must differ in longitude.
    return (lng - bounds.swLng) * width / (bounds.neLng - bounds.swLng);
}

double pixelY(const MapBounds &bounds, int height, double lat)
{
    return (bounds.neLat - lat) * height / (bounds.neLat - bounds.swLat);
}

// Projects the pointer onto each segment and keeps the closest point, with its time interpolated
// along the segment.
PathHit nearestPathPoint(const TrackData &track, const MapBounds &bounds, int width, int height,
                         double pointerLat, double pointerLng, double lower, double upper)
{
    PathHit hit;
    if (track.size() < 2)
        return hit;
    const auto x = [&](const TrackSample &s) { return pixelX(bounds, width, s.lon); };
    const auto y = [&](const TrackSample &s) { return pixelY(bounds, height, s.lat); };
    const double pointerX = pixelX(bounds, width, pointerLng);
    const double pointerY = pixelY(bounds, height, pointerLat);
    const auto inRange = [&](double t) { return lower <= t && t <= upper; };

    for (int i = 1; i < track.size(); ++i) {
        const TrackSample &a = track[i - 1];
        const TrackSample &b = track[i];
        if (!inRange(a.trackTime) || !inRange(b.trackTime))
            continue;
        const double ax = x(a), ay = y(a);
        const double dx = x(b) - ax, dy = y(b) - ay;
        const double length2 = dx * dx + dy * dy;
        double u = 0;
        // Two samples on the same spot give no direction to project on, so u stays 0 and the first
        // one stands for both.
        if (length2 > 1e-12) {
            u = ((pointerX - ax) * dx + (pointerY - ay) * dy) / length2;
            // Keeps the point between the two samples. For a segment from (0, 0) to (10, 0) and a
            // pointer at (4, 3), u is 0.4 and the distance 3.
            u = u < 0 ? 0 : (u > 1 ? 1 : u);
        }
        const double distance = std::hypot(ax + u * dx - pointerX, ay + u * dy - pointerY);
        // Of equally near points the earliest segment wins, and a distance that is not a number
        // never does.
        if (distance < hit.distance) {
            hit.distance = distance;
            hit.time = a.trackTime + u * (b.trackTime - a.trackTime);
        }
    }
    return hit;
}
