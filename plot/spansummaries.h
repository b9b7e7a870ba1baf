#pragma once

#include "track/unitsystem.h"
#include "track/tracksample.h"

#include <QHash>
#include <QVector>

class PlotValue;

// A value's trapezoid area, covered time, minimum and maximum over consecutive blocks of
// samples, so that the statistics of a long span visit blocks instead of every sample: a
// measurement over an hour of fixes is redrawn on every mouse move. Built on first use for
// each value. The blocks hold for one track in one unit system: its owner clears them when
// either changes, and they are built again when the track is another one.
class SpanSummaries
{
public:
    static constexpr int BlockSize = 64;

    struct Block
    {
        double area = 0;    // of the trapezoids from each sample of the block to the next
        double weight = 0;  // the time those trapezoids cover
        double minimum = 0; // over the block's samples, NaN only when every one is NaN
        double maximum = 0;
    };

    void clear() { m_blocks.clear(); }
    const QVector<Block> &blocks(const TrackData &track, const PlotValue &value, UnitSystem system);

private:
    const TrackSample *m_samples = nullptr;
    int m_size = 0;
    UnitSystem m_system = Metric;
    QHash<const PlotValue *, QVector<Block>> m_blocks;
};
