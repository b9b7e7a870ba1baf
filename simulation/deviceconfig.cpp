/*
 * Turns configuration text into the DeviceConfig record, one colon-separated line at a time. Each
 * line goes through applyKey, which tries the table of single-number keys first, then the initial
 * file name, then the keys that build the three lists. A file is laid over the values already
 * present, so the order of reading decides which value wins; switchConfig relies on this when it
 * resets, reads the root file and then the named one. ReadState lasts for one file and lets that
 * file replace inherited lists instead of extending them.
 */
#include "simulation/deviceconfig.h"

#include "simulation/plainfilename.h"
#include "track/inputfile.h"

#include <QFile>

#include <limits>

namespace {

// Which lists the file being read has already restarted.
struct ReadState
{
    // Set when this file first creates an alarm; the next file starts with a false flag and so
    // replaces the list in its turn.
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
    // The product is formed in 64 bits and then narrowed: 3000000 m gives 3000000000, which wraps
    // to -1294967296.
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
        // Clearing waits for the first creating key, so a file that never mentions a list leaves
        // the inherited one whole.
        if (!m_restarted) {
            m_list.clear();
            m_restarted = true;
        }
        // An entry beyond the limit is dropped, and the fill keys after it then act on the last
        // entry kept.
        if (m_list.size() < m_limit)
            m_list.append(entry);
    }
    // Null until this file has created an entry, so a fill key that comes too early cannot alter
    // an inherited one. Use the pointer at once: a later append may move the entries.
    Entry *current() { return m_restarted && !m_list.isEmpty() ? &m_list.last() : nullptr; }

private:
    QVector<Entry> &m_list;
    // A reference into ReadState, because a ListReader is built anew for each key and could not
    // remember the restart itself.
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
        // Both edges start at the same height, so the band has no thickness until Win_Bottom
        // lowers the second one.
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

// A key with one number: the values the receiver accepts (any other leaves the field as it
// was) and how the number goes into its field, converted to the record's units.
struct ScalarKey
{
    const char *name;
    qint64 low;
    qint64 high;
    qint64 alsoAccepted; // one value outside low..high that is taken too, or NoOther
    // Converts as well as stores: Volume 6 becomes an attenuation of 8 - 6 = 2, and Min_Rate 200
    // becomes 200 * 65 / 100 = 130.
    void (*store)(DeviceConfig &c, qint64 v);
};

constexpr qint64 Lowest = std::numeric_limits<int>::min();
constexpr qint64 Highest = std::numeric_limits<int>::max();
// One below the smallest int. Values are parsed as int, so none can equal it; the 64-bit type
// keeps the subtraction from overflowing.
constexpr qint64 NoOther = Lowest - 1;

// clang-format off
const ScalarKey ScalarKeys[] = {
    {"Mode",      0, 7,          11,      [](DeviceConfig &c, qint64 v) { c.mode = quint8(v); }},
    {"Min",       Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.min = qint32(v); }},
    {"Max",       Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.max = qint32(v); }},
    {"Limits",    0, 2,          NoOther, [](DeviceConfig &c, qint64 v) { c.limits = quint8(v); }},
    {"Volume",    0, 8,          NoOther, [](DeviceConfig &c, qint64 v) { c.toneAttenuation = quint16(8 - v); }},
    {"Mode_2",    0, 9,          11,      [](DeviceConfig &c, qint64 v) { c.mode2 = quint8(v); }},
    {"Min_Val_2", Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.minVal2 = qint32(v); }},
    {"Max_Val_2", Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.maxVal2 = qint32(v); }},
    {"Min_Rate",  0, Highest,    NoOther, [](DeviceConfig &c, qint64 v) { c.minRate = qint32(v * 65 / 100); }},
    {"Max_Rate",  0, Highest,    NoOther, [](DeviceConfig &c, qint64 v) { c.maxRate = qint32(v * 65 / 100); }},
    {"Flatline",  0, 1,          NoOther, [](DeviceConfig &c, qint64 v) { c.flatline = quint8(v); }},
    {"Sp_Rate",   0, 32,         NoOther, [](DeviceConfig &c, qint64 v) { c.speechRate = quint16(v * 1000); }},
    {"Sp_Volume", 0, 8,          NoOther, [](DeviceConfig &c, qint64 v) { c.speechAttenuation = quint16(8 - v); }},
    {"V_Thresh",  Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.vThreshold = qint32(v); }},
    {"H_Thresh",  Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.hThreshold = qint32(v); }},
    {"Use_SAS",   0, 1,          NoOther, [](DeviceConfig &c, qint64 v) { c.useSas = quint8(v); }},
    {"Window",    Lowest, Highest, NoOther,
     [](DeviceConfig &c, qint64 v) { c.windowAbove = c.windowBelow = millimetres(v); }},
    {"Win_Above", Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.windowAbove = millimetres(v); }},
    {"Win_Below", Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.windowBelow = millimetres(v); }},
    {"Lat",       -900000000, 900000000,   NoOther, [](DeviceConfig &c, qint64 v) { c.lat = qint32(v); }},
    {"Lon",       -1800000000, 1800000000, NoOther, [](DeviceConfig &c, qint64 v) { c.lon = qint32(v); }},
    {"Bearing",   0, 360,        NoOther, [](DeviceConfig &c, qint64 v) { c.bearing = quint16(v); }},
    {"End_Nav",   Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.endNav = millimetres(v); }},
    {"Max_Dist",  0, 10000,      NoOther, [](DeviceConfig &c, qint64 v) { c.maxDist = quint16(v); }},
    {"Min_Angle", 0, 360,        NoOther, [](DeviceConfig &c, qint64 v) { c.minAngle = quint16(v); }},
    {"DZ_Elev",   Lowest, Highest, NoOther, [](DeviceConfig &c, qint64 v) { c.dzElevation = millimetres(v); }},
    {"Init_Mode", 0, 2,          NoOther, [](DeviceConfig &c, qint64 v) { c.initMode = quint8(v); }},
    {"Alt_Units", 0, 1,          NoOther, [](DeviceConfig &c, qint64 v) { c.altUnits = quint8(v); }},
    {"Alt_Step",  0, Highest,    NoOther, [](DeviceConfig &c, qint64 v) { c.altStep = qint32(v); }},
};
// clang-format on

