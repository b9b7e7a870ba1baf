#pragma once

#include "scoring/bottomcrossing.h"
#include "scoring/laneprojection.h"
#include "track/tracksample.h"
#include "track/unitsystem.h"

#include <QString>

// The parameters of the wide-open speed and distance races: a lane on the ground that runs
// from its start, laneLength metres from the reference point R along bearing, back to R.
struct WideOpenLane
{
    double endLatitude = 51.05; // R, degrees
    double endLongitude = -114.0667;
    double bearing = 0;        // degrees, azimuth at R towards the lane start
    double bottom = 0;         // m above ground
    double laneWidth = 500;    // m
    double laneLength = 10000; // m

    GeoPosition end() const { return {endLatitude, endLongitude}; }
};

// The races' bottoms, 4500 ft and 6000 ft.
constexpr double WideOpenSpeedBottom = 4500 / 3.280839895;
constexpr double WideOpenDistanceBottom = 6000 / 3.280839895;

WideOpenLane wideOpenSpeedDefaults();
WideOpenLane wideOpenDistanceDefaults();

// S: from R along bearing over laneLength.
GeoPosition laneStart(const WideOpenLane &lane);

enum class WideOpenStatus {
    SetExit = 0,        // the exit lies below the bottom
    SetReference = 1,   // the exit is more than ten lane lengths from R (speed only)
    IncompleteData = 2, // no bottom crossing, or a position that cannot be put on the lane
    DidNotFinish = 3,   // speed: no finish, or sank below the bottom before it
    Finished = 4,       // speed: crossed R's line before sinking below the bottom
    Measured = 5,       // distance: how far along the lane the bottom was reached
};

struct WideOpenSpeedResult
{
    WideOpenStatus status = WideOpenStatus::IncompleteData;
    GeoPosition laneStart;
    BottomCrossing crossing;  // not searched for "set exit" and "set reference"
    bool finishFound = false; // the finish search found one, also when the bottom came first
    TrackSample finish;
};

// The speed race: the time of day at which the pilot crosses R's line before sinking below
// the bottom. The rules, first that applies: the exit (sampleAtTime(0)) below the bottom,
// the exit more than 10 x laneLength from R, no bottom crossing, no position of the walk to the
// finish on the lane, no finish, the finish after the bottom crossing.
WideOpenSpeedResult scoreWideOpenSpeed(const TrackData &track, const WideOpenLane &lane);

struct WideOpenDistanceResult
{
    WideOpenStatus status = WideOpenStatus::IncompleteData;
    GeoPosition laneStart;
    BottomCrossing crossing; // not searched for "set exit"
    GeoPosition point;       // the bottom crossing put on the lane, when Measured
    LaneOffsets offsets;     // of point, when Measured
    double distance = 0;     // laneAlong of point (m), when Measured
};

// The distance race: how far along the lane the pilot got when he first sank below the
// bottom. "set exit" when the exit lies below the bottom; incomplete without a crossing or
// when the crossing cannot be put on the lane.
WideOpenDistanceResult scoreWideOpenDistance(const TrackData &track, const WideOpenLane &lane);

// The result texts of the forms: "set exit", "set reference", "incomplete data", "did not
// finish", the finish's UTC time of day "hh:mm:ss.zzz", or the distance in km or mi with 3
// decimals.
QString wideOpenSpeedText(const WideOpenSpeedResult &result);
QString wideOpenDistanceText(const WideOpenDistanceResult &result, UnitSystem units);
