/*
 * Tests a generator of artificial receiver tracks by treating its CSV output as recorded flight
 * data. The text is checked for its layout and for depending on nothing but the options, then read
 * back by a small parser so that exit, opening and landing can be found from the velocities and
 * compared with the row numbers the generator reports. Positions and velocities are also checked
 * against each other. At the end, committed files are compared with fresh output, and the command
 * line program with a direct call. Row counts and windows rest on the default of five fixes per
 * second unless a case sets its own rate.
 */
#include "tests/testfiles.h"
#include "tools/trackgen/trackgenerator.h"

#include <GeographicLib/Geodesic.hpp>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

// Lets the test table store these types in a QVariant. The declarations must stand outside the
// namespace below and before the first addColumn or QFETCH that uses the types.
Q_DECLARE_METATYPE(TrackGenOptions)
Q_DECLARE_METATYPE(TrackKind)

namespace {

// In m/s². sinkCrossing also uses the number as a speed in m/s, the sink rate reached after about
// one second of free fall.
constexpr double kG = 9.80665;
// Radians per degree; dividing an angle in radians by it gives degrees.
constexpr double kDeg = 3.14159265358979323846 / 180;

// The columns as the file shows them, read back with a parser of this test's own.
struct Fix
{
    // Whole milliseconds since the epoch, so differences between fixes are exact.
    qint64 ms = 0;
    // vD counts downwards: it is positive in a fall and negative in a climb, while h grows
    // upwards.
    double lat = 0, lon = 0, h = 0, vN = 0, vE = 0, vD = 0, sAcc = 0;
    double horizontal() const { return std::hypot(vN, vE); }
    double speed() const { return std::sqrt(vN * vN + vE * vE + vD * vD); }
};

QVector<Fix> parse(const QByteArray &csv)
{
    // The first two lines are the header. A line without 14 fields is skipped, which deals with
    // the empty rest after the last line feed but also hides a damaged row; receiverLayout is the
    // test that looks at each row's format.
    QVector<Fix> fixes;
    const QList<QByteArray> lines = csv.split('\n');
    for (int i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(',');
        if (f.size() != 14)
            continue;
        Fix x;
        x.ms = QDateTime::fromString(QString::fromLatin1(f[0]), Qt::ISODateWithMs).toMSecsSinceEpoch();
        x.lat = f[1].toDouble();
        x.lon = f[2].toDouble();
        x.h = f[3].toDouble();
        x.vN = f[4].toDouble();
        x.vE = f[5].toDouble();
        x.vD = f[6].toDouble();
        // Columns 7 and 8, hAcc and vAcc, are passed over because no test here needs them.
        x.sAcc = f[9].toDouble();
        fixes.append(x);
    }
    return fixes;
}

TrackGenOptions ofKind(TrackKind kind)
{
    // All other options keep their defaults, the seed included, so two calls with one kind
    // describe the same track.
    TrackGenOptions o;
    o.kind = kind;
    return o;
}

// First fix whose sink rate reaches g (how an exit shows in the data), -1 when none.
int sinkCrossing(const QVector<Fix> &fixes)
{
    // Looks for the step from below to above, 9.7 to 9.9 for example, so a track that begins with
    // a high sink rate doesn't count at its first fix.
    for (int i = 1; i < fixes.size(); ++i)
        if (fixes[i - 1].vD < kG && fixes[i].vD >= kG)
            return i;
    return -1;
}

// First fix after `from` whose 3-D speed drops below the limit.
int slowerThan(const QVector<Fix> &fixes, int from, double limit)
{
    // The fix at the start index counts too. A negative start, such as one derived from a search
    // that returned -1, begins at the front.
    for (int i = std::max(0, from); i < fixes.size(); ++i)
        if (fixes[i].speed() < limit)
            return i;
    return -1;
}

struct Mean
{
    // The horizontal part is the mean of the speeds, not the length of the mean vector, so flying
    // in circles doesn't cancel it out.
    double horizontal = 0, down = 0;
};

Mean meanVelocity(const QVector<Fix> &fixes, int first, int last)
{
    // Both ends are included, so 10 to 12 averages three fixes. The caller must keep them inside
    // the vector and the first no larger than the last, since n is the divisor.
    Mean m;
    for (int i = first; i <= last; ++i) {
        m.horizontal += fixes[i].horizontal();
        m.down += fixes[i].vD;
    }
    const int n = last - first + 1;
    return {m.horizontal / n, m.down / n};
}

} // namespace

