#pragma once

#include <QString>

// Where a dialog starts that was last used on `rememberedPath` (a file or a folder): the
// folder itself, or the file's folder. Empty for an empty path.
QString folderOfRemembered(const QString &rememberedPath);

// The export file an export dialog suggests: the track's title without a ".csv" ending, with
// characters that cannot stand in a file name replaced, and `extension` (without the dot) in
// `folder`. A file of that name there is never suggested: " (2)", " (3)" ... is added, so that
// accepting the suggestion does not overwrite the track's own file or an earlier export.
// An empty title gives "track".
QString suggestedExportFile(const QString &folder, const QString &trackTitle, const QString &extension);
