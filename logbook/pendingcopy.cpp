/*
 * Carries a track's file into the track folder through a locked temporary file. write creates,
 * locks, fills and flushes it and keeps its descriptor open; place then renames it to the final
 * name, or discard unlinks it. The open descriptor both marks a copy as pending and holds the lock
 * that makes cleanUp, perhaps running in another process, pass the file over. Before a path is
 * unlinked, namesFile checks that it still leads to the file held open.
 */
#include "logbook/pendingcopy.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        // A short write goes on from where it stopped; 0 counts as failure, since repeating it
        // might never end.
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The path still names the open file (nobody removed or replaced it meanwhile).
bool namesFile(int fd, const QString &path)
{
    struct stat open, named;
    // lstat looks at a link itself, not its target, and device and inode together identify a file,
    // so another file under the same name does not match.
    return ::fstat(fd, &open) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// ".<32 hex digits>-<6 characters>.part": the track the file was written for.
QString trackNameOf(const QString &fileName)
{
    // 45 characters: the dot at index 0, the name at 1 to 32, the dash at 33. For anything else
    // the empty result makes cleanUp remove the file.
    if (fileName.size() != 1 + 32 + 1 + 6 + 5 || fileName.at(33) != QLatin1Char('-'))
        return QString();
    return fileName.mid(1, 32);
}

} // namespace

QString storedCopyPath(const QString &trackFolder, const QString &trackName)
{
    return QDir(trackFolder).filePath(trackName + QStringLiteral(".csv"));
}

PendingCopy::~PendingCopy()
{
    discard();
}

bool PendingCopy::write(QIODevice &source, const QString &folder, const QString &trackName)
{
    discard();
    const QDir dir(folder);
    // O_EXCL turns a taken name into EEXIST, which draws a new number, at most 16 times in all.
    // The number is padded to six hex digits (255 gives 0000ff), the length trackNameOf expects.
    for (int attempt = 0; attempt < 16 && m_fd == -1; ++attempt) {
        const QString path =
            dir.filePath(QStringLiteral(".%1-%2.part")
                             .arg(trackName)
                             .arg(QRandomGenerator::global()->bounded(0x1000000), 6, 16, QLatin1Char('0')));
        // The user's own: a logbook is private.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd == -1 && errno != EEXIST)
            return false;
        if (fd != -1) {
            m_fd = fd;
            m_path = path;
        }
    }
    if (m_fd == -1)
        return false;
    // Locked at once: a clean-up that finds the file unlocked takes it for a leftover.
    bool ok = ::flock(m_fd, LOCK_EX) == 0 && source.seek(0);
    char buffer[1 << 16];
    while (ok) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n == 0)
            break;
        ok = n > 0 && writeAll(m_fd, buffer, n);
    }
    // A clean-up could have taken the file in the instant before it was locked.
    ok = ok && ::fsync(m_fd) == 0 && namesFile(m_fd, m_path);
    if (!ok)
        discard();
    return ok;
}

bool PendingCopy::write(const QByteArray &bytes, const QString &folder, const QString &trackName)
{
    QBuffer source;
    source.setData(bytes);
    return source.open(QIODevice::ReadOnly) && write(source, folder, trackName);
}

// A rename is lasting only once the folder that holds it is on the disk.
void PendingCopy::syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd != -1) {
        ::fsync(fd);
        ::close(fd);
    }
}

bool PendingCopy::place(const QString &finalName, FolderSync sync)
{
    if (m_fd == -1)
        return false;
    // write has already flushed the contents, so the final name never leads to data that is not on
    // the disk yet.
    if (::rename(QFile::encodeName(m_path).constData(), QFile::encodeName(finalName).constData()) != 0) {
        discard();
        return false;
    }
    if (sync == FolderSync::Now)
        syncFolder(QFileInfo(finalName).absolutePath());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
    return true;
}

void PendingCopy::discard()
{
    if (m_fd == -1)
        return;
    // Unlinked while the lock is still held; a different file that has since taken the name is
    // left alone.
    if (namesFile(m_fd, m_path))
        ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

void PendingCopy::cleanUp(
    const QString &folder,
    const std::function<QString(const QString &trackName, const QString &path)> &placeAt)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".*.part")}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        // O_NONBLOCK keeps the open from waiting on a pipe with such a name, and O_NOFOLLOW makes
        // it fail on a link.
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd == -1)
            continue;
        struct stat info;
        // Held by a running import (its lock), or no file of ours: left alone.
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 ||
            !namesFile(fd, path)) {
            ::close(fd);
            continue;
        }
        const QString trackName = trackNameOf(name);
        // The lock is held while placeAt decides, so a second clean-up skips this file meanwhile.
        const QString finalName = trackName.isEmpty() ? QString() : placeAt(trackName, path);
        if (!finalName.isEmpty() &&
            ::rename(QFile::encodeName(path).constData(), QFile::encodeName(finalName).constData()) == 0)
            syncFolder(folder);
        else
            ::unlink(QFile::encodeName(path).constData());
        ::close(fd);
    }
}
