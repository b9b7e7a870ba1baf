/*
 * Splits a list of URLs into local folders and .csv files, skipping everything else, and sorts
 * both lists in place.
 */
#include "app/importorder.h"

#include <QFileInfo>

#include <algorithm>

void sortImportNames(QStringList &names)
{
    // QString's operator< compares UTF-16 code units: by character code, case-sensitive.
    std::sort(names.begin(), names.end());
}

DroppedImport droppedImport(const QList<QUrl> &urls)
{
    DroppedImport result;
    for (const QUrl &url : urls) {
        if (!url.isLocalFile())
            continue;
        const QFileInfo info(url.toLocalFile());
        // Asked first, so a folder named x.csv stays a folder; a missing path passes neither test.
        if (info.isDir())
            result.folders.append(info.absoluteFilePath());
        else if (info.isFile() && info.suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
            result.files.append(info.absoluteFilePath());
    }
    // Whole paths are compared: /a/z.csv comes before /b/a.csv.
    sortImportNames(result.files);
    sortImportNames(result.folders);
    return result;
}
