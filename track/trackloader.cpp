#include "track/trackloader.h"

#include "track/trackpipeline.h"

#include <QIODevice>

TrackReadResult readTrack(QIODevice &device, const QString &trackName, bool store, TrackValueStore &values,
                          const PipelineSettings &settings)
{
    return readTrack(device.readAll(), trackName, store, values, settings);
}

TrackReadResult readTrack(const QByteArray &bytes, const QString &trackName, bool store,
                          TrackValueStore &values, const PipelineSettings &settings)
{
    TrackReadResult result = readTrackSamples(bytes, settings.threads);
    runPipeline(result.track, trackName, store, values, settings);
    return result;
}
