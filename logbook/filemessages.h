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
