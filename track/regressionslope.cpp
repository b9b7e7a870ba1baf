#include "track/regressionslope.h"

#include <algorithm>

namespace {

constexpr int HalfWindow = 4;

// The window of index i among n samples: first and last index.
struct Window
{
    int first;
    int last;
};

Window windowAt(int n, int i)
{
    return {std::max(0, i - HalfWindow), std::min(n - 1, i + HalfWindow)};
}

// Sums in index order over the window around i of the n pairs (t[k], v[k]).
double slopeAt(const double *t, const double *v, int n, int i)
{
    const auto [first, last] = windowAt(n, i);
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

// Each sum runs over its window in index order, from 0, as slopeAt adds it up; the same
// numbers to the last bit.
RegressionWindows::RegressionWindows(const QVector<double> &times)
    : m_times(times), m_sumT(times.size()), m_count(times.size()), m_denominator(times.size())
{
    const int n = times.size();
    const double *t = m_times.constData();
    for (int i = 0; i < n; ++i) {
        const auto [first, last] = windowAt(n, i);
        double st = 0, stt = 0;
        for (int k = first; k <= last; ++k) {
            st += t[k];
            stt += t[k] * t[k];
        }
        const double m = last - first + 1;
        m_sumT[i] = st;
        m_count[i] = m;
        m_denominator[i] = stt - st * st / m;
    }
}

QVector<double> RegressionWindows::slopes(const QVector<double> &values) const
{
    const int n = m_times.size();
    const double *t = m_times.constData();
    const double *v = values.constData();
    QVector<double> result(n);
    for (int i = 0; i < n; ++i) {
        const auto [first, last] = windowAt(n, i);
        double sv = 0, stv = 0;
        for (int k = first; k <= last; ++k) {
            sv += v[k];
            stv += t[k] * v[k];
        }
        result[i] = (stv - sv * m_sumT[i] / m_count[i]) / m_denominator[i];
    }
    return result;
}

QVector<double> regressionSlopes(const QVector<double> &times, const QVector<double> &values)
{
    return RegressionWindows(times).slopes(values);
}
