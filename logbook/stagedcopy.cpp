#include "logbook/stagedcopy.h"

#include <QDir>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

bool syncToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
}

} // namespace

QString storedCopyPath(const QString &trackFolder, const QString &trackName)
{
    return QDir(trackFolder).filePath(trackName + QStringLiteral(".csv"));
}

StagedCopy::StagedCopy(const QString &trackFolder, const QByteArray &bytes)
{
    // Written in full before it is named: no half-written copy ever carries a track's name.
    auto part =
        std::make_unique<QTemporaryFile>(QDir(trackFolder).filePath(QStringLiteral(".import-XXXXXX.part")));
    if (part->open() && part->write(bytes) == bytes.size() && syncToDisk(*part))
        m_part = std::move(part);
}

StagedCopy::~StagedCopy() = default;

bool StagedCopy::placeAs(const QString &finalName)
{
    // The rename does not replace an existing file.
    if (!m_part || !m_part->rename(finalName))
        return false;
    m_part->setAutoRemove(false);
    m_part.reset();
    return true;
}
