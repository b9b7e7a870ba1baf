// The wide-open races' core: the lane projection against a brute-force search along the
// geodesic, laneAlong's signs, the bottom crossing, the finish search and the result rules on
// flights crafted along lanes all over the globe, and what happens to positions that cannot be
// put on the lane.
#include "scoring/bottomcrossing.h"
#include "scoring/lanefinish.h"
#include "scoring/laneprojection.h"
#include "scoring/wideopenrace.h"
#include "tests/laneflight.h"
#include "tools/trackgen/trackgenerator.h"
#include "track/trackloader.h"
#include "track/trackqueries.h"
#include "track/trackvaluestore.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <GeographicLib/Math.hpp>

#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Lanes and flights are built from geodesics so that the right answer is known beforehand, and the
// scoring functions are then held against it. LaneLine places points at a chosen distance along
// and beside a lane, while bruteForceFoot and finishProjectingEverySample are slow second routes
// to results that the scoring code reaches quickly. Most rule tests fly the track from flyLane,
// which moves 50 m/s along the lane and sinks 8 m/s from 3000 m at exit, so expected times and
// distances can be worked out by hand. The test class holds no data: tracks and lanes are built
// inside the test functions, and their order does not matter.
const GeographicLib::Geodesic &wgs84()
{
    return GeographicLib::Geodesic::WGS84();
}

// Stands for a missing coordinate, elevation or lane setting in the tests. It compares unequal to
// itself, so the results are checked through flags, texts and std::isfinite, not by comparing with
// it.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The lane's geodesic, from R through S and on both ways: arc length s from R towards S.
struct LaneLine
{
    // Solved once from R, then asked for many points. Its distance is counted from R, the opposite
    // sense to laneAlong, which is 0 at S and laneLength at R.
    GeographicLib::GeodesicLine line;

    // The bearing is the azimuth at R towards S, as in WideOpenLane. ALL turns on the line's full
    // capabilities, among them taking a distance as input, which Position in at() needs.
    LaneLine(const GeoPosition &end, double bearing)
        : line(wgs84().Line(end.lat, end.lon, bearing, GeographicLib::Geodesic::ALL))
    {}

    // Accepts s outside the lane: a negative s lies beyond R, and an s above the lane length lies
    // behind S. The azimuth handed out is the line's own direction at that point, pointing from R
    // towards S and changing slowly along the geodesic, so it cannot be replaced by the bearing at
    // R.
    GeoPosition at(double s, double *azimuth = nullptr) const
    {
        GeoPosition p;
        double azi = 0;
        line.Position(s, p.lat, p.lon, azi);
        if (azimuth)
            *azimuth = azi;
        return p;
    }

    // The point at `along` (laneAlong) of a lane of this length, `offset` metres to its right.
    GeoPosition beside(double laneLength, double along, double offset) const
    {
        double azi = 0;
        // Turns laneAlong back into a distance from R. On a 10000 m lane, along 7000 gives s =
        // 3000, along 13000 gives s = -3000 (past R), and along -2000 gives s = 12000 (behind S).
        // As azi points from R to S, the right-hand side is the one seen when looking towards S,
        // against the flight.
        const GeoPosition foot = at(laneLength - along, &azi);
        // Leaving the lane at a right angle, so that foot is the closest lane point.
        return directPosition(foot, azi + 90, offset);
    }
};

// The closest point of the line to c, brute force: every step metres over [-5, 5] lane
// lengths, then bisection of the first variation (the direction to c at right angles to the
// line) around the best step.
GeoPosition bruteForceFoot(const LaneLine &line, double laneLength, const GeoPosition &c)
{
    // A 10 km lane is sampled every 20 m from 50 km beyond R to 50 km the other way; a 200 km lane
    // every 400 m. The closest point has to lie inside this span, which holds for the rows that
    // use it.
    const double step = laneLength / 500;
    // Starting from infinity lets the first sampled point win without a special case. On equal
    // distances the strict comparison below keeps the earlier point.
    double best = 0, bestDistance = std::numeric_limits<double>::infinity();
    for (double s = -5 * laneLength; s <= 5 * laneLength; s += step) {
        const double d = positionDistance(line.at(s), c);
        if (d < bestDistance) {
            bestDistance = d;
            best = s;
        }
    }
    // Positive while c lies ahead of the line point, so the closest point is further on.
    const auto ahead = [&](double s) {
        double azi = 0;
        const GeoPosition p = line.at(s, &azi);
        // The cosine of the angle between the line's direction and the direction to c: 30 degrees
        // gives +0.87, c is ahead; 150 degrees gives -0.87, c is behind; at the foot it is 0. The
        // sign change is sharp where the distance is flat: 50 km off the line, a shift of 1e-4 m
        // changes the distance by about 1e-13 m, less than a double can show there.
        return GeographicLib::Math::cosd(positionAzimuth(p, c) - azi);
    };
    // The true foot lies within one step of the best sample, so the sign change is inside this
    // interval, with c ahead at lo and behind at hi.
    double lo = best - step, hi = best + step;
    // Each round halves the interval. From 40 m, a hundred halvings go far below what a double can
    // resolve, so the count needs no tuning to the lane length.
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (ahead(mid) > 0 ? lo : hi) = mid;
    }
    return line.at((lo + hi) / 2);
}

