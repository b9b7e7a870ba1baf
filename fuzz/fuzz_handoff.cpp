#include "app/handoffblock.h"

#include <cstddef>
#include <cstdint>

// Whatever a sender left in the block: decoding stops at its end, and a decoded name that
// the encoder accepts survives a round trip.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size > size_t(Handoff::blockSize))
        size = Handoff::blockSize;
    const QString name = decodeHandoffName(reinterpret_cast<const char *>(data), int(size));
    const HandoffEncodeResult encoded = encodeHandoffName(name);
    if (encoded.error.isEmpty() && decodeHandoffName(encoded.bytes.constData(), encoded.bytes.size()) != name)
        __builtin_trap();
    return 0;
}
