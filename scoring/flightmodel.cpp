/*
 * Turns an exit sample and a lift profile into a simulated flight and then into track samples.
 * flightStart() derives the initial state and row times, simulateFlightPath() integrates one
 * profile into the caller's rows, and buildTrajectory() expands those rows; simulateFlight()
 * chains the three. A FlightPath holds only pointers, so the start, profile and rows must outlive
 * it.
 */
#include "scoring/flightmodel.h"

#include "scoring/flightlanes.h"

#include <cmath>

FlightStart flightStart(const TrackSample &exit, const AeroParameters &aero, double bottom, int length)
{
    FlightStart start;
    start.exit = exit;
    start.aero = aero;
    start.polar = dragPolar(aero.minDrag, aero.maxLD);
    start.bottom = bottom;
    const double vH = std::sqrt(exit.airVelE * exit.airVelE + exit.airVelN * exit.airVelN);
    // velD is positive downwards, hence the sign change: velD 10 with vH 10 gives -45 degrees, a
    // descent. atan2 also copes with vH 0.
    start.pathAngle = std::atan2(-exit.velD, vH);
    start.airspeed = std::sqrt(exit.velD * exit.velD + vH * vH);
    start.elevationOffset = exit.elevation - exit.hMSL;
    start.length = length;
    // At least one entry, so that writing times[0] is valid for a length of 0.
    start.times.resize(size_t(std::max(length, 1)));
    double t = exit.trackTime;
    start.times[0] = t;
    for (size_t i = 1; i < start.times.size(); ++i)
        start.times[i] = t += FlightStep;
    return start;
}

TrackSample FlightPath::sample(int i) const
{
    // The exit sample carries fields the integrated state cannot supply, so it is returned whole.
    if (i == 0)
        return start->exit;
    TrackSample s;
    s.trackTime = trackTime(i);
    s.hMSL = hMSL(i);
    s.elevation = elevation(i);
    s.east = east(i);
    const double v = airspeed[i * stride];
    const double theta = pathAngle[i * stride];
    s.velD = -v * std::sin(theta);
    s.airVelN = v * std::cos(theta);
    s.liftCoefficient = lift[i];
    s.dragCoefficient = start->polar.dragAt(lift[i]);
    return s;
}

TrackData buildTrajectory(const FlightPath &path)
{
    TrackData track;
    track.reserve(path.rows);
    // The totals carry on from the exit's own distances. A step with dx 3 and dh -4 adds 3 to
    // distance2D and 5 to distance3D.
    double d2 = path.start->exit.distance2D;
    double d3 = path.start->exit.distance3D;
    for (int i = 0; i < path.rows; ++i) {
        TrackSample s = path.sample(i);
        if (i > 0) {
            const double dx = path.distance[i * path.stride] - path.distance[(i - 1) * path.stride];
            const double dh = path.height[i * path.stride] - path.height[(i - 1) * path.stride];
            s.distance2D = d2 += dx;
            s.distance3D = d3 += std::sqrt(dx * dx + dh * dh);
        }
        track.append(s);
    }
    return track;
}

FlightPath simulateFlightPath(const FlightStart &start, const double *profile, FlightRows &rows)
{
    const size_t length = size_t(start.length);
    rows.height.resize(length);
    rows.distance.resize(length);
    rows.pathAngle.resize(length);
    rows.airspeed.resize(length);
    int size = 0;
    // One lane in one group with stride 1. size comes back as the full length unless the flight
    // goes below the bottom first; doing so on the first step gives 2, the exit and that step.
    flyLanes<1, 1, ExactMath>(
        start, profile, 1, 1,
        {rows.height.data(), rows.distance.data(), rows.pathAngle.data(), rows.airspeed.data()}, &size);
    FlightPath path;
    path.start = &start;
    path.lift = profile;
    path.height = rows.height.data();
    path.distance = rows.distance.data();
    path.pathAngle = rows.pathAngle.data();
    path.airspeed = rows.airspeed.data();
    path.rows = size;
    return path;
}

TrackData simulateFlight(const LiftProfile &profile, const TrackSample &exit, double bottom,
                         const AeroParameters &aero)
{
    // The integration loads profile entry 0 before its first step, so an empty profile must not
    // reach it.
    if (profile.empty())
        return TrackData{exit};
    const FlightStart start = flightStart(exit, aero, bottom, int(profile.size()));
    FlightRows rows;
    return buildTrajectory(simulateFlightPath(start, profile.data(), rows));
}
