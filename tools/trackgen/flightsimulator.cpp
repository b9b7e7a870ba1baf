/*
 * Simulates a jump recording by integrating the velocity of a point mass and sampling it at the
 * fix rate. Each manoeuvre supplies an acceleration and a stop condition to one shared loop, which
 * advances the state and records fixes. Position, velocity, bank and the step counter persist
 * between manoeuvres, so each one continues from where the last ended and the order of calls
 * shapes the track. Velocities are kept relative to the ground, while aerodynamic forces use the
 * velocity left after subtracting the wind.
 */
#include "tools/trackgen/flightsimulator.h"

#include <GeographicLib/Geodesic.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGravity = 9.80665;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180.0;

// Steps of at most 20 ms keep the stiffest moment, the parachute opening, stable at any rate.
int stepsPerFix(double rateHz)
{
    // At 5 Hz this gives 10 steps of 20 ms, at 30 Hz 2 steps of 16.7 ms, at 100 Hz a single step
    // of 10 ms. The small subtraction stops rounding noise just above a whole quotient from adding
    // a step.
    return std::max(1, int(std::ceil(50.0 / rateHz - 1e-9)));
}

Vec3 operator+(const Vec3 &a, const Vec3 &b)
{
    return {a.e + b.e, a.n + b.n, a.u + b.u};
}
Vec3 operator-(const Vec3 &a, const Vec3 &b)
{
    return {a.e - b.e, a.n - b.n, a.u - b.u};
}
Vec3 operator*(const Vec3 &a, double f)
{
    return {a.e * f, a.n * f, a.u * f};
}
double length(const Vec3 &a)
{
    return std::sqrt(a.e * a.e + a.n * a.n + a.u * a.u);
}

// Eases from 0 to 1 with zero slope at both ends: 0.25 gives about 0.16 and 0.5 gives 0.5. Inputs
// outside 0..1 are held at the ends, so callers can pass elapsed times before the start or past
// the end.
double smoothStep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3 - 2 * x);
}

// Moves value towards target by at most maxChange.
double approach(double value, double target, double maxChange)
{
    // Within maxChange of the target the whole difference is applied, so a target of 0 is reached
    // exactly. The end test of a turn in glide() relies on that.
    return value + std::clamp(target - value, -maxChange, maxChange);
}

// Angle below the horizon that the flare steers the flight path towards, in radians.
constexpr double kFlarePathAngle = -8 * kDegree;

} // namespace

double headingDifference(double to, double from)
{
    // fmod keeps the sign of the difference and leaves it within one turn, so a single correction
    // is enough: 10 - 350 = -340 becomes 20, and -180 becomes 180.
    double d = std::fmod(to - from, 360.0);
    if (d <= -180)
        d += 360;
    else if (d > 180)
        d -= 360;
    return d;
}

// m_dt is declared before m_stepsPerFix and so initialised first; it therefore calls stepsPerFix()
// itself instead of reading the member. The fix recorded here is the start state at time 0 and
// counts towards maxFixes.
FlightSimulator::FlightSimulator(const SimulatorSetup &setup)
    : m_setup(setup), m_dt(1.0 / (setup.rateHz * stepsPerFix(setup.rateHz))),
      m_stepsPerFix(stepsPerFix(setup.rateHz)), m_lat(setup.latitude), m_lon(setup.longitude),
      m_h(setup.groundElevation)
{
    recordFix(FlightPhase::Ground);
}

Vec3 FlightSimulator::wind() const
{
    // Light near the ground, growing with height.
    const double scale = std::clamp(0.35 + 0.65 * heightAboveGround() / 3000.0, 0.35, 1.3);
    const double speed = m_setup.windSpeed * scale;
    const double from = m_setup.windFrom * kDegree;
    // Negated because windFrom names where the wind comes from: 270 degrees gives a vector
    // pointing east.
    return {-std::sin(from) * speed, -std::cos(from) * speed, 0};
}

Vec3 FlightSimulator::airVelocity() const
{
    return m_v - wind();
}

double FlightSimulator::airHeading() const
{
    const Vec3 va = airVelocity();
    // Clockwise from north. The value jumps between 180 and -180 at south, so changes must be
    // taken with headingDifference().
    return std::atan2(va.e, va.n) / kDegree;
}

double FlightSimulator::airDensityRatio() const
{
    // Standard atmosphere below the tropopause.
    const double h = std::clamp(m_h, -500.0, 11000.0);
    // 1 at sea level and about 0.74 at 3000 m. The clamp on the height keeps the base of the power
    // well above zero.
    return std::pow(1 - 2.25577e-5 * h, 4.25588);
}

