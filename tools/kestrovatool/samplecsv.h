#pragma once

#include "track/tracksample.h"

#include <QByteArray>

#include <functional>

// The tool's CSV of samples (derive's output, optimise's trajectory): a header line of the 32
// sample fields in their order, then one line per sample: time as UTC ISO 8601 with
// milliseconds and a trailing Z (empty when the time is invalid), hasLatLon as 0 or 1, numSV as
// an integer, every other field as C's "%.17g" (not-a-number as nan whatever its sign). Lines
// end in LF.
extern const char *const SampleCsvHeader;

void appendSampleCsv(QByteArray &out, const TrackSample &s);

// The header and every sample, handed to `write` in pieces of about a megabyte: the whole text
// of a long track takes more memory than the track, and more than one QByteArray holds.
void writeSampleCsv(const TrackData &track, const std::function<void(const QByteArray &)> &write);

// The header and every sample, for short tracks.
QByteArray sampleCsv(const TrackData &track);
