/*
 * Passes reads and writes of per-track values on to a logbook store and appends the failure
 * messages of each call to the caller's list. It holds references to both, so the store and the
 * list must outlive it.
 */
#include "logbook/trackstorevalues.h"

#include <QCoreApplication>

TrackStoreValues::TrackStoreValues(TrackStore &store, QVector<StoreMessage> &failures)
    : m_store(store), m_writable(&store), m_failures(failures)
{}

// Leaves m_writable null, which is how setTrackValue knows to refuse.
TrackStoreValues::TrackStoreValues(const TrackStore &store, QVector<StoreMessage> &failures)
    : m_store(store), m_failures(failures)
{}

QString TrackStoreValues::trackValue(const QString &trackName, const QString &column) const
{
    const TrackValueRead read = m_store.readTrackValue(trackName, column);
    m_failures += read.messages;
    return read.value;
}

bool TrackStoreValues::setTrackValue(const QString &trackName, const QString &column, const QString &value)
{
    if (!m_writable) {
        m_failures.append(
            {QCoreApplication::translate("TrackStore", "Query failed"),
             QCoreApplication::translate("TrackStore", "The logbook is open for reading only")});
        return false;
    }
    const StoreResult result = m_writable->writeTrackValue(trackName, column, value);
    m_failures += result.messages;
    return result.ok();
}
