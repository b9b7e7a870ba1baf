#pragma once

#include <QByteArray>
#include <QString>

// The hand-off block: a named shared-memory segment through which another process passes
// one file name to the running viewer, guarded by two named system semaphores.
namespace Handoff {
inline constexpr char sharedKey[] = "Kestrova_Viewer_Import_Shared";
inline constexpr char freeKey[] = "Kestrova_Viewer_Import_Free"; // one unit: the block may be written
inline constexpr char usedKey[] = "Kestrova_Viewer_Import_Used"; // one unit: the block holds an unread name
inline constexpr int blockSize = 1000;
inline constexpr int maxNameBytes = blockSize - 1; // room for the terminating NUL
// How long a sender waits by default for a viewer to take its name; the viewer takes a block
// that stays taken with nothing to read for longer than this for one a sender left jammed.
inline constexpr int sendTimeoutMs = 5000;
} // namespace Handoff

struct HandoffEncodeResult
{
    QByteArray bytes; // the name as UTF-8 followed by one NUL byte
    QString error;    // empty on success
};

// The bytes a sender writes at the start of the block. An empty name or one longer than
// Handoff::maxNameBytes in UTF-8 is refused.
HandoffEncodeResult encodeHandoffName(const QString &name);

// The name held by `size` bytes of a block: UTF-8 up to the first NUL byte, or up to the end
// of the block when it holds none. Never reads past data + size.
QString decodeHandoffName(const char *data, int size);
