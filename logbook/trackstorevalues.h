#pragma once

#include "logbook/trackstore.h"
#include "track/trackvaluestore.h"

#include <QVector>

// The logbook's per-track values as the pipeline and the reference operations read and write
// them, for one operation: every failure goes into `failures`, which belongs to the caller of
// that operation, who shows or returns it. Nothing is kept in the store between calls.
class TrackStoreValues : public TrackValueStore
{
public:
    TrackStoreValues(TrackStore &store, QVector<StoreMessage> &failures);
    // Reads only; a write is refused and reported.
    TrackStoreValues(const TrackStore &store, QVector<StoreMessage> &failures);

    QString trackValue(const QString &trackName, const QString &column) const override;
    bool setTrackValue(const QString &trackName, const QString &column, const QString &value) override;

private:
    const TrackStore &m_store;
    TrackStore *m_writable = nullptr;
    QVector<StoreMessage> &m_failures;
};
