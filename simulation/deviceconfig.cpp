#include "simulation/deviceconfig.h"

#include "simulation/plainfilename.h"
#include "track/inputfile.h"

#include <QFile>

namespace {

// Which lists the file being read has already restarted.
struct ReadState
{
    bool alarmsRestarted = false;
    bool windowsRestarted = false;
    bool speechRestarted = false;
};

bool inRange(qint64 v, qint64 lo, qint64 hi)
{
    return v >= lo && v <= hi;
}

// Metres in the file, millimetres in the record; the receiver keeps 32 bits.
qint32 millimetres(qint64 v)
{
    return qint32(v * 1000);
}

// One of the three lists as a file fills it: the file's first creating key empties the list,
// further ones add entries up to the limit, and the fill keys change only the most recent
// entry that this file has made.
template <typename Entry> class ListReader
{
public:
    ListReader(QVector<Entry> &list, bool &restarted, int limit)
        : m_list(list), m_restarted(restarted), m_limit(limit)
    {}
    void create(const Entry &entry)
    {
        if (!m_restarted) {
            m_list.clear();
            m_restarted = true;
        }
        if (m_list.size() < m_limit)
            m_list.append(entry);
    }
    Entry *current() { return m_restarted && !m_list.isEmpty() ? &m_list.last() : nullptr; }

private:
    QVector<Entry> &m_list;
    bool &m_restarted;
    int m_limit;
};

void applyListKey(DeviceConfig &c, ReadState &state, const QString &key, qint64 v, const QString &text)
{
    ListReader<AlarmEntry> alarms(c.alarms, state.alarmsRestarted, DeviceConfig::maxAlarms);
    ListReader<SilenceWindow> windows(c.silenceWindows, state.windowsRestarted,
                                      DeviceConfig::maxSilenceWindows);
    ListReader<SpeechEntry> speech(c.speechEntries, state.speechRestarted, DeviceConfig::maxSpeechEntries);

    if (key == QLatin1String("Alarm_Elev")) {
        AlarmEntry entry;
        entry.elevation = millimetres(v);
        alarms.create(entry);
    } else if (key == QLatin1String("Alarm_Type")) {
        if (AlarmEntry *entry = alarms.current())
            entry->type = quint8(v);
    } else if (key == QLatin1String("Alarm_File")) {
        if (AlarmEntry *entry = alarms.current())
            entry->file = text.left(DeviceConfig::initFileLength);
    } else if (key == QLatin1String("Win_Top")) {
        windows.create({millimetres(v), millimetres(v)});
    } else if (key == QLatin1String("Win_Bottom")) {
        if (SilenceWindow *window = windows.current())
            window->bottom = millimetres(v);
    } else if (key == QLatin1String("Sp_Mode")) {
        SpeechEntry entry;
        entry.mode = quint8(v);
        speech.create(entry);
    } else if (key == QLatin1String("Sp_Units")) {
        if (SpeechEntry *entry = speech.current())
            entry->units = quint8(v);
    } else if (key == QLatin1String("Sp_Dec")) {
        if (SpeechEntry *entry = speech.current())
            entry->decimals = qint32(v);
    }
}

void applyKey(DeviceConfig &c, ReadState &state, const QString &key, const QString &text)
{
    bool ok = false;
    qint64 v = text.toInt(&ok, 10);
    if (!ok)
        v = 0;

    if (key == QLatin1String("Mode")) {
        if (inRange(v, 0, 7) || v == 11)
            c.mode = quint8(v);
    } else if (key == QLatin1String("Min")) {
        c.min = qint32(v);
    } else if (key == QLatin1String("Max")) {
        c.max = qint32(v);
    } else if (key == QLatin1String("Limits")) {
        if (inRange(v, 0, 2))
            c.limits = quint8(v);
    } else if (key == QLatin1String("Volume")) {
        if (inRange(v, 0, 8))
            c.toneAttenuation = quint16(8 - v);
    } else if (key == QLatin1String("Mode_2")) {
        if (inRange(v, 0, 9) || v == 11)
            c.mode2 = quint8(v);
    } else if (key == QLatin1String("Min_Val_2")) {
        c.minVal2 = qint32(v);
    } else if (key == QLatin1String("Max_Val_2")) {
        c.maxVal2 = qint32(v);
    } else if (key == QLatin1String("Min_Rate")) {
        if (v >= 0)
            c.minRate = qint32(v * 65 / 100);
    } else if (key == QLatin1String("Max_Rate")) {
        if (v >= 0)
            c.maxRate = qint32(v * 65 / 100);
    } else if (key == QLatin1String("Flatline")) {
        if (inRange(v, 0, 1))
            c.flatline = quint8(v);
    } else if (key == QLatin1String("Sp_Rate")) {
        if (inRange(v, 0, 32))
            c.speechRate = quint16(v * 1000);
    } else if (key == QLatin1String("Sp_Volume")) {
        if (inRange(v, 0, 8))
            c.speechAttenuation = quint16(8 - v);
    } else if (key == QLatin1String("V_Thresh")) {
        c.vThreshold = qint32(v);
    } else if (key == QLatin1String("H_Thresh")) {
        c.hThreshold = qint32(v);
    } else if (key == QLatin1String("Use_SAS")) {
        if (inRange(v, 0, 1))
            c.useSas = quint8(v);
    } else if (key == QLatin1String("Window")) {
        c.windowAbove = millimetres(v);
        c.windowBelow = millimetres(v);
    } else if (key == QLatin1String("Win_Above")) {
        c.windowAbove = millimetres(v);
    } else if (key == QLatin1String("Win_Below")) {
        c.windowBelow = millimetres(v);
    } else if (key == QLatin1String("Lat")) {
        if (inRange(v, -900000000, 900000000))
            c.lat = qint32(v);
    } else if (key == QLatin1String("Lon")) {
        if (inRange(v, -1800000000, 1800000000))
            c.lon = qint32(v);
    } else if (key == QLatin1String("Bearing")) {
        if (inRange(v, 0, 360))
            c.bearing = quint16(v);
    } else if (key == QLatin1String("End_Nav")) {
        c.endNav = millimetres(v);
    } else if (key == QLatin1String("Max_Dist")) {
        if (inRange(v, 0, 10000))
            c.maxDist = quint16(v);
    } else if (key == QLatin1String("Min_Angle")) {
        if (inRange(v, 0, 360))
            c.minAngle = quint16(v);
    } else if (key == QLatin1String("DZ_Elev")) {
        c.dzElevation = millimetres(v);
    } else if (key == QLatin1String("Init_Mode")) {
        if (inRange(v, 0, 2))
            c.initMode = quint8(v);
    } else if (key == QLatin1String("Alt_Units")) {
        if (inRange(v, 0, 1))
            c.altUnits = quint8(v);
    } else if (key == QLatin1String("Alt_Step")) {
        if (v >= 0)
            c.altStep = qint32(v);
    } else if (key == QLatin1String("Init_File")) {
        c.initFile = text.left(DeviceConfig::initFileLength);
    } else {
        applyListKey(c, state, key, v, text);
    }
}

} // namespace

