#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Called for a folder of the walk that cannot be listed, with the number of files found
// before it (where its files would have been).
using UnreadableFolder = std::function<void(const QString &folder, int position)>;

// The track files of a folder as Import Folder takes them: its "*.csv" files sorted by name,
// then its subfolders sorted by name, recursively, as absolute paths. A folder reached a
// second time (through a link back up the tree) is walked once.
QStringList trackFilesInFolder(const QString &folderName, const UnreadableFolder &unreadable = {});
