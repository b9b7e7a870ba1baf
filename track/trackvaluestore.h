#pragma once

#include <QHash>
#include <QString>

// The per-track values the pipeline reads and writes ("exit", "ground", "course",
// "wind_e", "wind_n", "t_min", "t_max"). The logbook keeps them in its database;
// the command-line tool and tests may keep them in memory.
class TrackValueStore
{
public:
    virtual ~TrackValueStore() = default;

    // The stored text, empty when absent.
    virtual QString trackValue(const QString &trackName, const QString &column) const = 0;
    // Returns false when the value could not be written.
    virtual bool setTrackValue(const QString &trackName, const QString &column, const QString &value) = 0;
};

class MemoryTrackValueStore : public TrackValueStore
{
public:
    QString trackValue(const QString &trackName, const QString &column) const override;
    bool setTrackValue(const QString &trackName, const QString &column, const QString &value) override;
    void clear() { m_values.clear(); }

private:
    QHash<QString, QHash<QString, QString>> m_values;
};
