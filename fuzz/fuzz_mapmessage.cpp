#include "views/mapgeometry.h"

#include <QJsonDocument>
#include <QVariant>

#include <cstddef>
#include <cstdint>

// What the map page sends over the channel, as the JSON it arrives in: a position, or the two
// corners of its bounds. Anything must give a position or nothing, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    const QVariant message = QJsonDocument::fromJson(bytes).toVariant();
    latLngOf(message.toMap());
    const QVariantList corners = message.toList();
    if (corners.size() == 2)
        mapBoundsOf(corners[0].toMap(), corners[1].toMap());
    return 0;
}
