#pragma once

#include "track/tracksample.h"

#include <QVariantList>
#include <QVariantMap>
#include <QVector>

#include <optional>

// The map's visible box as the page last reported it, degrees.
struct MapBounds
{
    double swLat = 0;
    double swLng = 0;
    double neLat = 0;
    double neLng = 0;
};

// The nearest point of the shown path to the pointer.
struct PathHit
{
    double distance = 1.7976931348623157e308; // pixels; the largest double when nothing was searched
    double time = 0;                          // trackTime of the nearest point
};

// Metres per pixel of the map: the latitude span over the view height, with an Earth
// circumference of 40 075 000 m. Zero while the view has no height, so that nothing is thinned
// away for a map that is not on screen.
double metersPerPixel(const MapBounds &bounds, int heightPixels);

// Indices of the samples that go on the map at a scale of `metersPerPixel`: the first sample,
// then every sample whose horizontal distance from the last kept one is at least that (or not
// a number), restricted afterwards to trackTime within [lower, upper]. A kept sample outside the
// range still becomes the reference, so the points do not shift as the range moves.
QVector<int> thinnedPathIndices(const TrackData &track, double metersPerPixel, double lower, double upper);

// The position form that crosses the bridge: {"lat": degrees, "lng": degrees}.
QVariantMap latLngMap(double lat, double lng);
// Its two numbers (0 when missing), for the positions the viewer makes itself; what the page
// sends goes through latLngOf.
double latOf(const QVariantMap &position);
double lngOf(const QVariantMap &position);

struct LatLng
{
    double lat = 0;
    double lng = 0;
};
// A position the page sent, or nothing when "lat" or "lng" is missing, no number or not
// finite: such a message is dropped, never read as (0, 0).
std::optional<LatLng> latLngOf(const QVariantMap &position);
// The box of two corners the page sent, or nothing unless both are positions.
std::optional<MapBounds> mapBoundsOf(const QVariantMap &southWest, const QVariantMap &northEast);

// The samples at `indices` as a list of such maps, in order.
QVariantList latLngList(const TrackData &track, const QVector<int> &indices);

// Position in view pixels of a map position, linear between the bounds over a view of
// `width` x `height` (y grows downwards from the north-east corner's latitude).
double pixelX(const MapBounds &bounds, int width, double lng);
double pixelY(const MapBounds &bounds, int height, double lat);

// Nearest point to the pointer's map position on the segments between consecutive samples whose
// trackTimes both lie in [lower, upper], measured in view pixels. A track of fewer than two samples finds
// nothing.
PathHit nearestPathPoint(const TrackData &track, const MapBounds &bounds, int width, int height,
                         double pointerLat, double pointerLng, double lower, double upper);