// Width, length and bottom stay those of the speed race, so a flight built for the default lane
// gives the same times and distances wherever this puts R.
WideOpenLane laneAt(double lat, double lon, double bearing)
{
    WideOpenLane lane = wideOpenSpeedDefaults();
    lane.endLatitude = lat;
    lane.endLongitude = lon;
    lane.bearing = bearing;
    return lane;
}

// The bearing points from R to S, so a flight goes the other way: a bearing of 90 is flown
// westwards. In the westward antimeridian row R is at 179.97 and S lies 10 km east of it, about
// 0.09 degrees, which puts S near -179.94. Longitudes along that lane therefore change sign, and
// plain subtraction of them would go wrong.
void addPlaces()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("bearing");
    QTest::newRow("north-west, due north") << 51.05 << -114.0667 << 0.0;
    QTest::newRow("north-east, 37 deg") << 47.392154 << 8.542863 << 37.0;
    QTest::newRow("south-east, 225 deg") << -33.8688 << 151.2093 << 225.0;
    QTest::newRow("south-west, due west") << -22.9 << -43.2 << 270.0;
    QTest::newRow("lane across the antimeridian, flown westwards") << -16.8 << 179.97 << 90.0;
    QTest::newRow("lane across the antimeridian, flown eastwards") << 64.0 << -179.95 << 270.0;
    QTest::newRow("on the equator") << 0.0 << 10.0 << 180.0;
    QTest::newRow("arctic") << 78.2 << 15.6 << 300.0;
}

// The finish search as written down, projecting every sample, for comparing the quick one.
LaneFinish finishProjectingEverySample(const TrackData &track, const GeoPosition &start,
                                       const GeoPosition &end, double laneLength)
{
    LaneFinish result;
    bool havePrevious = false;
    double previousAlong = 0, previousTime = 0;
    // The search begins at the exit, track time 0, so a passage of R's line on the climb is not
    // taken for a finish.
    for (int i = indexBefore(track, 0) + 1; i < track.size(); ++i) {
        const TrackSample &s = track[i];
        const LaneProjection p = projectOntoLane(start, end, {s.lat, s.lon});
        // One position that cannot be put on the lane ends the search. Going on would leave
        // unknown whether the line was passed there, so the outcome is Unmeasured, not a later
        // crossing.
        if (!p.valid) {
            result.outcome = LaneFinish::Unmeasured;
            return result;
        }
        const double a = laneAlong(start, end, laneLength, p.point);
        // Strict on the left and inclusive on the right, so a sample lying exactly on R's line
        // counts once, as the end of its interval. A passage back towards S does not match. The
        // first sample has no predecessor and cannot finish, even if it already lies past R.
        if (havePrevious && previousAlong < laneLength && laneLength <= a) {
            result.outcome = LaneFinish::Crossed;
            // Linear interpolation in time between the two samples: 9990 m at 10.0 s and 10010 m
            // at 10.2 s give 10.1 s for a 10000 m lane. The divisor is above zero because the
            // condition puts previousAlong strictly below a.
            result.sample =
                sampleAtTime(track, previousTime + (s.trackTime - previousTime) *
                                                       (laneLength - previousAlong) / (a - previousAlong));
            return result;
        }
        havePrevious = true;
        previousAlong = a;
        previousTime = s.trackTime;
    }
    return result;
}

// A flight that is not straight along any lane, unlike those from flyLane, so the quick search
// meets samples approaching and leaving R's line in different ways. A failed read is not reported
// here; the caller's check of the track size would show it.
TrackData generatedFlight()
{
    TrackGenOptions options;
    options.rateHz = 5;
    MemoryTrackValueStore values;
    const TrackReadResult read =
        readTrack(generateTrackCsv(options), QStringLiteral("generated"), true, values, PipelineSettings());
    return read.track;
}

} // namespace

// Qt Test calls the private slots as tests. A slot named with _data runs before its namesake and
// fills a table, and the namesake then runs once for each row, reading the columns with QFETCH by
// name and exact type.
class TestWideOpenRace : public QObject
{
    Q_OBJECT

private slots:
    void projectionMatchesBruteForce_data();
    void projectionMatchesBruteForce();
    void positionsWithoutAClosestPoint_data();
    void positionsWithoutAClosestPoint();
    void laneAlongSigns_data();
    void laneAlongSigns();

    void bottomCrossing_data();
    void bottomCrossing();

