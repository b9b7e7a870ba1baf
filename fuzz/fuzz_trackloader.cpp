#include "track/trackloader.h"

#include <cstddef>
#include <cstdint>

// A track file through the reader and the whole derived-quantity pipeline, as an import
// (storing its references) and then as a later reading (taking them back).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    MemoryTrackValueStore values;
    PipelineSettings settings;
    const QString name = QStringLiteral("0123456789abcdef0123456789abcdef");
    readTrack(bytes, name, true, values, settings);
    settings.windAdjustment = true;
    settings.windE = 3;
    settings.windN = -2;
    readTrack(bytes, name, false, values, settings);
    return 0;
}