// Runs whole steps until the time is up, the recording is full or done() holds. done() is called
// before each step, ahead of acceleration(), so a condition that already holds moves nothing.
// Callbacks may keep state from step to step, as glide() does.
void FlightSimulator::run(FlightPhase phase, double maxSeconds, const Acceleration &acceleration,
                          const Done &done)
{
    const qint64 endStep = m_step + std::llround(maxSeconds / m_dt);
    while (!m_full && m_step < endStep && !done())
        step(phase, acceleration());
}

void FlightSimulator::step(FlightPhase phase, const Vec3 &a)
{
    Vec3 next = m_v + a * m_dt;
    // On the ground the vertical speed is dropped and the height pinned to the terrain, whatever
    // the acceleration says.
    if (phase == FlightPhase::Ground)
        next.u = 0;
    // Moving by the mean of old and new velocity is exact for an acceleration that is constant
    // over the step.
    const Vec3 mid = (m_v + next) * 0.5;
    m_pendingE += mid.e * m_dt;
    m_pendingN += mid.n * m_dt;
    m_h = phase == FlightPhase::Ground ? m_setup.groundElevation : m_h + mid.u * m_dt;
    m_v = next;
    ++m_step;
    // Counting steps instead of adding up times keeps fixes on exact multiples of the fix
    // interval.
    if (m_step % m_stepsPerFix == 0)
        recordFix(phase);
}

void FlightSimulator::recordFix(FlightPhase phase)
{
    const double distance = std::hypot(m_pendingE, m_pendingN);
    // Without displacement the coordinates stay untouched, so a motionless receiver repeats the
    // same position exactly.
    if (distance > 0) {
        const double azimuth = std::atan2(m_pendingE, m_pendingN) / kDegree;
        // The start coordinates are passed by value, so the same members can receive the result.
        GeographicLib::Geodesic::WGS84().Direct(m_lat, m_lon, azimuth, distance, m_lat, m_lon);
    }
    m_pendingE = m_pendingN = 0;
    TrueFix fix;
    fix.t = time();
    fix.lat = m_lat;
    fix.lon = m_lon;
    fix.h = m_h;
    fix.vE = m_v.e;
    fix.vN = m_v.n;
    fix.vU = m_v.u;
    fix.phase = phase;
    fix.inAircraft = m_inAircraft;
    m_fixes.append(fix);
    // Checked after appending, so the recording ends with exactly maxFixes entries.
    if (m_setup.maxFixes > 0 && m_fixes.size() >= m_setup.maxFixes)
        m_full = true;
}

Vec3 FlightSimulator::seekVelocity(const Vec3 &target, double timeConstant) const
{
    // The gap to the target closes exponentially: with 20 ms steps and a constant of 0.5 s, each
    // step removes 4% of it. The constant must stay well above m_dt or the velocity would
    // overshoot.
    return (target - m_v) * (1.0 / timeConstant);
}

void FlightSimulator::stand(double seconds)
{
    run(
        FlightPhase::Ground, seconds, [this] { return seekVelocity({}, 0.5); }, [] { return false; });
}

void FlightSimulator::walk(double seconds, double headingDeg, double speed)
{
    const Vec3 target{speed * std::sin(headingDeg * kDegree), speed * std::cos(headingDeg * kDegree), 0};
    run(
        FlightPhase::Ground, seconds, [this, target] { return seekVelocity(target, 1.0); },
        [] { return false; });
}

void FlightSimulator::roll(double headingDeg, double targetSpeed, double acceleration)
{
    const Vec3 direction{std::sin(headingDeg * kDegree), std::cos(headingDeg * kDegree), 0};
    // The 120 s limit ends the roll if the speed is never reached. From rest, 40 m/s at 2 m/s²
    // takes 20 s.
    run(
        FlightPhase::Ground, 120, [direction, acceleration] { return direction * acceleration; },
        [this, targetSpeed] { return std::hypot(m_v.e, m_v.n) >= targetSpeed; });
}

