#include "track/trackpipeline.h"

#include "track/aerodynamics.h"
#include "track/geodesicfrompoint.h"
#include "track/isotime.h"
#include "track/parallelchunks.h"
#include "track/regressionslope.h"
#include "track/trackgeodesy.h"
#include "track/trackqueries.h"
#include "track/trackreferences.h"
#include "track/trackvaluetext.h"
#include "track/trackwind.h"

#include <cmath>

namespace {

// Bounds of the exit search.
constexpr double MaxExitVerticalAccuracy = 10;  // m
constexpr double MinExitAcceleration = 1.96133; // m/s^2, 0.2 g

// A real flight turns a few dozen times at most; more whole turns between two samples
// only come from a corrupt file and are taken in one step, so no input makes unwrapping slow.
constexpr int MaxUnwrapTurns = 1000;

double degrees(double radians)
{
    return radians * 180 / TrackPi;
}

// The first pair of samples whose sink rate crosses g with good vertical accuracy and a
// sufficient downward acceleration. The conditions are written so that a not-a-number
// (equal sink rates of exactly g, a missing acceleration) skips the pair.
bool searchExit(const TrackData &track, qint64 &exitMs)
{
    for (int i = 1; i < track.size(); ++i) {
        const TrackSample &p = track[i - 1];
        const TrackSample &c = track[i];
        // An instant between times that do not parse would be one in 1970.
        if (!p.time.isValid() || !c.time.isValid())
            continue;
        const double f = (StandardGravity - p.velD) / (c.velD - p.velD);
        if (!(f >= 0 && f <= 1))
            continue;
        if (!(p.vAcc + f * (c.vAcc - p.vAcc) <= MaxExitVerticalAccuracy))
            continue;
        const double a = p.accDown + f * (c.accDown - p.accDown);
        if (!(a >= MinExitAcceleration))
            continue;
        const double pMs = double(sampleMsecs(p));
        const double e = pMs + f * (double(sampleMsecs(c)) - pMs) - StandardGravity / a * 1000;
        exitMs = qint64(std::trunc(e));
        return true;
    }
    return false;
}

// The exit in ms since the epoch, and whether that is a real instant: the fallback to a first
// sample whose time does not parse is the epoch, which is used for trackTime but never stored.
struct ExitInstant
{
    qint64 ms = 0;
    bool known = false;
};

ExitInstant exitInstant(const TrackData &track, const QString &stored)
{
    if (!stored.isEmpty()) {
        const QDateTime parsed = parseIsoDateTime(stored);
        if (parsed.isValid())
            return {parsed.toMSecsSinceEpoch(), true};
    }
    qint64 exitMs = 0;
    if (searchExit(track, exitMs))
        return {exitMs, true};
    return {sampleMsecs(track.first()), track.first().time.isValid()};
}

// h moved by whole turns into [previous - 180, previous + 180).
double unwrapHeading(double h, double previous)
{
    const double low = previous - 180;
    const double high = previous + 180;
    if (h < low) {
        if (low - h > MaxUnwrapTurns * 360.0)
            h += 360 * std::floor((low - h) / 360);
        for (int k = 0; h < low && k <= MaxUnwrapTurns; ++k)
            h += 360;
    }
    if (h >= high) {
        if (h - high > MaxUnwrapTurns * 360.0)
            h -= 360 * std::floor((h - high) / 360);
        for (int k = 0; h >= high && k <= MaxUnwrapTurns; ++k)
            h -= 360;
    }
    return h;
}

// Lift and drag coefficients of one sample from the slopes of its air-relative velocity.
void applyAero(TrackSample &s, double aE, double aN, double aD, const PipelineSettings &settings)
{
    const double vE = s.airVelE, vN = s.airVelN, vD = s.velD;
    const double v = std::sqrt(vE * vE + vN * vN + vD * vD);
    const double q = airDensity(s.hMSL) * v * v * 0.5;

    // Aerodynamic acceleration: the measured one minus gravity.
    const double accE = aE, accN = aN, accD = aD - StandardGravity;
    const double r = (vE * accE + vN * accN + vD * accD) / v;
    const double dragE = vE * r / v, dragN = vN * r / v, dragD = vD * r / v;
    const double liftE = accE - dragE, liftN = accN - dragN, liftD = accD - dragD;
    const double lift = std::sqrt(liftE * liftE + liftN * liftN + liftD * liftD);
    const double drag = std::sqrt(dragE * dragE + dragN * dragN + dragD * dragD);
    s.liftCoefficient = lift * settings.mass / q / settings.planformArea;
    s.dragCoefficient = drag * settings.mass / q / settings.planformArea;
}

// Three per-sample quantities and trackTime gathered in one pass, for their regression slopes.
struct Columns
{
    explicit Columns(int n) : times(n), first(n), second(n), third(n) {}
    QVector<double> times, first, second, third;
};

struct Slopes
{
    QVector<double> first, second, third;
};

Slopes slopesOf(const RegressionWindows &windows, const Columns &c)
{
    return {windows.slopes(c.first), windows.slopes(c.second), windows.slopes(c.third)};
}

Slopes slopesOf(const Columns &c, int threads)
{
    return slopesOf(RegressionWindows(c.times, threads), c);
}

Slopes slopesOf(const TrackData &track, double TrackSample::*first, double TrackSample::*second,
                double TrackSample::*third, int threads)
{
    Columns columns(track.size());
    for (int i = 0; i < track.size(); ++i) {
        const TrackSample &s = track.at(i);
        columns.times[i] = s.trackTime;
        columns.first[i] = s.*first;
        columns.second[i] = s.*second;
        columns.third[i] = s.*third;
    }
    return slopesOf(columns, threads);
}

// The quantities of computeDerived that one sample gives alone: air velocity, planar position
// from the exit point (in the air mass with wind adjustment), the heading before unwrapping,
// cAcc, and two of the quantities to differentiate (dive angle, total air speed). Each sample's
// own geodesic, so the samples can be done in any order and on any thread.
void placeSample(TrackSample &s, GeodesicFromPoint &fromExit, const WindVector &wind, bool windAdjustment,
                 double &diveAngle, double &airSpeed)
{
    s.airVelE = windAdjustment ? s.velE - wind.east : s.velE;
    s.airVelN = windAdjustment ? s.velN - wind.north : s.velN;

    const GeodesicVector v = fromExit.to(s);
    s.east = v.distance * std::sin(v.azimuth);
    s.north = v.distance * std::cos(v.azimuth);
    if (windAdjustment) {
        s.east -= s.trackTime * wind.east;
        s.north -= s.trackTime * wind.north;
    }

    s.heading = degrees(std::atan2(s.airVelE, s.airVelN));
    const double speed = totalAirSpeed(s);
    s.cAcc = speed != 0 ? s.sAcc / speed : 0;
    diveAngle = degrees(std::atan2(s.velD, horizontalAirSpeed(s)));
    airSpeed = speed;
}

// The heading unwrapped against the previous sample's, and the course: these go in order.
void headSample(TrackSample &s, const TrackSample *previous, double courseReference)
{
    if (previous)
        s.heading = unwrapHeading(s.heading, previous->heading);
    s.course = s.heading - courseReference;
}

void computePathLengths(TrackSample *samples, int n)
{
    double s2 = 0, s3 = 0;
    samples[0].distance2D = 0;
    samples[0].distance3D = 0;
    for (int i = 1; i < n; ++i) {
        const TrackSample &p = samples[i - 1];
        TrackSample &c = samples[i];
        const double dN = c.north - p.north;
        const double dE = c.east - p.east;
        const double dU = c.hMSL - p.hMSL;
        const double h = std::sqrt(dN * dN + dE * dE);
        s2 += h;
        s3 += std::sqrt(dU * dU + h * h);
        c.distance2D = s2;
        c.distance3D = s3;
    }
}

} // namespace

