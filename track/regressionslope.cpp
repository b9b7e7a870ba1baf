#include "track/regressionslope.h"

#include "track/parallelchunks.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int HalfWindow = 4;
constexpr int FullWindow = 2 * HalfWindow + 1;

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

// Two consecutive indices side by side. Every lane does the operations of one index in the
// order slopeAt does them, each rounded as a double on its own, so the results are the same to
// the last bit; they only run together. (Without vector hardware the compiler splits them.)
typedef double Lanes __attribute__((vector_size(2 * sizeof(double))));
constexpr int LaneCount = int(sizeof(Lanes) / sizeof(double));

Lanes load(const double *p)
{
    Lanes r;
    std::memcpy(&r, p, sizeof r);
    return r;
}

void store(double *p, Lanes value)
{
    std::memcpy(p, &value, sizeof value);
}

// The first index of the last block of lanes whose windows are all full, plus one block: the
// indices from HalfWindow up to (excluding) this one go in blocks, the rest one by one.
int blockEnd(int n)
{
    const int fullWindows = n - 2 * HalfWindow; // indices whose window has all nine samples
    return fullWindows <= 0 ? HalfWindow : HalfWindow + fullWindows / LaneCount * LaneCount;
}

bool inBlocks(int n, int i)
{
    return i >= HalfWindow && i < blockEnd(n);
}

} // namespace

double regressionSlope(const TrackData &track, int i,
                       const std::function<double(const TrackSample &)> &quantity)
{
    const int first = std::max(0, i - HalfWindow);
    const int last = std::min(int(track.size()) - 1, i + HalfWindow);
    double t[FullWindow];
    double v[FullWindow];
    int m = 0;
    for (int k = first; k <= last; ++k, ++m) {
        t[m] = track[k].trackTime;
        v[m] = quantity(track[k]);
    }
    return slopeAt(t, v, m, i - first);
}

// A chunk of indices [begin, end) takes the blocks of lanes that start in it and the indices in
// it that are done one by one; a block that starts at the chunk's last index reaches one index
// into the next chunk, which then leaves that index alone. So every index goes the same way,
// lanes or not, whatever the chunks are.
template <typename Block, typename Single>
void forIndices(int n, int begin, int end, Block block, Single single)
{
    const int firstBlock = std::max(begin, int(HalfWindow));
    const int offset = (firstBlock - HalfWindow) % LaneCount;
    for (int i = offset == 0 ? firstBlock : firstBlock + LaneCount - offset; i < std::min(end, blockEnd(n));
         i += LaneCount)
        block(i);
    for (int i = begin; i < end; ++i) {
        if (!inBlocks(n, i))
            single(i);
    }
}

// Each sum runs over its window in index order, from 0, as slopeAt adds it up.
RegressionWindows::RegressionWindows(const QVector<double> &times, int threads)
    : m_times(times), m_sumT(times.size()), m_count(times.size()), m_denominator(times.size()),
      m_threads(threads)
{
    const int n = times.size();
    const double *t = m_times.constData();
    double *sumT = m_sumT.data();
    double *count = m_count.data();
    double *denominator = m_denominator.data();
    const auto block = [=](int i) {
        Lanes st = {}, stt = {};
        for (int k = i - HalfWindow; k <= i + HalfWindow; ++k) {
            const Lanes tk = load(t + k);
            st += tk;
            stt += tk * tk;
        }
        const Lanes m = Lanes{} + double(FullWindow);
        store(sumT + i, st);
        store(count + i, m);
        store(denominator + i, stt - st * st / m);
    };
    const auto single = [=](int i) {
        const auto [first, last] = windowAt(n, i);
        double st = 0, stt = 0;
        for (int k = first; k <= last; ++k) {
            st += t[k];
            stt += t[k] * t[k];
        }
        const double m = last - first + 1;
        sumT[i] = st;
        count[i] = m;
        denominator[i] = stt - st * st / m;
    };
    forEachChunk(n, m_threads, [&](int, int begin, int end) { forIndices(n, begin, end, block, single); });
}

QVector<double> RegressionWindows::slopes(const QVector<double> &values) const
{
    const int n = m_times.size();
    const double *t = m_times.constData();
    const double *v = values.constData();
    const double *sumT = m_sumT.constData();
    const double *count = m_count.constData();
    const double *denominator = m_denominator.constData();
    QVector<double> result(n);
    double *out = result.data();
    const auto block = [=](int i) {
        Lanes sv = {}, stv = {};
        for (int k = i - HalfWindow; k <= i + HalfWindow; ++k) {
            const Lanes vk = load(v + k);
            sv += vk;
            stv += load(t + k) * vk;
        }
        store(out + i, (stv - sv * load(sumT + i) / load(count + i)) / load(denominator + i));
    };
    const auto single = [=](int i) {
        const auto [first, last] = windowAt(n, i);
        double sv = 0, stv = 0;
        for (int k = first; k <= last; ++k) {
            sv += v[k];
            stv += t[k] * v[k];
        }
        out[i] = (stv - sv * sumT[i] / count[i]) / denominator[i];
    };
    forEachChunk(n, m_threads, [&](int, int begin, int end) { forIndices(n, begin, end, block, single); });
    return result;
}

QVector<double> regressionSlopes(const QVector<double> &times, const QVector<double> &values)
{
    return RegressionWindows(times).slopes(values);
}