void FlightSimulator::flyAircraft(double seconds, double airspeed, double climbRate, double turnDeg,
                                  double stopAtHeightMSL)
{
    constexpr double turnRate = 3 * kDegree; // standard rate turn, rad/s
    // Starting from the current air velocity lets consecutive legs join without a jump in heading,
    // speed or climb.
    const Vec3 va = airVelocity();
    double heading = std::atan2(va.e, va.n);
    double remainingTurn = turnDeg * kDegree;
    double speed = length(va);
    double climb = m_v.u;
    run(
        FlightPhase::Aircraft, seconds,
        [&] {
            // A 90 degree turn needs 30 s; if the leg is shorter, the rest of the turn is not
            // flown.
            const double turn = std::clamp(remainingTurn, -turnRate * m_dt, turnRate * m_dt);
            heading += turn;
            remainingTurn -= turn;
            speed = approach(speed, airspeed, 1.0 * m_dt);
            climb = approach(climb, m_h >= stopAtHeightMSL ? 0.0 : climbRate, 0.3 * m_dt);
            // The airspeed includes the climb: 13 m/s while climbing at 5 leaves 12 horizontally.
            // The max() covers a climb rate above the airspeed.
            const double horizontal = std::sqrt(std::max(0.0, speed * speed - climb * climb));
            const Vec3 w = wind();
            // Adding the wind turns the wanted air velocity into the ground velocity that
            // seekVelocity() works on.
            return seekVelocity(
                {horizontal * std::sin(heading) + w.e, horizontal * std::cos(heading) + w.n, climb}, 2.0);
        },
        [&] { return m_h >= stopAtHeightMSL; });
}

double FlightSimulator::dragFactor(const Wing &wing)
{
    // Steady glide in sea-level air: drag * sqrt(1 + (L/D)^2) balances gravity.
    return kGravity /
           (wing.speedAtSeaLevel * wing.speedAtSeaLevel * std::sqrt(1 + wing.glideRatio * wing.glideRatio));
}

Vec3 FlightSimulator::wingAcceleration(double k, double liftToDrag, double liftScale, double bank) const
{
    const Vec3 gravity{0, 0, -kGravity};
    const Vec3 va = airVelocity();
    const double speed = length(va);
    // Without airspeed there is no direction for drag or lift, and dividing by the speed would
    // fail.
    if (speed < 1e-9)
        return gravity;
    const Vec3 along = va * (1.0 / speed);
    const double drag = k * airDensityRatio() * speed * speed;
    Vec3 result = gravity - along * drag;
    // Lift acts across the velocity, in the vertical plane when wings are level, tilted by the bank.
    Vec3 up = Vec3{0, 0, 1} - along * along.u;
    const double upLength = length(up);
    if (upLength < 1e-9)
        return result;
    up = up * (1.0 / upLength);
    // Cross product of along and up: for level flight north it points east, so a positive bank
    // turns clockwise.
    const Vec3 right{along.n * up.u - along.u * up.n, along.u * up.e - along.e * up.u,
                     along.e * up.n - along.n * up.e};
    const double lift = liftToDrag * drag * liftScale;
    return result + (up * std::cos(bank) + right * std::sin(bank)) * lift;
}

double FlightSimulator::holdGlideLiftScale(double glideRatio) const
{
    return holdPathLiftScale(-std::atan(1.0 / glideRatio), 2.5);
}

double FlightSimulator::holdPathLiftScale(double pathAngle, double maxScale) const
{
    // The pilot holds a path angle: more lift when diving steeper, less when shallower.
    const Vec3 va = airVelocity();
    const double angle = std::atan2(va.u, std::hypot(va.e, va.n));
    // A path 0.1 rad steeper than wanted gives 1.3 times the lift. The limits keep some lift at
    // all times and bound the pull-out.
    return std::clamp(1 + 3 * (pathAngle - angle), 0.2, maxScale);
}

void FlightSimulator::glide(FlightPhase phase, const Wing &wing, double turnDeg, double bankDeg,
                            double seconds, double floorAgl)
{
    constexpr double rollRate = 40 * kDegree;
    const double k = dragFactor(wing);
    const bool turning = turnDeg != 0;
    const double bankTarget = turning ? std::copysign(bankDeg * kDegree, turnDeg) : 0.0;
    double previousHeading = airHeading();
    double turned = 0;
    bool rollingOut = false;
    // A turn ignores seconds and ends by heading or floor, with 600 s as a backstop.
    run(
        phase, turning ? 600 : seconds,
        [&] {
            m_bank = approach(m_bank, rollingOut ? 0.0 : bankTarget, rollRate * m_dt);
            return wingAcceleration(k, wing.glideRatio, holdGlideLiftScale(wing.glideRatio), m_bank);
        },
        [&] {
            if (heightAboveGround() <= floorAgl)
                return true;
            if (!turning)
                return false;
            const double heading = airHeading();
            const double change = headingDifference(heading, previousHeading);
            previousHeading = heading;
            // Summing small changes lets a turn exceed 180 degrees or a full circle.
            turned += change;
            // Start rolling out early enough that the turn ends on the heading asked for.
            const double lead = std::abs(change / m_dt) * (bankDeg / (rollRate / kDegree)) / 2;
            if (std::abs(turned) >= std::abs(turnDeg) - lead)
                rollingOut = true;
            return rollingOut && m_bank == 0.0;
        });
}

