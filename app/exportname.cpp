/*
 * Turns a remembered path into a dialog's starting folder, and a track title into an export path
 * that is free when checked.
 */
#include "app/exportname.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString folderOfRemembered(const QString &rememberedPath)
{
    if (rememberedPath.isEmpty())
        return QString();
    const QFileInfo info(rememberedPath);
    // A path that no longer exists is not a directory, so a deleted folder gives its parent.
    return info.isDir() ? info.absoluteFilePath() : info.absolutePath();
}

QString suggestedExportFile(const QString &folder, const QString &trackTitle, const QString &extension)
{
    QString base = trackTitle.trimmed();
    if (base.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        base.chop(4);
    static const QRegularExpression unsafe(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]"));
    base.replace(unsafe, QStringLiteral("_"));
    // Dropping the ending can expose a space: "Run .csv" becomes "Run ", then "Run". A bare ".csv"
    // ends up empty.
    base = base.trimmed();
    if (base.isEmpty() || base == QLatin1String(".") || base == QLatin1String(".."))
        base = QStringLiteral("track");
    const QDir dir(folder);
    QString candidate = dir.filePath(base + QLatin1Char('.') + extension);
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = dir.filePath(QStringLiteral("%1 (%2).%3").arg(base).arg(n).arg(extension));
    return candidate;
}
