// Built once per instruction set, each time with KV_FLIGHT_KERNEL naming its entry point
// (see CMakeLists.txt).
#include "scoring/flightbatchisa.h"

#include "scoring/flightbatch.h"
#include "scoring/flightlanes.h"

#include <algorithm>

// The lanes of one native vector: wider generic vectors are split by the compiler into scalar
// code for comparisons and selects.
#if defined(__AVX512F__)
constexpr int Native = 8;
#elif defined(__AVX2__)
constexpr int Native = 4;
#else
constexpr int Native = 2;
#endif
static_assert(FlightBatch::Lanes % Native == 0, "a batch is whole vectors");

void flightbatchisa::KV_FLIGHT_KERNEL(const FlightStart &start, const double *lift, int lanes, Rows rows,
                                      int *sizes)
{
    constexpr int Groups = FlightBatch::Lanes / Native;
    flyLanes<Native, Groups, FastMath>(start, lift, FlightBatch::Lanes, lanes, rows, sizes);
}