// The slots keep no state between them, so each can be run alone.
class TestTrackGen : public QObject
{
    Q_OBJECT

private slots:
    void sameSeedSameBytes_data();
    void sameSeedSameBytes();
    void receiverLayout_data();
    void receiverLayout();
    void unusableOptionsGiveAnError_data();
    void unusableOptionsGiveAnError();
    void flightProfile_data();
    void flightProfile();
    void wingsuitExitAndCircles();
    void fixesAgreeWithVelocities_data();
    void fixesAgreeWithVelocities();
    void longerRecordingWaitsBeforeBoarding();
    void committedFilesMatchGenerator_data();
    void committedFilesMatchGenerator();
    void commandLine();
};

void TestTrackGen::sameSeedSameBytes_data()
{
    QTest::addColumn<TrackGenOptions>("options");
    QTest::newRow("wingsuit") << ofKind(TrackKind::Wingsuit);
    QTest::newRow("belly") << ofKind(TrackKind::Belly);
    QTest::newRow("ground") << ofKind(TrackKind::Ground);
    QTest::newRow("large") << largeTrackOptions();
}

void TestTrackGen::sameSeedSameBytes()
{
    QFETCH(TrackGenOptions, options);
    // Must not be empty, or the comparison below would also hold for a generator that refuses the
    // options twice.
    const QByteArray first = generateTrackCsv(options);
    QVERIFY(!first.isEmpty());
    QCOMPARE(generateTrackCsv(options), first);
    // The other half of the check: without it, a generator that ignores the seed would pass.
    options.seed += 1;
    QVERIFY(generateTrackCsv(options) != first);
}

void TestTrackGen::receiverLayout_data()
{
    QTest::addColumn<TrackGenOptions>("options");
    QTest::addColumn<int>("rows"); // -1: the kind's natural length
    TrackGenOptions threeRows = ofKind(TrackKind::Ground);
    // 0.6 s at five fixes per second are three rows.
    threeRows.durationSeconds = 0.6;
    TrackGenOptions odd = ofKind(TrackKind::Belly);
    odd.rateHz = 3; // 333.33 ms apart: times round to whole milliseconds
    // 100 s at 3 Hz are the 300 rows expected below.
    odd.durationSeconds = 100;
    // Ten milliseconds before the new year, so the second fix, 333 ms later, is already at
    // 00:00:00.323 in 2021 and each part of the date changes.
    odd.startTime = QDateTime(QDate(2020, 12, 31), QTime(23, 59, 59, 990), Qt::UTC);
    QTest::newRow("wingsuit") << ofKind(TrackKind::Wingsuit) << -1;
    QTest::newRow("ground") << ofKind(TrackKind::Ground) << -1;
    QTest::newRow("three rows") << threeRows << 3;
    QTest::newRow("3 Hz over new year") << odd << 300;
    QTest::newRow("large") << largeTrackOptions() << 36000;
}