void applyKey(DeviceConfig &c, ReadState &state, const QString &key, const QString &text)
{
    bool ok = false;
    qint64 v = text.toInt(&ok, 10);
    // Text that is no decimal int counts as 0, which a key that accepts 0 then stores. Keys that
    // take a name use the text and ignore the number.
    if (!ok)
        v = 0;

    for (const ScalarKey &k : ScalarKeys) {
        if (key == QLatin1String(k.name)) {
            if (inRange(v, k.low, k.high) || v == k.alsoAccepted)
                k.store(c, v);
            // A known key ends here even when its value was rejected, so it is not tried as a list
            // key.
            return;
        }
    }
    if (key == QLatin1String("Init_File"))
        c.initFile = text.left(DeviceConfig::initFileLength);
    else
        applyListKey(c, state, key, v, text);
}

} // namespace

void DeviceConfig::resetConfig()
{
    // Starting from a fresh record resets every field not copied below. A new field that must
    // survive a reset or a switch needs its own line here.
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
        // Only refusals are noted for later display; other failures to open, such as a missing
        // file, are just returned. Comparing the whole note keeps repeated switches from listing
        // the same file again.
        if (InputFile::isRefusal(refused) && !refusedFiles.contains(note))
            refusedFiles.append(note);
        return refused;
    }
    ReadState state;
    while (!file.atEnd()) {
        const QByteArray raw = file.readLine();
        // An empty result before the end of the file means that reading failed; without this exit
        // the loop could spin for ever.
        if (raw.isEmpty())
            break;
        QString line = QString::fromUtf8(raw);
        // The comment is cut before the split so that a colon inside it does not count: "Mode: 2 ;
        // a:b" yields the key Mode and the value 2.
        const int comment = line.indexOf(QLatin1Char(';'));
        if (comment >= 0)
            line.truncate(comment);
        const QStringList pieces = line.split(QLatin1Char(':'));
        // Blank and comment-only lines have no colon left and are skipped. Of a line with several
        // colons, just the first two pieces are used.
        if (pieces.size() < 2)
            continue;
        applyKey(*this, state, pieces.at(0).trimmed(), pieces.at(1).trimmed());
    }
    return QString();
}

void DeviceConfig::switchConfig(const QString &name)
{
    initFile.clear();
    // Worked out before the reset, which empties the alarm list that a caller may have taken the
    // name from.
    QString selected;
    if (!configFolder.isEmpty() && !name.isEmpty() && isPlainFileName(name))
        selected = configFolder + QLatin1Char('/') + name + QStringLiteral(".txt");
    resetConfig();
    readConfigFile(rootConfigPath);
    // Read last so that its values win over the root file's. If the root file made three alarms
    // and this one creates a single alarm, one remains; if it creates none, the three stay.
    if (!selected.isEmpty())
        readConfigFile(selected);
}
