#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTemporaryFile;

// The stored copy of a track in the track folder: trackName plus ".csv".
QString storedCopyPath(const QString &trackFolder, const QString &trackName);

// A track's bytes written in full and flushed to the disk in the track folder, ready to take
// the track's own name. The file has no name until then (where the system allows): a program
// stopped before leaves nothing behind, and one dropped unplaced goes away. Any thread may
// make one, before the logbook's write lock is taken.
class StagedCopy
{
public:
    StagedCopy(const QString &trackFolder, const QByteArray &bytes);
    ~StagedCopy();
    StagedCopy(const StagedCopy &) = delete;
    StagedCopy &operator=(const StagedCopy &) = delete;

    // False when the file could not be written.
    bool isValid() const { return m_part != nullptr; }
    // Gives the file finalName, which must not exist yet (an existing file is never replaced).
    bool placeAs(const QString &finalName);

private:
    std::unique_ptr<QTemporaryFile> m_part;
};
