#pragma once

#include "track/tracksample.h"

#include <QByteArray>

// The tool's CSV of samples (derive's output, optimise's trajectory): a header line of the 32
// sample fields in their order, then one line per sample: time as UTC ISO 8601 with
// milliseconds and a trailing Z (empty when the time is invalid), hasLatLon as 0 or 1, numSV as
// an integer, every other field as C's "%.17g" (not-a-number as nan whatever its sign). Lines
// end in LF.
extern const char *const SampleCsvHeader;

void appendSampleCsv(QByteArray &out, const TrackSample &s);

// The header and every sample.
QByteArray sampleCsv(const TrackData &track);
