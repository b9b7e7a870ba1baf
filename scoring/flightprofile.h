#pragma once

#include "track/tracksample.h"

#include <QByteArray>
#include <QDateTime>

// The flight in brief for the league's page, as one compact JSON object of seven arrays of
// equal length: "distances" (distance2D, m), "hSpeeds" (horizontal speed, m/s), "vSpeeds"
// (velD, m/s), "altitudes" (elevation, m), "longitudes", "latitudes" (deg) and "times"
// (trackTime, s). About one point a second from 10 s before the exit up to the landing: the
// walk starts at the last fix before -10 s (the first fix when there is none), which only sets
// the reference time, and takes every later fix at least 1 s after the previous point, up to
// but not including landingIndex.
QByteArray flightProfileJson(const TrackData &track);

// The time of the last fix before the exit; the first fix's when none comes before it.
// Invalid for an empty track.
QDateTime exitTimestamp(const TrackData &track);
