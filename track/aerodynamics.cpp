/*
 * Converts between a parabolic drag polar's parameters and its best-glide point, and computes
 * standard-atmosphere density from temperature and pressure at a height.
 */
#include "track/aerodynamics.h"

#include <cmath>

DragPolar dragPolar(double minDrag, double maxLD)
{
    DragPolar p;
    p.minDrag = minDrag;
    p.maxLD = maxLD;
    const double k = (1 / maxLD) * (1 / maxLD) / (4 * minDrag);
    // A maxLD of 0 makes k infinite and an infinite one makes it 0; both keep the zero defaults.
    if (std::isfinite(k) && k != 0) {
        p.k = k;
        const double lift = std::sqrt(minDrag / k);
        p.bestGlideLift = std::isfinite(lift) ? lift : 0;
    }
    return p;
}

PolarParameters polarThroughBestGlide(double drag, double lift)
{
    // For drag 0.1 and lift 0.3, minDrag is 0.05 and maxLD is 3.
    const double minDrag = drag / 2;
    return {minDrag, 1 / std::sqrt(minDrag / lift / lift * 4 * minDrag)};
}

double airDensity(double hMSL)
{
    const double l = 0.0065 * hMSL;
    const double pressure = 101325 * std::pow(1 - l / 288.15, 5.255781292873009);
    const double temperature = 288.15 - l;
    return pressure / (287.0582508182458 * temperature);
}
