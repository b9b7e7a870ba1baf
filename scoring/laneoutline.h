#pragma once

#include <QVariantList>

// The area of a lane on the map: the centre line's vertices ({"lat", "lng"} maps, at least two)
// moved halfWidth metres to the right of the line's direction, in order, followed by those moved
// to the left, in reverse order. The direction at a vertex is the geodesic's towards the next
// vertex; at the last vertex the one arriving from the vertex before. The outline's edges are not
// subdivided. Fewer than two vertices give no outline.
QVariantList laneOutline(const QVariantList &centreLine, double halfWidth);
