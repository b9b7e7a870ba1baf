/*
 * Scores both races from a track and a lane, without keeping any state. Each scoring function
 * stores the lane start, then returns at the first rule that applies; a return that sets no status
 * leaves the default IncompleteData. The text functions turn a finished result into what the forms
 * show, either a value or the reason there is none.
 */
#include "scoring/wideopenrace.h"

#include "scoring/lanefinish.h"
#include "track/trackqueries.h"

#include <QCoreApplication>

WideOpenLane wideOpenSpeedDefaults()
{
    WideOpenLane lane;
    // The plain struct has its bottom at 0; the other parameters keep the struct's defaults.
    lane.bottom = WideOpenSpeedBottom;
    return lane;
}

WideOpenLane wideOpenDistanceDefaults()
{
    WideOpenLane lane;
    lane.bottom = WideOpenDistanceBottom;
    return lane;
}

GeoPosition laneStart(const WideOpenLane &lane)
{
    // The bearing points from the finish back to the start, so the lane is flown against it:
    // bearing 0 puts S 10 km north of R by default, and the pilot flies south.
    return directPosition(lane.end(), lane.bearing, lane.laneLength);
}

WideOpenSpeedResult scoreWideOpenSpeed(const TrackData &track, const WideOpenLane &lane)
{
    WideOpenSpeedResult result;
    // Set before any return, because the map marks draw the lane from it even when there is no
    // result.
    result.laneStart = laneStart(lane);
    if (track.isEmpty())
        return result;
    const TrackSample exit = sampleAtTime(track, 0);
    // An exit exactly at the bottom passes. With the default of 1371.6 m, an exit at 1300 m is
    // "set exit".
    if (lane.bottom > exit.elevation) {
        result.status = WideOpenStatus::SetExit;
        return result;
    }
    // 100 km for the default lane of 10000 m.
    if (positionDistance(lane.end(), {exit.lat, exit.lon}) > 10 * lane.laneLength) {
        result.status = WideOpenStatus::SetReference;
        return result;
    }
    result.crossing = bottomCrossing(track, lane.bottom);
    if (!result.crossing.found)
        return result;
    const LaneFinish finish = findLaneFinish(track, result.laneStart, lane.end(), lane.laneLength);
    // Unmeasured keeps IncompleteData, whereas NotCrossed is a real outcome of the race and gets
    // its own status.
    switch (finish.outcome) {
    case LaneFinish::Unmeasured:
        return result;
    case LaneFinish::NotCrossed:
        result.status = WideOpenStatus::DidNotFinish;
        return result;
    case LaneFinish::Crossed:
        break;
    }
    result.finishFound = true;
    result.finish = finish.sample;
    // Equal times count as a finish. With the bottom crossed at 100 s, a finish at 95 s is valid
    // and one at 105 s is not.
    result.status = result.crossing.sample.trackTime >= finish.sample.trackTime
                        ? WideOpenStatus::Finished
                        : WideOpenStatus::DidNotFinish;
    return result;
}

WideOpenDistanceResult scoreWideOpenDistance(const TrackData &track, const WideOpenLane &lane)
{
    WideOpenDistanceResult result;
    result.laneStart = laneStart(lane);
    if (track.isEmpty())
        return result;
    // Unlike the speed race, there is no test of how far the exit lies from R.
    if (lane.bottom > sampleAtTime(track, 0).elevation) {
        result.status = WideOpenStatus::SetExit;
        return result;
    }
    result.crossing = bottomCrossing(track, lane.bottom);
    if (!result.crossing.found)
        return result;
    const TrackSample &x = result.crossing.sample;
    // Projected before hasLatLon is tested; without a position the projection is simply dropped by
    // the check below.
    const LaneProjection projection = projectOntoLane(result.laneStart, lane.end(), {x.lat, x.lon});
    if (!x.hasLatLon || !projection.valid)
        return result;
    result.status = WideOpenStatus::Measured;
    result.point = projection.point;
    // Measured from the projected point rather than from the crossing itself, so a sideways offset
    // from the lane is left out of the distance.
    result.offsets = laneOffsets(result.laneStart, lane.end(), projection.point);
    result.distance = laneAlong(result.offsets, lane.laneLength);
    return result;
}

namespace {

QString statusText(WideOpenStatus status)
{
    switch (status) {
    case WideOpenStatus::SetExit:
        return QCoreApplication::translate("WideOpenScoring", "set exit");
    case WideOpenStatus::SetReference:
        return QCoreApplication::translate("WideOpenScoring", "set reference");
    case WideOpenStatus::DidNotFinish:
        return QCoreApplication::translate("WideOpenScoring", "did not finish");
    case WideOpenStatus::IncompleteData:
    case WideOpenStatus::Finished:
    case WideOpenStatus::Measured:
        break;
    }
    // Of the statuses that leave the switch, only IncompleteData gets this far in practice: each
    // text function handles its own success status first, and neither race sets the other's.
    return QCoreApplication::translate("WideOpenScoring", "incomplete data");
}

} // namespace

QString wideOpenSpeedText(const WideOpenSpeedResult &result)
{
    if (result.status != WideOpenStatus::Finished)
        return statusText(result.status);
    return result.finish.time.toUTC().toString(QStringLiteral("hh:mm:ss.zzz"));
}

QString wideOpenDistanceText(const WideOpenDistanceResult &result, UnitSystem units)
{
    if (result.status != WideOpenStatus::Measured)
        return statusText(result.status);
    // 8046.72 m are 26400 ft, and 26400 / 5280 shows as 5.000 mi, or as 8.047 in km.
    const double shown =
        units == Imperial ? result.distance * lengthFactor(Imperial) / 5280 : result.distance / 1000;
    return QString::number(shown, 'f', 3);
}