void applyGroundElevation(TrackData &track, double ground)
{
    for (TrackSample &s : track)
        s.elevation = s.hMSL - ground;
}

void applyGround(TrackData &track, const QString &trackName, bool store, TrackValueStore &values,
                 const PipelineSettings &settings)
{
    if (track.isEmpty())
        return;
    const QString stored = values.trackValue(trackName, TrackValueKey::Ground);
    double ground = track.last().hMSL;
    if (!stored.isEmpty())
        ground = storedNumber(stored);
    else if (settings.groundReference != 0)
        ground = settings.fixedReference;
    if (store)
        setTrackGround(trackName, ground, values);
    applyGroundElevation(track, ground);
}

void computeAccelerations(TrackData &track, int threads)
{
    const Slopes a = slopesOf(track, &TrackSample::velN, &TrackSample::velE, &TrackSample::velD, threads);
    TrackSample *samples = track.data();
    forEachChunk(track.size(), threads, [&](int, int begin, int end) {
        for (int i = begin; i < end; ++i) {
            TrackSample &s = samples[i];
            const double aN = a.first[i], aE = a.second[i], aD = a.third[i];
            const double vH = std::sqrt(s.velN * s.velN + s.velE * s.velE);
            s.accForward = (aN * s.velN + aE * s.velE) / vH;
            s.accRight = (aE * s.velN - aN * s.velE) / vH;
            s.accDown = aD;
            s.accMagnitude = std::sqrt(aE * aE + aN * aN + aD * aD);
        }
    });
}

