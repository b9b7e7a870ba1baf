/*
 * Builds one synthetic flight along a lane in two forms, derived samples and a receiver's CSV
 * file. Both take their fixes from eachFix(), so their positions and times agree wherever they
 * overlap. The sample form begins at `from`, the file at trackTime 0 with an extra fix on the
 * ground at its end.
 */
#include "tests/laneflight.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <GeographicLib/Math.hpp>

const QDateTime LaneFlightExitTime(QDate(2021, 3, 4), QTime(5, 6, 7), Qt::UTC);

namespace {

// Fixes every 200 ms from `from` to `to`.
template <typename Fix> void eachFix(const LaneFlight &f, double from, Fix fix)
{
    // The line starts at the lane's end and runs back along its bearing, so a foot lies laneLength
    // minus its along-lane distance from there; past the end that distance turns negative.
    const GeographicLib::GeodesicLine line = GeographicLib::Geodesic::WGS84().Line(
        f.lane.endLatitude, f.lane.endLongitude, f.lane.bearing, GeographicLib::Geodesic::ALL);
    // Counting whole milliseconds keeps rounding errors from adding up; the defaults, -2 to 260 s,
    // give 1 311 fixes.
    for (qint64 ms = qRound64(from * 1000); ms <= qRound64(f.to * 1000); ms += 200) {
        const double t = ms / 1000.0;
        // The foot on the lane, then off it at a right angle, so that the foot is the closest
        // lane point.
        double footLat = 0, footLon = 0, azi = 0;
        line.Position(f.lane.laneLength - (f.startAlong + f.speed * t), footLat, footLon, azi);
        const GeoPosition p = directPosition({footLat, footLon}, azi + 90, f.offset);
        // Flying from the start towards R: against the lane's azimuth.
        fix(ms, t, p, azi + 180);
    }
}

} // namespace

TrackData flyLane(const LaneFlight &f)
{
    TrackData track;
    eachFix(f, f.from, [&](qint64 ms, double t, const GeoPosition &p, double) {
        TrackSample s;
        s.time = LaneFlightExitTime.addMSecs(ms);
        s.trackTime = t;
        s.hasLatLon = true;
        s.lat = p.lat;
        s.lon = p.lon;
        s.elevation = f.topElevation - f.sinkRate * t;
        s.hMSL = s.elevation + LaneFlightGround;
        track.append(s);
    });
    return track;
}

QByteArray laneFlightCsv(const LaneFlight &f)
{
    QByteArray text = "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
                      ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n";
    const auto row = [&text](qint64 ms, const GeoPosition &p, double hMSL, double velN, double velE,
                             double velD, double heading) {
        text += LaneFlightExitTime.addMSecs(ms).toString(Qt::ISODateWithMs).toLatin1();
        // The arguments fill the changing columns in header order; the accuracies, fix type and
        // satellite count are constants. Nine decimals of a degree resolve about 0.1 mm.
        text += QStringLiteral(",%1,%2,%3,%4,%5,%6,2,3,0.5,%7,1,3,12\n")
                    .arg(p.lat, 0, 'f', 9)
                    .arg(p.lon, 0, 'f', 9)
                    .arg(hMSL, 0, 'f', 3)
                    .arg(velN, 0, 'f', 3)
                    .arg(velE, 0, 'f', 3)
                    .arg(velD, 0, 'f', 3)
                    .arg(heading, 0, 'f', 3)
                    .toLatin1();
    };
    qint64 lastMs = 0;
    GeoPosition lastPosition;
    eachFix(f, 0, [&](qint64 ms, double t, const GeoPosition &p, double heading) {
        const double hMSL = f.topElevation - f.sinkRate * t + LaneFlightGround;
        row(ms, p, hMSL, f.speed * GeographicLib::Math::cosd(heading),
            f.speed * GeographicLib::Math::sind(heading), f.sinkRate, heading);
        lastMs = ms;
        lastPosition = p;
    });
    // One second after the last fix, at the same position but at rest on the ground. By default
    // the flight ends at 260 s, 920 m above the ground (hMSL 1 320), and this row follows at 261 s
    // with hMSL 400.
    row(lastMs + 1000, lastPosition, LaneFlightGround, 0, 0, 0, 0);
    return text;
}
