/*
 * Converts a file name to the NUL-terminated UTF-8 of the hand-off block and back, with the length
 * bounded in both directions.
 */
#include "app/handoffblock.h"

#include <cstring>

HandoffEncodeResult encodeHandoffName(const QString &name)
{
    HandoffEncodeResult result;
    if (name.isEmpty()) {
        result.error = QStringLiteral("The file name is empty.");
        return result;
    }
    QByteArray bytes = name.toUtf8();
    if (bytes.contains('\0')) {
        // The receiver would stop at the NUL and import another file than the one named.
        result.error = QStringLiteral("The file name contains a NUL character.");
        return result;
    }
    // The limit counts bytes, not characters: 500 two-byte letters make 1000 bytes and are
    // refused, while 999 bytes plus the NUL fill the block exactly.
    if (bytes.size() > Handoff::maxNameBytes) {
        result.error =
            QStringLiteral("The file name is %1 bytes long in UTF-8; the hand-off block holds at most %2.")
                .arg(bytes.size())
                .arg(Handoff::maxNameBytes);
        return result;
    }
    // The NUL counts in size(), so the sender's memcpy carries it and a longer earlier name's tail
    // is cut off.
    bytes.append('\0');
    result.bytes = bytes;
    return result;
}

QString decodeHandoffName(const char *data, int size)
{
    if (!data || size <= 0)
        return QString();
    const void *nul = std::memchr(data, '\0', size_t(size));
    const int length = nul ? int(static_cast<const char *>(nul) - data) : size;
    return QString::fromUtf8(data, length);
}
