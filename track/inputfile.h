#pragma once

#include <QByteArray>
#include <QString>

class QFile;
class QIODevice;

// Files from outside are checked before any memory is spent on them: only a regular file of
// a bounded size is opened. A pipe, a device or /dev/zero would be read for ever, and a
// file of gigabytes would take all memory before its content could be judged.
namespace InputFile {

// Far beyond any receiver's recording (a day at 10 Hz is about 110 MB).
inline constexpr qint64 maxTrackBytes = qint64(512) << 20;

inline const char *const notRegular = "not a regular file";
inline const char *const tooLarge = "too large";

// Opens `file` (its name set) read-only when it names a regular file of at most maxBytes.
// Returns the reason it refused ("not a regular file", "too large (...)") or the system's
// text for a file that cannot be opened; empty on success. Qt resource paths (":/...") are
// opened as they are. Neither opening nor checking blocks on a pipe.
QString open(QFile &file, qint64 maxBytes);

struct Contents
{
    QByteArray bytes;
    QString error; // as open() gives it, or a read failure; empty on success
    bool ok() const { return error.isEmpty(); }
};

// The whole file, opened as above; a file that grows past maxBytes while it is read is
// refused as well.
Contents read(const QString &path, qint64 maxBytes);

// Reads what is left of an open device, refusing more than maxBytes.
Contents readRest(QIODevice &device, qint64 maxBytes);

// "too large (more than 512 MB)"
QString tooLargeText(qint64 maxBytes);

// True for a reason of open() that refuses what is there (not a regular file, too large), as
// against a file that is missing or may not be read.
bool isRefusal(const QString &reason);

} // namespace InputFile
