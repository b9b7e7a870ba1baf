/*
 * Words file failures so that they name the file concerned where that helps. aboutFile adds the
 * name to finished messages, while the other functions build their own text; couldNotRead gives
 * name and reason only when InputFile counts the reason as a refusal.
 */
#include "logbook/filemessages.h"

#include "track/inputfile.h"

#include <QCoreApplication>
#include <QDir>

QVector<StoreMessage> aboutFile(const QVector<StoreMessage> &messages, const QString &fileName)
{
    if (fileName.isEmpty())
        return messages;
    QVector<StoreMessage> named = messages;
    const QString shown = QDir::toNativeSeparators(fileName);
    for (StoreMessage &m : named)
        if (!m.text.contains(fileName) && !m.text.contains(shown)) // some name it already
            m.text = QStringLiteral("%1: %2").arg(shown, m.text);
    return named;
}

StoreMessage noTrackFileIn(const QString &folderName)
{
    return {QStringLiteral("Import failed"),
            QStringLiteral("No track file (*.csv) in %1").arg(QDir::toNativeSeparators(folderName))};
}

QString refusedFile(const QString &fileName, const QString &reason)
{
    // One arg call fills both places at once: with chained calls, a file name holding "%2" would
    // have the reason put into it.
    return QCoreApplication::translate("TrackStore", "Couldn't read file %1: %2").arg(fileName, reason);
}

QString couldNotRead(const QString &fileName, const QString &reason)
{
    return InputFile::isRefusal(reason) ? refusedFile(fileName, reason)
                                        : QCoreApplication::translate("TrackStore", "Couldn't read file");
}

QString notATrackLog(const QString &fileName)
{
    return QCoreApplication::translate("TrackStore", "Couldn't read file %1").arg(QDir::toNativeSeparators(fileName));
}
