/*
 * Computes centred axis ranges at one common scale by finding, for each axis, how many units one
 * millimetre must hold, and giving both the larger value.
 */
#include "views/equalaspect.h"

#include <algorithm>
#include <cmath>

AxisRanges equalAspectRanges(double xMin, double xMax, double yMin, double yMax, int rectWidth,
                             int rectHeight, double mmPerPixelX, double mmPerPixelY)
{
    const double xc = (xMin + xMax) / 2;
    const double yc = (yMin + yMax) / 2;
    double dx = xMax - xMin;
    double dy = yMax - yMin;
    // Written as "not above zero" so that a size that is not a number counts as no size too.
    if (!(dx > 0) && !(dy > 0))
        dx = dy = 1;
    if (rectWidth <= 0 || rectHeight <= 0 || !(mmPerPixelX > 0) || !(mmPerPixelY > 0))
        return {xc - std::max(dx, 1e-9) / 2, xc + std::max(dx, 1e-9) / 2, yc - std::max(dy, 1e-9) / 2,
                yc + std::max(dy, 1e-9) / 2};

    const double sx = dx * 1.2 / rectWidth / mmPerPixelX;
    const double sy = dy * 1.2 / rectHeight / mmPerPixelY;
    // The larger value wins, so neither side is cut off. A 100 x 10 box on 200 x 100 pixels of
    // 0.25 mm gives 2.4 and 0.48, and at 2.4 the ranges span 120 and 60.
    const double s = std::max(sx, sy);
    const double halfX = rectWidth * mmPerPixelX * s * 0.5;
    const double halfY = rectHeight * mmPerPixelY * s * 0.5;
    return {xc - halfX, xc + halfX, yc - halfY, yc + halfY};
}
