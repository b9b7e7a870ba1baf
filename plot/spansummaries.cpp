/*
 * Reduces a plot value's display values to one summary per 64 samples, computed at the first
 * request and kept under the value's address. Each request compares the track's data pointer, size
 * and unit system with those of the kept blocks and drops them all on a difference. Samples edited
 * in place pass that comparison, so the owner has to call clear() after such a change.
 */
#include "plot/spansummaries.h"

#include "plot/plotvalue.h"

#include <algorithm>
#include <cmath>

namespace {

// The smaller of two values where a NaN counts only if both are.
double smallerNumber(double a, double b)
{
    return std::isnan(a) ? b : std::isnan(b) ? a : std::min(a, b);
}

double largerNumber(double a, double b)
{
    return std::isnan(a) ? b : std::isnan(b) ? a : std::max(a, b);
}

} // namespace

const QVector<SpanSummaries::Block> &SpanSummaries::blocks(const TrackData &track, const PlotValue &value,
                                                           UnitSystem system)
{
    if (track.constData() != m_samples || track.size() != m_size || system != m_system) {
        m_blocks.clear();
        m_samples = track.constData();
        m_size = track.size();
        m_system = system;
    }
    auto it = m_blocks.find(&value);
    if (it != m_blocks.end())
        return *it;

    const int n = track.size();
    QVector<double> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = value.displayValue(track[i], system);
    // Rounds up: 130 samples give 193 / 64 = 3 blocks, the last with 2 samples; an empty track
    // gives none.
    QVector<Block> blocks((n + BlockSize - 1) / BlockSize);
    for (int b = 0; b < blocks.size(); ++b) {
        Block &block = blocks[b];
        // NaN gives way to the first number, whereas a start at 0 would count as a sample.
        block.minimum = block.maximum = std::numeric_limits<double>::quiet_NaN();
        for (int i = b * BlockSize; i < std::min(n, (b + 1) * BlockSize); ++i) {
            block.minimum = smallerNumber(block.minimum, values[i]);
            block.maximum = largerNumber(block.maximum, values[i]);
            // A block's last trapezoid ends at the next block's first sample, so adjacent blocks
            // leave no gap; the track's last sample starts none.
            if (i + 1 < n) {
                const double dt = std::abs(track[i + 1].trackTime - track[i].trackTime);
                block.area += (values[i] + values[i + 1]) / 2 * dt;
                block.weight += dt;
            }
        }
    }
    return *m_blocks.insert(&value, blocks);
}
