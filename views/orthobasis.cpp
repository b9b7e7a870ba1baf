/*
 * Turns two viewing angles into three perpendicular unit vectors and limits the elevation.
 */
#include "views/orthobasis.h"

#include <algorithm>
#include <cmath>

// At azimuth -pi/2 and elevation pi/2 this gives, up to rounding, eye (0, 0, 1), up (0, 1, 0) and
// right (1, 0, 0): a map seen from above with north at the top.
OrthoBasis orthoBasis(double azimuth, double elevation)
{
    const float cp = float(std::cos(azimuth)), sp = float(std::sin(azimuth));
    const float ce = float(std::cos(elevation)), se = float(std::sin(elevation));
    OrthoBasis b;
    b.eye = QVector3D(cp * ce, sp * ce, se);
    b.up = QVector3D(-cp * se, -sp * se, ce);
    b.right = QVector3D::crossProduct(b.up, b.eye);
    return b;
}

double clampOrthoElevation(double elevation)
{
    // std::clamp would hand NaN through, as its comparisons are all false; the view from above is
    // used instead.
    if (std::isnan(elevation))
        return OrthoMaxElevation;
    return std::clamp(elevation, 0.0, OrthoMaxElevation);
}
