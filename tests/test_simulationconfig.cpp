/*
 * Tests how DeviceConfig turns the text of a device's configuration file into field values. Each
 * test writes small files into a temporary folder, has readConfigFile or switchConfig read them,
 * and compares the resulting fields with numbers written out by hand. The scalar tests are driven
 * by tables whose rows name a field as text, which one lookup function turns into a value. The
 * later tests build on state left by earlier reads: list entries, a second file read over the
 * first, and a reset that must spare the paths.
 */
#include "simulation/deviceconfig.h"
#include "tests/testfiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <limits>

namespace {

// The scalar fields a table row can name.
qint64 field(const DeviceConfig &c, const QString &name)
{
    // Built once, on the first call. Every lambda widens its member to qint64, so one table column
    // can hold the expected value whatever the member's own type is.
    static const QHash<QString, std::function<qint64(const DeviceConfig &)>> fields = {
        {"mode", [](const DeviceConfig &c) { return c.mode; }},
        {"min", [](const DeviceConfig &c) { return c.min; }},
        {"max", [](const DeviceConfig &c) { return c.max; }},
        {"limits", [](const DeviceConfig &c) { return c.limits; }},
        {"toneAttenuation", [](const DeviceConfig &c) { return c.toneAttenuation; }},
        {"mode2", [](const DeviceConfig &c) { return c.mode2; }},
        {"minVal2", [](const DeviceConfig &c) { return c.minVal2; }},
        {"maxVal2", [](const DeviceConfig &c) { return c.maxVal2; }},
        {"minRate", [](const DeviceConfig &c) { return c.minRate; }},
        {"maxRate", [](const DeviceConfig &c) { return c.maxRate; }},
        {"flatline", [](const DeviceConfig &c) { return c.flatline; }},
        {"speechRate", [](const DeviceConfig &c) { return c.speechRate; }},
        {"speechAttenuation", [](const DeviceConfig &c) { return c.speechAttenuation; }},
        {"vThreshold", [](const DeviceConfig &c) { return c.vThreshold; }},
        {"hThreshold", [](const DeviceConfig &c) { return c.hThreshold; }},
        {"useSas", [](const DeviceConfig &c) { return c.useSas; }},
        {"windowAbove", [](const DeviceConfig &c) { return c.windowAbove; }},
        {"windowBelow", [](const DeviceConfig &c) { return c.windowBelow; }},
        {"lat", [](const DeviceConfig &c) { return c.lat; }},
        {"lon", [](const DeviceConfig &c) { return c.lon; }},
        {"bearing", [](const DeviceConfig &c) { return c.bearing; }},
        {"endNav", [](const DeviceConfig &c) { return c.endNav; }},
        {"maxDist", [](const DeviceConfig &c) { return c.maxDist; }},
        {"minAngle", [](const DeviceConfig &c) { return c.minAngle; }},
        {"dzElevation", [](const DeviceConfig &c) { return c.dzElevation; }},
        {"initMode", [](const DeviceConfig &c) { return c.initMode; }},
        {"altUnits", [](const DeviceConfig &c) { return c.altUnits; }},
        {"altStep", [](const DeviceConfig &c) { return c.altStep; }},
    };
    // A name not in the table yields an empty std::function, and calling that throws
    // std::bad_function_call. A new table row therefore needs its field listed above first.
    return fields.value(name)(c);
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot ending in _data is not a test
// itself: it fills the table for the slot of the same name, which then runs once per row.
class TestSimulationConfig : public QObject
{
    Q_OBJECT

private slots:
    void scalarKeys_data();
    void scalarKeys();
    void everyKeyDefaultAndRange_data();
    void everyKeyDefaultAndRange();
    void textKeysAreCut();
    void listLimits();
    void listsRestartPerFile();
    void switchConfig_data();
    void switchConfig();
    void resetKeepsPaths();

private:
    // Shared by all tests and removed with the object. Tests use file names of their own inside
    // it, and the table-driven ones write the same name again for each row.
    QTemporaryDir m_dir;
};

void TestSimulationConfig::scalarKeys_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("expected");

    // An empty file changes nothing, so this row shows the value a new DeviceConfig starts with.
    QTest::newRow("default") << QByteArray() << "mode" << qint64(2);
    // A refused number leaves the default 2 in place; it is not clamped to 7, the top of the
    // normal range. The next row shows 11 as a single accepted value above that range.
    QTest::newRow("mode 8 out of range") << QByteArray("Mode: 8\n") << "mode" << qint64(2);
    QTest::newRow("mode 11 accepted") << QByteArray("Mode: 11\n") << "mode" << qint64(11);
    // Text that is no number counts as 0. As 0 is a valid mode it is stored, so the result differs
    // from that of an out-of-range number, which would leave 2.
    QTest::newRow("not a number gives 0") << QByteArray("Mode: fast\n") << "mode" << qint64(0);
    QTest::newRow("blanks and trailing comment")
        << QByteArray("  Mode : 3 ; pitch from total speed\n") << "mode" << qint64(3);
    QTest::newRow("CRLF line end") << QByteArray("Mode: 4\r\n") << "mode" << qint64(4);
    QTest::newRow("comment only") << QByteArray("; Mode: 4\n") << "mode" << qint64(2);
    QTest::newRow("no colon") << QByteArray("Mode 4\n") << "mode" << qint64(2);
    QTest::newRow("other case ignored") << QByteArray("mode: 4\nMODE: 5\n") << "mode" << qint64(2);
    QTest::newRow("further pieces ignored") << QByteArray("Mode: 5: 6\n") << "mode" << qint64(5);
    QTest::newRow("blank lines") << QByteArray("\n\n   \nMode: 1\n\n") << "mode" << qint64(1);
    QTest::newRow("last line without end") << QByteArray("Mode: 6") << "mode" << qint64(6);
    QTest::newRow("later value wins") << QByteArray("Mode: 1\nMode: 5\n") << "mode" << qint64(5);
    // The explicit length is needed because the data holds zero bytes, at which a plain C string
    // would end. The 17 bytes are the 16 written out plus the literal's closing zero. The stray
    // bytes around the key keep it from matching, so the default stays.
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe:\x01\n\x80Mode\x00: 3\n", 17) << "mode"
                                    << qint64(2);
    QTest::newRow("negative min") << QByteArray("Min: -250\n") << "min" << qint64(-250);
    QTest::newRow("limits 3 ignored") << QByteArray("Limits: 3\n") << "limits" << qint64(1);
    QTest::newRow("volume default") << QByteArray() << "toneAttenuation" << qint64(2);
    // The field holds attenuation, not volume: 8 minus the number in the file. Volume 0 gives 8,
    // the default attenuation 2 matches volume 6, and Sp_Volume 5 gives 3.
    QTest::newRow("volume 0 silences") << QByteArray("Volume: 0\n") << "toneAttenuation" << qint64(8);
    QTest::newRow("volume 9 ignored") << QByteArray("Volume: 9\n") << "toneAttenuation" << qint64(2);
    QTest::newRow("speech volume 5") << QByteArray("Sp_Volume: 5\n") << "speechAttenuation" << qint64(3);
    QTest::newRow("mode 2 of 10 ignored") << QByteArray("Mode_2: 10\n") << "mode2" << qint64(9);
    QTest::newRow("min rate scaled") << QByteArray("Min_Rate: 100\n") << "minRate" << qint64(65);
    // Rates are scaled by 65/100 in whole numbers: 99 * 65 = 6435, and 6435 / 100 drops the
    // remainder to give 64.
    QTest::newRow("min rate truncated") << QByteArray("Min_Rate: 99\n") << "minRate" << qint64(64);
    // The default 100 is already in the field's own scale, so it comes back as 100 and not as 65.
    QTest::newRow("negative min rate ignored") << QByteArray("Min_Rate: -5\n") << "minRate" << qint64(100);
    QTest::newRow("max rate default") << QByteArray() << "maxRate" << qint64(500);
    QTest::newRow("speech rate in ms") << QByteArray("Sp_Rate: 32\n") << "speechRate" << qint64(32000);
    QTest::newRow("speech rate 33 ignored") << QByteArray("Sp_Rate: 33\n") << "speechRate" << qint64(0);
    // Window sets both sides at once, and lengths are stored times 1000, so 50 becomes 50000. The
    // two rows that follow show a later Win_Below replacing one side only.
    QTest::newRow("window sets above") << QByteArray("Window: 50\n") << "windowAbove" << qint64(50000);
    QTest::newRow("window then below")
        << QByteArray("Window: 50\nWin_Below: 20\n") << "windowBelow" << qint64(20000);
    QTest::newRow("window then below keeps above")
        << QByteArray("Window: 50\nWin_Below: 20\n") << "windowAbove" << qint64(50000);
    QTest::newRow("lat at limit") << QByteArray("Lat: -900000000\n") << "lat" << qint64(-900000000);
    // One past the limit is refused as a whole: the field keeps its default 0 and does not stop at
    // 900000000.
    QTest::newRow("lat beyond limit") << QByteArray("Lat: 900000001\n") << "lat" << qint64(0);
    QTest::newRow("drop zone in mm") << QByteArray("DZ_Elev: 1200\n") << "dzElevation" << qint64(1200000);
    QTest::newRow("max dist beyond") << QByteArray("Max_Dist: 10001\n") << "maxDist" << qint64(10000);
    QTest::newRow("max dist unlimited") << QByteArray("Max_Dist: 0\n") << "maxDist" << qint64(0);
    QTest::newRow("negative alt step ignored") << QByteArray("Alt_Step: -1\n") << "altStep" << qint64(0);
}

void TestSimulationConfig::scalarKeys()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, field);
    QFETCH(qint64, expected);

    const QString path = m_dir.filePath(QStringLiteral("scalar.txt"));
    QVERIFY(writeFile(path, text));
    DeviceConfig config;
    config.readConfigFile(path);
    // The leading :: is needed because QFETCH has declared a local variable called field, which
    // hides the function.
    QCOMPARE(::field(config, field), expected);
}

