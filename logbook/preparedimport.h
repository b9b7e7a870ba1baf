#pragma once

#include "logbook/pendingcopy.h"
#include "logbook/trackmetadata.h"
#include "track/pipelinesettings.h"
#include "track/trackreader.h"

#include <QByteArray>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

// The part of an import that needs no logbook: the file's bytes (the stored copy is written
// from them, so the file is read once), its track name, and its samples derived as for a
// track the logbook does not hold yet, with the references that derivation would store, in the
// order it wrote them. Any thread may make one; TrackStore::writeImport then takes the write
// lock for the rest.
struct PreparedImport
{
    QString fileName;
    QString refused; // why the file is not imported (unreadable, too large, no track log); then nothing else is set
    QByteArray bytes;
    QString trackName;
    TrackReadResult read;
    QVector<QPair<QString, QString>> references; // column, text
    TrackMetadata metadata;                      // of these samples
    // The copy to place once the import is committed, written under a temporary name by
    // whoever prepared the import; null when it was not asked for, when the track folder
    // holds the track already, or when it could not be written.
    std::unique_ptr<PendingCopy> copy;
};

// With a track folder, the copy of a track not in it yet is written there too.
PreparedImport prepareImport(const QString &fileName, const PipelineSettings &settings,
                             const QString &trackFolder = QString());
