/*
 * Checks the track queries on small hand-made tracks: interpolation between two samples, lookup by
 * track time, and the choice of a landing index. The samples come from sampleAt, and each test
 * then sets only the fields it measures. A slot with a _data partner runs once for each row of
 * that table.
 */
#include "track/trackqueries.h"

#include <QtTest>

namespace {

// Nothing ties the two times together: the landing test passes track times from -1 with clock
// times from 0.
TrackSample sampleAt(double t, qint64 ms)
{
    TrackSample s;
    s.time = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    s.trackTime = t;
    s.hasLatLon = true;
    return s;
}

} // namespace

class TestTrackQueries : public QObject
{
    Q_OBJECT

private slots:
    void interpolationTruncatesTime();
    void interpolationNumSvAndLatLon_data();
    void interpolationNumSvAndLatLon();
    void sampleAtTimeClampsAndInterpolates();
    void oneSampleTrack();
    void landingIndexFallsBackToLast();
};

void TestTrackQueries::interpolationTruncatesTime()
{
    const TrackSample a = sampleAt(0, 1000);
    // Half of the 201 ms span is 100.5 ms, so truncation gives 1100 where rounding up would give
    // 1101. At -0.5 the offset is -100.5, which becomes -100 and not -101.
    const TrackSample b = sampleAt(0.201, 1201);
    QCOMPARE(interpolateSamples(a, b, 0.5).time.toMSecsSinceEpoch(), qint64(1100));
    // Negative products truncate towards zero too.
    QCOMPARE(interpolateSamples(a, b, -0.5).time.toMSecsSinceEpoch(), qint64(1000 - 100));
}

void TestTrackQueries::interpolationNumSvAndLatLon_data()
{
    QTest::addColumn<double>("f");
    QTest::addColumn<bool>("bHasLatLon");
    QTest::addColumn<int>("numSV");
    QTest::addColumn<bool>("hasLatLon");
    QTest::newRow("f 0.49 takes a") << 0.49 << true << 5 << true;
    QTest::newRow("f 0.5 takes b") << 0.5 << true << 9 << true;
    // Both ends need a position for the result to have one.
    QTest::newRow("one without lat/lon") << 0.2 << false << 5 << false;
}

void TestTrackQueries::interpolationNumSvAndLatLon()
{
    QFETCH(double, f);
    QFETCH(bool, bHasLatLon);
    TrackSample a = sampleAt(0, 0);
    a.numSV = 5;
    TrackSample b = sampleAt(1, 1000);
    b.numSV = 9;
    b.hasLatLon = bHasLatLon;
    const TrackSample r = interpolateSamples(a, b, f);
    QTEST(int(r.numSV), "numSV");
    QTEST(r.hasLatLon, "hasLatLon");
}

void TestTrackQueries::sampleAtTimeClampsAndInterpolates()
{
    TrackData track;
    for (int i = 0; i < 4; ++i) {
        TrackSample s = sampleAt(i, 1000 * i);
        // Altitude is 100 times the track time, so 1.25 s must give 125.
        s.hMSL = 100 * i;
        track.append(s);
    }
    // The search is strict: at time 0 no sample lies before, hence -1.
    QCOMPARE(indexBefore(track, 0), -1);
    QCOMPARE(indexBefore(track, 1.5), 1);
    QCOMPARE(indexBefore(track, 10), 3);
    QCOMPARE(sampleAtTime(track, -5).hMSL, 0.0);
    QCOMPARE(sampleAtTime(track, 0).hMSL, 0.0);
    QCOMPARE(sampleAtTime(track, 3).hMSL, 300.0);
    QCOMPARE(sampleAtTime(track, 99).hMSL, 300.0);
    QCOMPARE(sampleAtTime(track, 1.25).hMSL, 125.0);
    // Exactly on an inner sample: interpolated between its neighbours at that time.
    QCOMPARE(sampleAtTime(track, 2).hMSL, 200.0);
}

void TestTrackQueries::oneSampleTrack()
{
    TrackData track{sampleAt(0, 0)};
    track[0].hMSL = 42;
    for (double x : {-1.0, 0.0, 1.0})
        QCOMPARE(sampleAtTime(track, x).hMSL, 42.0);
    QCOMPARE(landingIndex(track), 0);
}

void TestTrackQueries::landingIndexFallsBackToLast()
{
    TrackData track;
    // Track times run from -1 to 3 at a steady velD of 20, which offers no landing, so the last
    // index is the answer. Slowing index 3 to 0.5 moves it there.
    for (int i = 0; i < 5; ++i) {
        TrackSample s = sampleAt(i - 1, 1000 * i);
        s.velD = 20;
        track.append(s);
    }
    QCOMPARE(landingIndex(track), 4);
    track[3].velD = 0.5;
    QCOMPARE(landingIndex(track), 3);
}

QTEST_GUILESS_MAIN(TestTrackQueries)
#include "test_trackqueries.moc"
