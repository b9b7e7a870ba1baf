#include "scoring/lanefinish.h"

#include "track/trackqueries.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Math.hpp>

#include <cmath>

namespace {

// A walked sample and, once known, which side of the end's line across the lane it lies on
// (before: laneAlong < laneLength) and its laneAlong.
struct Walked
{
    int index = -1;
    enum Side { Unknown, Before, After } side = Unknown;
    bool measured = false;
    double along = 0;
};

// Projecting a position onto the lane takes ten gnomonic round trips. Most samples of a flight
// are plainly before or past the end's line, and which one is told by a single inverse problem
// from the end: the lane point closest to a position lies towards the start exactly when the
// geodesic from the end to the position leaves it towards the start's side (the first
// variation of the distance along the lane). Only positions near the line, or outside the range
// where that reasoning and the projection both hold without doubt, are projected; at the
// crossing both samples are, so the finish is the same as projecting every sample would give.
class FinishLine
{
public:
    FinishLine(const GeoPosition &start, const GeoPosition &end, double laneLength)
        : m_start(start), m_end(end), m_laneLength(laneLength)
    {
        double distance = 0, azi2 = 0;
        GeographicLib::Geodesic::WGS84().Inverse(end.lat, end.lon, start.lat, start.lon, distance,
                                                 m_towardsStart, azi2);
        m_quick = laneLength > 0 && laneLength <= QuickRange && distance > 0 && std::isfinite(m_towardsStart);
    }

    Walked::Side quickSide(const GeoPosition &p) const
    {
        if (!m_quick)
            return Walked::Unknown;
        double distance = 0, azi1 = 0, azi2 = 0;
        GeographicLib::Geodesic::WGS84().Inverse(m_end.lat, m_end.lon, p.lat, p.lon, distance, azi1, azi2);
        if (!(distance <= QuickRange))
            return Walked::Unknown;
        const double towardsStart = distance * GeographicLib::Math::cosd(azi1 - m_towardsStart);
        if (towardsStart > Margin)
            return Walked::Before;
        if (towardsStart < -Margin)
            return Walked::After;
        return Walked::Unknown;
    }

    // False when the position has no closest point on the lane.
    bool measure(const TrackSample &s, Walked &w) const
    {
        if (w.measured)
            return true;
        const LaneProjection p = projectOntoLane(m_start, m_end, {s.lat, s.lon});
        if (!p.valid)
            return false;
        w.along = laneAlong(m_start, m_end, m_laneLength, p.point);
        w.side = w.along < m_laneLength ? Walked::Before : Walked::After;
        w.measured = true;
        return true;
    }

private:
    // Lanes and distances from the end up to this are a wingsuit flight's scale many times
    // over; within it projections converge to nanometres and the side test is exact.
    static constexpr double QuickRange = 1e6; // m
    // Near the line the side is left to the projection itself.
    static constexpr double Margin = 1; // m

    GeoPosition m_start;
    GeoPosition m_end;
    double m_laneLength;
    double m_towardsStart = 0; // degrees, azimuth at the end towards the start
    bool m_quick = false;
};

bool hasPosition(const TrackSample &s)
{
    return s.hasLatLon && std::isfinite(s.lat) && std::isfinite(s.lon);
}

} // namespace

LaneFinish findLaneFinish(const TrackData &track, const GeoPosition &start, const GeoPosition &end,
                          double laneLength)
{
    LaneFinish result;
    const FinishLine line(start, end, laneLength);
    Walked previous;
    for (int i = indexBefore(track, 0) + 1; i < track.size(); ++i) {
        const TrackSample &s = track[i];
        if (!hasPosition(s))
            continue;
        Walked current;
        current.index = i;
        current.side = line.quickSide({s.lat, s.lon});
        if (current.side == Walked::Unknown && !line.measure(s, current)) {
            result.outcome = LaneFinish::Unmeasured;
            return result;
        }
        if (previous.side == Walked::Before && current.side == Walked::After) {
            const TrackSample &p = track[previous.index];
            if (!line.measure(p, previous) || !line.measure(s, current)) {
                result.outcome = LaneFinish::Unmeasured;
                return result;
            }
            const double a0 = previous.along;
            const double a1 = current.along;
            if (a0 < laneLength && laneLength <= a1) {
                result.outcome = LaneFinish::Crossed;
                result.sample =
                    a1 == laneLength ? s : interpolateSamples(p, s, (laneLength - a0) / (a1 - a0));
                return result;
            }
        }
        previous = current;
    }
    return result;
}
