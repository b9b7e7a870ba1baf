// The scoring searches over crafted tracks (the edge cases of each rule) and over generated
// flights, where each search is checked against a plain forward-time reading of its rule.
#include "scoring/flaresearch.h"
#include "scoring/performancespan.h"
#include "scoring/speedinterval.h"
#include "scoring/windowsearch.h"
#include "tests/testfiles.h"
#include "tools/trackgen/trackgenerator.h"
#include "track/trackgeodesy.h"
#include "track/trackloader.h"
#include "track/trackqueries.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Reals = QVector<double>;

namespace {

constexpr double Ground = 100; // hMSL of the ground in the crafted tracks
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// A track of the given trackTimes and elevations (hMSL = elevation + Ground unless given), with
// planar positions only: east grows by 10 m per second of trackTime.
TrackData craftedTrack(const Reals &times, const Reals &elevations, const Reals &heights = {})
{
    TrackData track;
    for (int i = 0; i < times.size(); ++i) {
        TrackSample s;
        s.trackTime = times[i];
        s.time = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(1e9 + times[i] * 1000)), Qt::UTC);
        s.elevation = elevations[i];
        s.hMSL = heights.isEmpty() ? elevations[i] + Ground : heights[i];
        s.east = 10 * times[i];
        track.append(s);
    }
    return track;
}

// Times from `first` in steps of `step`, count of them, rounded to whole milliseconds as a
// receiver's are.
Reals timeGrid(double first, double step, int count)
{
    Reals t;
    for (int i = 0; i < count; ++i)
        t.append(std::round((first + i * step) * 1000) / 1000);
    return t;
}

// A generated recording read as a fresh import reads it.
TrackData generatedFlight(TrackKind kind, double rateHz = 5, quint64 seed = 1)
{
    TrackGenOptions options;
    options.kind = kind;
    options.rateHz = rateHz;
    options.seed = seed;
    const QByteArray csv = generateTrackCsv(options);
    MemoryTrackValueStore values;
    return readTrack(csv, md5(csv), true, values, PipelineSettings()).track;
}

// The earliest sample the backward scans examine: the last one before exit, else the first.
int earliestExamined(const TrackData &track)
{
    int i0 = 0;
    for (int i = 0; i < track.size(); ++i)
        if (track[i].trackTime < 0)
            i0 = i;
    return i0;
}

} // namespace

class TestScoringSearch : public QObject
{
    Q_OBJECT

private slots:
    void windowCrossings_data();
    void windowCrossings();
    void windowInterpolatesBothCrossings();
    void windowResultAndScore_data();
    void windowResultAndScore();
    void speedPairs_data();
    void speedPairs();
    void speedTiesKeepTheLaterPair();
    void speedWindowFromTheGivenExit();
    void performanceClamps_data();
    void performanceClamps();
    void performanceDistanceFollowsWindAdjustment();
    void flareClimbs_data();
    void flareClimbs();
    void flareGainIsInHeightAboveSeaLevel();
    void nonFiniteValuesEndEverySearch_data();
    void nonFiniteValuesEndEverySearch();
    void generatedWingsuitWindow();
    void generatedBellySpeed();
    void generatedWingsuitPerformance();
    void generatedFlightWithAFlare();
};

