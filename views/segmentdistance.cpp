/*
 * Finds the point of a polyline closest to a given point by measuring each segment in turn, and
 * interpolates the polyline's parameter there.
 */
#include "views/segmentdistance.h"

#include <QVector2D>

#include <limits>

SegmentDistance segmentDistance(const QPointF &a, const QPointF &b, const QPointF &p)
{
    const QVector2D va(a), vb(b), vp(p);
    const QVector2D d = vb - va;
    const float length2 = d.lengthSquared();
    SegmentDistance r;
    // The squared length is compared, so 1e-12 stands for a length of 1e-6. This keeps the
    // division below away from zero; fraction stays 0.
    if (length2 <= 1e-12f) {
        r.distance = (vp - va).length();
        return r;
    }
    // Projects p onto the line through a and b. For a (0, 0), b (10, 0) and p (4, 3), f is 40 /
    // 100 = 0.4 and the distance 3. Values outside 0 to 1 fall beyond an end, which is then the
    // closest point.
    const float f = QVector2D::dotProduct(vp - va, d) / length2;
    if (f < 0) {
        r.distance = (vp - va).length();
    } else if (f > 1) {
        r.fraction = 1;
        r.distance = (vp - vb).length();
    } else {
        r.fraction = f;
        r.distance = (va + f * d - vp).length();
    }
    return r;
}

PolylineHit nearestOnPolyline(const QVector<QPointF> &points, const QVector<double> &parameters,
                              const QPointF &p, double tolerance)
{
    PolylineHit hit;
    // If the lists differ in length, the surplus entries of the longer one are ignored.
    const int n = std::min(points.size(), parameters.size());
    float best = std::numeric_limits<float>::infinity();
    for (int i = 0; i + 1 < n; ++i) {
        const SegmentDistance s = segmentDistance(points[i], points[i + 1], p);
        if (s.distance < best) {
            best = s.distance;
            // Parameters 5 and 7 with a fraction of 0.4 give 5.8.
            hit.parameter = parameters[i] + (parameters[i + 1] - parameters[i]) * s.fraction;
        }
    }
    // With fewer than two points this is still infinity, which no tolerance exceeds.
    hit.distance = best;
    hit.found = best < tolerance;
    return hit;
}
