#pragma once

#include <QString>

#include <functional>

class QByteArray;
class QIODevice;

// The stored copy of a track in the track folder: trackName plus ".csv".
QString storedCopyPath(const QString &trackFolder, const QString &trackName);

// A track's stored copy on its way into the track folder: written in full under a temporary
// name (".<name>-XXXXXX.part", readable by the user alone) and given the track's name only
// after the logbook has committed the import, replacing whatever copy was there. So a kill at
// any moment leaves either the old copy or the new one under the name, never none for a
// committed row. While it exists the file is locked (flock), which tells a live import's file
// from the leftover of a killed one.
class PendingCopy
{
public:
    PendingCopy() = default;
    ~PendingCopy(); // a copy never placed is removed
    PendingCopy(const PendingCopy &) = delete;
    PendingCopy &operator=(const PendingCopy &) = delete;

    // Writes what `source` holds from its start into a new temporary file in `folder` and
    // flushes it to the disk. False (nothing left behind) when that fails.
    bool write(QIODevice &source, const QString &folder, const QString &trackName);
    bool write(const QByteArray &bytes, const QString &folder, const QString &trackName);
    bool isWritten() const { return m_fd != -1; }
    // Gives the file its final name, replacing a file there; false when the rename fails (the
    // temporary file is then removed). The rename lasts once the folder is synced: at once, or
    // by the caller with syncFolder after placing several.
    enum class FolderSync { Now, ByCaller };
    bool place(const QString &finalName, FolderSync sync = FolderSync::Now);
    static void syncFolder(const QString &folder);
    // Removes the temporary file.
    void discard();

    // Deals with the temporary files of imports that were killed, those no running import
    // holds: `placeAt(trackName, path)` gives the final name to put one under, or an empty
    // text to remove it.
    static void cleanUp(const QString &folder,
                        const std::function<QString(const QString &trackName, const QString &path)> &placeAt);

private:
    QString m_path;
    int m_fd = -1;
};
