/*
 * Keeps values in nested hashes by track name, then column; reads insert nothing, writes create or
 * overwrite entries.
 */
#include "track/trackvaluestore.h"

QString MemoryTrackValueStore::trackValue(const QString &trackName, const QString &column) const
{
    return m_values.value(trackName).value(column);
}

bool MemoryTrackValueStore::setTrackValue(const QString &trackName, const QString &column,
                                          const QString &value)
{
    m_values[trackName][column] = value;
    return true;
}
