#include "track/textnumber.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The track reader's number parser against QString::toDouble on the same text (0 where Qt
// flags a failure), bit for bit apart from the sign of a NaN.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    const double ours = textToDouble(text, int(size));
    bool ok = false;
    double qt = QString::fromUtf8(text, int(size)).toDouble(&ok);
    if (!ok)
        qt = 0;
    if (std::isnan(ours) && std::isnan(qt))
        return 0;
    if (std::memcmp(&ours, &qt, sizeof ours) != 0)
        __builtin_trap();
    return 0;
}
