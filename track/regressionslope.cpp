#include "track/regressionslope.h"

#include <algorithm>

namespace {

constexpr int HalfWindow = 4;

// Sums in index order over the window around i of the n pairs (t[k], v[k]).
double slopeAt(const double *t, const double *v, int n, int i)
{
    const int first = std::max(0, i - HalfWindow);
    const int last = std::min(n - 1, i + HalfWindow);
    double st = 0, sv = 0, stv = 0, stt = 0;
    for (int k = first; k <= last; ++k) {
        st += t[k];
        sv += v[k];
        stv += t[k] * v[k];
        stt += t[k] * t[k];
    }
    const double m = last - first + 1;
    return (stv - sv * st / m) / (stt - st * st / m);
}

} // namespace

double regressionSlope(const TrackData &track, int i,
                       const std::function<double(const TrackSample &)> &quantity)
{
    const int first = std::max(0, i - HalfWindow);
    const int last = std::min(int(track.size()) - 1, i + HalfWindow);
    double t[2 * HalfWindow + 1];
    double v[2 * HalfWindow + 1];
    int m = 0;
    for (int k = first; k <= last; ++k, ++m) {
        t[m] = track[k].trackTime;
        v[m] = quantity(track[k]);
    }
    return slopeAt(t, v, m, i - first);
}

QVector<double> regressionSlopes(const QVector<double> &times, const QVector<double> &values)
{
    const int n = times.size();
    QVector<double> slopes(n);
    for (int i = 0; i < n; ++i)
        slopes[i] = slopeAt(times.constData(), values.constData(), n, i);
    return slopes;
}