void TestScoringSearch::windowCrossings_data()
{
    QTest::addColumn<Reals>("times");
    QTest::addColumn<Reals>("elevations");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("bottom");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("topTime");
    QTest::addColumn<double>("bottomTime");

    const Reals t7{-1, 0, 1, 2, 3, 4, 5};
    QTest::newRow("plain descent") << t7 << Reals{3000, 2800, 2400, 2000, 1600, 1400, 1000} << 2500.0
                                   << 1500.0 << true << 0.75 << 3.5;
    QTest::newRow("empty track") << Reals{} << Reals{} << 2500.0 << 1500.0 << false << 0.0 << 0.0;
    QTest::newRow("one sample above") << Reals{-1} << Reals{3000} << 2500.0 << 1500.0 << false << 0.0 << 0.0;
    QTest::newRow("one sample below") << Reals{0} << Reals{1000} << 2500.0 << 1500.0 << false << 0.0 << 0.0;
    QTest::newRow("never below the bottom")
        << t7 << Reals{3000, 2800, 2400, 2000, 1800, 1600, 1501} << 2500.0 << 1500.0 << false << 0.0 << 0.0;
    QTest::newRow("exit below the top")
        << t7 << Reals{2400, 2300, 2200, 2000, 1600, 1400, 1000} << 2500.0 << 1500.0 << false << 0.0 << 0.0;
    // A sample exactly at the top takes its state from the next later sample.
    QTest::newRow("at the top, then above")
        << Reals{-1, 0, 1, 2} << Reals{2500, 2600, 2000, 1000} << 2500.0 << 1500.0 << true << 1.0 / 6 << 1.5;
    QTest::newRow("at the top, then below")
        << Reals{-1, 0, 1} << Reals{2500, 2400, 1000} << 2500.0 << 1500.0 << false << 0.0 << 0.0;
    QTest::newRow("at the top twice, then above")
        << Reals{-1, 0, 1, 2} << Reals{2500, 2500, 2600, 1000} << 2500.0 << 1500.0 << true << 1 + 1.0 / 16
        << 1 + 11.0 / 16;
    QTest::newRow("no sample before exit")
        << Reals{0, 1, 2} << Reals{3000, 2000, 1000} << 2500.0 << 1500.0 << true << 0.5 << 1.5;
    // The aircraft's climb before the last sample before exit is never looked at.
    QTest::newRow("climb before exit ignored")
        << Reals{-3, -2, -1, 0, 1, 2} << Reals{500, 1400, 3000, 2600, 2000, 1000} << 2500.0 << 1500.0 << true
        << 1.0 / 6 << 1.5;
    // Entering, climbing out again and falling back: the first drop below each limit counts.
    QTest::newRow("back above the top") << t7 << Reals{3000, 2400, 2600, 2000, 1400, 1600, 1000} << 2500.0
                                        << 1500.0 << true << -1 + 1.0 / 6.0 * 5 << 2 + 5.0 / 6;
    QTest::newRow("bottom crossing at a sample")
        << Reals{-1, 0, 1} << Reals{3000, 1500, 1000} << 2500.0 << 1500.0 << true << -1 + 0.5 / 1.5 << 0.0;
    // Top at or below the bottom: a window only when the earliest sample is above both.
    QTest::newRow("limits swapped, start above both")
        << Reals{-1, 0, 1} << Reals{3000, 2000, 1000} << 1500.0 << 2500.0 << true << 0.5 << -0.5;
    QTest::newRow("limits swapped, start between them")
        << Reals{-1, 0, 1} << Reals{2000, 1800, 1000} << 1500.0 << 2500.0 << false << 0.0 << 0.0;
    QTest::newRow("limits swapped, no sample before exit, start between them")
        << Reals{0, 1} << Reals{2000, 1000} << 1500.0 << 2500.0 << false << 0.0 << 0.0;
    QTest::newRow("top equal to bottom")
        << Reals{-1, 0, 1} << Reals{3000, 2000, 1000} << 2000.0 << 2000.0 << true << 0.0 << 0.0;
    QTest::newRow("negative limits") << Reals{-1, 0, 1} << Reals{10, -10, -30} << -5.0 << -20.0 << true
                                     << -0.25 << 0.5;
    QTest::newRow("huge limits") << Reals{-1, 0} << Reals{3000, 1000} << 1e300 << -1e300 << false << 0.0
                                 << 0.0;
}

void TestScoringSearch::windowCrossings()
{
    QFETCH(Reals, times);
    QFETCH(Reals, elevations);
    QFETCH(double, top);
    QFETCH(double, bottom);
    QFETCH(bool, found);
    QFETCH(double, topTime);
    QFETCH(double, bottomTime);

    const WindowCrossings w = locateWindow(craftedTrack(times, elevations), WindowLimits{top, bottom});
    QCOMPARE(w.found, found);
    if (!found)
        return;
    QCOMPARE(w.top.elevation, top);
    QCOMPARE(w.bottom.elevation, bottom);
    QCOMPARE(w.top.trackTime + 10, topTime + 10); // fuzzy compare near zero
    QCOMPARE(w.bottom.trackTime + 10, bottomTime + 10);
}