void TestTrackGen::receiverLayout()
{
    QFETCH(TrackGenOptions, options);
    QFETCH(int, rows);
    const QByteArray csv = generateTrackCsv(options);
    QVERIFY(csv.endsWith('\n'));
    QVERIFY(!csv.contains('\r'));
    QList<QByteArray> lines = csv.split('\n');
    // The text ends in a line feed, so the split leaves an empty last entry that is not a row.
    lines.removeLast();
    // value() gives an empty entry when a line is missing, so a short text fails the comparison
    // instead of reading past the list.
    QCOMPARE(lines.value(0),
             QByteArray("time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV"));
    QCOMPARE(lines.value(1), QByteArray(",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,"));
    if (rows >= 0)
        QCOMPARE(lines.size() - 2, rows);
    // Without a data row the loop below would pass without checking anything.
    QVERIFY(lines.size() > 2);

    // The pattern stands for 14 columns: the time, two coordinates with seven decimals, seven
    // values with three, two unsigned angles with five, the fix type and the satellite count. A
    // repeated group counts once, so the satellite count is group 4. It is static so that it is
    // compiled once for all rows.
    static const QRegularExpression row(QStringLiteral(
        R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z(,-?\d+\.\d{7}){2}(,-?\d+\.\d{3}){7}(,\d+\.\d{5}){2},3,(\d+)$)"));
    const qint64 start = options.startTime.toMSecsSinceEpoch();
    for (int i = 2; i < lines.size(); ++i) {
        const QString line = QString::fromLatin1(lines[i]);
        const QRegularExpressionMatch m = row.match(line);
        QVERIFY2(m.hasMatch(), qPrintable(line));
        const int numSV = m.captured(4).toInt();
        QVERIFY2(numSV >= 6 && numSV <= 14, qPrintable(line));
        const QList<QByteArray> f = lines[i].split(',');
        // Reads the heading as written, so a value just under a full turn that was rounded up to
        // 360.00000 fails. The pattern already rules out a minus sign.
        QVERIFY2(f[10].toDouble() < 360, qPrintable(line));
        // Fix i-2 at start + its whole milliseconds, read back through the ISO form.
        const qint64 expected = start + std::llround((i - 2) * 1000.0 / options.rateHz);
        QCOMPARE(QDateTime::fromString(line.section(',', 0, 0), Qt::ISODateWithMs).toMSecsSinceEpoch(),
                 expected);
    }
}

void TestTrackGen::unusableOptionsGiveAnError_data()
{
    QTest::addColumn<TrackGenOptions>("options");
    TrackGenOptions o;
    o.rateHz = 0;
    QTest::newRow("zero rate") << o;
    // Back to the defaults before each change, so a row has just one unusable option and can't be
    // refused because of an earlier one.
    o = {};
    // Needs a row of its own, because comparisons with NaN are false and a plain test for a rate
    // of zero or less lets it pass.
    o.rateHz = std::nan("");
    QTest::newRow("NaN rate") << o;
    o = {};
    o.durationSeconds = -1;
    QTest::newRow("negative duration") << o;
    o = {};
    // At five fixes per second this asks for 5e12 rows, far more than an int can count, so it must
    // be refused before memory is reserved.
    o.durationSeconds = 1e12;
    QTest::newRow("huge duration") << o;
    o = {};
    o.startTime = QDateTime();
    QTest::newRow("no start time") << o;
    o = {};
    // At the pole east and north are no longer usable directions, so velocities can't be turned
    // into a path.
    o.latitude = 90;
    QTest::newRow("pole") << o;
}

void TestTrackGen::unusableOptionsGiveAnError()
{
    QFETCH(TrackGenOptions, options);
    const GeneratedTrack track = generateTrack(options);
    QVERIFY(!track.error.isEmpty());
    QVERIFY(track.rows.isEmpty());
    // This function returns text alone, so an empty result is how it signals the refusal.
    QVERIFY(generateTrackCsv(options).isEmpty());
}

void TestTrackGen::flightProfile_data()
{
    QTest::addColumn<TrackKind>("kind");
    // Exit and deployment heights above the ground, and the mean freefall velocities, m and m/s.
    QTest::addColumn<double>("exitMin");
    QTest::addColumn<double>("deployMin");
    QTest::addColumn<double>("deployMax");
    QTest::addColumn<double>("fallHorizontalMin");
    QTest::addColumn<double>("fallHorizontalMax");
    QTest::addColumn<double>("fallDownMin");
    QTest::addColumn<double>("fallDownMax");
    // A wingsuit turns height into distance, so it has much horizontal speed and a low sink rate;
    // the belly row below is the reverse.
    QTest::newRow("wingsuit") << TrackKind::Wingsuit << 3500.0 << 1300.0 << 1600.0 << 38.0 << 52.0 << 14.0
                              << 22.0;
    QTest::newRow("belly") << TrackKind::Belly << 3500.0 << 800.0 << 1100.0 << 0.0 << 10.0 << 48.0 << 62.0;
}

// Aircraft climb, exit, freefall, a sharp opening, canopy flight, landing and standing, as the
// data show them.
void TestTrackGen::flightProfile()
{
    QFETCH(TrackKind, kind);
    QFETCH(double, exitMin);
    QFETCH(double, deployMin);
    QFETCH(double, deployMax);
    QFETCH(double, fallHorizontalMin);
    QFETCH(double, fallHorizontalMax);
    QFETCH(double, fallDownMin);
    QFETCH(double, fallDownMax);

    // The generator's own row numbers are kept for comparison, but the search works on the
    // formatted text, so rounding is part of the test.
    const GeneratedTrack track = generateTrack(ofKind(kind));
    const QVector<Fix> fixes = parse(formatTrackCsv(track.rows));
    // The recording begins on the ground, so the first fix gives the height that the others are
    // measured from.
    const double ground = fixes.first().h;
    // Fixes per second at the default options. Windows below are written as seconds times this.
    const int rate = 5;

    const int exit = sinkCrossing(fixes);
    // Rules out -1 and also keeps the climb window in bounds: for exit 301 it runs from row 0 to
    // row 300.
    QVERIFY(exit > 60 * rate);
    // The crossing comes about a second after the real exit, when the sink rate has built up, so
    // two seconds of difference are allowed.
    QVERIFY(std::abs(exit - track.exitRow) <= 2 * rate);
    QVERIFY(fixes[exit].h - ground > exitMin);
    // The climb: an aircraft at about 60 m/s going up at about 5 m/s.
    const Mean climb = meanVelocity(fixes, exit / 2 - 30 * rate, exit / 2 + 30 * rate);
    QVERIFY2(climb.horizontal > 45 && climb.horizontal < 75, qPrintable(QString::number(climb.horizontal)));
    // Negative because down is positive: this is a climb of 4 to 7.5 m/s.
    QVERIFY2(climb.down < -4 && climb.down > -7.5, qPrintable(QString::number(climb.down)));

    // Starts ten seconds after the exit, so a slow moment while the fall builds up can't be taken
    // for the opening.
    const int deployment = slowerThan(fixes, exit + 10 * rate, 25);
    QVERIFY(deployment > exit);
    QVERIFY(std::abs(deployment - track.deploymentRow) <= 3 * rate);
    const double deployHeight = fixes[deployment].h - ground;
    QVERIFY2(deployHeight > deployMin && deployHeight < deployMax, qPrintable(QString::number(deployHeight)));

    // Leaves out the first 20 s and the last 5 s, so the build-up of the fall and the braking
    // don't distort the mean.
    const Mean fall = meanVelocity(fixes, exit + 20 * rate, deployment - 5 * rate);
    QVERIFY2(fall.horizontal >= fallHorizontalMin && fall.horizontal <= fallHorizontalMax,
             qPrintable(QString::number(fall.horizontal)));
    QVERIFY2(fall.down >= fallDownMin && fall.down <= fallDownMax, qPrintable(QString::number(fall.down)));

    // The opening brakes hard: over 2 g between two fixes.
    double peak = 0;
    // A loss of speed between two fixes times the rate is a deceleration: 5 m/s lost in 0.2 s are
    // 25 m/s², about 2.5 g.
    for (int i = deployment - 5 * rate; i < deployment + 5 * rate; ++i)
        peak = std::max(peak, (fixes[i].speed() - fixes[i + 1].speed()) * rate);
    // The upper limit matters as well; a sudden jump in the data would show as a far higher value.
    QVERIFY2(peak > 2 * kG && peak < 6 * kG, qPrintable(QString::number(peak / kG)));

    // One minute of canopy flight, beginning 15 s after the opening so that the braking is over.
    const Mean canopy = meanVelocity(fixes, deployment + 15 * rate, deployment + 75 * rate);
    QVERIFY2(canopy.horizontal > 6 && canopy.horizontal < 14, qPrintable(QString::number(canopy.horizontal)));
    QVERIFY2(canopy.down > 4 && canopy.down < 7, qPrintable(QString::number(canopy.down)));

    // Landed on the ground it took off from, and stood there to the end.
    const int landing = slowerThan(fixes, deployment, 1);
    QVERIFY(landing > deployment);
    QVERIFY(std::abs(landing - track.landingRow) <= 5 * rate);
    // More than 20 s of standing must follow, so the loop below has enough rows to mean something.
    QVERIFY(fixes.size() - landing > 20 * rate);
    for (int i = landing; i < fixes.size(); ++i) {
        QVERIFY(fixes[i].speed() < 1);
        // Five metres leave room for noise in the recorded height.
        QVERIFY(std::abs(fixes[i].h - ground) < 5);
    }
}

void TestTrackGen::wingsuitExitAndCircles()
{
    const QVector<Fix> fixes = parse(generateTrackCsv(ofKind(TrackKind::Wingsuit)));
    const int exit = sinkCrossing(fixes);
    QVERIFY(exit > 0);
    // The sink rate builds up from about 0 at about g in the first second.
    int still = exit;
    // Walks back from the crossing to the last fix with a sink rate of at most 1 m/s, where the
    // fall began.
    while (still > 0 && fixes[still].vD > 1)
        --still;
    // Eight fixes are 1.6 s.
    QVERIFY(exit - still <= 8);
    // Acceleration in m/s², with 1000 for the milliseconds. The divisor can't be zero: the sink
    // rate at the crossing is above 1, so the walk goes back at least one fix.
    const double build =
        (fixes[exit].vD - fixes[still].vD) * 1000.0 / double(fixes[exit].ms - fixes[still].ms);
    QVERIFY2(build > 0.7 * kG && build < 1.1 * kG, qPrintable(QString::number(build / kG)));

    // Between exit and opening the heading unwraps through at least two full circles.
    const int deployment = slowerThan(fixes, exit + 50, 25);
    QVERIFY(deployment > exit);
    // atan2 with east first gives a compass course, 0 for north and 90 for east, between -180 and
    // 180.
    double heading = std::atan2(fixes[exit].vE, fixes[exit].vN) / kDeg;
    double low = heading, high = heading;
    for (int i = exit + 1; i < deployment; ++i) {
        double next = std::atan2(fixes[i].vE, fixes[i].vN) / kDeg;
        // Moves the new course to within half a turn of the previous one, so the angle runs on
        // past north or south. After 170, a course of -175 becomes 185.
        while (next < heading - 180)
            next += 360;
        while (next >= heading + 180)
            next -= 360;
        heading = next;
        low = std::min(low, heading);
        high = std::max(high, heading);
    }
    // On the unwrapped angle, weaving left and right goes back and forth over the same span. Two
    // circles in one direction are needed to spread it over 720 degrees.
    QVERIFY2(high - low >= 720, qPrintable(QString::number(high - low)));
}

void TestTrackGen::fixesAgreeWithVelocities_data()
{
    QTest::addColumn<TrackGenOptions>("options");
    QTest::newRow("wingsuit") << ofKind(TrackKind::Wingsuit);
    QTest::newRow("belly") << ofKind(TrackKind::Belly);
    QTest::newRow("ground") << ofKind(TrackKind::Ground);
    TrackGenOptions fast = ofKind(TrackKind::Wingsuit);
    // Rows 0.1 s apart, where noise weighs more against the short distances.
    fast.rateHz = 10;
    fast.latitude = -33.9;
    fast.longitude = 179.99; // across the antimeridian on the way
    fast.windFrom = 90;
    QTest::newRow("10 Hz, south, antimeridian") << fast;
    TrackGenOptions slow = ofKind(TrackKind::Wingsuit);
    slow.rateHz = 1;
    QTest::newRow("1 Hz") << slow;
}

// Positions are the integral of the velocities: the geodesic distance between two fixes is the
// mean horizontal speed times the time between them, in the direction of the velocity, and the
// height changes by the mean vertical speed times the time (within the noise of the fixes).
void TestTrackGen::fixesAgreeWithVelocities()
{
    QFETCH(TrackGenOptions, options);
    const QVector<Fix> fixes = parse(generateTrackCsv(options));
    // Makes sure the loop has something to check, also when the generator returned no text.
    QVERIFY(fixes.size() > 100);
    const GeographicLib::Geodesic &wgs84 = GeographicLib::Geodesic::WGS84();
    for (int i = 1; i < fixes.size(); ++i) {
        const Fix &a = fixes[i - 1];
        const Fix &b = fixes[i];
        // Taken from the written times and not from the rate, so the check uses nothing but the
        // file.
        const double dt = (b.ms - a.ms) / 1000.0;
        double distance = 0, azimuth = 0, azimuth2 = 0;
        // Gives the distance in metres and the azimuth at the first point. It also works across
        // the antimeridian, where a plain difference of longitudes would jump by 360 degrees.
        wgs84.Inverse(a.lat, a.lon, b.lat, b.lon, distance, azimuth, azimuth2);
        // Speeds of 40 and 42 m/s over 0.2 s give 8.2 m.
        const double expected = (a.horizontal() + b.horizontal()) / 2 * dt;
        const QByteArray where = QByteArray::number(i) + ": " + QByteArray::number(distance) + " m against " +
                                 QByteArray::number(expected);
        // The velocities carry noise of the size of their stated accuracy.
        const double noise = (a.sAcc + b.sAcc) * dt;
        // Allows a fixed part, 3 percent and the velocity noise. For 8.2 m in 0.2 s with an sAcc
        // of 0.5 at both fixes that is 0.3 + 0.246 + 0.2, about 0.75 m.
        QVERIFY2(std::abs(distance - expected) <= 0.3 + 0.03 * expected + noise, where.constData());
        const double climb = b.h - a.h;
        // The sign turns the downward velocity into a gain in height.
        const double expectedClimb = -(a.vD + b.vD) / 2 * dt;
        QVERIFY2(std::abs(climb - expectedClimb) <= 0.3 + 0.03 * std::abs(expectedClimb) + noise,
                 QByteArray(QByteArray::number(i) + ": climb " + QByteArray::number(climb)).constData());
        // At low speed the noise decides the direction, so the course is compared only above 10
        // m/s.
        if (a.horizontal() > 10 && b.horizontal() > 10) {
            // Adds the vectors instead of averaging two angles, which would go wrong for courses
            // on both sides of 180 degrees.
            const double course = std::atan2(a.vE + b.vE, a.vN + b.vN) / kDeg;
            // Folds the difference to at most half a turn: 179 against -179 gives 358, and then 2.
            double off = std::fmod(std::abs(course - azimuth), 360.0);
            off = std::min(off, 360 - off);
            QVERIFY2(off < 5,
                     QByteArray(QByteArray::number(i) + ": " + QByteArray::number(off) + " deg").constData());
        }
    }
}

void TestTrackGen::longerRecordingWaitsBeforeBoarding()
{
    const GeneratedTrack natural = generateTrack(ofKind(TrackKind::Wingsuit));
    TrackGenOptions longer = ofKind(TrackKind::Wingsuit);
    longer.durationSeconds = 2400;
    const GeneratedTrack waited = generateTrack(longer);
    QCOMPARE(waited.rows.size(), 2400 * 5);
    // The additional rows must all lie before the exit, which is why the three events below move
    // by exactly this number.
    const int extra = waited.rows.size() - natural.rows.size();
    QVERIFY(extra > 0);
    QCOMPARE(waited.exitRow, natural.exitRow + extra);
    QCOMPARE(waited.deploymentRow, natural.deploymentRow + extra);
    QCOMPARE(waited.landingRow, natural.landingRow + extra);

    // The opposite case: a duration below the natural one cuts off the end and doesn't squeeze the
    // flight, so the rows equal the first 300 of the natural track.
    TrackGenOptions shorter = longer;
    shorter.durationSeconds = 60;
    const GeneratedTrack cut = generateTrack(shorter);
    QCOMPARE(cut.rows.size(), 300);
    // The exit lies behind the cut, so there is no row to report.
    QCOMPARE(cut.exitRow, -1);
    QCOMPARE(formatTrackCsv(cut.rows), formatTrackCsv(natural.rows.mid(0, 300)));
}

void TestTrackGen::committedFilesMatchGenerator_data()
{
    // These files are written by tools/trackgen/regenerate-samples; run it after an intended
    // change of the generator.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("expected");
    // Each of the two jumps is generated once and serves both the full sample and the excerpt
    // around the exit.
    const GeneratedTrack wingsuit = generateTrack(ofKind(TrackKind::Wingsuit));
    const GeneratedTrack belly = generateTrack(ofKind(TrackKind::Belly));
    TrackGenOptions threeRows = ofKind(TrackKind::Ground);
    threeRows.durationSeconds = 0.6;
    const QString source = QStringLiteral(KV_SOURCE_DIR);
    QTest::newRow("wingsuit sample") << source + "/resources/samples/wingsuit.csv"
                                     << formatTrackCsv(wingsuit.rows);
    QTest::newRow("belly sample") << source + "/resources/samples/belly.csv" << formatTrackCsv(belly.rows);
    QTest::newRow("ground sample") << source + "/resources/samples/ground.csv"
                                   << generateTrackCsv(ofKind(TrackKind::Ground));
    QTest::newRow("wingsuit exit") << QStringLiteral(KV_FIXTURES_DIR "/wingsuit-exit.csv")
                                   << formatTrackCsv(exitExcerpt(wingsuit, 20));
    QTest::newRow("belly exit") << QStringLiteral(KV_FIXTURES_DIR "/belly-exit.csv")
                                << formatTrackCsv(exitExcerpt(belly, 20));
    QTest::newRow("three rows") << QStringLiteral(KV_FIXTURES_DIR "/ground-3rows.csv")
                                << generateTrackCsv(threeRows);
}

void TestTrackGen::committedFilesMatchGenerator()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, expected);
    const QByteArray actual = readFile(path);
    // Checked first, so an absent or empty file is reported with its path.
    QVERIFY2(!actual.isEmpty(), qPrintable(path));
    QCOMPARE(actual.size(), expected.size());
    // A plain condition instead of QCOMPARE, which would put parts of two large files into the
    // message; the size check before it gives the first hint.
    QVERIFY(actual == expected);
}

