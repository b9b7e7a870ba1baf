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
    int skippedRows = 0;   // rows with fewer fields than a mapped column
    QStringList warnings;  // "line N: ..." texts for the caller to show or ignore
};

// Reads the receiver's CSV layout. Tolerates any bytes; never fails, an unreadable
// input gives an empty track.
TrackReadResult readTrackSamples(const QByteArray &bytes);
TrackReadResult readTrackSamples(QIODevice &device);
