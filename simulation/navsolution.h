#pragma once

#include "track/tracksample.h"

// One navigation solution as the receiver sees it: integers, truncated toward zero from
// the track sample's values.
struct NavSolution
{
    qint32 lon = 0;     // 1e-7 deg
    qint32 lat = 0;     // 1e-7 deg
    qint32 hMSL = 0;    // mm
    qint32 velD = 0;    // cm/s, positive downwards
    qint32 speed3D = 0; // cm/s
    qint32 gSpeed = 0;  // cm/s
    qint32 heading = 0; // 1e-5 deg, in [0, 360)
};

NavSolution navSolutionFromSample(const TrackSample &sample);