void TestTrackGen::commandLine()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("track.csv"));
    // Returns the exit code, or -1 after a crash, which none of the calls below expects.
    auto run = [](const QStringList &args) {
        QProcess p;
        p.start(QStringLiteral(KV_TRACKGEN_PATH), args);
        p.waitForFinished(60000);
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    QCOMPARE(run({"--kind", "belly", "--rate", "2", "--duration", "30", "--seed", "7", "--start",
                  "2021-06-01T08:00:00.000+02:00", "-o", out}),
             0);
    TrackGenOptions o = ofKind(TrackKind::Belly);
    o.rateHz = 2;
    o.durationSeconds = 30;
    o.seed = 7;
    // 08:00 at +02:00 is 06:00 UTC, so the program has to convert the offset and not just drop it.
    o.startTime = QDateTime(QDate(2021, 6, 1), QTime(6, 0), Qt::UTC);
    // Exactly the same bytes as a direct call, so the options given on the command line must all
    // have arrived.
    QCOMPARE(readFile(out), generateTrackCsv(o));

    QCOMPARE(run({"--help"}), 0);
    QCOMPARE(run({"--kind", "glider"}), 2);
    QCOMPARE(run({"--rate", "fast"}), 2);
    QCOMPARE(run({"--start", "2021-06-01T08:00:00"}), 2); // no zone
    // Zero is a valid number, but the generator refuses it as a rate. This counts as wrong usage,
    // like text that doesn't parse.
    QCOMPARE(run({"--rate", "0"}), 2);
    // The options are valid one by one, but a ground recording has no exit to cut around, so this
    // fails during the work and gives 1.
    QCOMPARE(run({"--kind", "ground", "--exit-excerpt", "20", "-o", out}), 1);
    QCOMPARE(run({"-o", dir.filePath(QStringLiteral("missing/track.csv"))}), 1);
}

QTEST_GUILESS_MAIN(TestTrackGen)
#include "test_trackgen.moc"
