#pragma once

#include <QPointF>
#include <QVector>

// Distance from a point to a segment, and where along the segment the closest point lies.
struct SegmentDistance
{
    float distance = 0; // same units as the points
    float fraction = 0; // 0 at a, 1 at b
};

// Computed in single precision. A segment shorter than 1e-6 counts as the point a.
SegmentDistance segmentDistance(const QPointF &a, const QPointF &b, const QPointF &p);

// The hover rule of the track views: over consecutive points of a polyline (in pixels) with
// a parameter per point, the segment nearest to p (an earlier segment wins a tie) and the
// parameter interpolated at its closest point. found is false when there is no segment or the
// nearest one is not closer than tolerance.
struct PolylineHit
{
    bool found = false;
    double parameter = 0;
    float distance = 0;
};

PolylineHit nearestOnPolyline(const QVector<QPointF> &points, const QVector<double> &parameters,
                              const QPointF &p, double tolerance);
