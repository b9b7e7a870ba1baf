#pragma once

#include "scoring/flightmodel.h"

// The builds of the batch integration, one per instruction set (flightbatchisa.cpp compiled
// with each one's flags). Rows of lane l: row i at [i * FlightBatch::Lanes + l].
namespace flightbatchisa {

struct Rows
{
    double *height;
    double *distance;
    double *pathAngle;
    double *airspeed;
};

using Kernel = void (*)(const FlightStart &start, const double *lift, int lanes, Rows rows, int *sizes);

void flyPortable(const FlightStart &start, const double *lift, int lanes, Rows rows, int *sizes);
void flyAvx2(const FlightStart &start, const double *lift, int lanes, Rows rows, int *sizes);
void flyAvx512(const FlightStart &start, const double *lift, int lanes, Rows rows, int *sizes);

} // namespace flightbatchisa