void TestScoringSearch::windowInterpolatesBothCrossings()
{
    TrackData track = craftedTrack({-1, 0, 1, 2}, {3000, 2600, 2000, 1000});
    for (int i = 0; i < track.size(); ++i) {
        track[i].hasLatLon = true;
        track[i].lat = 47 + i * 0.001;
        track[i].lon = 8 - i * 0.002;
        track[i].numSV = 10 + i;
    }
    const WindowCrossings w = locateWindow(track, WindowLimits{2500, 1500});
    QVERIFY(w.found);
    const TrackSample top = interpolateSamples(track[1], track[2], 100.0 / 600);
    const TrackSample bottom = interpolateSamples(track[2], track[3], 0.5);
    QCOMPARE(w.top.lat, top.lat);
    QCOMPARE(w.top.lon, top.lon);
    QCOMPARE(w.top.hMSL, top.hMSL);
    QCOMPARE(w.top.time, top.time);
    QCOMPARE(w.top.numSV, 11);
    QCOMPARE(w.bottom.lat, bottom.lat);
    QCOMPARE(w.bottom.numSV, 13);
}

void TestScoringSearch::windowResultAndScore_data()
{
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("windAdjustment");
    QTest::addColumn<double>("time");
    QTest::addColumn<double>("distance");
    QTest::newRow("geodesic") << true << false << 50.0 << -1.0;
    QTest::newRow("planar under wind adjustment") << true << true << 50.0 << 500.0;
    QTest::newRow("no window") << false << false << 0.0 << 0.0;
}

void TestScoringSearch::windowResultAndScore()
{
    QFETCH(bool, found);
    QFETCH(bool, windAdjustment);
    QFETCH(double, time);
    QFETCH(double, distance);

    WindowCrossings w;
    w.found = found;
    w.top.hasLatLon = w.bottom.hasLatLon = true;
    w.top.lat = 47;
    w.top.lon = 8;
    w.bottom.lat = 47.01;
    w.bottom.lon = 8;
    w.top.trackTime = 10;
    w.bottom.trackTime = 60;
    w.top.east = 100;
    w.bottom.east = 400;
    w.bottom.north = 400;
    if (distance < 0)
        distance = geodesicDistance(w.top, w.bottom, false);

    const WindowResult r = windowResult(w, windAdjustment);
    QCOMPARE(r.time, time);
    QCOMPARE(r.distance, distance);
    QCOMPARE(r.speed, found ? distance / time : 0.0);
    QCOMPARE(windowScore(w, WindowMeasure::Time, windAdjustment), r.time);
    QCOMPARE(windowScore(w, WindowMeasure::Distance, windAdjustment), r.distance);
    QCOMPARE(windowScore(w, WindowMeasure::Speed, windAdjustment), r.speed);
    if (found && !windAdjustment)
        QVERIFY(distance > 1100 && distance < 1120); // 0.01 deg of latitude
}