    void speedRules_data();
    void speedRules();
    void exitDistanceRuleIsForSpeedOnly();
    void finishAtExactlyLaneLengthOnASample();
    void sinkingBelowTheBottomFirstKeepsTheFinish();
    void walkSkipsSamplesWithoutPosition();
    void walkStopsAtAPositionBeyondTheHorizon();
    void quickWalkFindsWhatProjectingEverySampleFinds();

    void distanceRules_data();
    void distanceRules();
    void crossingWithoutPositionIsIncomplete();

    void everywhereOnTheGlobe_data();
    void everywhereOnTheGlobe();
    void absurdLanesGiveATextAndStop_data();
    void absurdLanesGiveATextAndStop();
    void defaults();
};

// The expected foot is given as laneAlong, so values below 0 lie behind S and values above
// laneLength past R; a negative offset changes sides. The rows vary the hemisphere, the distance
// to the lane and the lane's size, and one puts the position on the lane itself.
void TestWideOpenRace::projectionMatchesBruteForce_data()
{
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<double>("laneLength");
    QTest::addColumn<double>("along");  // where the closest point lies
    QTest::addColumn<double>("offset"); // how far the position is to its right
    QTest::newRow("due north, near the lane") << 51.05 << -114.0667 << 0.0 << 10000.0 << 5000.0 << 100.0;
    QTest::newRow("behind the start, 50 km off") << 47.39 << 8.54 << 37.0 << 10000.0 << -2000.0 << 50000.0;
    QTest::newRow("past the end, left") << 47.39 << 8.54 << 37.0 << 10000.0 << 13000.0 << -5000.0;
    QTest::newRow("southern and eastern") << -33.87 << 151.21 << 225.0 << 10000.0 << 7000.0 << 800.0;
    QTest::newRow("across the antimeridian") << -16.8 << 179.99 << 90.0 << 10000.0 << 3000.0 << 200.0;
    QTest::newRow("arctic") << 78.2 << 15.6 << 300.0 << 10000.0 << 5000.0 << 2000.0;
    QTest::newRow("equator, westwards") << 0.0 << -60.0 << 270.0 << 10000.0 << 5000.0 << 1000.0;
    QTest::newRow("200 km lane, 300 km off") << 10.0 << 20.0 << 45.0 << 200000.0 << 150000.0 << 300000.0;
    QTest::newRow("on the lane") << 47.39 << 8.54 << 137.0 << 10000.0 << 2500.0 << 0.0;
}

// Three answers have to meet within 0.1 mm: the function's projection, the searched foot and the
// foot from which the position was built. Comparing only the first two would also pass if both had
// settled on the same wrong point.
void TestWideOpenRace::projectionMatchesBruteForce()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, bearing);
    QFETCH(double, laneLength);
    QFETCH(double, along);
    QFETCH(double, offset);
    const GeoPosition end{lat, lon};
    const LaneLine line(end, bearing);
    const GeoPosition start = line.at(laneLength);
    const GeoPosition position = line.beside(laneLength, along, offset);

    const LaneProjection projection = projectOntoLane(start, end, position);
    QVERIFY(projection.valid);
    const GeoPosition foot = bruteForceFoot(line, laneLength, position);
    QVERIFY2(positionDistance(projection.point, foot) < 1e-4,
             qPrintable(QString::number(positionDistance(projection.point, foot))));
    // The construction's own foot agrees, so the brute force found the right minimum.
    QVERIFY(positionDistance(line.at(laneLength - along), foot) < 1e-4);
    // Ties the projection to the number the races use: for the row behind the start it must come
    // out as -2000, not as 2000 or 12000.
    QVERIFY(std::fabs(laneAlong(start, end, laneLength, projection.point) - along) < 1e-4);
}

void TestWideOpenRace::positionsWithoutAClosestPoint_data()
{
    QTest::addColumn<double>("startLat");
    QTest::addColumn<double>("startLon");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    // An equatorial lane near longitude 10.
    QTest::newRow("not a number") << 0.0 << 10.1 << NaN << 10.0;
    QTest::newRow("infinite") << 0.0 << 10.1 << 1.0 << std::numeric_limits<double>::infinity();
    QTest::newRow("antipode") << 0.0 << 10.1 << 0.0 << -169.95;
    QTest::newRow("beyond the horizon") << 0.0 << 10.1 << -20.0 << -120.0;
    QTest::newRow("ends coincide") << 0.0 << 10.0 << 0.5 << 10.0;
    QTest::newRow("start not a number") << NaN << 10.0 << 0.5 << 10.0;
}

// The answer must come as valid == false. Callers rely on that flag to tell an impossible
// projection from a point that happens to have odd coordinates.
void TestWideOpenRace::positionsWithoutAClosestPoint()
{
    QFETCH(double, startLat);
    QFETCH(double, startLon);
    QFETCH(double, lat);
    QFETCH(double, lon);
    const LaneProjection projection = projectOntoLane({startLat, startLon}, {0.0, 10.0}, {lat, lon});
    QVERIFY(!projection.valid);
}