void DeviceConfig::resetConfig()
{
    DeviceConfig defaults;
    defaults.audioFolder = audioFolder;
    defaults.rootConfigPath = rootConfigPath;
    defaults.configFolder = configFolder;
    defaults.refusedFiles = refusedFiles;
    *this = defaults;
}

QString DeviceConfig::readConfigFile(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QFile file(path);
    // A pipe here would hold the simulation for ever, a huge file take its memory.
    const QString refused = InputFile::open(file, maxFileBytes);
    if (!refused.isEmpty()) {
        const QString note = QStringLiteral("%1: %2").arg(path, refused);
        if (InputFile::isRefusal(refused) && !refusedFiles.contains(note))
            refusedFiles.append(note);
        return refused;
    }
    ReadState state;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        if (raw.isEmpty())
            break;
        QString line = QString::fromUtf8(raw);
        const int comment = line.indexOf(QLatin1Char(';'));
        if (comment >= 0)
            line.truncate(comment);
        const QStringList pieces = line.split(QLatin1Char(':'));
        if (pieces.size() < 2)
            continue;
        applyKey(*this, state, pieces.at(0).trimmed(), pieces.at(1).trimmed());
    }
    return QString();
}

void DeviceConfig::switchConfig(const QString &name)
{
    initFile.clear();
    QString selected;
    if (!configFolder.isEmpty() && !name.isEmpty() && isPlainFileName(name))
        selected = configFolder + QLatin1Char('/') + name + QStringLiteral(".txt");
    resetConfig();
    readConfigFile(rootConfigPath);
    if (!selected.isEmpty())
        readConfigFile(selected);
}
