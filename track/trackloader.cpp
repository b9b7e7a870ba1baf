/*
 * Turns a track's bytes into samples and, in readTrack, runs the derived-quantity pipeline on
 * them. The device overload only fetches the bytes, up to a size limit, and hands them to the
 * in-memory one. readNamedTrackSamples stops before the pipeline and pairs the samples with the
 * name.
 */
#include "track/trackloader.h"

#include "track/inputfile.h"
#include "track/parallelchunks.h"
#include "track/trackname.h"
#include "track/trackpipeline.h"

#include <QIODevice>

TrackReadResult readTrack(QIODevice &device, const QString &trackName, bool store, TrackValueStore &values,
                          const PipelineSettings &settings)
{
    const InputFile::Contents contents = InputFile::readRest(device, InputFile::maxTrackBytes);
    if (!contents.ok()) {
        // A refused file returns here with just the error, before the pipeline could write
        // anything to values.
        TrackReadResult refused;
        refused.error = contents.error;
        return refused;
    }
    return readTrack(contents.bytes, trackName, store, values, settings);
}

TrackReadResult readTrack(const QByteArray &bytes, const QString &trackName, bool store,
                          TrackValueStore &values, const PipelineSettings &settings)
{
    TrackReadResult result = readTrackSamples(bytes, settings.threads);
    runPipeline(result.track, trackName, store, values, settings);
    return result;
}

NamedTrackSamples readNamedTrackSamples(const QByteArray &bytes, int threads)
{
    NamedTrackSamples result;
    // Hashing is one pass that cannot be split; it takes a thread of its own beside the reader.
    forEachTask(2, workerThreads(threads) > 1 ? 2 : 1, [&](int task) {
        // Each task writes its own member of result, so the two need no lock.
        if (task == 0)
            result.trackName = trackNameOf(bytes);
        else
            result.read = readTrackSamples(bytes, threads);
    });
    return result;
}
