#include "track/trackreader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

// The raw reading steps, from memory and through a device: both must take any bytes and
// agree with each other. The header check of the imports takes any bytes too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const TrackReadResult fromBytes = readTrackSamples(bytes);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const TrackReadResult fromDevice = readTrackSamples(buffer);
    if (fromBytes.track.size() != fromDevice.track.size() || fromBytes.skippedRows != fromDevice.skippedRows)
        __builtin_trap();
    hasTrackHeader(bytes);
    return 0;
}