void TestSimulationConfig::everyKeyDefaultAndRange_data()
{
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<qint64>("byDefault");
    QTest::addColumn<qint64>("lowest"); // the lowest number the file may give, and its value
    QTest::addColumn<qint64>("lowestValue");
    QTest::addColumn<qint64>("highest");
    QTest::addColumn<qint64>("highestValue");
    QTest::addColumn<bool>("bounded"); // the numbers just beyond both ends are refused
    // Held as qint64 so that the products below do not overflow: intMax * 65 is 139586437055, far
    // beyond 32 bits, and dividing by 100 gives the expected 1395864370.
    const qint64 intMin = std::numeric_limits<qint32>::min(), intMax = std::numeric_limits<qint32>::max();
    const auto row = [](const char *key, const char *field, qint64 byDefault, qint64 lowest,
                        qint64 lowestValue, qint64 highest, qint64 highestValue) {
        // Keys that take any number are tried at the ends of what the file can hold, or of
        // what fits the field in millimetres, where nothing beyond is refused.
        const bool bounded = lowest > std::numeric_limits<qint32>::min() && lowest != -2000000;
        // The key doubles as the row's name, so a failure report says which key went wrong.
        QTest::newRow(key) << QByteArray(key) << field << byDefault << lowest << lowestValue << highest
                           << highestValue << bounded;
    };
    // The receiver's defaults and accepted values, written out on their own (not taken from the
    // reader's table).
    row("Mode", "mode", 2, 0, 0, 7, 7);
    row("Min", "min", 0, intMin, intMin, intMax, intMax);
    row("Max", "max", 300, intMin, intMin, intMax, intMax);
    row("Limits", "limits", 1, 0, 0, 2, 2);
    // Lowest and highest refer to the number in the file, so the expected values run the other
    // way: volume 0 gives attenuation 8 and volume 8 gives 0.
    row("Volume", "toneAttenuation", 2, 0, 8, 8, 0);
    row("Mode_2", "mode2", 9, 0, 0, 9, 9);
    row("Min_Val_2", "minVal2", 300, intMin, intMin, intMax, intMax);
    row("Max_Val_2", "maxVal2", 1500, intMin, intMin, intMax, intMax);
    row("Min_Rate", "minRate", 100, 0, 0, intMax, intMax * 65 / 100);
    row("Max_Rate", "maxRate", 500, 0, 0, intMax, intMax * 65 / 100);
    row("Flatline", "flatline", 0, 0, 0, 1, 1);
    row("Sp_Rate", "speechRate", 0, 0, 0, 32, 32000);
    row("Sp_Volume", "speechAttenuation", 0, 0, 8, 8, 0);
    row("V_Thresh", "vThreshold", 1000, intMin, intMin, intMax, intMax);
    row("H_Thresh", "hThreshold", 0, intMin, intMin, intMax, intMax);
    row("Use_SAS", "useSas", 1, 0, 0, 1, 1);
    // 2000000 times 1000 is 2000000000, which still fits a signed 32-bit number with its top of
    // 2147483647. This row looks at windowBelow; the windowAbove half of the same key is checked
    // in scalarKeys.
    row("Window", "windowBelow", 0, -2000000, -2000000000, 2000000, 2000000000);
    row("Win_Above", "windowAbove", 0, -2000000, -2000000000, 2000000, 2000000000);
    row("Win_Below", "windowBelow", 0, -2000000, -2000000000, 2000000, 2000000000);
    row("Lat", "lat", 0, -900000000, -900000000, 900000000, 900000000);
    row("Lon", "lon", 0, -1800000000, -1800000000, 1800000000, 1800000000);
    // Both 0 and 360 are accepted and stored as given; 360 is not folded back to 0.
    row("Bearing", "bearing", 0, 0, 0, 360, 360);
    row("End_Nav", "endNav", 0, -2000000, -2000000000, 2000000, 2000000000);
    row("Max_Dist", "maxDist", 10000, 0, 0, 10000, 10000);
    row("Min_Angle", "minAngle", 5, 0, 0, 360, 360);
    row("DZ_Elev", "dzElevation", 0, -2000000, -2000000000, 2000000, 2000000000);
    row("Init_Mode", "initMode", 0, 0, 0, 2, 2);
    row("Alt_Units", "altUnits", 1, 0, 0, 1, 1);
    row("Alt_Step", "altStep", 0, 0, 0, intMax, intMax);
}