// 0 is at S and 10000 at R. Distances alone cannot tell 750 m behind the start from 750 m after
// it, so both sides of each end are covered, with rows close to the ends.
void TestWideOpenRace::laneAlongSigns_data()
{
    QTest::addColumn<double>("along");
    QTest::newRow("behind the start") << -750.0;
    QTest::newRow("at the start") << 0.0;
    QTest::newRow("near the start") << 10.0;
    QTest::newRow("middle") << 5000.0;
    QTest::newRow("near the end") << 9990.0;
    QTest::newRow("past the end") << 10700.0;
    QTest::newRow("far past the end") << 25000.0;
}

void TestWideOpenRace::laneAlongSigns()
{
    QFETCH(double, along);
    const GeoPosition end{-41.3, 174.8};
    const LaneLine line(end, 160);
    const GeoPosition start = line.at(10000);
    // The point is taken from the line itself, so no projection error comes in and the tolerance
    // can be a thousandth of a millimetre. Along -750 becomes 10750 m from R, and along 25000
    // becomes 15000 m beyond R.
    const double a = laneAlong(start, end, 10000, line.at(10000 - along));
    QVERIFY2(std::fabs(a - along) < 1e-6, qPrintable(QString::number(a, 'f', 9)));
}

// Bottom is 1200 m in these rows. The first one falls from 1500 m at 1 s to 1000 m at 2 s, which
// passes 1200 m after 300 of 500 m, at 1.6 s. A crossing may come slightly before 0 because the
// last sample before exit opens the first interval: 2000 m at -1 s and 1000 m at 0 s give -0.2 s.
void TestWideOpenRace::bottomCrossing_data()
{
    QTest::addColumn<QVector<double>>("times");
    QTest::addColumn<QVector<double>>("elevations");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("trackTime");
    QTest::newRow("interpolated") << QVector<double>{-1, 0, 1, 2, 3}
                                  << QVector<double>{2000, 1900, 1500, 1000, 900} << true << 1.6;
    QTest::newRow("never below") << QVector<double>{-1, 0, 1} << QVector<double>{2000, 1900, 1500} << false
                                 << 0.0;
    QTest::newRow("earliest of two dips")
        << QVector<double>{-1, 0, 1, 2, 3, 4} << QVector<double>{2000, 1000, 1500, 900, 1400, 800} << true
        << -0.2;
    QTest::newRow("first sample below")
        << QVector<double>{0, 1, 2} << QVector<double>{1000, 1500, 1400} << false << 0.0;
    QTest::newRow("below before exit is not examined")
        << QVector<double>{-3, -2, -1, 0, 1, 2} << QVector<double>{1000, 1100, 1500, 1300, 1100, 1000} << true
        << 0.5;
    // With the opening sample already below, no crossing is reported, though the track rises to
    // 1300 m and sinks again. In the row before, the low samples come earlier than the opening one
    // and do no harm.
    QTest::newRow("below at the last sample before exit, and before it")
        << QVector<double>{-2, -1, 0, 1} << QVector<double>{1100, 1000, 1300, 1000} << false << 0.0;
    // The interval spans the gap: 1300 m at 0 s and 1100 m at 2 s put 1200 m at 1.0 s. Treating
    // the gap as the start of a new search would lose this crossing.
    QTest::newRow("not-a-number elevations passed over")
        << QVector<double>{-1, 0, 1, 2, 3} << QVector<double>{1500, 1300, NaN, 1100, NaN} << true << 1.0;
    // 1200 m at 1 s and 2 s is still not below. The crossing belongs to the interval that ends at
    // 1100 m, and it begins at 2.0 s.
    QTest::newRow("exactly at the bottom is not below")
        << QVector<double>{0, 1, 2, 3} << QVector<double>{1300, 1200, 1200, 1100} << true << 2.0;
}

// The track carries times and elevations only, which shows that the crossing is found without
// positions.
void TestWideOpenRace::bottomCrossing()
{
    QFETCH(QVector<double>, times);
    QFETCH(QVector<double>, elevations);
    QFETCH(bool, found);
    QFETCH(double, trackTime);
    TrackData track;
    for (int i = 0; i < times.size(); ++i) {
        TrackSample s;
        s.trackTime = times[i];
        s.elevation = elevations[i];
        track.append(s);
    }
    // The leading colons are needed: inside the class the name would otherwise mean this test
    // slot.
    const BottomCrossing x = ::bottomCrossing(track, 1200);
    QCOMPARE(x.found, found);
    if (found) {
        QVERIFY(std::fabs(x.sample.trackTime - trackTime) < 1e-9);
        QCOMPARE(x.sample.elevation, 1200.0);
    }
}

