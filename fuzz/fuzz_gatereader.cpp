/*
 * Feeds the input bytes, uncopied, to the gate reader, ignoring its result.
 */
#include "track/gatereader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    readGateFile(QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size)));
    return 0;
}