// Every scalar key: its default, both ends of what it accepts, and the numbers just beyond,
// which leave the default in place.
void TestSimulationConfig::everyKeyDefaultAndRange()
{
    QFETCH(QByteArray, key);
    QFETCH(QString, field);
    QFETCH(qint64, byDefault);
    QFETCH(qint64, lowest);
    QFETCH(qint64, lowestValue);
    QFETCH(qint64, highest);
    QFETCH(qint64, highestValue);
    QFETCH(bool, bounded);
    const QString path = m_dir.filePath(QStringLiteral("key.txt"));
    // Each call starts from a new DeviceConfig. A refused number therefore shows the default, and
    // not a value left from the call before.
    const auto read = [&](qint64 number) {
        QTest::qVerify(writeFile(path, key + ": " + QByteArray::number(number) + '\n'), "writeFile", "",
                       __FILE__, __LINE__); // no return value here to stop with
        DeviceConfig config;
        config.readConfigFile(path);
        return ::field(config, field);
    };
    // Checked on an object that has read no file, so the default comes from construction alone.
    QCOMPARE(::field(DeviceConfig(), field), byDefault);
    QCOMPARE(read(lowest), lowestValue);
    QCOMPARE(read(highest), highestValue);
    // For unbounded keys the row ends here, since the numbers past their ends are not expected to
    // be refused.
    if (!bounded)
        return;
    QCOMPARE(read(lowest - 1), byDefault);
    // The upper check is left out where the highest number is already the 32-bit maximum, as for
    // Min_Rate, Max_Rate and Alt_Step. Those keys are tested beyond their lower end only, with -1.
    if (highest < std::numeric_limits<qint32>::max() && highest + 1 != 11) // mode 11 is taken too
        QCOMPARE(read(highest + 1), byDefault);
}

