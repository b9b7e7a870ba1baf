#include "app/handofffolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A real folder (not a link), the user's, closed to group and others.
QString privateFolderProblem(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != ::geteuid())
        return QStringLiteral("%1 belongs to another user (uid %2)").arg(path).arg(info.st_uid);
    if (info.st_mode & 077)
        return QStringLiteral("%1 is open to other users (mode %2)").arg(path).arg(info.st_mode & 0777, 0, 8);
    return QString();
}

} // namespace

QString foreignReason(unsigned owner, unsigned creator, unsigned mode)
{
    // The creator keeps the owner's rights even after handing the object to another owner.
    const unsigned me = ::geteuid();
    if (owner != me || creator != me)
        return QStringLiteral("belongs to another user (uid %1)").arg(owner != me ? owner : creator);
    if (mode & 077)
        return QStringLiteral("is open to other users (mode %1)").arg(mode & 0777, 0, 8);
    return QString();
}

HandoffFolder handoffFolder()
{
    HandoffFolder folder;
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && privateFolderProblem(runtime).isEmpty()) {
        folder.path = QDir::cleanPath(runtime);
        return folder;
    }
    // The temporary folder is shared: the folder is made with its final mode in one step, and
    // one found there is taken only when it is the user's own and closed.
    const QString own = QDir::tempPath() + QStringLiteral("/kestrova-%1").arg(::geteuid());
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) {
        folder.error = QStringLiteral("%1: %2").arg(own, QString::fromLocal8Bit(std::strerror(errno)));
        return folder;
    }
    folder.error = privateFolderProblem(own);
    if (folder.ok())
        folder.path = own;
    return folder;
}
