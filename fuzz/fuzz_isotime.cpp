#include "track/isotime.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The hand-written fast path must give what Qt gives for the same text, whatever the bytes;
// the result printed back must parse to itself.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // A fixed zone, so that texts without a zone designator compare the same way in every run.
    setenv("TZ", "UTC", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const char *text = reinterpret_cast<const char *>(data);
    const QDateTime ours = parseIsoDateTime(text, int(size));
    const QDateTime qt = QDateTime::fromString(QString::fromUtf8(text, int(size)), Qt::ISODateWithMs).toUTC();
    if (ours.isValid() != qt.isValid() || (ours.isValid() && ours != qt))
        __builtin_trap();
    if (ours.isValid() && parseIsoDateTime(isoUtcText(ours)) != ours)
        __builtin_trap();
    return 0;
}
