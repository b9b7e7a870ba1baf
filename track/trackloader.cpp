#include "track/trackloader.h"

#include "track/inputfile.h"
#include "track/trackpipeline.h"

#include <QIODevice>

TrackReadResult readTrack(QIODevice &device, const QString &trackName, bool store, TrackValueStore &values,
                          const PipelineSettings &settings)
{
    const InputFile::Contents contents = InputFile::readRest(device, InputFile::maxTrackBytes);
    if (!contents.ok()) {
        TrackReadResult refused;
        refused.error = contents.error;
        return refused;
    }
    return readTrack(contents.bytes, trackName, store, values, settings);
}

TrackReadResult readTrack(const QByteArray &bytes, const QString &trackName, bool store,
                          TrackValueStore &values, const PipelineSettings &settings)
{
    TrackReadResult result = readTrackSamples(bytes);
    runPipeline(result.track, trackName, store, values, settings);
    return result;
}
