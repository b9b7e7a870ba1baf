/*
 * Gathers the absolute paths of the CSV files in a folder and below it, depth first: a folder's
 * own files by name, then its subfolders by name. One list and one set of visited folders are
 * shared by the whole descent.
 */
#include "logbook/trackfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

void collectFolder(const QString &folderName, QStringList &files, QSet<QString> &visited,
                   const UnreadableFolder &unreadable)
{
    // A link back up the tree would otherwise be followed forever.
    const QString canonical = QFileInfo(folderName).canonicalFilePath();
    // The canonical path is empty for a folder that does not exist, which is passed over without a
    // report.
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    const QDir dir(folderName);
    if (!dir.isReadable()) {
        // The count tells where in the list this folder's files would have started.
        if (unreadable)
            unreadable(folderName, files.size());
        return;
    }
    const QFileInfoList csvFiles = dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : csvFiles)
        files.append(f.absoluteFilePath());
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &d : folders)
        collectFolder(d.absoluteFilePath(), files, visited, unreadable);
}

} // namespace

QStringList trackFilesInFolder(const QString &folderName, const UnreadableFolder &unreadable)
{
    QStringList files;
    QSet<QString> visited;
    collectFolder(folderName, files, visited, unreadable);
    return files;
}
