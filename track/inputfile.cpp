#include "track/inputfile.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QFileInfo>
#endif

namespace InputFile {

QString tooLargeText(qint64 maxBytes)
{
    if (maxBytes >= (qint64(1) << 20))
        return QStringLiteral("%1 (more than %2 MB)").arg(QLatin1String(tooLarge)).arg(maxBytes >> 20);
    return QStringLiteral("%1 (more than %2 bytes)").arg(QLatin1String(tooLarge)).arg(maxBytes);
}

bool isRefusal(const QString &reason)
{
    return reason == QLatin1String(notRegular) || reason.startsWith(QLatin1String(tooLarge));
}

QString open(QFile &file, qint64 maxBytes)
{
    const QString path = file.fileName();
    if (path.startsWith(QLatin1Char(':'))) // compiled into the program
        return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
#ifdef Q_OS_UNIX
    // Non-blocking, so that opening a pipe returns at once; the descriptor is checked itself,
    // so a file swapped for another after a look at its name cannot slip through.
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd == -1)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat info;
    QString reason;
    if (::fstat(fd, &info) != 0)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    else if (!S_ISREG(info.st_mode))
        reason = QLatin1String(notRegular);
    else if (qint64(info.st_size) > maxBytes)
        reason = tooLargeText(maxBytes);
    else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == -1)
        reason = QString::fromLocal8Bit(std::strerror(errno));
    if (!reason.isEmpty()) {
        ::close(fd);
        return reason;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return file.errorString();
    }
    return QString();
#else
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QLatin1String(notRegular);
    if (info.size() > maxBytes)
        return tooLargeText(maxBytes);
    return file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
#endif
}

Contents readRest(QIODevice &device, qint64 maxBytes)
{
    Contents result;
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    const auto failed = [file] { return file && file->error() != QFileDevice::NoError; };
    if (!device.isSequential() && device.size() - device.pos() > maxBytes) {
        result.error = tooLargeText(maxBytes);
        return result;
    }
    // The size it has now in one piece, then whatever it grew by since, up to one byte past
    // the limit, which tells a file that grew too large from one at the limit.
    result.bytes = device.read(qBound(qint64(0), device.size() - device.pos(), maxBytes));
    while (!failed() && result.bytes.size() <= maxBytes) {
        const QByteArray more = device.read(qMin(qint64(1) << 16, maxBytes + 1 - result.bytes.size()));
        if (more.isEmpty())
            break;
        result.bytes += more;
    }
    if (failed())
        result.error = device.errorString();
    else if (result.bytes.size() > maxBytes)
        result.error = tooLargeText(maxBytes);
    if (!result.ok())
        result.bytes.clear();
    return result;
}

Contents read(const QString &path, qint64 maxBytes)
{
    QFile file(path);
    Contents result;
    result.error = open(file, maxBytes);
    if (!result.ok())
        return result;
    return readRest(file, maxBytes);
}

} // namespace InputFile