void TestScoringSearch::speedPairs_data()
{
    QTest::addColumn<Reals>("times");
    QTest::addColumn<Reals>("elevations");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("startTime");
    QTest::addColumn<double>("endTime");

    // Exit at 4000 m above ground: the FAI window ends at 1744.48 m.
    QTest::newRow("3.004 s counts") << Reals{0, 1, 2, 3.004} << Reals{4000, 3990, 3970, 3900} << true << 0.0
                                    << 3.004;
    QTest::newRow("3.005 s counts") << Reals{0, 1, 2, 3.005} << Reals{4000, 3990, 3970, 3900} << true << 0.0
                                    << 3.005;
    QTest::newRow("3.006 s does not")
        << Reals{0, 1, 2, 3.006} << Reals{4000, 3990, 3970, 3900} << false << 0.0 << 0.0;
    QTest::newRow("2.996 s counts") << Reals{0, 1, 2.996} << Reals{4000, 3990, 3900} << true << 0.0 << 2.996;
    QTest::newRow("2.994 s does not") << Reals{0, 1, 2.994} << Reals{4000, 3990, 3900} << false << 0.0 << 0.0;
    // Off the 200 ms grid: 3.001 s and 2.999 s pairs, the latest sample more than 2.995 s
    // earlier is the partner.
    QTest::newRow("fixes off the grid")
        << Reals{0, 0.199, 0.401, 3.2, 3.4} << Reals{4000, 3995, 3990, 3900, 3850} << true << 0.401 << 3.4;
    // The partner of 9 s is 5 s (the latest more than 2.995 s earlier), 4 s apart: skipped.
    QTest::newRow("pair across a gap skipped")
        << Reals{0, 1, 2, 3, 4, 5, 9} << Reals{4000, 3990, 3970, 3940, 3900, 3850, 3000} << true << 2.0
        << 5.0;
    QTest::newRow("only before exit")
        << Reals{-9, -8, -7, -6, -5, -4} << Reals{4000, 3900, 3800, 3700, 3600, 3500} << false << 0.0 << 0.0;
    // Scanning back, S at 2 s pairs with -1 s: the scan ends there, the steep pairs before unseen.
    QTest::newRow("partners before exit not used")
        << Reals{-4, -3, -2, -1, 0, 1, 2, 3, 4} << Reals{9000, 8000, 7000, 4000, 4000, 3999, 3998, 3997, 3800}
        << true << 1.0 << 4.0;
    QTest::newRow("climb only") << Reals{0, 1, 2, 3, 4} << Reals{4000, 4010, 4020, 4030, 4040} << false << 0.0
                                << 0.0;
    QTest::newRow("level") << Reals{0, 1, 2, 3, 4} << Reals{4000, 4000, 4000, 4000, 4000} << false << 0.0
                           << 0.0;
    // Below 1744.48 m (exit minus 2255.52 m) although above the 1706.88 m bottom.
    QTest::newRow("end below exit minus fromExit")
        << Reals{0, 1, 2, 3, 4} << Reals{4000, 3900, 3800, 3000, 1744.47} << true << 0.0 << 3.0;
    QTest::newRow("end exactly at the window's lower end")
        << Reals{0, 1, 2, 3, 4} << Reals{4000, 3900, 3800, 3000, 1744.48} << true << 1.0 << 4.0;
    QTest::newRow("empty track") << Reals{} << Reals{} << false << 0.0 << 0.0;
    QTest::newRow("one sample") << Reals{0} << Reals{4000} << false << 0.0 << 0.0;
}

void TestScoringSearch::speedPairs()
{
    QFETCH(Reals, times);
    QFETCH(Reals, elevations);
    QFETCH(bool, found);
    QFETCH(double, startTime);
    QFETCH(double, endTime);

    const TrackData track = craftedTrack(times, elevations);
    TrackSample exit;
    exit.elevation = 4000;
    const SpeedInterval best = bestSpeedInterval(track, exit, SpeedWindow());
    QCOMPARE(best.found, found);
    if (!found)
        return;
    QCOMPARE(best.start.trackTime, startTime);
    QCOMPARE(best.end.trackTime, endTime);
    QCOMPARE(best.speed, (best.start.elevation - best.end.elevation) / (endTime - startTime));
}

void TestScoringSearch::speedTiesKeepTheLaterPair()
{
    // 48 m/s from 4000 m at 4 Hz (times and heights exact in binary): every pair 12 samples
    // apart ties; the latest one whose end is still inside the window (at or above 1744.48 m)
    // wins.
    const Reals times = timeGrid(0, 0.25, 400);
    Reals elevations;
    for (double t : times)
        elevations.append(4000 - 48 * t);
    const SpeedInterval best =
        bestSpeedInterval(craftedTrack(times, elevations), craftedTrack({0}, {4000})[0], SpeedWindow());
    QVERIFY(best.found);
    QCOMPARE(best.speed, 48.0);
    QCOMPARE(best.end.trackTime, 46.75); // at 1756 m; 47 s is at 1744 m
    QCOMPARE(best.start.trackTime, 43.75);
}

