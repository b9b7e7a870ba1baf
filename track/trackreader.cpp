#include "track/trackreader.h"

#include <QIODevice>

// Placeholder reader for the skeleton build; replaced by the fast reader.
TrackReadResult readTrackSamples(const QByteArray &bytes)
{
    Q_UNUSED(bytes);
    return {};
}

TrackReadResult readTrackSamples(QIODevice &device)
{
    return readTrackSamples(device.readAll());
}
