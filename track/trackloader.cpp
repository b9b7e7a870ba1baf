#include "track/trackloader.h"

#include "track/trackpipeline.h"

TrackReadResult readTrack(QIODevice &device, const QString &trackName, bool store, TrackValueStore &values,
                          const PipelineSettings &settings)
{
    TrackReadResult result = readTrackSamples(device);
    runPipeline(result.track, trackName, store, values, settings);
    return result;
}

TrackReadResult readTrack(const QByteArray &bytes, const QString &trackName, bool store,
                          TrackValueStore &values, const PipelineSettings &settings)
{
    TrackReadResult result = readTrackSamples(bytes);
    runPipeline(result.track, trackName, store, values, settings);
    return result;
}