// The default bottom, 1371.6 m, is passed at 203.55 s, after the finish at 180.1005 s. A bottom of
// 2000 m is passed at 125 s, before it. With 500 m that would be at 312.5 s, but the flight ends
// at 260 s. With "to" at 170 the flight stops short of R. An exit exactly at 3000 m is accepted,
// and the crossing is then at 0 s.
void TestWideOpenRace::speedRules_data()
{
    QTest::addColumn<double>("bottom");
    QTest::addColumn<double>("to");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("finishFound");
    QTest::addColumn<bool>("crossingFound");
    // Crosses R's line at 180.1005 s; sinks through the bottom at (3000 - bottom) / 8 s.
    QTest::newRow("finishes") << WideOpenSpeedBottom << 260.0 << "05:09:07.100" << true << true;
    QTest::newRow("sinks below the bottom first") << 2000.0 << 260.0 << "did not finish" << true << true;
    QTest::newRow("never reaches R") << 2000.0 << 170.0 << "did not finish" << false << true;
    QTest::newRow("exit below the bottom") << 3001.0 << 260.0 << "set exit" << false << false;
    QTest::newRow("never below the bottom") << 500.0 << 260.0 << "incomplete data" << false << false;
    QTest::newRow("exit exactly at the bottom") << 3000.0 << 260.0 << "did not finish" << true << true;
}

// Text and flags are checked apart, because "did not finish" covers two cases: R's line passed
// after the bottom, where the finish is still reported, and not passed at all.
void TestWideOpenRace::speedRules()
{
    QFETCH(double, bottom);
    QFETCH(double, to);
    QFETCH(QString, text);
    QFETCH(bool, finishFound);
    QFETCH(bool, crossingFound);
    LaneFlight flight;
    flight.to = to;
    WideOpenLane lane = flight.lane;
    lane.bottom = bottom;
    const WideOpenSpeedResult result = scoreWideOpenSpeed(flyLane(flight), lane);
    QCOMPARE(wideOpenSpeedText(result), text);
    QCOMPARE(result.finishFound, finishFound);
    QCOMPARE(result.crossing.found, crossingFound);
    if (finishFound)
        QCOMPARE(result.finish.time, LaneFlightExitTime.addMSecs(180100));
    if (crossingFound)
        QVERIFY(std::fabs(result.crossing.sample.trackTime - (3000 - bottom) / 8) < 1e-9);
    // Exact equality is meant: the result has to carry the lane start that laneStart computes, not
    // one reached by another calculation.
    QVERIFY(positionDistance(result.laneStart, laneStart(lane)) == 0);
}

void TestWideOpenRace::exitDistanceRuleIsForSpeedOnly()
{
    // The exit is 9005 m from R; a lane of 900 m puts it further than ten lane lengths.
    const TrackData track = flyLane(LaneFlight());
    WideOpenLane lane = wideOpenSpeedDefaults();
    // Sample 10 is the one at track time 0. It lies 9005.025 m before R along the lane and
    // somewhat to the side, hence the slightly larger distance.
    const double exitDistance = positionDistance(lane.end(), {track[10].lat, track[10].lon});
    QVERIFY(std::fabs(exitDistance - 9005.8) < 1);
    // A centimetre less or more on the lane length moves the limit of ten lane lengths by 0.1 m,
    // to just short of the exit and just beyond it. R stays where it is, so the exit distance does
    // not change.
    lane.laneLength = exitDistance / 10 - 0.01;
    QCOMPARE(wideOpenSpeedText(scoreWideOpenSpeed(track, lane)), QStringLiteral("set reference"));
    QCOMPARE(scoreWideOpenDistance(track, lane).status, WideOpenStatus::Measured);
    lane.laneLength = exitDistance / 10 + 0.01;
    QVERIFY(scoreWideOpenSpeed(track, lane).status != WideOpenStatus::SetReference);
}

