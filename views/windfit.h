#pragma once

#include "track/tracksample.h"

// The wind from a stretch of ground velocities: while the pilot turns at a steady airspeed the
// points (velE, velN) lie on a circle around the wind vector, with the airspeed as radius.
struct WindFit
{
    double east = 0;  // m/s, where the air moves to
    double north = 0; // m/s
    double speed = 0; // m/s relative to the air (the circle's radius)
};

// Algebraic least-squares circle fit through (velE, velN) of the samples first..last-1 (indices
// are clamped to the track). No points, one distinct point or points on a line (also when
// rounding leaves them a hair off it) give all zeros.
WindFit fitWind(const TrackData &track, int first, int last);

// The fit over the samples whose trackTime lies in lower..upper (both included), as the wind
// view fits the stretch inside the view range.
WindFit fitWindInRange(const TrackData &track, double lower, double upper);
