#pragma once

#include <QVariantList>
#include <QVariantMap>

// Lines on the map, whose page joins vertices by straight lines in latitude and longitude.
// Positions are {"lat", "lng"} maps in degrees.

// The points that make the straight drawing of p1 -> p2 follow the WGS84 geodesic to within
// `tolerance` metres (the map's metres per pixel): the geodesic's midpoint when it lies farther
// than that from the plain average of the ends, with both halves split the same way, to at most
// 8 levels (255 points). The caller appends p1 before and p2 after. Segments far too short
// to stray that much return at once, without solving a geodesic.
void appendGeodesicPoints(QVariantList &list, const QVariantMap &p1, const QVariantMap &p2, double tolerance,
                          int depth = 0);

// The vertices in order, each pair of neighbours joined by appendGeodesicPoints.
QVariantList geodesicPolyline(const QVariantList &vertices, double tolerance);