void applyExit(TrackData &track, const QString &trackName, bool store, TrackValueStore &values,
               const PipelineSettings &)
{
    if (track.isEmpty())
        return;
    const ExitInstant exit = exitInstant(track, values.trackValue(trackName, TrackValueKey::Exit));
    const qint64 exitMs = exit.ms;
    if (store && exit.known)
        values.setTrackValue(trackName, TrackValueKey::Exit,
                             isoUtcText(QDateTime::fromMSecsSinceEpoch(exitMs, Qt::UTC)));
    for (TrackSample &s : track)
        s.trackTime = double(sampleMsecs(s) - exitMs) / 1000;
}

void computeDerived(TrackData &track, const QString &trackName, bool store, TrackValueStore &values,
                    const PipelineSettings &settings)
{
    if (track.isEmpty())
        return;
    const WindVector wind = trackWind(trackName, values, settings);
    if (store)
        setWind(trackName, wind.east, wind.north, values);
    const QString storedCourse = values.trackValue(trackName, TrackValueKey::Course);
    const double courseReference = storedCourse.isEmpty() ? 0 : storedNumber(storedCourse);
    if (store)
        values.setTrackValue(trackName, TrackValueKey::Course,
                             fixedPointText(courseReference, AngleDecimals));

    // One pass per dependency: positions (each sample alone, spread over threads); headings,
    // which unwrap in order, and the quantities to differentiate; then path lengths; then
    // re-centring on the exit, the rates and the coefficients (each sample alone again).
    const int n = track.size();
    const GeodesicFromPoint fromExit(sampleAtTime(track, 0));
    TrackSample *samples = track.data();
    Columns rates(n), air(n);
    // Plain pointers: the threads write their own ranges and never detach a vector.
    double *times = rates.times.data(), *dive = rates.first.data(), *speed = rates.second.data();
    double *airN = air.first.data(), *airE = air.second.data(), *airD = air.third.data();
    forEachChunk(n, settings.threads, [&](int, int begin, int end) {
        GeodesicFromPoint chunkFromExit = fromExit; // remembers the last solution: one per thread
        for (int i = begin; i < end; ++i) {
            TrackSample &s = samples[i];
            placeSample(s, chunkFromExit, wind, settings.windAdjustment, dive[i], speed[i]);
            times[i] = s.trackTime;
            airN[i] = s.airVelN;
            airE[i] = s.airVelE;
            airD[i] = s.velD;
        }
    });
    for (int i = 0; i < n; ++i) {
        headSample(samples[i], i > 0 ? &samples[i - 1] : nullptr, courseReference);
        rates.third[i] = samples[i].course;
    }
    computePathLengths(samples, n);

    const TrackSample y = sampleAtTime(track, 0);
    const RegressionWindows windows(rates.times, settings.threads); // air has the same times
    const Slopes r = slopesOf(windows, rates);
    const Slopes a = slopesOf(windows, air);
    forEachChunk(n, settings.threads, [&](int, int begin, int end) {
        for (int i = begin; i < end; ++i) {
            TrackSample &s = samples[i];
            s.east -= y.east;
            s.north -= y.north;
            s.distance2D -= y.distance2D;
            s.distance3D -= y.distance3D;
            s.curvature = r.first[i];
            s.acceleration = r.second[i];
            s.courseRate = r.third[i];
            applyAero(s, a.second[i], a.first[i], a.third[i], settings);
        }
    });
}

void computeAero(TrackData &track, const PipelineSettings &settings)
{
    const Slopes a =
        slopesOf(track, &TrackSample::airVelN, &TrackSample::airVelE, &TrackSample::velD, settings.threads);
    TrackSample *samples = track.data();
    forEachChunk(track.size(), settings.threads, [&](int, int begin, int end) {
        for (int i = begin; i < end; ++i)
            applyAero(samples[i], a.second[i], a.first[i], a.third[i], settings);
    });
}

void runPipeline(TrackData &track, const QString &trackName, bool store, TrackValueStore &values,
                 const PipelineSettings &settings)
{
    applyGround(track, trackName, store, values, settings);
    computeAccelerations(track, settings.threads);
    applyExit(track, trackName, store, values, settings);
    computeDerived(track, trackName, store, values, settings);
}
