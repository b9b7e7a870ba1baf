#pragma once

#include <QDateTime>
#include <QVector>

// One fix of a track: the receiver's values and the quantities derived from them.
// Field order is part of the tool's CSV output; keep it.
struct TrackSample
{
    QDateTime time;          // UTC, millisecond resolution
    bool hasLatLon = false;  // false for computed trajectories that have planar positions only
    double lat = 0;          // deg
    double lon = 0;          // deg
    double hMSL = 0;         // m above mean sea level
    double velN = 0;         // m/s
    double velE = 0;         // m/s
    double velD = 0;         // m/s, positive downwards
    double hAcc = 0;         // m
    double vAcc = 0;         // m
    double sAcc = 0;         // m/s
    double heading = 0;      // deg, unwrapped along the track
    double cAcc = 0;         // sAcc / speed
    qint32 numSV = 0;
    double trackTime = 0;    // s from the exit
    double east = 0;         // m from the exit point
    double north = 0;        // m from the exit point
    double elevation = 0;    // m above the ground reference
    double distance2D = 0;   // m of horizontal path from the exit
    double distance3D = 0;   // m of 3-D path from the exit
    double curvature = 0;    // deg/s
    double acceleration = 0; // m/s^2
    double accForward = 0;   // m/s^2
    double accRight = 0;     // m/s^2
    double accDown = 0;      // m/s^2
    double accMagnitude = 0; // m/s^2
    double liftCoefficient = 0;
    double dragCoefficient = 0;
    double airVelE = 0;      // m/s
    double airVelN = 0;      // m/s
    double course = 0;       // deg, heading minus the course reference
    double courseRate = 0;   // deg/s
};

// Implicitly shared (copy on write); samples keep the order of the file's rows.
using TrackData = QVector<TrackSample>;

Q_DECLARE_TYPEINFO(TrackSample, Q_MOVABLE_TYPE);
