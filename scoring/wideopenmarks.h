#pragma once

#include "scoring/wideopenrace.h"

#include <QVariantList>
#include <QVector>

// What the wide-open races draw on the map, as {"lat", "lng"} paths: the lane's centre line from
// R to S and its outline, and the marks of the result. Every line is joined by
// appendGeodesicPoints with the tolerance (the map's metres per pixel).
struct WideOpenMapMarks
{
    QVariantList centreLine;
    QVariantList outline;        // a polygon
    QVector<QVariantList> marks; // polylines
};

// With W = laneWidth and D(Q, a) the point W metres from Q along bearing + a:
// the cross at R, D(R, 45) -> D(R, 225) and D(R, -45) -> D(R, -225), when there is no result;
// the finish line at R, D(R, -90) -> D(R, 90), for a finish.
WideOpenMapMarks wideOpenSpeedMarks(const WideOpenLane &lane, const WideOpenSpeedResult &result,
                                    double tolerance);

// For a distance: the chevron D(R, 45) -> R -> D(R, -45) when the pilot passed R, the chevron
// D(S, 135) -> S -> D(S, -135) when he never reached the start, else the line across the lane
// D(P, -90) -> D(P, 90) at the crossing P put on the lane; the cross at R without a distance.
WideOpenMapMarks wideOpenDistanceMarks(const WideOpenLane &lane, const WideOpenDistanceResult &result,
                                       double tolerance);
