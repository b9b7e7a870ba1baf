// The arithmetic under the playback, video and simulation views: scrubbing, the mapping
// between media and track time, the playback range's ticks and slider, and the media clock
// that runs between the media library's position reports.
#include "views/media/mediaclock.h"
#include "views/media/mediatime.h"
#include "views/playbackrange.h"

#include <QtTest>

class TestMediaTime : public QObject
{
    Q_OBJECT

private slots:
    void scrubTarget_data();
    void scrubTarget();
    void exitOffsetMapsVideoToTrack();
    void audioStartsAtFirstSample();
    void playbackTick_data();
    void playbackTick();
    void playbackReachesAnyLastSample_data();
    void playbackReachesAnyLastSample();
    void playbackSlider();
    void clockRunsBetweenReports();
    void clockHolds_data();
    void clockHolds();
    void clockStaysWithinAStepOfLaterReports();
};

void TestMediaTime::scrubTarget_data()
{
    QTest::addColumn<qint64>("current");
    QTest::addColumn<int>("dial");
    QTest::addColumn<qint64>("expected");

    QTest::newRow("turned past 999 carries into the next second") << qint64(4990) << 10 << qint64(5010);
    QTest::newRow("turned back past 0 borrows from the second") << qint64(5010) << 990 << qint64(4990);
    QTest::newRow("within the same second") << qint64(4200) << 700 << qint64(4700);
    QTest::newRow("exactly 500 ahead stays") << qint64(5000) << 500 << qint64(5500);
    QTest::newRow("exactly 500 behind moves on") << qint64(5600) << 100 << qint64(6100);
    QTest::newRow("dial at 1000 is the next whole second") << qint64(4990) << 1000 << qint64(5000);
    QTest::newRow("never before the start") << qint64(0) << 999 << qint64(0);
    QTest::newRow("unknown time counts as the start") << qint64(-1) << 300 << qint64(300);
}

void TestMediaTime::scrubTarget()
{
    QFETCH(qint64, current);
    QFETCH(int, dial);
    QFETCH(qint64, expected);
    QCOMPARE(::scrubTarget(current, dial), expected);
}

void TestMediaTime::exitOffsetMapsVideoToTrack()
{
    // "Set Exit" at 12.345 s of video, then the video plays on to 15.000 s.
    const qint64 zero = 12345;
    QCOMPARE(videoToTrackTime(12345, zero), 0.0);
    QCOMPARE(videoToTrackTime(15000, zero), 2.655);
    QCOMPARE(trackToVideoTime(2.655, zero), qint64(15000));
    // Before the exit the track time is negative; both ways agree.
    QCOMPARE(videoToTrackTime(2345, zero), -10.0);
    QCOMPARE(trackToVideoTime(-10.0, zero), qint64(2345));
}

void TestMediaTime::audioStartsAtFirstSample()
{
    QCOMPARE(audioToTrackTime(0, -42.5), -42.5);
    QCOMPARE(audioToTrackTime(2500, -42.5), -40.0);
    QCOMPARE(trackToAudioPosition(-40.0, -42.5), qint64(2500));
}

void TestMediaTime::playbackTick_data()
{
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("last");
    QTest::addColumn<bool>("stop");
    QTest::addColumn<double>("nextLower");
    QTest::addColumn<double>("nextUpper");

    QTest::newRow("steps a quarter second") << 1.0 << 3.0 << 9.0 << false << 1.25 << 3.25;
    QTest::newRow("brought down to quarters") << 1.1 << 3.2 << 9.0 << false << 1.25 << 3.25;
    QTest::newRow("down, not toward zero, before the exit") << -10.1 << -5.1 << 9.0 << false << -10.0 << -5.0;
    QTest::newRow("ends exactly at the last sample") << 6.0 << 8.9 << 9.0 << false << 6.0 << 9.0;
    QTest::newRow("ends at a last sample off the quarters") << 6.0 << 8.9 << 9.1 << false << 6.2 << 9.1;
    QTest::newRow("already at the last sample stops") << 6.0 << 9.0 << 9.0 << true << 6.0 << 9.0;
    QTest::newRow("a range past the end comes back to it") << 8.0 << 10.0 << 9.0 << false << 7.0 << 9.0;
}

void TestMediaTime::playbackTick()
{
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, last);
    QFETCH(bool, stop);
    QFETCH(double, nextLower);
    QFETCH(double, nextUpper);
    const PlaybackTick tick = ::playbackTick(lower, upper, last);
    QCOMPARE(tick.stop, stop);
    QCOMPARE(tick.lower, nextLower);
    QCOMPARE(tick.upper, nextUpper);
}

void TestMediaTime::playbackReachesAnyLastSample_data()
{
    QTest::addColumn<double>("last");
    QTest::newRow("a multiple of 0.25 s") << 9.0;
    QTest::newRow("not a multiple of 0.25 s") << 9.1;
    QTest::newRow("just below a multiple") << 8.9999;
}

