#pragma once

#include "scoring/liftprofile.h"
#include "track/aerodynamics.h"
#include "track/tracksample.h"

#include <vector>

// A point mass in a standard atmosphere flying a lift history from the pilot's exit, in one
// vertical plane without wind: path angle, airspeed, horizontal distance and height, integrated
// by classic fourth-order Runge-Kutta steps of FlightStep seconds, one per pair of consecutive
// profile entries, until the flight first goes below the bottom.

constexpr double FlightStep = 0.25;       // s
constexpr double FlightGravity = 9.80665; // m/s^2

// What every candidate of one run shares: the exit and the state it gives, the aerodynamics,
// the bottom and the time of each row.
struct FlightStart
{
    TrackSample exit;
    AeroParameters aero;
    DragPolar polar;
    double bottom = 0;          // m above ground
    double pathAngle = 0;       // rad at exit, positive climbing
    double airspeed = 0;        // m/s at exit
    double elevationOffset = 0; // exit.elevation - exit.hMSL
    int length = 0;             // profile entries; a flight has at most this many rows
    std::vector<double> times;  // trackTime of each row, the exit's first
};

FlightStart flightStart(const TrackSample &exit, const AeroParameters &aero, double bottom, int length);

// A simulated flight in compact form: the state after each step, without the per-sample record.
// Row 0 is the exit itself; rows 1 .. rows - 1 are the steps. State arrays hold row i at
// [i * stride] (row 0 holds the initial state), so that candidates flown side by side can be
// read in place.
struct FlightPath
{
    const FlightStart *start = nullptr;
    const double *lift = nullptr; // the profile flown
    const double *height = nullptr;
    const double *distance = nullptr;
    const double *pathAngle = nullptr;
    const double *airspeed = nullptr;
    int stride = 1;
    int rows = 0; // the exit's and one a step

    // The members the scoring searches read (see TrackSamples): the fields of row i as the
    // trajectory's sample holds them.
    int size() const { return rows; }
    double trackTime(int i) const { return start->times[size_t(i)]; }
    double hMSL(int i) const { return i ? height[i * stride] : start->exit.hMSL; }
    double elevation(int i) const
    {
        return i ? height[i * stride] + start->elevationOffset : start->exit.elevation;
    }
    double east(int i) const { return i ? distance[i * stride] : start->exit.east; }
    double north(int i) const { return i ? 0 : start->exit.north; }
    // Row i as its sample, but for the running distances (distance2D and distance3D are 0 for
    // i > 0): what a search interpolates between. The exit row is the exit itself.
    TrackSample sample(int i) const;
};

// The trajectory as samples: the exit, then one sample per step with no date-time and no
// latitude and longitude (so distances between them are planar), trackTime, hMSL, elevation,
// east (the distance flown), north 0, velD, airVelE 0, airVelN, the running distance2D and
// distance3D, the step's final lift and drag coefficients, every other field 0.
TrackData buildTrajectory(const FlightPath &path);

// Rows for one flight flown alone.
struct FlightRows
{
    std::vector<double> height, distance, pathAngle, airspeed;
};

// The flight of profile (start.length entries) with the exact atmosphere and trigonometry,
// into rows (resized as needed).
FlightPath simulateFlightPath(const FlightStart &start, const double *profile, FlightRows &rows);

// The trajectory of a lift profile from the exit sample down to bottom (m above ground).
TrackData simulateFlight(const LiftProfile &profile, const TrackSample &exit, double bottom,
                         const AeroParameters &aero);
