#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// The order in which several chosen or dropped track files are imported: ascending by
// character code, case-sensitive, so that a.csv comes before b.csv and B.csv before a.csv.
void sortImportNames(QStringList &names);

// What a drop on the window imports: its local .csv files, and its local folders.
struct DroppedImport
{
    QStringList files;   // sorted for import
    QStringList folders; // sorted likewise
    bool isEmpty() const { return files.isEmpty() && folders.isEmpty(); }
};

DroppedImport droppedImport(const QList<QUrl> &urls);
