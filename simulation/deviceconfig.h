#pragma once

#include <QString>
#include <QStringList>
#include <QVector>

// An altitude alarm: what happens when the track crosses "DZ_Elev" + elevation.
struct AlarmEntry
{
    qint32 elevation = 0; // mm above the drop zone
    quint8 type = 0;
    QString file; // at most 8 characters, without ".wav" / ".txt"
};

// A band of heights in which the receiver stays quiet.
struct SilenceWindow
{
    qint32 top = 0;    // mm above the drop zone
    qint32 bottom = 0; // mm above the drop zone
};

// One quantity the receiver speaks in turn.
struct SpeechEntry
{
    quint8 mode = 0;
    quint8 units = 1;
    qint32 decimals = 1;
};

// The receiver's configuration as its configuration files give it, in the receiver's units:
// mm for distances and elevations, cm/s for speeds, 1e-7 deg for positions, whole degrees
// for angles, ms for times. Field widths are the receiver's.
struct DeviceConfig
{
    static constexpr int maxAlarms = 10;
    static constexpr int maxSilenceWindows = 2;
    static constexpr int maxSpeechEntries = 3;
    static constexpr int initFileLength = 8;
    // The receiver reads a few kilobytes; anything near this is no configuration of it.
    static constexpr qint64 maxFileBytes = qint64(1) << 20;
    // Assumed interval between navigation solutions.
    static constexpr int navPeriod = 200; // ms

    quint8 mode = 2;
    qint32 min = 0;
    qint32 max = 300;
    quint8 limits = 1;
    quint16 toneAttenuation = 2;
    quint8 mode2 = 9;
    qint32 minVal2 = 300;
    qint32 maxVal2 = 1500;
    qint32 minRate = 100;
    qint32 maxRate = 500;
    quint8 flatline = 0;
    quint16 speechRate = 0; // ms
    quint16 speechAttenuation = 0;
    qint32 vThreshold = 1000; // cm/s
    qint32 hThreshold = 0;    // cm/s
    quint8 useSas = 1;
    qint32 windowAbove = 0;  // mm
    qint32 windowBelow = 0;  // mm
    qint32 lat = 0;          // 1e-7 deg
    qint32 lon = 0;          // 1e-7 deg
    quint16 bearing = 0;     // deg
    qint32 endNav = 0;       // mm above the drop zone
    quint16 maxDist = 10000; // m
    quint16 minAngle = 5;    // deg
    qint32 dzElevation = 0;  // mm above mean sea level
    quint8 initMode = 0;
    quint8 altUnits = 1;
    qint32 altStep = 0;
    QString initFile;

    QVector<AlarmEntry> alarms;
    QVector<SilenceWindow> silenceWindows;
    QVector<SpeechEntry> speechEntries;

    QString audioFolder = QStringLiteral(":/audio");
    QString rootConfigPath;
    QString configFolder;
    // "path: reason" of every configuration file that was refused (not a regular file, too
    // large) and passed over, each once; kept across resets and switches.
    QStringList refusedFiles;

    // Every value and list back to its default; the three paths stay.
    void resetConfig();
    // Applies the keys of the file on top of the current values. An unreadable file,
    // malformed lines, unknown keys and out-of-range values change nothing. Only a regular
    // file of at most maxFileBytes is read; returns why the file was not read (empty when it
    // was, or when no path is given).
    QString readConfigFile(const QString &path);
    // What an alarm of type 8 or 9 does: defaults, the root file, then `name`.txt from
    // configFolder when both are given and `name` is a plain file name.
    void switchConfig(const QString &name);
};
