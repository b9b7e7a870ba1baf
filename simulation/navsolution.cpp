#include "simulation/navsolution.h"

#include <cmath>
#include <limits>

namespace {

// Truncation toward zero that stays defined for values a damaged file may hold:
// NaN gives 0, values beyond 32 bits saturate.
qint32 truncated(double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (v <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(v);
}

double reducedHeading(double heading)
{
    if (!std::isfinite(heading))
        return 0;
    // fmod gives what repeated adding or subtracting of 360 gives, without the loop.
    double h = std::fmod(heading, 360.0);
    if (h < 0)
        h += 360.0;
    if (h >= 360.0)
        h -= 360.0;
    return h;
}

} // namespace

NavSolution navSolutionFromSample(const TrackSample &s)
{
    NavSolution nav;
    nav.lon = truncated(s.lon * 10000000.0);
    nav.lat = truncated(s.lat * 10000000.0);
    nav.hMSL = truncated(s.hMSL * 1000.0);
    nav.velD = truncated(s.velD * 100.0);
    nav.speed3D = truncated(std::sqrt(s.velN * s.velN + s.velE * s.velE + s.velD * s.velD) * 100.0);
    nav.gSpeed = truncated(std::sqrt(s.velN * s.velN + s.velE * s.velE) * 100.0);
    nav.heading = truncated(reducedHeading(s.heading) * 100000.0);
    return nav;
}