void TestScoringSearch::speedWindowFromTheGivenExit()
{
    // The exit sample may belong to another track (the loaded one, when a trajectory is scored).
    // Each pair 3 s apart descends faster than the one before.
    const TrackData track = craftedTrack({0, 1, 2, 3, 4, 5, 6}, {3000, 2950, 2900, 2800, 2700, 2500, 2300});
    TrackSample exit;
    exit.elevation = 4900; // window ends at 2644.48 m
    SpeedInterval best = bestSpeedInterval(track, exit, SpeedWindow());
    QVERIFY(best.found);
    QCOMPARE(best.end.trackTime, 4.0);
    exit.elevation = 4000; // window ends at 1744.48 m
    best = bestSpeedInterval(track, exit, SpeedWindow());
    QCOMPARE(best.end.trackTime, 6.0);
    // The bottom, when higher, ends it.
    best = bestSpeedInterval(track, exit, SpeedWindow{2255.52, 2400});
    QCOMPARE(best.end.trackTime, 5.0);
    best = bestSpeedInterval(track, exit, SpeedWindow{2255.52, 2900});
    QVERIFY(!best.found);
}

void TestScoringSearch::performanceClamps_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("startTime");
    QTest::addColumn<double>("endTime");
    QTest::newRow("both at exit") << 0.0 << 0.0 << 0.0 << 0.0;
    QTest::newRow("start before the track") << -5.0 << 2.0 << -3.0 << 2.0;
    QTest::newRow("end after the track") << 1.0 << 100.0 << 1.0 << 6.0;
    QTest::newRow("between samples") << 0.5 << 2.25 << 0.5 << 2.25;
    QTest::newRow("end before start") << 4.0 << 1.0 << 4.0 << 1.0;
    QTest::newRow("huge times") << -1e300 << 1e300 << -3.0 << 6.0;
}

void TestScoringSearch::performanceClamps()
{
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, startTime);
    QFETCH(double, endTime);

    const Reals times{-3, -2, -1, 0, 1, 2, 3, 4, 5, 6};
    Reals elevations;
    for (double t : times)
        elevations.append(t < 0 ? 3000 : 3000 - 40 * t);
    const TrackData track = craftedTrack(times, elevations);
    const PerformanceSpan span = measurePerformance(track, PerformanceTimes{start, end}, true);
    QVERIFY(span.found);
    QCOMPARE(span.start.trackTime, startTime);
    QCOMPARE(span.end.trackTime, endTime);
    QCOMPARE(span.time, endTime - startTime);
    const double startElevation = sampleAtTime(track, startTime).elevation;
    const double endElevation = sampleAtTime(track, endTime).elevation;
    QCOMPARE(span.verticalDistance, startElevation - endElevation);
    QCOMPARE(span.horizontalDistance, std::fabs(10 * (endTime - startTime)));
}

void TestScoringSearch::performanceDistanceFollowsWindAdjustment()
{
    TrackData track = craftedTrack({0, 10}, {3000, 2000});
    track[0].hasLatLon = track[1].hasLatLon = true;
    track[0].lat = 47;
    track[1].lat = 47.01;
    PerformanceSpan span = measurePerformance(track, PerformanceTimes{0, 10}, false);
    QCOMPARE(span.horizontalDistance, geodesicDistance(track[0], track[1], false));
    QVERIFY(span.horizontalDistance > 1100);
    span = measurePerformance(track, PerformanceTimes{0, 10}, true);
    QCOMPARE(span.horizontalDistance, 100.0); // planar: east 0 to 100 m
    QVERIFY(!measurePerformance(TrackData(), PerformanceTimes{0, 10}, false).found);
}

