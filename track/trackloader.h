#pragma once

#include "track/pipelinesettings.h"
#include "track/trackreader.h"
#include "track/trackvaluestore.h"

class QIODevice;

// Reads a track file for use: the reader's samples, then the whole derived-quantity pipeline
// with the track's name and the store flag (set for an import, which writes the references it
// used into `values`; clear for a later reading, which takes them from there). Every place that
// reads a track to show, store, export or simulate it goes through here. `device` is open for
// reading and positioned at its start.
TrackReadResult readTrack(QIODevice &device, const QString &trackName, bool store, TrackValueStore &values,
                          const PipelineSettings &settings);

// The same for a file already in memory.
TrackReadResult readTrack(const QByteArray &bytes, const QString &trackName, bool store,
                          TrackValueStore &values, const PipelineSettings &settings);

// A file's samples and its track name (trackNameOf), the digest worked out on a pool thread
// while the reader parses the same bytes; the pipeline has not run yet.
struct NamedTrackSamples
{
    QString trackName;
    TrackReadResult read;
};
NamedTrackSamples readNamedTrackSamples(const QByteArray &bytes, int threads);
