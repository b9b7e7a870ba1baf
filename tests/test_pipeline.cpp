/*
 * Checks the steps that turn raw fixes into a finished track, first one by one and then chained,
 * on small tracks whose results can be worked out by hand. Samples are built in memory, a step or
 * the whole pipeline runs over them, and the test reads back both the derived fields and the texts
 * left in a value store. Stored texts feed later runs, so several tests run the pipeline twice on
 * one store to see what a second reading takes over. The edits of exit, ground and course are
 * tested on tracks that have already been through the pipeline, because they move values it has
 * set. Each test makes its own store and settings, so none depends on another having run.
 */
#include "tests/testfiles.h"
#include "track/geodesicfrompoint.h"
#include "track/isotime.h"
#include "track/regressionslope.h"
#include "track/trackgeodesy.h"
#include "track/trackloader.h"
#include "track/trackpipeline.h"
#include "track/trackqueries.h"
#include "track/trackreferences.h"
#include "track/trackvaluetext.h"
#include "track/trackwind.h"

#include <QBuffer>
#include <QtTest>

#include <cmath>

namespace {

// Time zero of the built fixes. Expected exits are given as whole milliseconds from here, which
// keeps their arithmetic exact.
const qint64 BaseMs = 1557491696000; // 2019-05-10T12:34:56.000Z
// The key under which a track's values are stored; a test has to use the same name for writing,
// running and reading back.
const QString Name = QStringLiteral("0123456789abcdef0123456789abcdef");

// A fix as the reader leaves it: receiver values, trackTime from the first row.
TrackSample fix(qint64 ms, double velN = 0, double velE = 0, double velD = 0)
{
    TrackSample s;
    s.time = QDateTime::fromMSecsSinceEpoch(BaseMs + ms, Qt::UTC);
    s.hasLatLon = true;
    s.lat = 47;
    s.lon = 8;
    s.hMSL = 4000;
    s.velN = velN;
    s.velE = velE;
    s.velD = velD;
    // Well within the 10 m that the exit search accepts, so a built track is not turned down for
    // its vertical accuracy unless a test changes this.
    s.vAcc = 2;
    s.sAcc = 0.5;
    s.numSV = 12;
    // Seconds from BaseMs, not from an exit: the exit step has to replace this.
    s.trackTime = ms / 1000.0;
    return s;
}

// 20 s at 5 Hz: a climb-out by aircraft, an exit after 4 s with the sink rate building up,
// then a turning glide. Positions follow the velocities.
TrackData flightTrack()
{
    TrackData track;
    double lat = 47, lon = 8, h = 4000;
    for (int i = 0; i < 100; ++i) {
        const double t = i * 0.2;
        // The sink rate grows by 0.8 g = 7.845 m/s^2 and passes g 1.25 s after the 4 s mark,
        // between the samples at 5.2 s and 5.4 s. The exit search moves that crossing back by g /
        // accDown = 1 / 0.8 = 1.25 s, which lands on 4 s again. The cap of 45 m/s is reached at
        // about 9.7 s.
        const double fall = t < 4 ? 0 : std::min(45.0, 9.80665 * (t - 4) * 0.8);
        const double forward = t < 4 ? 40 : std::max(15.0, 40 - 3 * (t - 4));
        const double direction = 0.3 * t; // rad
        // The sample is stored before the position advances, so its position is the sum of the
        // steps up to it and the first one stands at the starting point.
        TrackSample s = fix(i * 200, forward * std::cos(direction), forward * std::sin(direction), fall);
        s.lat = lat;
        s.lon = lon;
        s.hMSL = h;
        track.append(s);
        // Rough metres per degree of latitude and of longitude near 47 degrees north, enough to
        // keep positions in step with the velocities.
        lat += s.velN * 0.2 / 111200;
        lon += s.velE * 0.2 / 75800;
        h -= s.velD * 0.2;
    }
    return track;
}

// Equal bit for bit, not-a-number equal to itself.
bool same(double a, double b)
{
    // QCOMPARE allows doubles a small relative difference, and == takes 0.0 and -0.0 for equal;
    // the sign test separates those two.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// The check macros return from this function only: a failure is recorded, but the calling test
// goes on. The size check comes first so that both tracks can be indexed by i.
void compareDerived(const TrackData &a, const TrackData &b)
{
    QCOMPARE(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        // Both arrays must list the same fields in the same order, since a failure names a field
        // only by its index k; field 4, for example, is the heading.
        const double left[] = {
            a[i].east,       a[i].north,           a[i].distance2D,      a[i].distance3D, a[i].heading,
            a[i].course,     a[i].airVelE,         a[i].airVelN,         a[i].curvature,  a[i].acceleration,
            a[i].courseRate, a[i].liftCoefficient, a[i].dragCoefficient, a[i].cAcc};
        const double right[] = {
            b[i].east,       b[i].north,           b[i].distance2D,      b[i].distance3D, b[i].heading,
            b[i].course,     b[i].airVelE,         b[i].airVelN,         b[i].curvature,  b[i].acceleration,
            b[i].courseRate, b[i].liftCoefficient, b[i].dragCoefficient, b[i].cAcc};
        for (size_t k = 0; k < sizeof left / sizeof left[0]; ++k) {
            if (!same(left[k], right[k]))
                QFAIL(qPrintable(QStringLiteral("sample %1 field %2: %3 vs %4")
                                     .arg(i)
                                     .arg(k)
                                     .arg(left[k], 0, 'g', 17)
                                     .arg(right[k], 0, 'g', 17)));
        }
    }
}

// Sink rates (and vertical accuracies, accDown) of consecutive fixes 100 ms apart.
TrackData sinkTrack(const QVector<double> &velD, const QVector<double> &vAcc, const QVector<double> &accDown)
{
    // The length of velD sets the number of fixes, so the other two lists must be at least as
    // long. accDown is given, not computed, which lets applyExit be tested without the
    // acceleration step.
    TrackData track;
    for (int i = 0; i < velD.size(); ++i) {
        TrackSample s = fix(i * 100, 0, 0, velD[i]);
        s.vAcc = vAcc[i];
        s.accDown = accDown[i];
        track.append(s);
    }
    return track;
}

// A track heading in the given directions (degrees) at 10 m/s, one fix per second.
TrackData directionTrack(const QVector<double> &directions)
{
    TrackData track;
    for (int i = 0; i < directions.size(); ++i) {
        // 0 degrees is north and 90 east: the cosine goes into velN and the sine into velE. The
        // speed is never zero, so each fix has a defined heading.
        const double r = directions[i] * TrackPi / 180;
        track.append(fix(i * 1000, 10 * std::cos(r), 10 * std::sin(r), 0));
    }
    return track;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name without the ending, which
// then runs once per row. The column names there and the QFETCH names must match.
class TestPipeline : public QObject
{
    Q_OBJECT

private slots:
    void regressionSlopeWindow_data();
    void regressionSlopeWindow();
    void regressionSlopesMatchDirectFormula_data();
    void regressionSlopesMatchDirectFormula();

    void windSummaryDirection_data();
    void windSummaryDirection();
    void trackWindSources_data();
    void trackWindSources();

    void groundReference_data();
    void groundReference();
    void storedGroundOutlivesSettings();

    void accelerationsFromVelocitySlopes();

    void exitSearch_data();
    void exitSearch();
    void storedExit_data();
    void storedExit();

    void headingUnwrap_data();
    void headingUnwrap();
    void headingUnwrapStaysLinearOnSpinningInput();
    void cAccAndCourse();

    void positionsAndPathLengths();
    void positionsWithoutLatLonArePlanar();
    void repeatedPositionsMeasureAsFresh();
    void windAdjustmentUsesAirFrame();
    void windAdjustmentToggledTwiceRestores();

    void aeroCoefficients_data();
    void aeroCoefficients();

    void setExitAtShiftsTrack();
    void setGroundAndCourseAt();
    void windEdits_data();
    void windEdits();

    void emptyTrackThroughEveryStep();
    void oneSampleTrackThroughEveryStep();
    void hostileValuesThroughEveryStep();
    void readTrackRunsPipeline();
};

void TestPipeline::regressionSlopeWindow_data()
{
    // v = t^2 at t = 0, 1, ..., 11: the slope of a parabola over a window is 2 x its mean time.
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("slope");
    // The window reaches four samples to each side and is cut off at the ends of the track. At
    // index 0 it holds t = 0..4 with mean 2, so the slope is 4; at index 11 it holds 7..11 with
    // mean 9, so the slope is 18.
    QTest::newRow("first: window 0..4") << 0 << 4.0;
    QTest::newRow("near start: window 0..6") << 2 << 6.0;
    QTest::newRow("middle: nine samples 2..10") << 6 << 12.0;
    QTest::newRow("last: window 7..11") << 11 << 18.0;
}

void TestPipeline::regressionSlopeWindow()
{
    QFETCH(int, index);
    QFETCH(double, slope);
    TrackData track;
    for (int k = 0; k < 12; ++k)
        track.append(fix(k * 1000));
    // The quantity is passed as a function of the sample, and the slope is taken against
    // trackTime, which here is the index in seconds.
    auto square = [](const TrackSample &s) { return s.trackTime * s.trackTime; };
    QCOMPARE(regressionSlope(track, index, square), slope);
}

void TestPipeline::regressionSlopesMatchDirectFormula_data()
{
    // Lengths around the edges of the windows and of the indices taken two at a time.
    QTest::addColumn<int>("count");
    // A full window takes nine samples, so a track of n samples has n - 8 of them from n = 9 on:
    // one at 9, two at 10, three at 11. That covers no pair, a whole pair and a pair with one left
    // over. Below 9 each window is cut off.
    for (int count : {1, 2, 5, 8, 9, 10, 11, 12, 13, 100})
        QTest::addRow("%d samples", count) << count;
}

void TestPipeline::regressionSlopesMatchDirectFormula()
{
    // The pipeline's whole-track slopes must be the per-index formula to the last bit, and
    // several quantities share the sums over one set of times.
    QFETCH(int, count);
    const TrackData track = flightTrack().mid(0, count);
    QVector<double> times, heights, sinkRates;
    for (const TrackSample &s : track) {
        times.append(s.trackTime);
        heights.append(s.hMSL);
        sinkRates.append(s.velD);
    }
    const QVector<double> slopes = regressionSlopes(times, heights);
    // Built from the times alone, so one object can serve both heights and sink rates; the second
    // call must not be affected by the first.
    const RegressionWindows windows(times);
    const QVector<double> heightSlopes = windows.slopes(heights);
    const QVector<double> sinkSlopes = windows.slopes(sinkRates);
    QCOMPARE(slopes.size(), count);
    for (int i = 0; i < track.size(); ++i) {
        const double height = regressionSlope(track, i, [](const TrackSample &s) { return s.hMSL; });
        // Compared with same(), because QCOMPARE would let a difference in the last bits through.
        QVERIFY(same(slopes[i], height));
        QVERIFY(same(heightSlopes[i], height));
        QVERIFY(same(sinkSlopes[i], regressionSlope(track, i, [](const TrackSample &s) { return s.velD; })));
    }
    // A single sample has no slope.
    if (count == 1)
        QVERIFY(std::isnan(slopes[0]));
}

void TestPipeline::windSummaryDirection_data()
{
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("north");
    QTest::addColumn<double>("speed");
    QTest::addColumn<double>("direction");
    // The vector says where the air moves to, the direction where it comes from, clockwise from
    // north in 0..360. For (-3, -4) that is atan2(3, 4) = 36.87 degrees; the opposite vector gives
    // 36.87 + 180 = 216.87.
    QTest::newRow("towards south-west, from 36.87") << -3.0 << -4.0 << 5.0 << 36.86989764584402;
    QTest::newRow("towards north-east") << 3.0 << 4.0 << 5.0 << 216.86989764584402;
    QTest::newRow("towards west, from east") << -2.0 << 0.0 << 2.0 << 90.0;
    QTest::newRow("towards east, from west") << 2.0 << 0.0 << 2.0 << 270.0;
}

void TestPipeline::windSummaryDirection()
{
    QFETCH(double, east);
    QFETCH(double, north);
    QFETCH(double, speed);
    QFETCH(double, direction);
    const WindSummary summary = windSummary(WindVector{east, north});
    QCOMPARE(summary.speed, speed);
    // An absolute tolerance in degrees, as the angle goes through an arc tangent and a conversion
    // from radians.
    QVERIFY2(std::abs(summary.direction - direction) < 1e-9, qPrintable(QString::number(summary.direction)));
}

void TestPipeline::trackWindSources_data()
{
    QTest::addColumn<QString>("storedE");
    QTest::addColumn<QString>("storedN");
    QTest::addColumn<double>("east");
    QTest::addColumn<double>("north");
    // Settings wind is (1.5, -2.5).
    QTest::newRow("both stored") << "3.25"
                                 << "-4.00" << 3.25 << -4.0;
    QTest::newRow("nothing stored: settings") << ""
                                              << "" << 1.5 << -2.5;
    // The two components count only as a pair. Mixing a stored east with a north from the settings
    // would make a wind that nobody entered, here (3.25, -2.5).
    QTest::newRow("only east stored: settings") << "3.25"
                                                << "" << 1.5 << -2.5;
    // Text that is present but unreadable still counts as stored, so it does not fall back to the
    // settings.
    QTest::newRow("stored text that does not parse counts 0") << "x"
                                                              << "-4" << 0.0 << -4.0;
}

void TestPipeline::trackWindSources()
{
    QFETCH(QString, storedE);
    QFETCH(QString, storedN);
    QFETCH(double, east);
    QFETCH(double, north);
    MemoryTrackValueStore values;
    // Rows with nothing stored write an empty text here, which has to count the same as no value.
    values.setTrackValue(Name, TrackValueKey::WindE, storedE);
    values.setTrackValue(Name, TrackValueKey::WindN, storedN);
    PipelineSettings settings;
    settings.windE = 1.5;
    settings.windN = -2.5;
    const WindVector wind = trackWind(Name, values, settings);
    QCOMPARE(wind.east, east);
    QCOMPARE(wind.north, north);
}

void TestPipeline::groundReference_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("groundReference");
    QTest::addColumn<double>("ground");
    QTest::addColumn<QString>("written");
    // The last sample stands at 612.3456 m; the fixed reference is 100 m.
    QTest::newRow("automatic: landing place") << "" << 0 << 612.3456 << "612.346";
    // Values are written with three decimals whatever their source.
    QTest::newRow("fixed reference") << "" << 1 << 100.0 << "100.000";
    // The stored text comes before the setting, and is written back in the three-decimal form.
    QTest::newRow("stored wins over fixed") << "250.5" << 1 << 250.5 << "250.500";
    // An unreadable ground becomes 0 and does not bring back the landing height; an unreadable
    // exit, in contrast, is searched for again.
    QTest::newRow("stored text that does not parse gives 0") << "high" << 0 << 0.0 << "0.000";
}

void TestPipeline::groundReference()
{
    QFETCH(QString, stored);
    QFETCH(int, groundReference);
    QFETCH(double, ground);
    QFETCH(QString, written);
    TrackData track{fix(0), fix(200), fix(400)};
    // The first and last heights differ, so taking the ground from the wrong end would show. The
    // middle sample stays at 4000 m.
    track[0].hMSL = 1000;
    track[2].hMSL = 612.3456;
    MemoryTrackValueStore values;
    values.setTrackValue(Name, TrackValueKey::Ground, stored);
    PipelineSettings settings;
    settings.groundReference = groundReference;
    settings.fixedReference = 100;
    applyGround(track, Name, true, values, settings);
    QCOMPARE(values.trackValue(Name, TrackValueKey::Ground), written);
    QCOMPARE(track[0].elevation, 1000 - ground);
    // In the automatic row this has to be exactly 0: the elevation uses the unrounded 612.3456,
    // and only the stored text is rounded to 612.346. Using the rounded value would leave -0.0004
    // m.
    QCOMPARE(track[2].elevation, 612.3456 - ground);
}

void TestPipeline::storedGroundOutlivesSettings()
{
    // Imported with a fixed reference of 100 m; a later reading after the setting changed keeps 100.
    PipelineSettings settings;
    settings.groundReference = 1;
    settings.fixedReference = 100;
    MemoryTrackValueStore values;
    TrackData imported = flightTrack();
    // With store on, the ground that was used is written down, which is what protects it from
    // later changes of the settings.
    runPipeline(imported, Name, true, values, settings);
    QCOMPARE(values.trackValue(Name, TrackValueKey::Ground), QStringLiteral("100.000"));

    settings.fixedReference = 300;
    TrackData reread = flightTrack();
    // Store is off for this reading, so it may use the stored 100 but must not write; the new
    // reference of 300 would make the elevations 200 m lower.
    runPipeline(reread, Name, false, values, settings);
    QCOMPARE(reread[5].elevation, reread[5].hMSL - 100);
    QCOMPARE(values.trackValue(Name, TrackValueKey::Ground), QStringLiteral("100.000"));
}

void TestPipeline::accelerationsFromVelocitySlopes()
{
    // velN = 3 + 2t, velE = 0, velD = 10 - t: constant accelerations (2, 0, -1).
    TrackData track;
    for (int k = 0; k < 10; ++k) {
        const double t = k * 0.5;
        track.append(fix(k * 500, 3 + 2 * t, 0, 10 - t));
    }
    // Changing the last sample leaves index 2 alone, whose window ends at sample 6.
    track[9].velN = 0; // no horizontal speed at the last sample
    track[9].velD = 10 - 4.5;
    computeAccelerations(track);
    // Forward and right are taken relative to the horizontal velocity, which points north here, so
    // the slope of velN appears whole as forward and nothing as right.
    QCOMPARE(track[2].accForward, 2.0);
    QCOMPARE(track[2].accRight, 0.0);
    QCOMPARE(track[2].accDown, -1.0);
    // All three components count: sqrt(2^2 + 0^2 + 1^2).
    QCOMPARE(track[2].accMagnitude, std::sqrt(5.0));
    // Dividing by a horizontal speed of zero is not guarded.
    QVERIFY(!std::isfinite(track[9].accForward));
    QVERIFY(!std::isfinite(track[9].accRight));
}

void TestPipeline::exitSearch_data()
{
    QTest::addColumn<QVector<double>>("velD");
    QTest::addColumn<QVector<double>>("vAcc");
    QTest::addColumn<QVector<double>>("accDown");
    QTest::addColumn<qint64>("exitMs"); // from the first sample

    const QVector<double> calm{2, 2, 2, 2};
    const QVector<double> steady{4, 4, 4, 4};
    // No neighbouring pair has g between its sink rates, so the exit falls back to the first
    // sample and its offset is 0.
    QTest::newRow("ground recording: first sample")
        << QVector<double>{0.1, -0.2, 0.3, 0.0} << calm << QVector<double>{0, 0, 0, 0} << qint64(0);
    // Crossing between samples 1 and 2 at f = 0.403325, 100 ms apart: the exit lies
    // 100 + 40.3325 - 9.80665 / 4 * 1000 = -2311.33 ms from the first sample, and the instant
    // truncated towards zero in milliseconds since the epoch is 2312 ms before it.
    QTest::newRow("crossing, moved back by g / accDown")
        << QVector<double>{5, 9, 11, 20} << calm << steady << qint64(-2312);
    // The limit is inclusive. vAcc is interpolated within the pair, and between two equal values
    // the result has to stay exactly 10.
    QTest::newRow("vAcc exactly 10 qualifies")
        << QVector<double>{5, 9, 11, 20} << QVector<double>{10, 10, 10, 10} << steady << qint64(-2312);
    // The crossing is there but its accuracy rules it out, and no other pair crosses g, so the
    // first sample is the exit.
    QTest::newRow("vAcc 10.01 does not")
        << QVector<double>{5, 9, 11, 20} << QVector<double>{10.01, 10.01, 10.01, 10.01} << steady
        << qint64(0);
    // 100 + 40.3325 - 9.80665 / 1.96133 * 1000 = -4859.67
    QTest::newRow("accDown exactly 0.2 g qualifies")
        << QVector<double>{5, 9, 11, 20} << calm << QVector<double>{1.96133, 1.96133, 1.96133, 1.96133}
        << qint64(-4860);
    // Just under 0.2 x 9.80665 = 1.96133. A small accDown would move the exit back a long way,
    // about 5 s already at this limit.
    QTest::newRow("accDown below 0.2 g does not")
        << QVector<double>{5, 9, 11, 20} << calm << QVector<double>{1.9613, 1.9613, 1.9613, 1.9613}
        << qint64(0);
    // Pair 0-1 crosses with vAcc 20 m; pair 1-2 crosses back at f = 0.596675 with an interpolated
    // vAcc of 9.26 m and is taken: 100 + 59.6675 - 2451.6625 = -2291.995.
    QTest::newRow("the first pair that qualifies wins")
        << QVector<double>{9, 11, 9, 11} << QVector<double>{20, 20, 2, 2} << steady << qint64(-2292);
    // Two fixes at exactly g give 0/0 for the fraction: that pair is skipped, not taken.
    QTest::newRow("sink rate of exactly g twice is no crossing")
        << QVector<double>{9.80665, 9.80665, 9.80665, 9.80665} << calm << steady << qint64(0);
    // Comparisons with not-a-number are false, so the check has to be written such that a missing
    // accDown fails it.
    QTest::newRow("missing accDown is no crossing")
        << QVector<double>{5, 9, 11, 20} << calm << QVector<double>{qQNaN(), qQNaN(), qQNaN(), qQNaN()}
        << qint64(0);
}

void TestPipeline::exitSearch()
{
    QFETCH(QVector<double>, velD);
    QFETCH(QVector<double>, vAcc);
    QFETCH(QVector<double>, accDown);
    QFETCH(qint64, exitMs);
    TrackData track = sinkTrack(velD, vAcc, accDown);
    MemoryTrackValueStore values;
    // Starts with an empty store, so the exit must come from the search, and store is on so that
    // it is written.
    applyExit(track, Name, true, values, PipelineSettings());
    const QDateTime exit = QDateTime::fromMSecsSinceEpoch(BaseMs + exitMs, Qt::UTC);
    QCOMPARE(values.trackValue(Name, TrackValueKey::Exit), isoUtcText(exit));
    // trackTime is recomputed from each fix's own time. With the exit at -2312 ms the first sample
    // gets 2.312 s and the second 2.412 s.
    for (int i = 0; i < track.size(); ++i)
        QCOMPARE(track[i].trackTime, double(i * 100 - exitMs) / 1000);
}

void TestPipeline::storedExit_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<double>("firstTrackTime");
    // The track's own crossing puts the exit 2312 ms before the first sample.
    QTest::newRow("stored exit is used") << "2019-05-10T12:34:55.500Z" << 0.5;
    // 14:34:55.5 at +02:00 is 12:34:55.5 UTC, the same instant as in the row above.
    QTest::newRow("stored exit with an offset") << "2019-05-10T14:34:55.500+02:00" << 0.5;
    // Reading an unparsable text as an instant would put the exit at the epoch; search instead.
    QTest::newRow("text that does not parse: searched") << "yesterday" << 2.312;
}

void TestPipeline::storedExit()
{
    QFETCH(QString, stored);
    QFETCH(double, firstTrackTime);
    TrackData track = sinkTrack({5, 9, 11, 20}, {2, 2, 2, 2}, {4, 4, 4, 4});
    MemoryTrackValueStore values;
    values.setTrackValue(Name, TrackValueKey::Exit, stored);
    // In the unreadable row the searched exit is used for trackTime, while the text in the store
    // stays as it was.
    applyExit(track, Name, false, values, PipelineSettings());
    QCOMPARE(track[0].trackTime, firstTrackTime);
    QCOMPARE(values.trackValue(Name, TrackValueKey::Exit), stored); // store off: untouched
}

void TestPipeline::headingUnwrap_data()
{
    QTest::addColumn<QVector<double>>("directions");
    QTest::addColumn<QVector<double>>("headings");
    // A velocity gives a heading in -180..180, so 190 arrives as -170. Of the values a full turn
    // apart, the one nearest to the previous heading is taken: -170 + 360 = 190.
    QTest::newRow("through 180 clockwise") << QVector<double>{170, 190} << QVector<double>{170, 190};
    // 170 is 340 degrees away from -170, but 170 - 360 = -190 is only 20 away.
    QTest::newRow("through 180 anticlockwise") << QVector<double>{-170, 170} << QVector<double>{-170, -190};
    // The first sample has no predecessor and keeps its raw value, 270 - 360 = -90; the later ones
    // follow from there.
    QTest::newRow("first heading in -180..180") << QVector<double>{270, 280} << QVector<double>{-90, -80};
    QVector<double> quarters, turning;
    // 17 directions in steps of 90 degrees end at 16 x 90 = 1440. Starting at 0, the unwrapped
    // headings equal the directions put in.
    for (int k = 0; k < 17; ++k) {
        quarters.append(90 * k);
        turning.append(90 * k);
    }
    QTest::newRow("four full turns grow past 1440") << quarters << turning;
    QVector<double> back, backHeadings;
    for (int k = 0; k < 13; ++k) {
        // The same in the other direction, down to -1080: headings may leave -180..180 on the
        // negative side too.
        back.append(-90 * k);
        backHeadings.append(-90 * k);
    }
    QTest::newRow("three turns anticlockwise") << back << backHeadings;
}

void TestPipeline::headingUnwrap()
{
    QFETCH(QVector<double>, directions);
    QFETCH(QVector<double>, headings);
    TrackData track = directionTrack(directions);
    MemoryTrackValueStore values;
    computeDerived(track, Name, false, values, PipelineSettings());
    for (int i = 0; i < track.size(); ++i)
        QVERIFY2(std::abs(track[i].heading - headings[i]) < 1e-6,
                 qPrintable(QStringLiteral("%1: %2").arg(i).arg(track[i].heading)));
}

void TestPipeline::headingUnwrapStaysLinearOnSpinningInput()
{
    // A corrupt file can spin 179 degrees per fix: the unwrapped heading then needs ever more
    // whole turns per sample. It must still be exact and take linear time.
    QVector<double> directions;
    // The directions are reduced to one turn before the sine and cosine are taken; the test
    // expects the unwrapping to put the turns back.
    for (int k = 0; k < 3000; ++k)
        directions.append(std::fmod(179.0 * k, 360.0));
    TrackData track = directionTrack(directions);
    MemoryTrackValueStore values;
    computeDerived(track, Name, false, values, PipelineSettings());
    // 179 x 2999 = 536821 degrees, about 1491 turns. Adding turns one by one from zero for each
    // sample would make the work grow with the square of the length.
    QVERIFY(std::abs(track.last().heading - 179.0 * 2999) < 1e-6);
    for (int i = 1; i < track.size(); ++i) {
        // A step of 179 is still under half a turn, so +179 is nearer than -181 and the direction
        // of the spin is unambiguous. Checking each step also finds an error that cancels out by
        // the end.
        const double step = track[i].heading - track[i - 1].heading;
        QVERIFY2(std::abs(step - 179) < 1e-6, qPrintable(QStringLiteral("%1: %2").arg(i).arg(step)));
    }
}

void TestPipeline::cAccAndCourse()
{
    TrackData track{fix(0, 0, 0, 0), fix(1000, 3, 4, 0), fix(2000, 0, 10, 0)};
    track[1].sAcc = 2;
    MemoryTrackValueStore values;
    // Stored as "45" and expected back with five decimals, which shows that the value was read and
    // then written again.
    values.setTrackValue(Name, TrackValueKey::Course, QStringLiteral("45"));
    computeDerived(track, Name, true, values, PipelineSettings());
    // Without speed the quotient would divide by zero; 0 is given in its place.
    QCOMPARE(track[0].cAcc, 0.0); // at rest
    // Speed accuracy over speed: velocities of 3 and 4 m/s make 5 m/s, and 2 / 5 = 0.4.
    QCOMPARE(track[1].cAcc, 0.4);
    QCOMPARE(track[2].heading, 90.0);
    // The course is the heading relative to the stored reference: 90 - 45 = 45.
    QCOMPARE(track[2].course, 45.0);
    QCOMPARE(values.trackValue(Name, TrackValueKey::Course), QStringLiteral("45.00000"));
}

void TestPipeline::positionsAndPathLengths()
{
    // On the equator: 0.001 deg of latitude is 110.574 m, of longitude 111.319 m (WGS84).
    TrackData track{fix(-1000), fix(0), fix(1000), fix(2000)};
    const double lats[] = {-0.001, 0, 0.001, 0.001};
    const double lons[] = {0, 0, 0, 0.001};
    const double heights[] = {1100, 1000, 900, 900};
    for (int i = 0; i < 4; ++i) {
        track[i].lat = lats[i];
        track[i].lon = lons[i];
        track[i].hMSL = heights[i];
        // Positions and path lengths count from the place where trackTime is 0, so sample 1
        // becomes the origin and sample 0 lies before it.
        track[i].trackTime = i - 1.0; // the exit is the second sample
    }
    MemoryTrackValueStore values;
    computeDerived(track, Name, false, values, PipelineSettings());
    QVERIFY(std::abs(track[1].east) < 1e-9 && std::abs(track[1].north) < 1e-9);
    QVERIFY(std::abs(track[1].distance2D) < 1e-9);
    QVERIFY(std::abs(track[0].north + 110.574) < 1e-3);
    QVERIFY(std::abs(track[2].north - 110.574) < 1e-3);
    QVERIFY(std::abs(track[2].east) < 1e-9);
    QVERIFY(std::abs(track[3].east - 111.319) < 1e-2);
    QVERIFY(std::abs(track[0].distance2D + 110.574) < 1e-3); // negative before the exit
    // The length follows the path, 110.574 + 111.319 = 221.893 m, whereas the straight line
    // between the two samples is about 156.9 m.
    QVERIFY(std::abs(track[3].distance2D - (110.574 + 111.319)) < 1e-2);
    // Each neighbouring pair is 100 m apart in height here, so the 3D step is the hypotenuse of
    // 110.574 and 100, about 149.09 m.
    const double slant = std::sqrt(110.574 * 110.574 + 100 * 100);
    QVERIFY(std::abs(track[2].distance3D - slant) < 1e-3);
    QVERIFY(std::abs(track[0].distance3D + slant) < 1e-3);
    // The geodesic helpers measure the same.
    QVERIFY(std::abs(geodesicDistance(track[1], track[3], false) - std::hypot(110.574, 111.319)) < 2e-3);
    // Azimuths are in radians from north, so due north is 0.
    QVERIFY(std::abs(geodesicAzimuth(track[1], track[2], false)) < 1e-12);
}

void TestPipeline::positionsWithoutLatLonArePlanar()
{
    // Computed trajectories carry planar positions only; those are measured as they stand.
    TrackData track{fix(0), fix(1000), fix(2000)};
    const double easts[] = {0, 30, 30};
    const double norths[] = {0, 40, 100};
    for (int i = 0; i < 3; ++i) {
        // With this flag off, lat and lon from fix() must be ignored; they are equal in all three
        // samples and would give no distance at all.
        track[i].hasLatLon = false;
        track[i].east = easts[i];
        track[i].north = norths[i];
    }
    MemoryTrackValueStore values;
    computeDerived(track, Name, false, values, PipelineSettings());
    QCOMPARE(track[1].east, 30.0);
    QCOMPARE(track[1].north, 40.0);
    // Two legs: 50 m from (0, 0) to (30, 40), then 60 m north to (30, 100).
    QCOMPARE(track[2].distance2D, 110.0);
    QCOMPARE(geodesicDistance(track[0], track[1], false), 50.0);
    // The angle from north, hence east as the first argument. The flag for the air frame makes no
    // difference to a track that is planar anyway.
    QCOMPARE(geodesicAzimuth(track[0], track[1], true), std::atan2(30.0, 40.0));
}

void TestPipeline::repeatedPositionsMeasureAsFresh()
{
    // A receiver at rest repeats its fix; a repeat may reuse the last solution, but only an
    // exact one: a position seen before an intervening one, or a zero of the other sign
    // (a different input to the inverse solution), is measured afresh.
    TrackSample origin = fix(0);
    origin.lat = 0;
    origin.lon = 0;
    // The order matters, as each entry is measured right after the one before it: an exact repeat,
    // a change, a return to the first position, zeros differing only in sign, the origin itself,
    // and not-a-number twice. Not-a-number is unequal to itself, so its repeat cannot be
    // recognised by ==.
    const double positions[][2] = {{0.001, 0.002}, {0.001, 0.002}, {0.003, 0.002}, {0.001, 0.002},
                                   {0.0, 0.001},   {-0.0, 0.001},  {0.0, -0.0},    {0.0, 0.0},
                                   {NAN, 0.001},   {NAN, 0.001},   {-0.001, 0.0}};
    // One object serves the whole loop, since the reuse under test depends on what it measured
    // last.
    GeodesicFromPoint fromOrigin(origin);
    for (const auto &position : positions) {
        TrackSample s = fix(1000);
        s.lat = position[0];
        s.lon = position[1];
        // Computed without any memory of earlier positions, this is the reference for the reused
        // result.
        const GeodesicVector fresh = geodesicVector(origin, s, false);
        const GeodesicVector reused = fromOrigin.to(s);
        QVERIFY2(same(reused.distance, fresh.distance) && same(reused.azimuth, fresh.azimuth),
                 qPrintable(QStringLiteral("%1, %2").arg(position[0]).arg(position[1])));
    }
}

void TestPipeline::windAdjustmentUsesAirFrame()
{
    PipelineSettings settings;
    MemoryTrackValueStore values;
    TrackData ground = flightTrack();
    runPipeline(ground, Name, true, values, settings);
    // Stored after the first run, so the ground track is free of this wind and can serve as the
    // reference.
    values.setTrackValue(Name, TrackValueKey::WindE, QStringLiteral("3.00"));
    values.setTrackValue(Name, TrackValueKey::WindN, QStringLiteral("-2.00"));
    // recomputeDerived changes the track in place; the copy keeps the ground values for the
    // comparison.
    TrackData air = ground;
    settings.windAdjustment = true;
    recomputeDerived(air, Name, values, settings);
    for (int i = 0; i < air.size(); ++i) {
        // Velocity in the air is ground velocity minus wind. The wind is (3, -2), so the north
        // component grows by 2.
        QCOMPARE(air[i].airVelE, ground[i].velE - 3);
        QCOMPARE(air[i].airVelN, ground[i].velN + 2);
        // The air mass drifts with the wind from the exit on: 5 s after it, the position in the
        // air lies 15 m further west than over the ground. Before the exit trackTime is negative
        // and the shift turns round.
        QVERIFY(std::abs(air[i].east - (ground[i].east - 3 * ground[i].trackTime)) < 1e-6);
        QVERIFY(std::abs(air[i].north - (ground[i].north + 2 * ground[i].trackTime)) < 1e-6);
    }
    // The measured distance switches to the planar air-mass positions.
    QCOMPARE(geodesicDistance(air[10], air[40], true),
             std::hypot(air[40].east - air[10].east, air[40].north - air[10].north));
}

void TestPipeline::windAdjustmentToggledTwiceRestores()
{
    PipelineSettings settings;
    settings.windE = 4.5;
    settings.windN = -1.25;
    MemoryTrackValueStore values;
    TrackData track = flightTrack();
    runPipeline(track, Name, true, values, settings);
    // A copy of the whole track, as both recomputations below write into the same samples.
    const TrackData before = track;

    settings.windAdjustment = true;
    recomputeDerived(track, Name, values, settings);
    // Makes sure the adjustment had an effect; otherwise the comparison below would pass without
    // testing anything.
    QVERIFY(track[60].east != before[60].east);
    settings.windAdjustment = false;
    recomputeDerived(track, Name, values, settings);
    // Bit for bit: adding the wind and taking it off again would leave rounding errors, so the
    // ground values have to be computed anew from the fixes.
    compareDerived(track, before);
    // The accelerations are computed once, when the track is read.
    for (int i = 0; i < track.size(); ++i)
        QVERIFY(same(track[i].accForward, before[i].accForward));
}

void TestPipeline::aeroCoefficients_data()
{
    QTest::addColumn<double>("velN");
    QTest::addColumn<double>("velD");
    QTest::addColumn<double>("hMSL");
    QTest::addColumn<double>("lift");
    QTest::addColumn<double>("drag");
    // Constant velocity: the air carries the whole weight. Density 1.22498 kg/m^3 at sea level,
    // 1.11162 at 1000 m; mass 70 kg, area 2 m^2.
    QTest::newRow("straight down: all drag") << 0.0 << 50.0 << 0.0 << 0.0 << 0.22415619842229825;
    // Lift acts across the airflow and drag along it. In level flight the weight is all lift: 70 x
    // 9.80665 / (0.5 x 1.22498 x 40^2 x 2) = 0.3502. Thinner air at 1000 m raises the coefficient
    // by the ratio of the densities.
    QTest::newRow("level flight: all lift") << 40.0 << 0.0 << 0.0 << 0.35024406003484104 << 0.0;
    QTest::newRow("level flight at 1000 m") << 40.0 << 0.0 << 1000.0 << 0.3859586290956031 << 0.0;
}

void TestPipeline::aeroCoefficients()
{
    QFETCH(double, velN);
    QFETCH(double, velD);
    QFETCH(double, hMSL);
    QFETCH(double, lift);
    QFETCH(double, drag);
    TrackData track;
    // Nine samples give the middle one, index 4, a full window.
    for (int k = 0; k < 9; ++k) {
        TrackSample s = fix(k * 200, velN, 0, velD);
        s.hMSL = hMSL;
        // computeAero works on the air velocity, which is set by hand because the step that
        // derives it is not run here.
        s.airVelN = velN;
        track.append(s);
    }
    computeAero(track, PipelineSettings());
    QVERIFY2(std::abs(track[4].liftCoefficient - lift) < 1e-12,
             qPrintable(QString::number(track[4].liftCoefficient, 'g', 17)));
    QVERIFY2(std::abs(track[4].dragCoefficient - drag) < 1e-12,
             qPrintable(QString::number(track[4].dragCoefficient, 'g', 17)));
}

void TestPipeline::setExitAtShiftsTrack()
{
    MemoryTrackValueStore values;
    TrackData track = flightTrack();
    runPipeline(track, Name, true, values, PipelineSettings());
    // Taken before the edit, because setExitAt moves trackTime and 7.3 s would then mean another
    // place.
    const TrackSample atX = sampleAtTime(track, 7.3);
    const double oldSecond = track[1].trackTime;

    const std::optional<double> shift = setExitAt(track, Name, 7.3, values);
    QVERIFY(shift.has_value());
    // The return value is the amount by which the time axis moved: what was at 7.3 s is now at 0.
    QCOMPARE(*shift, atX.trackTime);
    QCOMPARE(track[1].trackTime, oldSecond - atX.trackTime);
    QCOMPARE(values.trackValue(Name, TrackValueKey::Exit), isoUtcText(atX.time));
    const TrackSample exit = sampleAtTime(track, 0);
    QVERIFY(std::abs(exit.trackTime) < 1e-9);
    // The new exit must also be the new origin of positions and path length, not only of time.
    QVERIFY(std::abs(exit.east) < 1e-9 && std::abs(exit.north) < 1e-9 && std::abs(exit.distance2D) < 1e-9);

    // A later reading takes the moved exit, to the millisecond.
    TrackData reread = flightTrack();
    runPipeline(reread, Name, false, values, PipelineSettings());
    // The stored text holds whole milliseconds while the edited track keeps the full instant, so
    // the two may differ by up to 1 ms.
    QVERIFY(std::abs(reread[1].trackTime - track[1].trackTime) <= 0.001);
}

void TestPipeline::setGroundAndCourseAt()
{
    MemoryTrackValueStore values;
    TrackData track = flightTrack();
    runPipeline(track, Name, true, values, PipelineSettings());

    // Interpolated before the edits, so it still carries the old ground and course references.
    const TrackSample atX = sampleAtTime(track, 2.5);
    const std::optional<double> ground = setGroundAt(track, Name, 2.5, values);
    QVERIFY(ground.has_value());
    // The returned ground is unrounded, and so are the elevations taken from it; three decimals
    // apply only to the stored text.
    QCOMPARE(*ground, atX.hMSL);
    QCOMPARE(values.trackValue(Name, TrackValueKey::Ground), QString::number(atX.hMSL, 'f', 3));
    QCOMPARE(track[30].elevation, track[30].hMSL - atX.hMSL);

    const std::optional<double> course = setCourseAt(track, Name, 2.5, values);
    QVERIFY(course.has_value());
    QCOMPARE(*course, atX.heading);
    QCOMPARE(values.trackValue(Name, TrackValueKey::Course), QString::number(atX.heading, 'f', 5));
    // The heading at the chosen place becomes the zero of the course, and the other samples shift
    // by the same angle.
    QVERIFY(std::abs(sampleAtTime(track, 2.5).course) < 1e-9);
    QVERIFY(std::abs(track[50].course - (track[50].heading - atX.heading)) < 1e-9);

    // This variant takes no track: it only writes the stored value, and the elevations in memory
    // are left as they are.
    QVERIFY(setTrackGround(Name, -12.3456, values));
    QCOMPARE(values.trackValue(Name, TrackValueKey::Ground), QStringLiteral("-12.346"));
}

void TestPipeline::windEdits_data()
{
    QTest::addColumn<int>("edit"); // 0 direction, 1 speed, 2 setWind
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("windE");
    QTest::addColumn<QString>("windN");
    // The track's stored wind is (3, 4): 5 m/s from 216.87 deg.
    QTest::newRow("direction: from the east") << 0 << 90.0 << "-5.00"
                                              << "0.00";
    QTest::newRow("direction: from the south") << 0 << 180.0 << "0.00"
                                               << "5.00";
    // Doubling the speed from 5 to 10 scales both components: (3, 4) becomes (6, 8).
    QTest::newRow("speed keeps the direction") << 1 << 10.0 << "6.00"
                                               << "8.00";
    // The test passes value and -2 x value, so (1.234, -2.468) is written as 1.23 and -2.47.
    QTest::newRow("estimate written as given") << 2 << 1.234 << "1.23"
                                               << "-2.47";
}

void TestPipeline::windEdits()
{
    QFETCH(int, edit);
    QFETCH(double, value);
    QFETCH(QString, windE);
    QFETCH(QString, windN);
    MemoryTrackValueStore values;
    // The starting wind goes through the store, so the edits have to start from it and not from
    // the wind in the settings.
    setWind(Name, 3, 4, values);
    PipelineSettings settings;
    if (edit == 0)
        QVERIFY(setTrackWindDirection(Name, value, values, settings));
    else if (edit == 1)
        QVERIFY(setTrackWindSpeed(Name, value, values, settings));
    else
        QVERIFY(setWind(Name, value, -2 * value, values));
    QCOMPARE(values.trackValue(Name, TrackValueKey::WindE), windE);
    QCOMPARE(values.trackValue(Name, TrackValueKey::WindN), windN);
}

void TestPipeline::emptyTrackThroughEveryStep()
{
    PipelineSettings settings;
    // Switched on so that the air-frame part meets the empty track as well.
    settings.windAdjustment = true;
    MemoryTrackValueStore values;
    TrackData track;
    runPipeline(track, Name, true, values, settings);
    recomputeDerived(track, Name, values, settings);
    computeAero(track, settings);
    QVERIFY(track.isEmpty());
    // Store is on, yet without samples there is nothing to derive a value from, and an empty track
    // must not leave made-up ones behind.
    for (const QString &key : {TrackValueKey::Exit, TrackValueKey::Ground, TrackValueKey::Course,
                               TrackValueKey::WindE, TrackValueKey::WindN})
        QVERIFY2(values.trackValue(Name, key).isEmpty(), qPrintable(key));
    // The edits report failure through an empty optional, and the last check makes sure that the
    // exit was not written despite it.
    QVERIFY(!setExitAt(track, Name, 0, values));
    QVERIFY(!setGroundAt(track, Name, 0, values));
    QVERIFY(!setCourseAt(track, Name, 0, values));
    QVERIFY(values.trackValue(Name, TrackValueKey::Exit).isEmpty());
}

void TestPipeline::oneSampleTrackThroughEveryStep()
{
    PipelineSettings settings;
    MemoryTrackValueStore values;
    TrackData track{fix(0, 3, 4, 0)};
    runPipeline(track, Name, true, values, settings);
    // With no pair to search, the only sample is the exit; as it is also the last one, its height
    // becomes the ground.
    QCOMPARE(values.trackValue(Name, TrackValueKey::Exit), isoUtcText(track[0].time));
    QCOMPARE(values.trackValue(Name, TrackValueKey::Ground), QStringLiteral("4000.000"));
    QCOMPARE(track[0].trackTime, 0.0);
    QCOMPARE(track[0].elevation, 0.0);
    QCOMPARE(track[0].east, 0.0);
    QCOMPARE(track[0].distance3D, 0.0);
    // sAcc 0.5 over a speed of 5 m/s.
    QCOMPARE(track[0].cAcc, 0.1);
    // A one-sample window has no slope: not-a-number, which the plots skip.
    QVERIFY(std::isnan(track[0].accDown));
    QVERIFY(std::isnan(track[0].curvature));
    QVERIFY(std::isnan(track[0].liftCoefficient));

    settings.windAdjustment = true;
    recomputeDerived(track, Name, values, settings);
    QCOMPARE(track[0].east, 0.0);
    // 5 s lies beyond the only sample, so the time is held to the track and that sample is used;
    // it is already at 0, which makes the shift 0. The ground edit at -5 s ends up at the same
    // sample.
    QCOMPARE(*setExitAt(track, Name, 5, values), 0.0);
    QCOMPARE(*setGroundAt(track, Name, -5, values), 4000.0);
    QVERIFY(setCourseAt(track, Name, 0, values).has_value());
    QCOMPARE(track[0].course, 0.0);
}

void TestPipeline::hostileValuesThroughEveryStep()
{
    // What a damaged file can hand the pipeline: values that do not parse as numbers become 0,
    // but "nan", "inf" and out-of-range numbers parse; rows with an invalid time count from the
    // epoch and break the order of trackTime. Every step must finish and leave a track of the
    // same length.
    TrackData track = flightTrack();
    // One defect per row where possible, spread over different fields, so that each step meets bad
    // input while the rest of the track stays usable.
    track[3].velN = qQNaN();
    track[4].velE = qInf();
    track[5].velD = -qInf();
    track[6].lat = 1000;
    track[7].lon = qQNaN();
    track[8].hMSL = qInf();
    track[9].time = QDateTime();
    // Far below its neighbours, which breaks the rising order that a search by time would like to
    // rely on.
    track[9].trackTime = -1.5e9;
    track[10].vAcc = qQNaN();
    // A time difference of zero, where a rate between the two fixes would divide by zero.
    track[11].time = track[10].time; // two fixes at one instant
    track[11].trackTime = track[10].trackTime;
    track[12].sAcc = qInf();
    PipelineSettings settings;
    settings.windE = qQNaN();
    MemoryTrackValueStore values;
    // This text parses as a number, so it is not turned into 0 and reaches the course as infinity.
    values.setTrackValue(Name, TrackValueKey::Course, QStringLiteral("inf"));
    runPipeline(track, Name, true, values, settings);
    QCOMPARE(track.size(), 100);
    QVERIFY(!values.trackValue(Name, TrackValueKey::Exit).isEmpty());

    settings.windAdjustment = true;
    recomputeDerived(track, Name, values, settings);
    // Not-a-number compares false with each time in the track, so the lookup must still end at a
    // valid sample. The following edits run on a time axis and heights this may already have
    // spoiled.
    QVERIFY(setExitAt(track, Name, qQNaN(), values).has_value());
    QVERIFY(setExitAt(track, Name, qInf(), values).has_value());
    QVERIFY(setGroundAt(track, Name, -qInf(), values).has_value());
    QVERIFY(setCourseAt(track, Name, 3, values).has_value());
    QVERIFY(setTrackWindSpeed(Name, qInf(), values, settings));
    QVERIFY(setTrackWindDirection(Name, qQNaN(), values, settings));
    recomputeDerived(track, Name, values, settings);
    QCOMPARE(track.size(), 100);
}

void TestPipeline::readTrackRunsPipeline()
{
    // Crossing between rows 3 and 4 (sink rate 8 -> 12 m/s within 200 ms).
    QByteArray csv = TrackFileHeader;
    // The line through all eight sink rates rises by 18.33 m/s^2, and the crossing of g lies 0.690
    // s after the first row. Moved back by 9.80665 / 18.33 = 0.535 s, the exit is about 0.155 s
    // after the first row.
    const double velD[] = {0, 0, 4, 8, 12, 16, 20, 24};
    for (int i = 0; i < 8; ++i)
        csv += QStringLiteral("2019-05-10T12:34:%1.%2Z,47.0,8.0,%3,40,0,%4,3,4,1,0,1,3,11\n")
                   .arg(56 + i / 5)
                   .arg(i % 5 * 2)
                   .arg(4000 - 2 * i)
                   .arg(velD[i])
                   .toLatin1();
    QBuffer device(&csv);
    QVERIFY(device.open(QIODevice::ReadOnly));
    MemoryTrackValueStore values;
    const TrackReadResult result = readTrack(device, Name, true, values, PipelineSettings());
    QCOMPARE(result.track.size(), 8);
    // The last row's height, 4000 - 2 x 7.
    QCOMPARE(values.trackValue(Name, TrackValueKey::Ground), QStringLiteral("3986.000"));
    QCOMPARE(result.track[7].elevation, 0.0);
    QVERIFY(!values.trackValue(Name, TrackValueKey::Exit).isEmpty());
    // Also shows that the crossing was found: had the search fallen back to the first sample, this
    // would be exactly 0.
    QVERIFY(result.track[0].trackTime < 0);
    // Nothing was stored beforehand, so the default wind and course are written too, with two and
    // five decimals.
    QCOMPARE(values.trackValue(Name, TrackValueKey::WindE), QStringLiteral("0.00"));
    QCOMPARE(values.trackValue(Name, TrackValueKey::Course), QStringLiteral("0.00000"));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestPipeline)
#include "test_pipeline.moc"