void TestScoringSearch::flareClimbs_data()
{
    QTest::addColumn<Reals>("times");
    QTest::addColumn<Reals>("elevations");
    QTest::addColumn<Reals>("heights"); // hMSL, when not the elevation plus the ground
    QTest::addColumn<double>("bottom");
    QTest::addColumn<bool>("found");
    QTest::addColumn<double>("lowTime");
    QTest::addColumn<double>("highTime");

    const Reals t8{-1, 0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("one climb") << t8 << Reals{3000, 2900, 2800, 2850, 2900, 2870, 2800, 2700} << Reals{}
                               << 2000.0 << true << 1.0 << 3.0;
    QTest::newRow("no climb") << t8 << Reals{3000, 2900, 2800, 2700, 2600, 2500, 2400, 2300} << Reals{}
                              << 2000.0 << false << 0.0 << 0.0;
    QTest::newRow("empty track") << Reals{} << Reals{} << Reals{} << 2000.0 << false << 0.0 << 0.0;
    QTest::newRow("one sample") << Reals{0} << Reals{3000} << Reals{} << 2000.0 << false << 0.0 << 0.0;
    // A level sample splits a climb in two: 2800 -> 2840 | 2840 -> 2900; the larger wins.
    QTest::newRow("level sample splits a climb")
        << t8 << Reals{3000, 2900, 2800, 2840, 2840, 2900, 2800, 2700} << Reals{} << 2000.0 << true << 3.0
        << 4.0;
    // Two climbs of 50 m: the later one.
    QTest::newRow("tie keeps the later climb") << t8 << Reals{3000, 2900, 2950, 2800, 2700, 2750, 2600, 2500}
                                               << Reals{} << 2000.0 << true << 3.0 << 4.0;
    // The climb starting at the last sample before exit counts; the aircraft's climb does not.
    QTest::newRow("from the last sample before exit")
        << Reals{-3, -2, -1, 0, 1, 2} << Reals{1000, 2000, 3000, 3010, 3020, 2900} << Reals{} << 2000.0
        << true << -1.0 << 1.0;
    // Below the bottom at 3 s: the bigger climb after it is dropped.
    QTest::newRow("restart below the bottom") << t8 << Reals{3000, 2900, 2920, 1900, 2500, 2600, 2000, 1000}
                                              << Reals{} << 2000.0 << true << 0.0 << 1.0;
    // The bottom is tested on elevation, the climb on hMSL: with the two apart (hMSL from
    // another ground), a climb may end at the first sample below the bottom, and counts...
    const Reals sinking{3000, 2500, 2100, 1900, 1800, 1700, 1600, 1500};
    QTest::newRow("climb up to the first sample below the bottom")
        << t8 << sinking << Reals{3100, 3000, 3050, 3080, 2000, 1900, 1800, 1700} << 2000.0 << true << 0.0
        << 2.0;
    // ... while a climb going on below the bottom counts only up to that sample.
    QTest::newRow("climb going on below the bottom")
        << t8 << sinking << Reals{3100, 3000, 3050, 3080, 3090, 1900, 1800, 1700} << 2000.0 << true << 0.0
        << 2.0;
    QTest::newRow("below the bottom from exit")
        << t8 << Reals{1000, 900, 950, 1000, 800, 700, 600, 500} << Reals{} << 2000.0 << false << 0.0 << 0.0;
    QTest::newRow("climb to the last sample") << t8 << Reals{3000, 2900, 2800, 2700, 2600, 2650, 2700, 2750}
                                              << Reals{} << 2000.0 << true << 3.0 << 6.0;
    QTest::newRow("huge bottom") << t8 << Reals{3000, 2900, 2800, 2850, 2900, 2870, 2800, 2700} << Reals{}
                                 << 1e300 << false << 0.0 << 0.0;
    QTest::newRow("negative bottom") << t8 << Reals{3000, 2900, 2800, 2850, 2900, 2870, 2800, 2700} << Reals{}
                                     << -1e300 << true << 1.0 << 3.0;
}

void TestScoringSearch::flareClimbs()
{
    QFETCH(Reals, times);
    QFETCH(Reals, elevations);
    QFETCH(Reals, heights);
    QFETCH(double, bottom);
    QFETCH(bool, found);
    QFETCH(double, lowTime);
    QFETCH(double, highTime);

    const FlareClimb climb = findFlare(craftedTrack(times, elevations, heights), bottom);
    QCOMPARE(climb.found, found);
    if (!found)
        return;
    QCOMPARE(climb.low.trackTime, lowTime);
    QCOMPARE(climb.high.trackTime, highTime);
    QCOMPARE(climb.gain, climb.high.hMSL - climb.low.hMSL);
}

void TestScoringSearch::flareGainIsInHeightAboveSeaLevel()
{
    // The heights climb while the elevations (another ground reference) do not decide it.
    const Reals times{0, 1, 2, 3};
    const FlareClimb climb =
        findFlare(craftedTrack(times, {2500, 2500, 2500, 2500}, {3000, 2990, 3030, 3000}), 2000);
    QVERIFY(climb.found);
    QCOMPARE(climb.gain, 40.0);
    QCOMPARE(climb.low.trackTime, 1.0);
}

void TestScoringSearch::nonFiniteValuesEndEverySearch_data()
{
    QTest::addColumn<Reals>("times");
    QTest::addColumn<Reals>("elevations");
    QTest::addColumn<bool>("windowFound");
    QTest::addColumn<bool>("flareFound");

    const Reals t{-1, 0, 1, 2, 3, 4};
    QTest::newRow("NaN heights") << t << Reals{NaN, NaN, NaN, NaN, NaN, NaN} << false << false;
    QTest::newRow("infinite heights") << t << Reals{Inf, Inf, -Inf, -Inf, Inf, -Inf} << true << false;
    QTest::newRow("NaN in the middle") << t << Reals{3000, NaN, 2000, NaN, 1000, 900} << true << false;
    QTest::newRow("NaN times") << Reals{NaN, NaN, NaN, NaN, NaN, NaN}
                               << Reals{3000, 2800, 2000, 2100, 1000, 900} << true << true;
    QTest::newRow("infinite times") << Reals{-Inf, -Inf, 0, 1, Inf, Inf}
                                    << Reals{3000, 2800, 2000, 2100, 1000, 900} << true << true;
}

void TestScoringSearch::nonFiniteValuesEndEverySearch()
{
    QFETCH(Reals, times);
    QFETCH(Reals, elevations);
    QFETCH(bool, windowFound);
    QFETCH(bool, flareFound);

    const TrackData track = craftedTrack(times, elevations);
    QCOMPARE(locateWindow(track, WindowLimits()).found, windowFound);
    QCOMPARE(findFlare(track, 500).found, flareFound);
    // No NaN descent can be the best one.
    const SpeedInterval best = bestSpeedInterval(track, track[1], SpeedWindow{1e9, -1e9});
    QVERIFY(!best.found || best.speed > 0);
    QVERIFY(measurePerformance(track, PerformanceTimes{NaN, Inf}, false).found);
}

void TestScoringSearch::generatedWingsuitWindow()
{
    const TrackData track = generatedFlight(TrackKind::Wingsuit);
    const WindowLimits limits;
    const WindowCrossings w = locateWindow(track, limits);
    QVERIFY(w.found);

    // The same rule read forwards: from the earliest examined sample, the first one below each
    // limit, interpolated from its predecessor.
    const int i0 = earliestExamined(track);
    QVERIFY(track[i0].elevation > limits.top);
    int iT = i0, iB = i0;
    while (track[iT].elevation >= limits.top)
        ++iT;
    while (track[iB].elevation >= limits.bottom)
        ++iB;
    const double fT =
        (limits.top - track[iT - 1].elevation) / (track[iT].elevation - track[iT - 1].elevation);
    const double fB =
        (limits.bottom - track[iB - 1].elevation) / (track[iB].elevation - track[iB - 1].elevation);
    QCOMPARE(w.top.trackTime, interpolateSamples(track[iT - 1], track[iT], fT).trackTime);
    QCOMPARE(w.bottom.trackTime, interpolateSamples(track[iB - 1], track[iB], fB).trackTime);
    QCOMPARE(w.top.elevation, 2500.0);
    QCOMPARE(w.bottom.elevation, 1500.0);

    // A wingsuit takes tens of seconds for 1000 m, and its chord is close to its flat path.
    const WindowResult r = windowResult(w, false);
    QVERIFY2(r.time > 30 && r.time < 120, qPrintable(QString::number(r.time)));
    const double planar = std::hypot(w.bottom.east - w.top.east, w.bottom.north - w.top.north);
    QVERIFY2(std::fabs(r.distance - planar) < 0.01 * planar,
             qPrintable(QStringLiteral("%1 %2").arg(r.distance).arg(planar)));
    QCOMPARE(r.speed, r.distance / r.time);
}

void TestScoringSearch::generatedBellySpeed()
{
    const TrackData track = generatedFlight(TrackKind::Belly);
    const TrackSample exit = sampleAtTime(track, 0);
    const SpeedWindow window;
    const SpeedInterval best = bestSpeedInterval(track, exit, window);
    QVERIFY(best.found);

    // Every sample after exit with its partner (the latest one more than 2.995 s before it),
    // in forward order; ties go to the later pair.
    double reference = 0;
    int referenceEnd = -1;
    for (int j = 0; j < track.size(); ++j) {
        const double e = track[j].trackTime;
        int k = -1;
        for (int i = 0; i < j; ++i)
            if (track[i].trackTime < e - 3 + 0.005)
                k = i;
        if (k < 0 || track[k].trackTime < 0 || track[k].trackTime < e - 3 - 0.005)
            continue;
        if (track[j].elevation < exit.elevation - window.fromExit || track[j].elevation < window.bottom)
            continue;
        const double v = (track[k].elevation - track[j].elevation) / (e - track[k].trackTime);
        if (v > 0 && v >= reference) {
            reference = v;
            referenceEnd = j;
        }
    }
    QCOMPARE(best.speed, reference);
    QCOMPARE(best.end.trackTime, track[referenceEnd].trackTime);
    // A belly flyer's terminal speed.
    QVERIFY2(best.speed > 40 && best.speed < 70, qPrintable(QString::number(best.speed)));
}

void TestScoringSearch::generatedWingsuitPerformance()
{
    const TrackData track = generatedFlight(TrackKind::Wingsuit, 10, 3);
    const PerformanceSpan span = measurePerformance(track, PerformanceTimes{10, 40}, false);
    QVERIFY(span.found);
    QCOMPARE(span.time, 30.0);
    QVERIFY(span.verticalDistance > 300 && span.verticalDistance < 1500);
    // The chord never exceeds the flown path, and agrees with the planar positions.
    const double path = span.end.distance2D - span.start.distance2D;
    const double planar = std::hypot(span.end.east - span.start.east, span.end.north - span.start.north);
    QVERIFY2(span.horizontalDistance <= path && std::fabs(span.horizontalDistance - planar) < 0.01 * planar,
             qPrintable(QStringLiteral("%1 %2 %3").arg(span.horizontalDistance).arg(path).arg(planar)));
}

void TestScoringSearch::generatedFlightWithAFlare()
{
    // A generated flight with a pull-up pulled in: 60 m gained over 6 s at 20 s after exit.
    TrackData track = generatedFlight(TrackKind::Wingsuit);
    for (TrackSample &s : track) {
        const double u = std::clamp((s.trackTime - 20) / 6, 0.0, 1.0);
        const double lift = 200 * (u * u * (3 - 2 * u)); // more than the sink over those 6 s
        s.hMSL += lift;
        s.elevation += lift;
    }
    for (double bottom : {2000.0, 500.0, 3000.0}) {
        const FlareClimb climb = findFlare(track, bottom);

        // Between the earliest examined sample and the first one below the bottom, the run of
        // strictly rising heights with the largest rise; ties go to the later run.
        const int i0 = earliestExamined(track);
        int end = i0;
        while (end + 1 < track.size() && track[end].elevation >= bottom)
            ++end;
        double best = 0;
        int low = -1, high = -1;
        for (int i = i0; i < end;) {
            int j = i;
            while (j < end && track[j + 1].hMSL > track[j].hMSL)
                ++j;
            if (j > i && track[j].hMSL - track[i].hMSL >= best) {
                best = track[j].hMSL - track[i].hMSL;
                low = i;
                high = j;
            }
            i = j > i ? j : i + 1;
        }
        QCOMPARE(climb.found, low >= 0);
        if (low < 0)
            continue;
        QCOMPARE(climb.gain, best);
        QCOMPARE(climb.low.trackTime, track[low].trackTime);
        QCOMPARE(climb.high.trackTime, track[high].trackTime);
        if (bottom < 3000)
            QVERIFY2(climb.gain > 50 && climb.low.trackTime > 18 && climb.high.trackTime < 28,
                     qPrintable(QStringLiteral("%1 %2 %3")
                                    .arg(climb.gain)
                                    .arg(climb.low.trackTime)
                                    .arg(climb.high.trackTime)));
    }
}

QTEST_GUILESS_MAIN(TestScoringSearch)
#include "test_scoringsearch.moc"
