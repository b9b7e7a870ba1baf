#include "logbook/trackmetadata.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Degrees x 10^7 truncated towards zero. Coordinates come from outside files and may be
// any number: clamp what no 64-bit integer holds instead of converting it (undefined),
// and leave NaN out of the minimum and maximum.
bool scaledDegrees(double degrees, qint64 &out)
{
    const double v = std::trunc(degrees * 1e7);
    if (std::isnan(v))
        return false;
    const double limit = 9.0e18;
    out = qint64(std::clamp(v, -limit, limit));
    return true;
}

} // namespace

TrackMetadata trackMetadata(const TrackData &track)
{
    TrackMetadata m;
    if (track.isEmpty())
        return m;
    m.valid = true;
    m.start = track.first().time;
    m.hasDuration = m.start.isValid() && track.last().time.isValid();
    if (m.hasDuration)
        m.duration = track.last().time.toMSecsSinceEpoch() - m.start.toMSecsSinceEpoch();

    std::vector<qint64> intervals;
    intervals.reserve(size_t(track.size() - 1));
    for (int i = 1; i < track.size(); ++i) {
        const QDateTime &previous = track[i - 1].time;
        const QDateTime &current = track[i].time;
        if (previous.isValid() && current.isValid())
            intervals.push_back(current.toMSecsSinceEpoch() - previous.toMSecsSinceEpoch());
    }
    if (!intervals.empty()) {
        // The element at index count / 2 of the ascending order.
        const auto middle = intervals.begin() + std::ptrdiff_t(intervals.size() / 2);
        std::nth_element(intervals.begin(), middle, intervals.end());
        m.samplePeriod = *middle;
    }

    for (const TrackSample &s : track) {
        qint64 v;
        if (scaledDegrees(s.lat, v)) {
            m.minLat = std::min(m.minLat, v);
            m.maxLat = std::max(m.maxLat, v);
        }
        if (scaledDegrees(s.lon, v)) {
            m.minLon = std::min(m.minLon, v);
            m.maxLon = std::max(m.maxLon, v);
        }
    }
    return m;
}