void TestSimulationConfig::textKeysAreCut()
{
    const QString path = m_dir.filePath(QStringLiteral("text.txt"));
    // Text values keep their first 8 characters, counted after the blanks around them and the
    // comment are gone: "startclip99" becomes "startcli". Alarm_Elev has to come before
    // Alarm_File, because it creates the entry that the file name goes into.
    QVERIFY(writeFile(path, "Init_File: startclip99\nAlarm_Elev: 1000\nAlarm_File:  longname12 ; comment\n"));
    DeviceConfig config;
    config.readConfigFile(path);
    QCOMPARE(config.initFile, QStringLiteral("startcli"));
    QCOMPARE(config.alarms.size(), 1);
    QCOMPARE(config.alarms.at(0).file, QStringLiteral("longname"));
}

void TestSimulationConfig::listLimits()
{
    QByteArray text = "Alarm_Type: 4\nWin_Bottom: 1\nSp_Units: 0\nSp_Dec: 2\n"; // no entry yet: ignored
    // Eleven alarms for a list that holds ten. Elevation and type both follow from i, so each
    // entry shows which pair of lines it came from.
    for (int i = 1; i <= 11; ++i)
        text +=
            "Alarm_Elev: " + QByteArray::number(i * 100) + "\nAlarm_Type: " + QByteArray::number(i) + "\n";
    // The second window gets no Win_Bottom, and the third Win_Top exceeds the two windows the list
    // holds.
    text += "Win_Top: 900\nWin_Bottom: 800\nWin_Top: 700\nWin_Top: 600\n";
    text += "Sp_Mode: 0\nSp_Units: 2\nSp_Dec: 0\nSp_Mode: 1\nSp_Mode: 4\nSp_Mode: 11\n";
    const QString path = m_dir.filePath(QStringLiteral("lists.txt"));
    QVERIFY(writeFile(path, text));

    DeviceConfig config;
    config.readConfigFile(path);
    QCOMPARE(config.alarms.size(), 10);
    QCOMPARE(config.alarms.at(0).elevation, 100000);
    QCOMPARE(config.alarms.at(0).type, quint8(1));
    QCOMPARE(config.alarms.at(9).elevation, 1000000);
    // The eleventh elevation made no entry; its type went to the most recent one.
    QCOMPARE(config.alarms.at(9).type, quint8(11));

    QCOMPARE(config.silenceWindows.size(), 2);
    QCOMPARE(config.silenceWindows.at(0).top, 900000);
    QCOMPARE(config.silenceWindows.at(0).bottom, 800000);
    // A window without a Win_Bottom has its bottom at its own top: 700 in the file, 700000 here.
    QCOMPARE(config.silenceWindows.at(1).bottom, 700000);

    QCOMPARE(config.speechEntries.size(), 3);
    QCOMPARE(config.speechEntries.at(0).units, quint8(2));
    QCOMPARE(config.speechEntries.at(0).decimals, 0);
    QCOMPARE(config.speechEntries.at(1).mode, quint8(1));
    // Units and decimals belong to one entry. The second starts again at 1 and 1 and does not
    // inherit the 2 and 0 given to the first.
    QCOMPARE(config.speechEntries.at(1).units, quint8(1));
    QCOMPARE(config.speechEntries.at(1).decimals, 1);
    QCOMPARE(config.speechEntries.at(2).mode, quint8(4));
}

