#include "views/viewangles.h"

#include <cmath>

namespace {
constexpr double FullTurn = 6.28318530718;
constexpr double HalfTurn = 3.14159265359;
} // namespace

double wrapAngle(double angle)
{
    if (!std::isfinite(angle))
        return 0;
    // Far outside one turn the loop below would take too long (or never end once the step is
    // below the number's precision), so reduce first.
    if (std::fabs(angle) > 64 * FullTurn)
        angle = std::remainder(angle, FullTurn);
    while (angle < -HalfTurn)
        angle += FullTurn;
    while (angle > HalfTurn)
        angle -= FullTurn;
    return angle;
}

TurnedPoint turnedPoint(double east, double north, double rotation)
{
    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    return {east * c + north * s, north * c - east * s};
}
