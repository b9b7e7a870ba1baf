#include "views/windfit.h"

#include "track/trackqueries.h"

#include <algorithm>
#include <cmath>

WindFit fitWind(const TrackData &track, int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, int(track.size()));
    WindFit fit;
    const int n = last - first;
    if (n <= 0)
        return fit;

    double meanE = 0, meanN = 0;
    for (int i = first; i < last; ++i) {
        meanE += track[i].velE;
        meanN += track[i].velN;
    }
    meanE /= n;
    meanN /= n;

    double saa = 0, sbb = 0, sab = 0, saaa = 0, sbbb = 0, saab = 0, sabb = 0;
    for (int i = first; i < last; ++i) {
        const double a = track[i].velN - meanN;
        const double b = track[i].velE - meanE;
        saa += a * a;
        sbb += b * b;
        sab += a * b;
        saaa += a * a * a;
        sbbb += b * b * b;
        saab += a * a * b;
        sabb += a * b * b;
    }

    // Points on one line make d zero; computed, d of collinear points is often a rounding error
    // away from zero instead, and dividing by it would give a wind far off any scale. So d is
    // taken as zero below a relative 1e-12 of saa * sbb.
    const double d = saa * sbb - sab * sab;
    if (!(std::fabs(d) > 1e-12 * saa * sbb) || !std::isfinite(d))
        return fit;
    const double bc = (saa * 0.5 * (saab + sbbb) - sab * 0.5 * (saaa + sabb)) / d;
    const double ac = (sbb * 0.5 * (saaa + sabb) - sab * 0.5 * (saab + sbbb)) / d;
    fit.east = bc + meanE;
    fit.north = ac + meanN;
    fit.speed = std::sqrt(ac * ac + bc * bc + (saa + sbb) / n);
    return fit;
}

WindFit fitWindInRange(const TrackData &track, double lower, double upper)
{
    return fitWind(track, indexBefore(track, lower) + 1, indexAfter(track, upper));
}
