/*
 * Turns a lane and its result into map paths. Constructing a MarkDrawing lays down the centre line
 * and the outline; the two public functions then add one kind of mark, chosen by the result, and
 * return the collected paths.
 */
#include "scoring/wideopenmarks.h"

#include "scoring/geodesicpoints.h"
#include "scoring/laneoutline.h"
#include "views/mapgeometry.h"

namespace {

QVariantMap mapPosition(const GeoPosition &p)
{
    return latLngMap(p.lat, p.lon);
}

class MarkDrawing
{
public:
    MarkDrawing(const WideOpenLane &lane, const GeoPosition &start, double tolerance)
        : m_lane(lane), m_tolerance(tolerance)
    {
        // The outline is built from the joined centre line, so this assignment has to come first.
        m_drawn.centreLine = geodesicPolyline({mapPosition(lane.end()), mapPosition(start)}, tolerance);
        m_drawn.outline = laneOutline(m_drawn.centreLine, lane.laneWidth / 2);
    }

    // D(q, angle).
    QVariantMap beside(const GeoPosition &q, double angle) const
    {
        // The point lies a whole lane width from q, not half: on a 500 m lane a line across is
        // 1000 m long and reaches 250 m past each edge.
        return mapPosition(directPosition(q, m_lane.bearing + angle, m_lane.laneWidth));
    }

    void line(const QVariantList &vertices) { m_drawn.marks.append(geodesicPolyline(vertices, m_tolerance)); }

    void cross()
    {
        const GeoPosition r = m_lane.end();
        line({beside(r, 45), beside(r, 225)});
        // -225 is the same direction as 135, so this arm crosses the first at a right angle.
        line({beside(r, -45), beside(r, -225)});
    }

    void lineAcross(const GeoPosition &p) { line({beside(p, -90), beside(p, 90)}); }

    // The bearing runs from R to S. At R, 45 degrees sends the arms towards S, and at S, 135 sends
    // them back towards R, so either tip points out of the lane.
    void chevron(const GeoPosition &q, double angle)
    {
        line({beside(q, angle), mapPosition(q), beside(q, -angle)});
    }

    WideOpenMapMarks result() const { return m_drawn; }

private:
    // A reference, so the lane must outlive the drawing.
    const WideOpenLane &m_lane;
    double m_tolerance;
    WideOpenMapMarks m_drawn;
};

} // namespace

WideOpenMapMarks wideOpenSpeedMarks(const WideOpenLane &lane, const WideOpenSpeedResult &result,
                                    double tolerance)
{
    MarkDrawing drawing(lane, result.laneStart, tolerance);
    if (result.status == WideOpenStatus::Finished)
        drawing.lineAcross(lane.end());
    else
        drawing.cross();
    return drawing.result();
}

WideOpenMapMarks wideOpenDistanceMarks(const WideOpenLane &lane, const WideOpenDistanceResult &result,
                                       double tolerance)
{
    MarkDrawing drawing(lane, result.laneStart, tolerance);
    const LaneOffsets &o = result.offsets;
    // The status comes first because offsets are filled only when Measured. On a 10000 m lane,
    // 10400 from S and 400 from R is past R; 300 from S and 10300 from R is before the start; 4000
    // and 6000 is on the lane.
    if (result.status != WideOpenStatus::Measured)
        drawing.cross();
    else if (o.fromStart > o.fromEnd && o.fromStart > lane.laneLength)
        drawing.chevron(lane.end(), 45);
    else if (o.fromStart <= o.fromEnd && o.fromEnd > lane.laneLength)
        drawing.chevron(result.laneStart, 135);
    else
        drawing.lineAcross(result.point);
    return drawing.result();
}