void TestSimulationConfig::listsRestartPerFile()
{
    const QString root = m_dir.filePath(QStringLiteral("root.txt"));
    const QString selected = m_dir.filePath(QStringLiteral("selected.txt"));
    QVERIFY(writeFile(root,
                      "Mode: 1\nAlarm_Elev: 1000\nAlarm_Elev: 2000\nSp_Mode: 0\nSp_Mode: 1\nWin_Top: 500\n"));
    // Alarm_Type before this file's first Alarm_Elev must not change the root's entries.
    QVERIFY(writeFile(selected, "Alarm_Type: 3\nAlarm_Elev: 300\nAlarm_Type: 2\nVolume: 4\n"));

    DeviceConfig config;
    config.readConfigFile(root);
    config.readConfigFile(selected);
    // No test writes this name. Reading a file that does not exist must leave everything from the
    // two earlier reads as it was.
    config.readConfigFile(m_dir.filePath(QStringLiteral("missing.txt")));
    // The selected file sets no Mode, so the root's value shows through.
    QCOMPARE(config.mode, quint8(1));
    QCOMPARE(config.toneAttenuation, quint16(4));
    // The first Alarm_Elev of the second file discards both alarms of the root, leaving only its
    // own. Speech entries and silence windows survive below, because that file names none.
    QCOMPARE(config.alarms.size(), 1);
    QCOMPARE(config.alarms.at(0).elevation, 300000);
    QCOMPARE(config.alarms.at(0).type, quint8(2));
    QCOMPARE(config.speechEntries.size(), 2);
    QCOMPARE(config.silenceWindows.size(), 1);

    // Reading the root again restarts its lists instead of appending to them.
    config.readConfigFile(root);
    QCOMPARE(config.alarms.size(), 2);
    QCOMPARE(config.speechEntries.size(), 2);
}

