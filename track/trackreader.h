#pragma once

#include "track/tracksample.h"

#include <QByteArray>
#include <QStringList>

class QIODevice;

// What the reader made of a track file: the samples (receiver values, trackTime from the
// first row; nothing derived yet), and what it had to pass over.
struct TrackReadResult
{
    TrackData track;
    int skippedRows = 0;  // rows with fewer fields than a mapped column
    QStringList warnings; // "line N: ..." texts for the caller to show or ignore
    QString error;        // why the input was refused (too large, too many rows); then no samples
};

// No receiver records this many fixes in one file (55 hours at 10 Hz); at 256 bytes a sample,
// the bound keeps a track's memory within reach whatever the file holds.
inline constexpr int maxTrackSamples = 2000000;

// Reads the receiver's CSV layout. Tolerates any bytes; an unreadable input gives an empty
// track, and an input of more than maxTrackSamples data lines (or, from a device, of more
// than InputFile::maxTrackBytes) is refused with an error before its samples are made.
//
// Line 1 names the columns (exact, case-sensitive; a later duplicate wins; a field the
// header lacks is read from column 0); line 2, the units, is passed over. Every further line
// is a sample: time as ISO 8601, the numbers as QString::toDouble reads them (0 where that
// fails), numSV truncated towards zero, hasLatLon set, trackTime in seconds from the first
// row. A line with fewer fields than the highest mapped column, a blank one included, is
// skipped and reported; a time that does not parse stays as an invalid time in its sample.
// A large file is read in chunks on up to `threads` threads (0: one per core); every count
// gives the same result.
TrackReadResult readTrackSamples(const QByteArray &bytes, int threads = 0);
TrackReadResult readTrackSamples(QIODevice &device, int threads = 0);

// What the reader passed over, in one line for the user ("3 rows skipped (first: line 4:
// ...)"); empty when it skipped nothing.
QString skippedRowsSummary(const TrackReadResult &result);

// Whether the first line of the text names at least one of the columns the reader takes
// (exactly, as the reader compares them). A file whose header names none of them is no
// track log: imports refuse it. An empty text has no header, and reads as an empty track.
bool hasTrackHeader(const QByteArray &bytes);