void TestWideOpenRace::finishAtExactlyLaneLengthOnASample()
{
    // A lane whose end, projected onto itself, lies at exactly laneLength: found by trying
    // lengths, since it depends on the last bits of the geodesic solutions.
    WideOpenLane lane = wideOpenSpeedDefaults();
    lane.endLatitude = 45;
    lane.endLongitude = 7;
    GeoPosition start;
    bool exact = false;
    // Lengths from 10000 m upwards in steps of 1 mm. Rounding decides whether the computed value
    // equals the length bit for bit, so the search stops at the first length where it does, and
    // fails loudly if none is found.
    for (int k = 0; k < 2000 && !exact; ++k) {
        lane.laneLength = 10000 + k * 0.001;
        start = laneStart(lane);
        const LaneProjection p = projectOntoLane(start, lane.end(), lane.end());
        exact = p.valid && laneAlong(start, lane.end(), lane.laneLength, p.point) == lane.laneLength;
    }
    QVERIFY2(exact, "no lane length puts its end at exactly laneLength");

    // The flight's last sample is at R: only a' < laneLength <= a counts it as the crossing.
    LaneFlight flight;
    flight.lane = lane;
    flight.offset = 0;
    // 1000 m before R at 50 m/s takes 20 s. The flown part ends at 19.8 s, and the sample at 20 s
    // is added by hand with R's own coordinates, since a computed position might miss them in the
    // last bits.
    flight.startAlong = lane.laneLength - 50 * 20;
    flight.to = 19.8;
    TrackData track = flyLane(flight);
    TrackSample last = track.last();
    last.time = last.time.addMSecs(200);
    last.trackTime = 20;
    last.lat = lane.endLatitude;
    last.lon = lane.endLongitude;
    // 8 m/s for 0.2 s, so the added sample continues the steady descent.
    last.elevation -= 1.6;
    track.append(last);
    // There is no sample after R, so a search that wanted a position strictly past the line would
    // find nothing. The result must be the added sample itself, with its time not shifted by
    // interpolation.
    const LaneFinish finish = findLaneFinish(track, start, lane.end(), lane.laneLength);
    QCOMPARE(finish.outcome, LaneFinish::Crossed);
    QCOMPARE(finish.sample.time, last.time);
    QCOMPARE(finish.sample.trackTime, last.trackTime);
    QCOMPARE(finish.sample.lat, last.lat);
}

void TestWideOpenRace::sinkingBelowTheBottomFirstKeepsTheFinish()
{
    LaneFlight flight;
    WideOpenLane lane = flight.lane;
    // The bottom is 1558.4 m, reached at 180.2 s, about 0.1 s after the finish. The second half of
    // the test uses 1560 m, reached at 180.0 s, just before it. Both times fall between or on the
    // same neighbouring samples, so the order has to come from interpolated times, not from sample
    // indices.
    lane.bottom = 3000 - 8 * 180.2; // just after the last sample before the finish
    WideOpenSpeedResult result = scoreWideOpenSpeed(flyLane(flight), lane);
    QCOMPARE(result.status, WideOpenStatus::Finished);
    lane.bottom = 3000 - 8 * 180.0;
    result = scoreWideOpenSpeed(flyLane(flight), lane);
    QCOMPARE(result.status, WideOpenStatus::DidNotFinish);
    QVERIFY(result.finishFound);
    QCOMPARE(result.finish.time, LaneFlightExitTime.addMSecs(180100));
    QVERIFY(result.crossing.sample.trackTime < result.finish.trackTime);
}

// Samples are 0.2 s apart with exit at index 10, so 909 and 910 are at 179.8 s and 180.0 s. Speed
// is constant along the lane, which is why the wider interval still interpolates to the same
// finish.
void TestWideOpenRace::walkSkipsSamplesWithoutPosition()
{
    const TrackData clean = flyLane(LaneFlight());
    TrackData track = clean;
    // Around the finish and before it.
    for (int i : {300, 909, 910})
        track[i].lat = NaN;
    track[500].hasLatLon = false;
    track[500].lat = -track[500].lat; // not read without hasLatLon
    const WideOpenSpeedResult result = scoreWideOpenSpeed(track, wideOpenSpeedDefaults());
    QCOMPARE(result.status, WideOpenStatus::Finished);
    // The crossing now lies between the samples at 179.6 s and 180.2 s: still at 180.1005 s.
    QCOMPARE(result.finish.time, LaneFlightExitTime.addMSecs(180100));
    QVERIFY(std::fabs(result.finish.trackTime - 180.1005) < 1e-6);
}

void TestWideOpenRace::walkStopsAtAPositionBeyondTheHorizon()
{
    TrackData track = flyLane(LaneFlight());
    // Index 700 is at 138 s, before the finish. Negating the latitude and turning the longitude by
    // 180 degrees gives the antipode, and the choice of sign keeps the longitude within -180 to
    // 180. The coordinates are finite, so the sample is not skipped as one without a position.
    TrackSample &glitch = track[700];
    glitch.lat = -glitch.lat;
    glitch.lon = glitch.lon > 0 ? glitch.lon - 180 : glitch.lon + 180;
    QCOMPARE(wideOpenSpeedText(scoreWideOpenSpeed(track, wideOpenSpeedDefaults())),
             QStringLiteral("incomplete data"));
    // After the finish it is never looked at.
    track = flyLane(LaneFlight());
    track[1000].lat = -track[1000].lat;
    QCOMPARE(scoreWideOpenSpeed(track, wideOpenSpeedDefaults()).status, WideOpenStatus::Finished);
}

