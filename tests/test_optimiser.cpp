// The optimiser's core: the flight model against an independent fine-step integration, the
// batch integration against the exact one, the profile operations on scripted draws, the
// scorers of compact flights against the searches on built trajectories, and the search's
// levels, stops and repeatability.
#include "scoring/flaresearch.h"
#include "scoring/flightbatch.h"
#include "scoring/flightmodel.h"
#include "scoring/flightscorers.h"
#include "scoring/liftprofile.h"
#include "scoring/optimiser.h"
#include "scoring/speedinterval.h"
#include "scoring/windowsearch.h"
#include "track/aerodynamics.h"
#include "track/trackgeodesy.h"

#include <QtTest>

#include <cmath>
#include <cstring>
#include <deque>

namespace {

// Draws handed out from a script, so that each operation's use of them can be followed.
class ScriptedDraws : public RandomDraws
{
public:
    explicit ScriptedDraws(std::initializer_list<int> draws) : m_draws(draws) {}
    int draw() override
    {
        // A draw past the end of the script gives 0 and is counted, because taking the front of an
        // empty deque is undefined behaviour.
        if (m_draws.empty()) {
            ++m_overrun;
            return 0;
        }
        const int r = m_draws.front();
        m_draws.pop_front();
        return r;
    }
    // An operation's appetite for draws is part of what the tests pin: they hand over a script and
    // compare what is left with what the operation should not have taken.
    int left() const { return int(m_draws.size()); }
    int overrun() const { return m_overrun; }

private:
    std::deque<int> m_draws;
    int m_overrun = 0;
};

// A pilot leaving the aircraft at 4000 m above mean sea level, 3600 m above the ground, with
// 30 m/s of forward and 2 m/s of downward speed.
TrackSample exitSample()
{
    TrackSample e;
    e.hasLatLon = true;
    e.lat = 47.39;
    e.lon = 8.54;
    e.time = QDateTime(QDate(2020, 6, 1), QTime(10, 0), Qt::UTC);
    // Heights above sea level and above the ground differ by a constant 400 m here. The bottoms
    // and windows in these tests are compared with elevation, the air density with hMSL.
    e.hMSL = 4000;
    e.elevation = 3600;
    e.velD = 2;
    // The two components make hypot(24, 18) = 30 m/s, so a flight that used only one of them would
    // start at a visibly wrong speed.
    e.airVelE = 24;
    e.airVelN = 18;
    e.trackTime = 0;
    // Position and distances are deliberately not zero: the exit row has to carry them over
    // unchanged, while the rows after it measure east from 0 and let the distances run on from 5
    // and 6.
    e.east = 3;
    e.north = -2;
    e.distance2D = 5;
    e.distance3D = 6;
    return e;
}

// Stricter than ==: it tells 0.0 from -0.0, and a NaN equals a NaN of the same bits. The
// repeatability tests need this, since a tolerance would hide a changed order of operations.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The error is relative to b where b exceeds 1 in size and absolute below that, so path angles
// near zero do not blow it up. For a = 2000.001 and b = 2000 it is 5e-7; for 0.001 against 0 it is
// 0.001.
double relative(double a, double b)
{
    return std::abs(a - b) / std::max(1.0, std::abs(b));
}

// A profile through the given knots, linear between them over equal segments.
LiftProfile knotProfile(int length, const QVector<double> &knots)
{
    const int segments = knots.size() - 1;
    // The segments must divide length - 1 exactly, or the integer division makes the profile too
    // short. 241 entries with 6 knots give 5 segments of 48, and 513 with 3 knots give 2 of 256.
    // At least two knots are needed, as one would divide by zero.
    const int s = (length - 1) / segments;
    LiftProfile p;
    for (int k = 0; k < segments; ++k) {
        for (int j = 0; j < s; ++j)
            p.push_back(knots[k] + (knots[k + 1] - knots[k]) * j / s);
    }
    // Each segment adds its first knot but not its last, so a shared knot enters once and the
    // final one has to be added here. The total is segments * s + 1 entries.
    p.push_back(knots.last());
    return p;
}

// Random profiles at a level, from a seed.
std::vector<LiftProfile> randomProfiles(int count, int length, int level, double minLift, double maxLift,
                                        quint32 seed)
{
    // One source serves the whole set, so a profile depends on the seed and on all those drawn
    // before it. Changing the length or level of the set changes every profile after the first
    // knot.
    SeededDraws draws(seed);
    std::vector<LiftProfile> profiles;
    for (int i = 0; i < count; ++i)
        profiles.push_back(randomProfile(length, level, minLift, maxLift, draws));
    return profiles;
}

// The short runs fly down to 3300 m above the ground (300 m below the exit) and score a window
// from 3500 m to there.
constexpr double RunBottom = 3300;
const WindowLimits RunWindow{3500, RunBottom};

// Settings not named here keep their defaults, among them the aerodynamic parameters, which the
// tests rely on when they fly the best profile again with a default AeroParameters.
OptimiserSettings shortRun(double simulationTime, int threads, quint32 seed)
{
    OptimiserSettings s;
    s.simulationTime = simulationTime;
    s.bottom = RunBottom;
    s.threads = threads;
    s.seed = seed;
    return s;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name, which reads them with QFETCH. The class has no fields, so the tests share no
// state and can run alone or in any order.
class TestOptimiser : public QObject
{
    Q_OBJECT

private slots:
    void airDensityAtKnownHeights_data();
    void airDensityAtKnownHeights();
    void atmosphereFitStaysWithinItsBound();

    void flightMatchesFineIntegration();
    void trajectoryRowsAndStop();
    void trajectoryFullLengthWithoutBottom_data();
    void trajectoryFullLengthWithoutBottom();
    void batchFlightsMatchExactFlight();
    void batchLanesAndInstructionSetsAgreeBitForBit();

    void layoutLevels_data();
    void layoutLevels();
    void randomProfileThroughDrawnKnots();
    void crossProfilesAtTheEnds_data();
    void crossProfilesAtTheEnds();
    void shiftProfileHoldsTheLastEntry();
    void bumpProfile_data();
    void bumpProfile();
    void bumpProfileClamps();

    void flightScorersEqualTheSearchesOnTrajectories();

    void uninterruptedRunReportsTheWholeWork();
    void equalLiftBoundsGiveConstantProfiles();
    void repeatableAcrossThreadCounts();
    void stopDuringInitialPopulation();
    void stopLater();
    void shortSimulationTimeRefused();
};

void TestOptimiser::airDensityAtKnownHeights_data()
{
    QTest::addColumn<double>("height");
    QTest::addColumn<double>("density");
    // The standard atmosphere's table values, kg/m^3.
    QTest::newRow("sea level") << 0.0 << 1.2250;
    QTest::newRow("1000 m") << 1000.0 << 1.1117;
    QTest::newRow("3000 m") << 3000.0 << 0.9093;
    QTest::newRow("5000 m") << 5000.0 << 0.7364;
    QTest::newRow("11000 m") << 11000.0 << 0.3639;
    QTest::newRow("below sea level") << -500.0 << 1.2850;
}

void TestOptimiser::airDensityAtKnownHeights()
{
    QFETCH(double, height);
    QFETCH(double, density);
    // The table is rounded to four decimals, which alone accounts for up to 5e-5; the tolerance is
    // ten times that.
    QVERIFY2(std::abs(airDensity(height) - density) < 5e-4,
             qPrintable(QString::number(airDensity(height), 'g', 8)));
}

void TestOptimiser::atmosphereFitStaysWithinItsBound()
{
    double worst = 0;
    // The division gives 180001 evenly spaced heights with both ends of the fitted range included,
    // the places where a polynomial-like fit tends to be worst.
    for (int i = 0; i <= 180000; ++i) {
        const double h = AtmosphereFitLowest + (AtmosphereFitHighest - AtmosphereFitLowest) * i / 180000;
        worst = std::max(worst, std::abs(airDensityFit(h) - airDensity(h)) / airDensity(h));
    }
    // 2e-15 is about nine times the spacing of doubles at 1, so the fit may differ from the exact
    // formula by little more than rounding.
    QVERIFY2(worst < 2e-15, qPrintable(QString::number(worst)));
}

// The model's equations integrated independently: classic Runge-Kutta with a step 200 times
// finer, the lift and drag coefficients linear in time between the profile's entries.
void TestOptimiser::flightMatchesFineIntegration()
{
    const AeroParameters aero;
    const TrackSample exit = exitSample();
    const int length = 241; // 60 s
    // Knots that swing the flight, and a zigzag on every entry that keeps the mean of two drag
    // coefficients well away from the drag of the mean lift.
    LiftProfile profile = knotProfile(length, {0.1, 0.4, 0.2, 0.45, 0.05, 0.3});
    // Neighbouring entries end up about 0.1 apart. The mean of their squares then exceeds the
    // square of their mean by about 0.05 * 0.05 = 0.0025, and that gap, times k, is the drag error
    // this test must be able to see. The lowest knot, 0.05 at even entry 192, goes down to 0 and
    // no entry becomes negative.
    for (size_t i = 0; i < profile.size(); ++i)
        profile[i] += i % 2 ? 0.05 : -0.05;
    // A bottom this deep is not reached, so the track keeps one row for each entry and can be
    // compared over the full minute.
    const TrackData track = simulateFlight(profile, exit, -1e9, aero);
    QCOMPARE(track.size(), length);

    // The drag is minDrag + k * cl * cl, whose best lift to drag ratio is 1 / (2 * sqrt(minDrag *
    // k)). Setting that equal to maxLD gives this k. With minDrag 0.1 and maxLD 2, k is 0.625; at
    // cl 0.4 the drag is 0.2 and the ratio 2.
    const double k = (1 / aero.maxLD) * (1 / aero.maxLD) / (4 * aero.minDrag);
    const auto coefficients = [&](double t, double &cl, double &cd) {
        // The last Runge-Kutta stage asks for t = 60 s, where int(t / 0.25) is 240 and entry i + 1
        // would lie past the end. Held at 239, the fraction f becomes 1 and the last entry is
        // taken.
        const int i = std::min(int(t / 0.25), length - 2);
        const double f = t / 0.25 - i;
        // Drag is worked out at both entries and then interpolated. Taking the polar at the
        // interpolated lift would give a smaller value between the entries, because the polar is
        // convex.
        const double cd1 = aero.minDrag + k * profile[i] * profile[i];
        const double cd2 = aero.minDrag + k * profile[i + 1] * profile[i + 1];
        cl = profile[i] + f * (profile[i + 1] - profile[i]);
        cd = cd1 + f * (cd2 - cd1);
    };
    struct Y
    {
        double theta, v, x, h;
    };
    const auto f = [&](const Y &y, double t) {
        double cl, cd;
        coefficients(t, cl, cd);
        const double l0 = 0.0065 * y.h;
        // Density is the barometric pressure divided by the gas constant times temperature, with a
        // fall of 0.0065 K per metre. It is written out rather than taken from airDensity, so that
        // a mistake there cannot cancel out of the comparison.
        const double rho =
            101325 * std::pow(1 - l0 / 288.15, 5.255781292873009) / (287.0582508182458 * (288.15 - l0));
        // This is dynamic pressure times area over mass: multiplied by a lift or drag coefficient
        // it is an acceleration in m/s^2.
        const double q = 0.5 * rho * y.v * y.v * aero.planformArea / aero.mass;
        // The derivatives stand in the order of the fields of Y: path angle, speed, distance,
        // height. The angle is positive upwards, and its rate divides by the speed, so the flight
        // must not come to a standstill.
        return Y{(q * cl - 9.80665 * std::cos(y.theta)) / y.v, -q * cd - 9.80665 * std::sin(y.theta),
                 y.v * std::cos(y.theta), y.v * std::sin(y.theta)};
    };
    const auto add = [](const Y &a, const Y &d, double s) {
        return Y{a.theta + s * d.theta, a.v + s * d.v, a.x + s * d.x, a.h + s * d.h};
    };
    const double vH = std::hypot(exit.airVelE, exit.airVelN);
    // velD counts downwards and the path angle upwards, hence the minus: atan2(-2, 30) is about
    // -0.067 rad. Distance starts at 0 and not at the exit's east, as in the rows it is compared
    // with.
    Y y{std::atan2(-exit.velD, vH), std::hypot(exit.velD, vH), 0, exit.hMSL};
    const int substeps = 200;
    const double dt = 0.25 / substeps;
    double worst = 0;
    for (int i = 1; i < length; ++i) {
        for (int j = 0; j < substeps; ++j) {
            // The time is computed from the counters and not summed up, so 48000 small steps
            // gather no rounding drift against the entries of the profile.
            const double t = (i - 1) * 0.25 + j * dt;
            const Y k1 = f(y, t);
            const Y k2 = f(add(y, k1, dt / 2), t + dt / 2);
            const Y k3 = f(add(y, k2, dt / 2), t + dt / 2);
            const Y k4 = f(add(y, k3, dt), t + dt);
            y = Y{y.theta + dt / 6 * (k1.theta + 2 * k2.theta + 2 * k3.theta + k4.theta),
                  y.v + dt / 6 * (k1.v + 2 * k2.v + 2 * k3.v + k4.v),
                  y.x + dt / 6 * (k1.x + 2 * k2.x + 2 * k3.x + k4.x),
                  y.h + dt / 6 * (k1.h + 2 * k2.h + 2 * k3.h + k4.h)};
        }
        const TrackSample &s = track[i];
        // The flight is laid out in one vertical plane: east holds the distance flown and airVelN
        // the whole horizontal airspeed. velD should be -v * sin(theta), so its error is written
        // as a sum.
        worst = std::max({worst, std::abs(s.hMSL - y.h), std::abs(s.east - y.x),
                          std::abs(s.velD + y.v * std::sin(y.theta)),
                          std::abs(s.airVelN - y.v * std::cos(y.theta))});
    }
    // Metres and metres per second after a minute of flight: the 0.25 s steps' own error is
    // below 0.01; the drag of the mean lift at mid-step instead of the mean drag is off by 6.
    QVERIFY2(worst < 0.05, qPrintable(QString::number(worst)));
    QVERIFY(y.h < exit.hMSL - 1000); // a real descent was compared
}

void TestOptimiser::trajectoryRowsAndStop()
{
    const AeroParameters aero;
    const TrackSample exit = exitSample();
    const double bottom = 3000;
    const LiftProfile profile = knotProfile(513, {0.1, 0.4, 0.3});
    const TrackData track = simulateFlight(profile, exit, bottom, aero);
    // Fewer rows than entries shows that the bottom ended the flight and not the end of the
    // profile; otherwise the checks on the last row would mean nothing.
    QVERIFY(track.size() > 2 && track.size() < 513);

    // Row 0 is the exit itself.
    QCOMPARE(track[0].time, exit.time);
    QCOMPARE(track[0].east, exit.east);
    QCOMPARE(track[0].lat, exit.lat);
    // The first row below the bottom is the last one.
    QVERIFY(track.last().elevation < bottom);
    for (int i = 0; i + 1 < track.size(); ++i)
        QVERIFY(track[i].elevation >= bottom);

    const DragPolar polar = dragPolar(aero.minDrag, aero.maxLD);
    // The distances go on from the exit's totals, but x starts at 0 although the exit's east is 3.
    // Starting from exit.east would make the first step 3 m too short.
    double d2 = exit.distance2D, d3 = exit.distance3D, x = 0, h = exit.hMSL;
    for (int i = 1; i < track.size(); ++i) {
        const TrackSample &s = track[i];
        // Only the exit has a time of day and a position on the globe; later rows are placed by
        // trackTime, east and height alone.
        QVERIFY(!s.time.isValid());
        QVERIFY(!s.hasLatLon);
        QCOMPARE(s.trackTime, exit.trackTime + 0.25 * i);
        // Bits are compared, so the offset has to be formed first, 3600 - 4000 = -400, and then
        // added to the height.
        QVERIFY(sameBits(s.elevation, s.hMSL + (exit.elevation - exit.hMSL)));
        QCOMPARE(s.north, 0.0);
        QCOMPARE(s.airVelE, 0.0);
        QVERIFY(s.airVelN > 0);
        QVERIFY(sameBits(s.liftCoefficient, profile[size_t(i)]));
        // A row shows the drag at its own entry, not the mean drag used to fly the step that led
        // to it.
        QVERIFY(sameBits(s.dragCoefficient, polar.dragAt(profile[size_t(i)])));
        const double dx = s.east - x, dh = s.hMSL - h;
        // The sums are built up in the same order as the rows, since adding in another order could
        // change the last bits. The macro evaluates its argument once, so the += inside it is
        // applied once per row.
        QVERIFY(sameBits(s.distance2D, d2 += dx));
        QVERIFY(sameBits(s.distance3D, d3 += std::sqrt(dx * dx + dh * dh)));
        x = s.east;
        h = s.hMSL;
        // These fields are not computed for a simulated flight and must stay at zero, not hold
        // values copied from the exit.
        for (double other :
             {s.lat, s.lon, s.velN, s.velE, s.hAcc, s.vAcc, s.sAcc, s.heading, s.cAcc, s.curvature,
              s.acceleration, s.accForward, s.accRight, s.accDown, s.accMagnitude, s.course, s.courseRate})
            QCOMPARE(other, 0.0);
        QCOMPARE(s.numSV, 0);
    }
    QCOMPARE(track[1].trackTime, exit.trackTime + 0.25);
}

void TestOptimiser::trajectoryFullLengthWithoutBottom_data()
{
    QTest::addColumn<double>("simulationTime");
    QTest::addColumn<int>("rows");
    QTest::newRow("32 s") << 32.0 << 129;
    // 120 s are 480 steps, which the layout rounds up to 512. The flight therefore runs for 128 s,
    // and the last row's time follows from the row count and not from the time asked for.
    QTest::newRow("120 s") << 120.0 << 513;
}

void TestOptimiser::trajectoryFullLengthWithoutBottom()
{
    QFETCH(double, simulationTime);
    QFETCH(int, rows);
    const ProfileLayout layout = profileLayout(simulationTime);
    QCOMPARE(layout.length, rows);
    const TrackData track =
        simulateFlight(LiftProfile(size_t(layout.length), 0.3), exitSample(), -1e9, AeroParameters());
    QCOMPARE(track.size(), rows);
    QCOMPARE(track.last().trackTime, (rows - 1) * 0.25);
}

void TestOptimiser::batchFlightsMatchExactFlight()
{
    const AeroParameters aero;
    const TrackSample exit = exitSample();
    const FlightStart start = flightStart(exit, aero, 1000, 513);
    // Level 7 over 513 entries means 128 segments of 4 entries, the finest level the layout gives
    // for this length, so lift changes as sharply as in a real search.
    const std::vector<LiftProfile> profiles = randomProfiles(64, 513, 7, 0, 0.5, 17);
    FlightBatch batch;
    FlightRows rows;
    double worst = 0;
    // The profiles are taken a full batch at a time, so their number must be a multiple of Lanes
    // or the inner loop reads past the vector.
    for (size_t first = 0; first < profiles.size(); first += FlightBatch::Lanes) {
        const double *p[FlightBatch::Lanes];
        for (int l = 0; l < FlightBatch::Lanes; ++l)
            p[l] = profiles[first + size_t(l)].data();
        batch.fly(start, p, FlightBatch::Lanes);
        for (int l = 0; l < FlightBatch::Lanes; ++l) {
            const FlightPath fast = batch.path(l);
            const FlightPath exact = simulateFlightPath(start, p[l], rows);
            // The row counts must agree before anything else is compared, because the loop below
            // indexes both flights by the exact one's count.
            QCOMPARE(fast.rows, exact.rows);
            for (int i = 0; i < exact.rows; ++i) {
                // In a batch a lane's consecutive rows lie stride apart, while the exact path's
                // rows are adjacent and are indexed directly.
                worst = std::max({worst, relative(fast.height[i * fast.stride], exact.height[i]),
                                  relative(fast.distance[i * fast.stride], exact.distance[i]),
                                  relative(fast.pathAngle[i * fast.stride], exact.pathAngle[i]),
                                  relative(fast.airspeed[i * fast.stride], exact.airspeed[i])});
            }
        }
    }
    // The batch arithmetic is close to the exact one but not identical to it, so this is a
    // tolerance and not a comparison of bits.
    QVERIFY2(worst < 1e-9, qPrintable(QString::number(worst)));
}

// A flight's rows are the same bits whatever its lane, its neighbours and the instruction set.
void TestOptimiser::batchLanesAndInstructionSetsAgreeBitForBit()
{
    const FlightStart start = flightStart(exitSample(), AeroParameters(), 1000, 257);
    // Entry 0 is the probe and entries 1 to Lanes are its neighbours, so at least Lanes + 1
    // profiles are needed.
    const std::vector<LiftProfile> profiles = randomProfiles(2 * FlightBatch::Lanes, 257, 6, 0, 0.5, 5);
    const LiftProfile &probe = profiles[0];

    // The probe alone in lane 0, portable build: the reference.
    FlightBatch reference;
    const double *alone[] = {probe.data()};
    // A count of 1 also covers a batch that is not full: the probe's rows must be the same as when
    // every lane is in use.
    reference.fly(start, alone, 1, FlightBatch::Isa::Portable);
    const FlightPath ref = reference.path(0);

    for (FlightBatch::Isa isa :
         {FlightBatch::Isa::Portable, FlightBatch::Isa::Avx2, FlightBatch::Isa::Avx512}) {
        // A processor without the instruction set would stop the program at the first such
        // instruction, so the set is skipped and not reported as a failure.
        if (!FlightBatch::available(isa))
            continue;
        for (int lane = 0; lane < FlightBatch::Lanes; ++lane) {
            const double *p[FlightBatch::Lanes];
            for (int l = 0; l < FlightBatch::Lanes; ++l)
                p[l] = profiles[size_t(l + 1)].data();
            // The probe replaces the neighbour in this lane after all the lanes are filled. Over
            // the outer loop it visits every lane with other profiles beside it.
            p[lane] = probe.data();
            FlightBatch batch;
            batch.fly(start, p, FlightBatch::Lanes, isa);
            const FlightPath path = batch.path(lane);
            QCOMPARE(path.rows, ref.rows);
            for (int i = 0; i < ref.rows; ++i) {
                QVERIFY(sameBits(path.height[i * path.stride], ref.height[i * ref.stride]));
                QVERIFY(sameBits(path.distance[i * path.stride], ref.distance[i * ref.stride]));
                QVERIFY(sameBits(path.pathAngle[i * path.stride], ref.pathAngle[i * ref.stride]));
                QVERIFY(sameBits(path.airspeed[i * path.stride], ref.airspeed[i * ref.stride]));
            }
        }
    }
}

void TestOptimiser::layoutLevels_data()
{
    QTest::addColumn<double>("time");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("120 s") << 120.0 << 513 << 5 << 7;
    QTest::newRow("128 s") << 128.0 << 513 << 5 << 7;
    // The length is the next power of two in 0.25 s steps, plus one. 128 s is exactly 512 steps
    // and still fits 513 entries; 129 s needs 516 and goes to 1025, which moves both levels up by
    // one.
    QTest::newRow("129 s") << 129.0 << 1025 << 6 << 8;
    QTest::newRow("3 s") << 3.0 << 17 << 0 << 2;
    QTest::newRow("10000 s") << 10000.0 << 65537 << 12 << 14;
}

void TestOptimiser::layoutLevels()
{
    QFETCH(double, time);
    const ProfileLayout layout = profileLayout(time);
    QVERIFY(layout.error.isEmpty());
    QTEST(layout.length, "length");
    QTEST(layout.firstLevel, "first");
    QTEST(layout.lastLevel, "last");
    // A level n divides the profile into 2^n segments. Whatever the length, the search starts with
    // knots 16 entries (4 s) apart and ends with knots 4 entries (1 s) apart: for 513 entries, 512
    // / 32 = 16 and 512 / 128 = 4.
    QCOMPARE(segmentLength(layout.length, layout.firstLevel), 16);
    QCOMPARE(segmentLength(layout.length, layout.lastLevel), 4);
}

void TestOptimiser::randomProfileThroughDrawnKnots()
{
    // Knots 0.1 + r / 32767 * 0.4 for r = 32767, 0, 16384, 8192 over 3 segments of 4 entries.
    ScriptedDraws draws({32767, 0, 32767, 8192, 999});
    const LiftProfile p = randomProfile(9, 1, 0.1, 0.5, draws);
    QCOMPARE(draws.left(), 2); // one draw for the first knot, one per segment
    ScriptedDraws four({32767, 0, 16384, 32767});
    const LiftProfile q = randomProfile(13, 0, 0.1, 0.5, four);
    QCOMPARE(int(q.size()), 13);
    // Level 0 is a single segment of 12 entries, so only the two end knots are drawn: 32767 gives
    // the highest lift, 0.5, and 0 the lowest, 0.1.
    QCOMPARE(four.left(), 2);
    QCOMPARE(q.front(), 0.5);
    QCOMPARE(q.back(), 0.1);
    QCOMPARE(q[6], 0.5 + (6.0 / 12) * (0.1 - 0.5));

    QCOMPARE(int(p.size()), 9);
    // The three draws used, 32767, 0 and 32767, put knots of 0.5, 0.1 and 0.5 at entries 0, 4 and
    // 8, with steps of 0.1 between them.
    const QVector<double> expected{0.5, 0.4, 0.3, 0.2, 0.1, 0.2, 0.3, 0.4, 0.5};
    for (int i = 0; i < 9; ++i)
        QVERIFY2(std::abs(p[size_t(i)] - expected[i]) < 1e-15, qPrintable(QString::number(i)));
    QCOMPARE(p[0], 0.5);
    QCOMPARE(p[4], 0.1);
}

void TestOptimiser::crossProfilesAtTheEnds_data()
{
    QTest::addColumn<int>("draw");
    QTest::addColumn<QVector<double>>("child");
    // Level 2 over 9 entries: 4 segments of 2. p1 = 0 .. 8, p2 = 10 .. 18.
    QTest::newRow("first segment") << 0 << QVector<double>{0, 6, 12, 13, 14, 15, 16, 17, 18};
    // The child follows p1 up to the drawn segment, passes linearly to p2 within it and follows p2
    // after it. Segment 3 covers entries 6 to 8: 6 from p1, (7 + 17) / 2 = 12 half way, 18 from
    // p2.
    QTest::newRow("last segment") << 3 << QVector<double>{0, 1, 2, 3, 4, 5, 6, 12, 18};
    // 32765 = 4 * 8191 + 1 selects segment 1, entries 2 to 4: 2, then (3 + 13) / 2 = 8, then 14.
    QTest::newRow("inner, by r mod 4") << 32765 << QVector<double>{0, 1, 2, 8, 14, 15, 16, 17, 18};
}

void TestOptimiser::crossProfilesAtTheEnds()
{
    QFETCH(int, draw);
    QFETCH(QVector<double>, child);
    LiftProfile p1, p2;
    for (int i = 0; i < 9; ++i) {
        p1.push_back(i);
        p2.push_back(10 + i);
    }
    ScriptedDraws draws({draw});
    LiftProfile out{42}; // overwritten
    crossProfiles(p1, p2, 2, draws, out);
    QCOMPARE(draws.left(), 0);
    QCOMPARE(QVector<double>(out.begin(), out.end()), child);
}

void TestOptimiser::shiftProfileHoldsTheLastEntry()
{
    LiftProfile p{0, 1, 2, 3, 4, 5, 6, 7, 8};
    shiftProfile(p, 1); // segments of 4
    QCOMPARE(QVector<double>(p.begin(), p.end()), (QVector<double>{4, 5, 6, 7, 8, 8, 8, 8, 8}));
    // This shift works on the result of the first one, so the tail of repeated 8s grows by one
    // more entry.
    shiftProfile(p, 3); // segments of 1
    QCOMPARE(QVector<double>(p.begin(), p.end()), (QVector<double>{5, 6, 7, 8, 8, 8, 8, 8, 8}));
}

void TestOptimiser::bumpProfile_data()
{
    QTest::addColumn<int>("knot");
    QTest::addColumn<QVector<double>>("bumped");
    // Level 2 over 9 entries of 0.2 (4 segments of 2), first level 1: amplitude 0.5 / 2 = 0.25;
    // the second draw 32767 gives the highest bump, min(0.25, 0.5 - 0.2) = 0.25.
    QTest::newRow("first knot") << 0 << QVector<double>{0.45, 0.325, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2};
    // Knot 2 is entry 4. The bump falls off linearly to nothing one segment away, so the entries
    // half way rise by 0.125, half of 0.25.
    QTest::newRow("inner knot") << 2 << QVector<double>{0.2, 0.2, 0.2, 0.325, 0.45, 0.325, 0.2, 0.2, 0.2};
    // The bump is applied segment by segment, each taking its first entry but not its last. Knot 4
    // is entry 8, the end of the last segment, so only the flank at entry 7 rises and the knot
    // itself keeps 0.2.
    QTest::newRow("last knot") << 4 << QVector<double>{0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.325, 0.2};
}

void TestOptimiser::bumpProfile()
{
    QFETCH(int, knot);
    QFETCH(QVector<double>, bumped);
    LiftProfile p(9, 0.2);
    // The first draw picks the knot and the second the height. The call below needs its leading
    // colons because this test slot has the same name and would hide the free function.
    ScriptedDraws draws({knot, 32767});
    ::bumpProfile(p, 2, 1, 0, 0.5, draws);
    QCOMPARE(draws.left(), 0);
    for (int i = 0; i < 9; ++i)
        QVERIFY2(std::abs(p[size_t(i)] - bumped[i]) < 1e-15, qPrintable(QString::number(i)));
}

void TestOptimiser::bumpProfileClamps()
{
    // A bump down on a knot at the lowest lift: lo = max(-A, minLift - v) = 0, so delta = 0
    // whatever the draw; neighbours above maxLift are brought down to it.
    LiftProfile p{0.7, 0.6, 0.1, 0.6, 0.7};
    ScriptedDraws down({2, 0}); // knot 2 of 4 (level 2, segments of 1), draw 0: delta = lo
    ::bumpProfile(p, 2, 2, 0.1, 0.5, down);
    // Only entries 1 and 2 belong to the segments on either side of the knot, so 0.6 at entry 1
    // comes down to 0.5 while the 0.6 at entry 3 and both ends stay above maxLift. Vectors are
    // compared with plain ==, so a clamped entry must be exactly the bound.
    QCOMPARE(QVector<double>(p.begin(), p.end()), (QVector<double>{0.7, 0.5, 0.1, 0.6, 0.7}));
    // Entries not above minLift become minLift.
    LiftProfile q{0.3, 0.3, 0.3};
    ScriptedDraws low({0, 0}); // knot 0, delta = max(-0.5, 0.1 - 0.3) = -0.2
    ::bumpProfile(q, 1, 1, 0.1, 0.5, low);
    QCOMPARE(QVector<double>(q.begin(), q.end()), (QVector<double>{0.1, 0.3, 0.3}));
}

// Each compact scorer gives the very score its search gives the built trajectory, on flights
// that end at the bottom, that stop short of it, and that never enter the window.
void TestOptimiser::flightScorersEqualTheSearchesOnTrajectories()
{
    const AeroParameters aero;
    const TrackSample exit = exitSample();
    const WindowLimits window{3400, 3000};
    const SpeedWindow speed{500, 3100};
    const double flareBottom = 3200;
    const std::vector<LiftProfile> profiles = randomProfiles(48, 257, 4, 0, 0.5, 3);

    struct Case
    {
        const char *name;
        FlightScorer compact;
        std::function<double(const TrackData &)> search;
    };
    std::vector<Case> cases;
    // The lambdas capture by value, since the measure is a loop variable and they are called long
    // after it is gone.
    for (WindowMeasure m : {WindowMeasure::Time, WindowMeasure::Distance, WindowMeasure::Speed}) {
        cases.push_back({"window", windowFlightScorer(window, m, false),
                         [=](const TrackData &t) { return windowScore(locateWindow(t, window), m, false); }});
    }
    cases.push_back({"speed", speedFlightScorer(exit, speed),
                     [=](const TrackData &t) { return bestSpeedInterval(t, exit, speed).speed; }});
    cases.push_back({"flare", flareFlightScorer(flareBottom),
                     [=](const TrackData &t) { return findFlare(t, flareBottom).gain; }});

    int nonZero = 0;
    // A flight ends on its first row below the bottom. 3000 ends it just past the window, 2000
    // lets it fly on below if time allows, and 3500 ends it before the window's top at 3400.
    for (double bottom : {3000.0, 2000.0, 3500.0}) {
        const FlightStart start = flightStart(exit, aero, bottom, 257);
        FlightBatch batch;
        for (size_t first = 0; first < profiles.size(); first += FlightBatch::Lanes) {
            const double *p[FlightBatch::Lanes];
            for (int l = 0; l < FlightBatch::Lanes; ++l)
                p[l] = profiles[first + size_t(l)].data();
            batch.fly(start, p, FlightBatch::Lanes);
            for (int l = 0; l < FlightBatch::Lanes; ++l) {
                const FlightPath path = batch.path(l);
                const TrackData trajectory = buildTrajectory(path);
                for (const Case &c : cases) {
                    const double a = c.compact(path);
                    const double b = c.search(trajectory);
                    QVERIFY2(sameBits(a, b), qPrintable(QStringLiteral("%1: %2 against %3")
                                                            .arg(QLatin1String(c.name))
                                                            .arg(a, 0, 'g', 17)
                                                            .arg(b, 0, 'g', 17)));
                    nonZero += a != 0;
                }
            }
        }
    }
    // Two scores of 0 agree trivially, so enough of the 48 * 3 * 5 = 720 comparisons must be of
    // flights that really scored.
    QVERIFY(nonZero > 100);
}

void TestOptimiser::uninterruptedRunReportsTheWholeWork()
{
    int last = 0, generations = 0;
    bool increasing = true;
    const OptimiserResult r = optimiseFlight(exitSample(), shortRun(16, 3, 1), flareFlightScorer(RunBottom),
                                             [&](const OptimiserProgress &p) {
                                                 // Progress may repeat a value but must not fall
                                                 // back. Returning true lets the search go on; the
                                                 // stop tests return false here.
                                                 increasing = increasing && p.value >= last;
                                                 last = p.value;
                                                 generations += p.generationDone;
                                                 return true;
                                             });
    QVERIFY(r.error.isEmpty());
    QVERIFY(!r.cancelled);
    QVERIFY(r.found);
    QVERIFY(increasing);
    QCOMPARE(last, OptimiserWork);
    QCOMPARE(OptimiserWork, 75100);
    QCOMPARE(generations, 750);
    // The candidates flown are 7500 fewer than the units of work, ten for each generation, so
    // progress must not be read as a count of flights.
    QCOMPARE(r.candidates, 67600);
    // The trajectory is the best profile flown again with the exact formulas.
    const TrackData again = simulateFlight(r.best.profile, exitSample(), RunBottom, AeroParameters());
    QCOMPARE(r.trajectory.size(), again.size());
    QVERIFY(sameBits(r.trajectory.last().hMSL, again.last().hMSL));
    // The score was found with the batch arithmetic and the trajectory is flown with the exact
    // one, so the two agree closely but not to the bit.
    QVERIFY(std::abs(findFlare(r.trajectory, RunBottom).gain - r.best.score) <
            1e-9 * std::max(1.0, r.best.score));
}

void TestOptimiser::equalLiftBoundsGiveConstantProfiles()
{
    OptimiserSettings s = shortRun(16, 2, 7);
    // With no room between the bounds, each random knot and each bump has to land on 0.3, so a
    // range of width zero must not upset the drawing or the clamping.
    s.aero.minLift = s.aero.maxLift = 0.3;
    const OptimiserResult r =
        optimiseFlight(exitSample(), s, windowFlightScorer(RunWindow, WindowMeasure::Distance, false));
    QVERIFY(r.found);
    // 16 s are 64 steps of 0.25 s, hence 65 entries.
    QCOMPARE(int(r.best.profile.size()), 65);
    for (double cl : r.best.profile)
        QCOMPARE(cl, 0.3);
    QVERIFY(r.best.score > 0);
}

void TestOptimiser::repeatableAcrossThreadCounts()
{
    const FlightScorer scorer = windowFlightScorer(RunWindow, WindowMeasure::Distance, false);
    const OptimiserResult one = optimiseFlight(exitSample(), shortRun(24, 1, 11), scorer);
    QVERIFY(one.found);
    // The single-threaded run is the reference. Equality holds only while neither the draws nor
    // the choice between equal scores depends on which thread finishes first.
    for (int threads : {2, 5}) {
        const OptimiserResult other = optimiseFlight(exitSample(), shortRun(24, threads, 11), scorer);
        QVERIFY(sameBits(other.best.score, one.best.score));
        QVERIFY(other.best.profile == one.best.profile);
        QCOMPARE(other.trajectory.size(), one.trajectory.size());
        for (int i = 0; i < one.trajectory.size(); ++i)
            QVERIFY(sameBits(other.trajectory[i].hMSL, one.trajectory[i].hMSL));
    }
    // Every instruction set the processor has finds the very same flight.
    for (FlightBatch::Isa isa :
         {FlightBatch::Isa::Portable, FlightBatch::Isa::Avx2, FlightBatch::Isa::Avx512}) {
        if (!FlightBatch::available(isa))
            continue;
        OptimiserSettings s = shortRun(24, 3, 11);
        s.isa = isa;
        const OptimiserResult other = optimiseFlight(exitSample(), s, scorer);
        QVERIFY(sameBits(other.best.score, one.best.score));
        QVERIFY(other.best.profile == one.best.profile);
    }
    // The exact arithmetic is repeatable too, and the seed matters.
    OptimiserSettings exact = shortRun(24, 1, 11);
    exact.arithmetic = OptimiserSettings::Arithmetic::Exact;
    const OptimiserResult exact1 = optimiseFlight(exitSample(), exact, scorer);
    exact.threads = 4;
    const OptimiserResult exact4 = optimiseFlight(exitSample(), exact, scorer);
    // Exact runs are compared with each other and not with the batch runs: a difference in the
    // last digits can change which of two candidates wins and lead the search elsewhere.
    QVERIFY(exact1.best.profile == exact4.best.profile);
    // Two threads against one is fair here, as the thread count was shown above not to matter;
    // only the seed differs.
    const OptimiserResult seeded = optimiseFlight(exitSample(), shortRun(24, 2, 12), scorer);
    QVERIFY(seeded.best.profile != one.best.profile);
}

void TestOptimiser::stopDuringInitialPopulation()
{
    int calls = 0;
    const OptimiserResult r = optimiseFlight(exitSample(), shortRun(16, 1, 3), flareFlightScorer(RunBottom),
                                             [&](const OptimiserProgress &p) {
                                                 ++calls;
                                                 return p.value < 20;
                                             });
    QVERIFY(r.cancelled);
    QVERIFY(r.found);
    // The stop takes effect before the initial population is complete, yet the candidates scored
    // by then must still yield a best flight and its trajectory.
    QVERIFY(r.candidates >= 20 && r.candidates < 100);
    QVERIFY(!r.trajectory.isEmpty());
    QVERIFY(calls < 100);
}

void TestOptimiser::stopLater()
{
    int last = 0;
    double bestSeen = 0;
    const OptimiserResult r = optimiseFlight(exitSample(), shortRun(16, 4, 3),
                                             windowFlightScorer(RunWindow, WindowMeasure::Time, false),
                                             [&](const OptimiserProgress &p) {
                                                 last = p.value;
                                                 // The best score is taken only from reports that
                                                 // close a generation, to be held against the final
                                                 // result below.
                                                 if (p.generationDone)
                                                     bestSeen = p.best;
                                                 return p.value < 30000;
                                             });
    QVERIFY(r.cancelled);
    QVERIFY(r.found);
    // Stopping need not be instant with four threads at work, but less than 200 units may be
    // reported after the limit is reached.
    QVERIFY(last >= 30000 && last < 30200);
    QVERIFY(r.candidates < 67600);
    // Work finished after the last generation report may improve the result but must not lose the
    // best flight already shown.
    QVERIFY(r.best.score >= bestSeen);
    QVERIFY(r.best.score > 0);
    QCOMPARE(r.trajectory.size(),
             int(simulateFlight(r.best.profile, exitSample(), RunBottom, AeroParameters()).size()));
}

void TestOptimiser::shortSimulationTimeRefused()
{
    bool called = false;
    // The times lie on both sides of the accepted range: 3 s and 10000 s are laid out without
    // error in layoutLevels, while 2 s is too short and 20000 s too long.
    for (double t : {2.0, 0.0, -5.0, 20000.0}) {
        const OptimiserResult r =
            optimiseFlight(exitSample(), shortRun(t, 1, 1), flareFlightScorer(RunBottom),
                           [&](const OptimiserProgress &) { return called = true; });
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!r.found);
    }
    // The refusal comes before any work, so the progress function, which would set the flag, is
    // not called even once.
    QVERIFY(!called);
    QVERIFY(profileLayout(2).error.contains(QLatin1String("2 s")));
}

// The main function made here uses a core application without a GUI, so the test runs without a
// display. The moc file is included after it because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_GUILESS_MAIN(TestOptimiser)
#include "test_optimiser.moc"
