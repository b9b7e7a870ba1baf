#pragma once

#include <QString>
#include <QStringList>

// The track files of a folder as Import Folder takes them: its "*.csv" files sorted by name,
// then its subfolders sorted by name, recursively, as absolute paths. A folder reached a
// second time (through a link back up the tree) is walked once.
QStringList trackFilesInFolder(const QString &folderName);
