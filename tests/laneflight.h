#pragma once

#include "scoring/wideopenrace.h"
#include "track/tracksample.h"

#include <QByteArray>
#include <QDateTime>

// A flight straight along a wide-open lane at constant speed and sink rate, 5 Hz, from
// trackTime `from` to `to`: at trackTime t it is at laneAlong startAlong + speed * t, `offset`
// metres to the right of the lane, and its elevation is topElevation - sinkRate * t.
struct LaneFlight
{
    WideOpenLane lane = wideOpenSpeedDefaults();
    double startAlong = 994.975; // crosses R's line at t = 180.1005 s
    double speed = 50;
    double offset = 120;
    double topElevation = 3000;
    double sinkRate = 8;
    double from = -2;
    double to = 260;
};

// The time of day at trackTime 0.
extern const QDateTime LaneFlightExitTime;

// The flight as derived samples (trackTime, positions and elevation; nothing else).
TrackData flyLane(const LaneFlight &flight);

// The flight as a receiver's file, from trackTime 0 on, that the pipeline reads back with the
// same trackTime and elevation: its sink rate stays below g, so the exit is the first fix, and
// a last fix on the ground LaneFlightGround metres above sea level sets the ground reference.
QByteArray laneFlightCsv(const LaneFlight &flight);
constexpr double LaneFlightGround = 400;