void TestWideOpenRace::quickWalkFindsWhatProjectingEverySampleFinds()
{
    const TrackData track = generatedFlight();
    QVERIFY(track.size() > 1000);
    // The index of the exit sample, found the same way as in finishProjectingEverySample.
    const int exit = indexBefore(track, 0) + 1;
    int crossed = 0, cases = 0;
    // R is laid on or beside the flight path at three times. Turn 0 puts S on the exit's side, so
    // the flight comes along the lane; 180 puts S beyond R, and 90 sets the lane across. A side of
    // -2000 moves R 2 km away from the path. With the two lengths this makes 36 cases.
    for (double t : {20.0, 60.0, 400.0}) {
        const TrackSample r = sampleAtTime(track, t);
        for (double turn : {0.0, 90.0, 180.0}) {
            for (double side : {0.0, -2000.0}) {
                const GeoPosition exitPosition{track[exit].lat, track[exit].lon};
                const double towardsExit = positionAzimuth({r.lat, r.lon}, exitPosition);
                const GeoPosition end = directPosition({r.lat, r.lon}, towardsExit + 90, side);
                for (double length : {3000.0, 20000.0}) {
                    const GeoPosition start = directPosition(end, towardsExit + turn, length);
                    const LaneFinish quick = findLaneFinish(track, start, end, length);
                    const LaneFinish every = finishProjectingEverySample(track, start, end, length);
                    ++cases;
                    QCOMPARE(quick.outcome, every.outcome);
                    if (quick.outcome == LaneFinish::Crossed) {
                        ++crossed;
                        QVERIFY(std::fabs(quick.sample.trackTime - every.sample.trackTime) < 1e-9);
                        QCOMPARE(quick.sample.time, every.sample.time);
                    }
                }
            }
        }
    }
    // Enough of both kinds to mean something.
    QVERIFY2(crossed > cases / 4 && crossed < cases,
             qPrintable(QStringLiteral("%1 of %2").arg(crossed).arg(cases)));
}

void TestWideOpenRace::distanceRules_data()
{
    QTest::addColumn<double>("startAlong");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("metric");
    QTest::addColumn<QString>("imperial");
    QTest::newRow("inside the lane") << 994.975 << WideOpenDistanceBottom << int(WideOpenStatus::Measured)
                                     << "8.315"
                                     << "5.167";
    QTest::newRow("behind the start is negative")
        << -3000.0 << 2900.0 << int(WideOpenStatus::Measured) << "-2.375"
        << "-1.476";
    QTest::newRow("past R exceeds the lane length")
        << 994.975 << 1000.0 << int(WideOpenStatus::Measured) << "13.495"
        << "8.385";
    QTest::newRow("exit below the bottom") << 994.975 << 3000.5 << int(WideOpenStatus::SetExit) << "set exit"
                                           << "set exit";
    QTest::newRow("never below the bottom")
        << 994.975 << 800.0 << int(WideOpenStatus::IncompleteData) << "incomplete data"
        << "incomplete data";
}

// The status travels as an int because the enum is not registered as a metatype for the data
// table.
void TestWideOpenRace::distanceRules()
{
    QFETCH(double, startAlong);
    QFETCH(double, bottom);
    QFETCH(int, status);
    QFETCH(QString, metric);
    QFETCH(QString, imperial);
    LaneFlight flight;
    flight.startAlong = startAlong;
    WideOpenLane lane = wideOpenDistanceDefaults();
    lane.bottom = bottom;
    const WideOpenDistanceResult result = scoreWideOpenDistance(flyLane(flight), lane);
    QCOMPARE(int(result.status), status);
    QCOMPARE(wideOpenDistanceText(result, Metric), metric);
    QCOMPARE(wideOpenDistanceText(result, Imperial), imperial);
    if (result.status == WideOpenStatus::Measured) {
        const double expected = startAlong + 50 * (3000 - bottom) / 8;
        QVERIFY(std::fabs(result.distance - expected) < 1e-3);
        // The offsets stored in the result must reproduce its distance, so that a reader of one
        // cannot disagree with a reader of the other.
        QVERIFY(std::fabs(laneAlong(result.offsets, lane.laneLength) - result.distance) < 1e-12);
    }
}

// The bottom crossing is found from elevations, so it survives the loss of a longitude, but no
// point on the lane can be had from it. The clean track is scored first to learn when the crossing
// is, since the sample to spoil depends on it.
void TestWideOpenRace::crossingWithoutPositionIsIncomplete()
{
    TrackData track = flyLane(LaneFlight());
    const double crossing =
        scoreWideOpenDistance(track, wideOpenDistanceDefaults()).crossing.sample.trackTime;
    // The later of the two samples that the crossing lies between.
    track[indexAfter(track, crossing)].lon = NaN;
    const WideOpenDistanceResult result = scoreWideOpenDistance(track, wideOpenDistanceDefaults());
    QVERIFY(result.crossing.found);
    QCOMPARE(result.status, WideOpenStatus::IncompleteData);
    QCOMPARE(wideOpenDistanceText(result, Metric), QStringLiteral("incomplete data"));
}

void TestWideOpenRace::everywhereOnTheGlobe_data()
{
    addPlaces();
}