void TestSimulationConfig::switchConfig_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("selectedRead");

    QTest::newRow("plain name") << "next" << true;
    // An empty name selects no file, which leaves the root configuration alone in effect.
    QTest::newRow("empty name") << "" << false;
    QTest::newRow("parent folder") << "../outer" << false;
    QTest::newRow("sub folder") << "sub/next" << false;
    // The name is sub\next. The backslash separates folders on Windows but is an ordinary file
    // name character on other systems, and it must be refused on both.
    QTest::newRow("backslash") << "sub\\next" << false;
}

void TestSimulationConfig::switchConfig()
{
    QFETCH(QString, name);
    QFETCH(bool, selectedRead);

    // A folder for each row, so that the files placed outside the configuration folder cannot mix
    // with those of other tests.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("configs/sub")));
    const QString folder = dir.filePath(QStringLiteral("configs"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("root.txt")), "Mode: 1\nSp_Mode: 4\n"));
    // Every candidate file sets the same values, so only the folder rule decides.
    const QByteArray selected = "Mode: 5\nInit_File: hello\n";
    // The .txt ending is not part of the name passed to switchConfig. These files sit where the
    // refused names would lead, so a name let through by mistake would find a file and show up as
    // mode 5.
    QVERIFY(writeFile(folder + QStringLiteral("/next.txt"), selected));
    QVERIFY(writeFile(folder + QStringLiteral("/sub/next.txt"), selected));
    QVERIFY(writeFile(folder + QStringLiteral("/sub\\next.txt"), selected));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("outer.txt")), selected));

    DeviceConfig config;
    // switchConfig works from these two paths, so both must be set before the call.
    config.rootConfigPath = dir.filePath(QStringLiteral("root.txt"));
    config.configFolder = folder;
    config.maxDist = 5; // not in either file: the switch resets it
    // The root file has no Init_File line, so for a refused name only the reset can clear this
    // text.
    config.initFile = QStringLiteral("stale");
    config.switchConfig(name);

    QCOMPARE(config.maxDist, quint16(10000));
    // The single entry comes from the root file, which is read for every row. The selected file
    // has no Sp_Mode and so leaves it in place.
    QCOMPARE(config.speechEntries.size(), 1);
    // A refused name is no failure of the whole switch: the root's mode 1 applies, and not the
    // default 2.
    QCOMPARE(config.mode, quint8(selectedRead ? 5 : 1));
    QCOMPARE(config.initFile, selectedRead ? QStringLiteral("hello") : QString());
    QCOMPARE(config.configFolder, folder);
}

void TestSimulationConfig::resetKeepsPaths()
{
    DeviceConfig config;
    config.audioFolder = QStringLiteral("clips");
    config.rootConfigPath = QStringLiteral("root.txt");
    config.configFolder = QStringLiteral("configs");
    // Any value other than the default 2 would do here; it makes the reset visible.
    config.mode = 0;
    config.alarms.append(AlarmEntry());
    config.initFile = QStringLiteral("x");
    config.resetConfig();
    QCOMPARE(config.mode, quint8(2));
    QVERIFY(config.alarms.isEmpty());
    QVERIFY(config.initFile.isEmpty());
    // The paths say where configurations and clips are found, and switchConfig depends on them
    // outliving the reset it performs before reading.
    QCOMPARE(config.audioFolder, QStringLiteral("clips"));
    QCOMPARE(config.rootConfigPath, QStringLiteral("root.txt"));
    QCOMPARE(config.configFolder, QStringLiteral("configs"));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSimulationConfig)
#include "test_simulationconfig.moc"