void FlightSimulator::wingsuitExit(const Wing &wing, double seconds)
{
    const double k = dragFactor(wing);
    const double start = time();
    run(
        FlightPhase::Freefall, seconds,
        [&] {
            const double built = smoothStep((time() - start) / seconds);
            m_bank = approach(m_bank, 0.0, 40 * kDegree * m_dt);
            // Halfway through, the drag factor is at 80% and the glide ratio at 55% of the full
            // wing.
            return wingAcceleration(k * (0.6 + 0.4 * built), wing.glideRatio * (0.1 + 0.9 * built),
                                    holdGlideLiftScale(wing.glideRatio), m_bank);
        },
        [] { return false; });
}

void FlightSimulator::bellyFall(double terminalAtSeaLevel, double driveHeadingDeg, double floorAgl)
{
    // Chosen so that drag equals gravity at the terminal speed in sea-level air; thinner air
    // higher up makes the fall faster.
    const double k = kGravity / (terminalAtSeaLevel * terminalAtSeaLevel);
    const Vec3 drive{std::sin(driveHeadingDeg * kDegree), std::cos(driveHeadingDeg * kDegree), 0};
    // A falling body has no bank here, and clearing it makes the following manoeuvre start level.
    m_bank = 0;
    run(
        FlightPhase::Freefall, 600,
        [&] {
            const Vec3 va = airVelocity();
            const double speed = length(va);
            const double drag = k * airDensityRatio() * speed * speed;
            const Vec3 along = speed > 1e-9 ? va * (1.0 / speed) : Vec3{};
            return Vec3{0, 0, -kGravity} - along * drag + drive * (0.05 * drag);
        },
        [&] { return heightAboveGround() <= floorAgl; });
}

void FlightSimulator::deploy(const Wing &from, const Wing &canopy, double seconds)
{
    const double k1 = dragFactor(from);
    const double k2 = dragFactor(canopy);
    const double start = time();
    run(
        FlightPhase::Canopy, seconds,
        [&] {
            const double elapsed = time() - start;
            // Interpolates by ratio, since the two factors can differ widely: halfway between
            // 0.002 and 0.2 is 0.02.
            const double k = k1 * std::pow(k2 / k1, smoothStep(elapsed / 1.5));
            // Stays 0 for the first 1.5 s and reaches the canopy's full ratio at 4.5 s.
            const double liftToDrag = canopy.glideRatio * smoothStep((elapsed - 1.5) / 3.0);
            m_bank = approach(m_bank, 0.0, 40 * kDegree * m_dt);
            return wingAcceleration(k, liftToDrag, 1.0, m_bank);
        },
        [] { return false; });
}

void FlightSimulator::flareAndLand(const Wing &canopy)
{
    const double k = dragFactor(canopy);
    const double start = time();
    run(
        FlightPhase::Canopy, 15,
        [&] {
            // Braking flattens the path to a gentle touch-down while the speed bleeds off.
            const double flare = smoothStep((time() - start) / 1.0);
            const double glide = -std::atan(1.0 / canopy.glideRatio);
            // Blends the wanted path from the steady glide to the flare angle over one second.
            const double liftScale = holdPathLiftScale(glide + (kFlarePathAngle - glide) * flare, 1.8);
            m_bank = approach(m_bank, 0.0, 40 * kDegree * m_dt);
            return wingAcceleration(k * (1 + 0.8 * flare), canopy.glideRatio, liftScale, m_bank);
        },
        [&] { return m_h <= m_setup.groundElevation; });
    // Touch down and run out to a stop.
    m_v.u = 0;
    run(
        FlightPhase::Ground, 10,
        [this] {
            const double speed = std::hypot(m_v.e, m_v.n);
            // Limits the last braking step so that it stops the motion instead of reversing it: at
            // 0.05 m/s and 20 ms, 2.5 m/s² is enough.
            const double brake = std::min(4.0, speed / m_dt);
            return speed > 0 ? Vec3{-m_v.e / speed * brake, -m_v.n / speed * brake, 0} : Vec3{};
        },
        [this] { return std::hypot(m_v.e, m_v.n) < 1e-6; });
    // Clears the tiny remaining speed so that what follows starts at rest.
    m_v = {};
}