// Whatever the last sample's time, ticking from the start ends the range there and stops.
void TestMediaTime::playbackReachesAnyLastSample()
{
    QFETCH(double, last);
    double lower = 0.05;
    double upper = 2.05;
    int ticks = 0;
    for (;; ++ticks) {
        QVERIFY2(ticks < 100, "the range never reached the end");
        const PlaybackTick tick = ::playbackTick(lower, upper, last);
        if (tick.stop)
            break;
        QVERIFY(tick.upper > upper);
        QVERIFY(tick.upper <= last);
        QVERIFY(qFuzzyCompare(tick.upper - tick.lower, 2.0) || tick.upper < last);
        lower = tick.lower;
        upper = tick.upper;
    }
    QCOMPARE(upper, last);
    QVERIFY(qAbs(upper - lower - 2.0) < 1e-9);
}

void TestMediaTime::playbackSlider()
{
    // A track from -30 s to 60 s shown 10 s wide.
    const PlaybackSlider atStart = ::playbackSlider(-30, 60, -30, -20);
    QCOMPARE(atStart.maximum, 80000);
    QCOMPARE(atStart.value, 250);
    QCOMPARE(atStart.time, -29.75);
    QCOMPARE(playbackLowerAt(-30, 0), -30.0);
    QCOMPARE(playbackLowerAt(-30, 80000), 50.0);
    // A range wider than the track leaves nothing to slide.
    QCOMPARE(::playbackSlider(0, 5, -1, 9).maximum, 0);
}

void TestMediaTime::clockRunsBetweenReports()
{
    MediaClock clock;
    clock.setPlaying(true, 0);
    QCOMPARE(clock.position(100), qint64(0)); // nothing reported yet: holds
    clock.report(300, 200);
    QCOMPARE(clock.position(200), qint64(300));
    QCOMPARE(clock.position(240), qint64(340));
    QCOMPARE(clock.position(440), qint64(540));
    // Paused: stays where it was last shown.
    clock.setPlaying(false, 460);
    QCOMPARE(clock.position(2000), qint64(560));
    // A seek while paused shows at once.
    clock.setPosition(5000);
    QCOMPARE(clock.position(2100), qint64(5000));
    // Playing again: holds until the media reports, then runs on, but not past a stall.
    clock.setPlaying(true, 2200);
    QCOMPARE(clock.position(2600), qint64(5000));
    clock.report(5050, 2600);
    QCOMPARE(clock.position(2700), qint64(5150));
    QCOMPARE(clock.position(9000), qint64(5050 + MediaClock::MaxRunAhead));
}

void TestMediaTime::clockHolds_data()
{
    QTest::addColumn<qint64>("reported"); // a second report at local time 300
    QTest::addColumn<qint64>("at");
    QTest::addColumn<qint64>("expected");

    // The first report, 1000 at 0, has been shown up to 1300 at local time 300.
    QTest::newRow("a report just behind holds") << qint64(1290) << qint64(300) << qint64(1300);
    QTest::newRow("until the clock catches up") << qint64(1290) << qint64(320) << qint64(1310);
    QTest::newRow("a report far behind is taken") << qint64(1100) << qint64(300) << qint64(1100);
    QTest::newRow("a report ahead is taken") << qint64(1400) << qint64(300) << qint64(1400);
}

void TestMediaTime::clockHolds()
{
    QFETCH(qint64, reported);
    QFETCH(qint64, at);
    QFETCH(qint64, expected);
    MediaClock clock;
    clock.setPlaying(true, 0);
    clock.report(1000, 0);
    QCOMPARE(clock.position(300), qint64(1300));
    clock.report(reported, 300);
    QCOMPARE(clock.position(at), expected);
}

// Reports made every 250-500 ms of playing that reach the clock up to 30 ms late, the position
// asked every step: the position given out before a report is never more than one step ahead
// of it, it never goes back, and it ends at the length.
void TestMediaTime::clockStaysWithinAStepOfLaterReports()
{
    MediaClock clock;
    clock.setLength(20000);
    clock.setPlaying(true, 0);
    quint32 random = 12345;
    auto next = [&random](int range) {
        random = random * 1103515245u + 12345u;
        return int((random >> 16) % quint32(range));
    };
    // The media plays from local time 0, so a report made at local time m says m.
    qint64 made = 0;
    qint64 arrives = next(31);
    qint64 shown = 0;
    for (qint64 now = 0; now < 25000; ++now) {
        if (now == arrives && made <= 20000) {
            QVERIFY2(shown - made <= MediaClock::Step,
                     qPrintable(QStringLiteral("%1 shown before a report of %2").arg(shown).arg(made)));
            clock.report(made, now);
            made += 250 + next(251);
            arrives = std::max(now + 1, made + next(31));
        }
        if (now % MediaClock::Step == 0) {
            const qint64 position = clock.position(now);
            QVERIFY(position >= shown);
            shown = position;
        }
    }
    QCOMPARE(shown, qint64(20000));
}

QTEST_APPLESS_MAIN(TestMediaTime)
#include "test_mediatime.moc"
