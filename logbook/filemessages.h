#pragma once

#include "logbook/trackstore.h"

#include <QString>
#include <QVector>

// The store words its failures without the file they concern; shown for an import or a load,
// they name it first: "jump.csv: Couldn't read file". `fileName` as the user knows it (the
// path given, or the track's description); an empty one leaves the messages as they are, and
// so is a message that names the file already.
QVector<StoreMessage> aboutFile(const QVector<StoreMessage> &messages, const QString &fileName);

// What a folder import says that found no track file (no "*.csv" in it or below it).
StoreMessage noTrackFileIn(const QString &folderName);

// A file refused for what it is (not a regular file, too large, too many rows), named with
// the reason, so that a refusal in a folder of files says which file and what is wrong.
QString refusedFile(const QString &fileName, const QString &reason);
// A file that could not be read: a refusal says why, any other failure only that.
QString couldNotRead(const QString &fileName, const QString &reason);
// A file whose first line names none of the receiver's columns: no track log.
QString notATrackLog(const QString &fileName);