// The flight is laid out relative to the lane, so its time and distance must not depend on the
// place. One track serves both races; only the bottom differs, as the distance race measures at
// 1828.8 m.
void TestWideOpenRace::everywhereOnTheGlobe()
{
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, bearing);
    LaneFlight flight;
    flight.lane = laneAt(lat, lon, bearing);
    const TrackData track = flyLane(flight);
    const WideOpenSpeedResult speed = scoreWideOpenSpeed(track, flight.lane);
    QCOMPARE(wideOpenSpeedText(speed), QStringLiteral("05:09:07.100"));
    QVERIFY(std::fabs(speed.finish.trackTime - 180.1005) < 1e-6);

    WideOpenLane distanceLane = flight.lane;
    distanceLane.bottom = WideOpenDistanceBottom;
    const WideOpenDistanceResult distance = scoreWideOpenDistance(track, distanceLane);
    QCOMPARE(wideOpenDistanceText(distance, Metric), QStringLiteral("8.315"));
    QVERIFY(std::fabs(distance.distance - 8314.975) < 1e-3);
}

// The flight itself is ordinary and only the lane is absurd. 2.0e7 m is close to the distance
// between the poles, and 1.0e12 m goes round the globe some 25000 times.
void TestWideOpenRace::absurdLanesGiveATextAndStop_data()
{
    QTest::addColumn<double>("laneLength");
    QTest::addColumn<double>("bearing");
    QTest::addColumn<double>("bottom");
    QTest::newRow("zero length") << 0.0 << 0.0 << 1000.0;
    QTest::newRow("negative length") << -10000.0 << 0.0 << 1000.0;
    QTest::newRow("half the globe") << 2.0e7 << 0.0 << 1000.0;
    QTest::newRow("round the globe many times") << 1.0e12 << 10.0 << 1000.0;
    QTest::newRow("not a number") << NaN << 0.0 << 1000.0;
    QTest::newRow("bearing not a number") << 10000.0 << NaN << 1000.0;
    QTest::newRow("bottom not a number") << 10000.0 << 0.0 << NaN;
    QTest::newRow("infinite length") << std::numeric_limits<double>::infinity() << 0.0 << 1000.0;
}

// Returning at all is part of the test, since work that grew with the lane length would not end
// for an infinite one. Which text comes out is left open; a distance text must not show "nan" or
// "inf", and a measured distance must be finite.
void TestWideOpenRace::absurdLanesGiveATextAndStop()
{
    QFETCH(double, laneLength);
    QFETCH(double, bearing);
    QFETCH(double, bottom);
    LaneFlight flight;
    const TrackData track = flyLane(flight);
    WideOpenLane lane = flight.lane;
    lane.laneLength = laneLength;
    lane.bearing = bearing;
    lane.bottom = bottom;
    const QString speed = wideOpenSpeedText(scoreWideOpenSpeed(track, lane));
    QVERIFY(!speed.isEmpty());
    const WideOpenDistanceResult distance = scoreWideOpenDistance(track, lane);
    const QString text = wideOpenDistanceText(distance, Metric);
    QVERIFY(!text.isEmpty());
    QVERIFY(!text.contains(QLatin1String("nan"), Qt::CaseInsensitive));
    QVERIFY(!text.contains(QLatin1String("inf"), Qt::CaseInsensitive));
    if (distance.status == WideOpenStatus::Measured)
        QVERIFY(std::isfinite(distance.distance));
}

// The bottoms are given as 4500 ft and 6000 ft turned into metres, 1371.6 and 1828.8. The other
// checked values come from the distance defaults.
void TestWideOpenRace::defaults()
{
    QCOMPARE(wideOpenSpeedDefaults().bottom, 4500 / 3.280839895);
    QCOMPARE(wideOpenDistanceDefaults().bottom, 6000 / 3.280839895);
    const WideOpenLane lane = wideOpenDistanceDefaults();
    QCOMPARE(lane.endLatitude, 51.05);
    QCOMPARE(lane.endLongitude, -114.0667);
    QCOMPARE(lane.bearing, 0.0);
    QCOMPARE(lane.laneWidth, 500.0);
    QCOMPARE(lane.laneLength, 10000.0);
    // An empty track: no result, and the lane start is still given.
    const WideOpenSpeedResult speed = scoreWideOpenSpeed(TrackData(), lane);
    QCOMPARE(wideOpenSpeedText(speed), QStringLiteral("incomplete data"));
    QVERIFY(!speed.finishFound && !speed.crossing.found);
    QVERIFY(std::fabs(positionDistance(speed.laneStart, lane.end()) - 10000) < 1e-6);
    QCOMPARE(wideOpenDistanceText(scoreWideOpenDistance(TrackData(), lane), Imperial),
             QStringLiteral("incomplete data"));
}

// Needs no window system, as only scoring functions are called. The include after it brings in the
// meta-object code that Q_OBJECT requires for a class defined in a source file.
QTEST_GUILESS_MAIN(TestWideOpenRace)
#include "test_wideopenrace.moc"
