#pragma once

#include <QVector>

#include <functional>

// What the receiver is doing at a fix; the receiver model picks accuracies from it.
enum class FlightPhase { Ground, Aircraft, Freefall, Canopy };

// The true state at one output instant.
struct TrueFix
{
    double t = 0; // s from the start of the recording
    double lat = 0, lon = 0;
    double h = 0;                  // m above mean sea level
    double vE = 0, vN = 0, vU = 0; // ground velocity, m/s
    FlightPhase phase = FlightPhase::Ground;
    bool inAircraft = false; // the aircraft's hull shades the sky
};

struct SimulatorSetup
{
    double latitude = 0, longitude = 0; // start point, degrees
    double groundElevation = 0;         // m above mean sea level, flat terrain
    double rateHz = 5;                  // output fixes per second
    int maxFixes = 0;                   // the recording stops after this many fixes (0: no limit)
    double windSpeed = 0;               // m/s at 3000 m above the ground
    double windFrom = 0;                // degrees
};

// Difference of two headings in degrees, in (-180, 180].
double headingDifference(double to, double from);

struct Vec3
{
    double e = 0, n = 0, u = 0;
};

// A point mass moved in small fixed steps. Elementary manoeuvres (stand, walk, fly the
// aircraft, fly a wingsuit or a canopy, fall on the belly) are built from one stepping loop
// that takes an acceleration; the fix at every output instant is recorded. Horizontal motion
// between fixes is applied on the WGS84 ellipsoid by the geodesic direct problem.
class FlightSimulator
{
public:
    explicit FlightSimulator(const SimulatorSetup &setup);

    const QVector<TrueFix> &fixes() const { return m_fixes; }
    // True once the recording holds maxFixes fixes; every manoeuvre then returns at once.
    bool full() const { return m_full; }
    double time() const { return double(m_step) * m_dt; }
    double heightAboveGround() const { return m_h - m_setup.groundElevation; }
    Vec3 wind() const; // at the current height
    double windFrom() const { return m_setup.windFrom; }
    double airHeading() const; // degrees, direction of the air-relative velocity
    void setInAircraft(bool inside) { m_inAircraft = inside; }

    // Ground: standing still, walking at a speed along a heading (degrees).
    void stand(double seconds);
    void walk(double seconds, double headingDeg, double speed);
    // Rolling on the ground to a speed along a heading with a constant acceleration.
    void roll(double headingDeg, double targetSpeed, double acceleration);

    // Aircraft: fly at an airspeed and climb rate, turning towards the given change of
    // heading at the standard rate, for a time (stops early at the height, when given).
    void flyAircraft(double seconds, double airspeed, double climbRate, double turnDeg,
                     double stopAtHeightMSL = 1e9);

    // Leaving the aircraft: the jumper flies on with the aircraft's velocity.
    struct Wing
    {
        double speedAtSeaLevel = 42; // total airspeed of the steady glide in sea-level air
        double glideRatio = 2.7;     // lift / drag
    };
    // Glide with a wing (wingsuit or canopy) through a turn of turnDeg (0: straight for the
    // given time) at a bank angle, until the turn is done or the height above the ground falls
    // to the floor. The pilot holds the steady glide angle by varying the lift.
    void glide(FlightPhase phase, const Wing &wing, double turnDeg, double bankDeg, double seconds,
               double floorAgl);
    // The first seconds after exit: the wing builds up from a falling body to a full wingsuit.
    void wingsuitExit(const Wing &wing, double seconds);
    // Belly freefall down to the floor: drag only, with a little forward drive.
    void bellyFall(double terminalAtSeaLevel, double driveHeadingDeg, double floorAgl);
    // Parachute opening: drag grows from the current wing to the canopy's, then its lift.
    void deploy(const Wing &from, const Wing &canopy, double seconds);
    // Flare and touch down, then run out to a stop.
    void flareAndLand(const Wing &canopy);

private:
    using Acceleration = std::function<Vec3()>;
    using Done = std::function<bool()>;

    void run(FlightPhase phase, double maxSeconds, const Acceleration &acceleration, const Done &done);
    void step(FlightPhase phase, const Vec3 &a);
    void recordFix(FlightPhase phase);
    Vec3 airVelocity() const;
    double airDensityRatio() const;
    // Aerodynamic plus gravitational acceleration of a wing with drag factor k (at sea level),
    // lift-to-drag ratio, lift scale and bank (radians, positive to the right).
    Vec3 wingAcceleration(double k, double liftToDrag, double liftScale, double bank) const;
    double holdGlideLiftScale(double glideRatio) const;
    double holdPathLiftScale(double pathAngle, double maxScale) const;
    static double dragFactor(const Wing &wing);
    Vec3 seekVelocity(const Vec3 &target, double timeConstant) const;

    SimulatorSetup m_setup;
    double m_dt;
    int m_stepsPerFix;
    qint64 m_step = 0;
    double m_lat, m_lon, m_h;
    Vec3 m_v;
    double m_pendingE = 0, m_pendingN = 0; // displacement since the last fix, m
    double m_bank = 0;                     // current bank angle of a wing, radians
    bool m_inAircraft = false;
    QVector<TrueFix> m_fixes;
    bool m_full = false;
};
