/*
 * Tests a track logbook, which is a SQLite database plus a folder of CSV copies, each named by the
 * MD5 of its bytes. Tests build small tracks from fixed rows, import them into a store under a
 * temporary folder made for that test, and check the outcome through the store's calls and through
 * a separate Peek connection that runs raw SQL. Failures come from files or folders put in the way
 * and from triggers that abort one chosen statement. The last tests run the command-line tool as a
 * child process and compare its exit code, its output and the logbook it leaves.
 */
#include "logbook/trackmetadata.h"
#include "logbook/tracksearch.h"
#include "logbook/trackstore.h"
#include "logbook/trackstorevalues.h"
#include "tests/logbookpeek.h"
#include "tests/testfiles.h"
#include "track/trackreader.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Joins the three given fields with a fixed tail of eleven, which makes the 14 fields a row needs.
// The text is not checked, so a caller can pass a time that does not parse.
QByteArray row(const char *time, const char *lat, const char *lon)
{
    // The first operand has to be a QByteArray: adding a char to a plain pointer would move the
    // pointer instead of joining text.
    return QByteArray(time) + ',' + lat + ',' + lon +
           ",1000.000,10.000,5.000,20.000,3.000,4.000,0.500,45.00000,1.00000,3,9\n";
}

// Four fixes 200, 200 and 400 ms apart; the smallest latitude and longitude need truncation.
QByteArray fourRowTrack()
{
    // Each call returns the same bytes, so tests call it again to get the expected MD5 or the
    // expected copy. Changing a digit here changes the figures in importedRowMetadata.
    return TrackFileHeader + row("2019-05-10T12:34:56.200Z", "47.12345678", "-122.98765432") +
           row("2019-05-10T12:34:56.400Z", "47.2000000", "-122.5000000") +
           row("2019-05-10T12:34:56.600Z", "47.5000000", "-122.7000000") +
           row("2019-05-10T12:34:57.000Z", "47.2500000", "-122.6000000");
}

// Only the time varies, so different times give different bytes and therefore different tracks,
// while the same time gives the same track again.
QByteArray oneRowTrack(const char *time)
{
    return TrackFileHeader + row(time, "10.0000000", "20.0000000");
}

// Runs kestrova-tool import with the arguments; its exit code, or -1 when it did not finish.
int runImportTool(const QStringList &args, QByteArray *out, QByteArray *err)
{
    QProcess tool;
    // The child inherits this process's environment, including the TMPDIR that init sets, so its
    // temporary files show up in leftovers() too.
    tool.start(QStringLiteral(KV_TOOL_PATH), QStringList{QStringLiteral("import")} + args);
    // This is also false when the tool could not be started at all. In both cases out and err keep
    // what they held before.
    if (!tool.waitForFinished(60000))
        return -1;
    *out = tool.readAllStandardOutput();
    *err = tool.readAllStandardError();
    // An exit code means nothing after a crash, so a crash becomes -1 as well and cannot be
    // mistaken for one of the tool's own codes. The output is copied by then and can still be
    // inspected.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Probes the reader with a track known to be good. A test whose figures depend on real samples
// skips itself when this is false instead of failing.
bool readerAvailable()
{
    return !readTrackSamples(fourRowTrack()).track.isEmpty();
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table for the slot of the same name, which then runs once per table row, with init and cleanup
// around each run. No state therefore passes from one row to the next through the temporary
// folder.
class TestTrackStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void schemaCreated();
    void olderSchemaGetsLaterColumns();
    void openFailures_data();
    void openFailures();
    void storesHaveTheirOwnConnections();

    void importRunsStepsInOrder();
    void importedRowMetadata();
    void metadata_data();
    void metadata();
    void invalidEndTimesLeaveTheirValuesEmpty_data();
    void invalidEndTimesLeaveTheirValuesEmpty();
    void reimport_data();
    void reimport();
    void unreadableFile_data();
    void unreadableFile();
    void failedImportLeavesNothing_data();
    void failedImportLeavesNothing();
    void failedFreshImportKeepsEarlierTrack();
    void copyLeftWithoutRowIsTakenBack();
    void reimportRepairsTheCopy_data();
    void reimportRepairsTheCopy();
    void copiesArePrivate();

    void trackValues_data();
    void trackValues();
    void valueColumnsAreFixed();
    void descriptionKeptAsTyped();
    void search_data();
    void search();
    void deleteTracks();
    void loadTrack();
    void folderOrderAndCancel();
    void folderReadersKeepTheOrder_data();
    void folderReadersKeepTheOrder();

    void toolImport();
    void toolImportEscapesNamesAndWarns();
    void toolUsageAndOpenFailure();
    void toolRefusesAFileThatIsNoTrackLog();
    void toolReadsSettings();

private:
    // Takes a relative path only, since QTemporaryDir refuses absolute ones, and needs the folder
    // that init creates.
    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    // init does not create this folder. Opening a store has to make it, and some tests put a file
    // in its place to make that fail.
    QString base() const { return path(QStringLiteral("base")); }
    // Whatever an import may have left behind: system temporary files and partial copies.
    QStringList leftovers() const;
    ImportResult import(TrackStore &store, const QString &name, const QByteArray &bytes,
                        bool useDatabase = true);

    // Held by pointer so that each test can have a new folder; destroying the object deletes the
    // folder with everything in it.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestTrackStore::initTestCase()
{
    // A failure here makes Qt Test skip all the test functions, so a missing SQLite driver gives
    // one clear message instead of a failure in nearly every test.
    QVERIFY(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")));
}

void TestTrackStore::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // No import may leave anything in the system's temporary folder; give them one to watch.
    QDir().mkpath(path(QStringLiteral("tmp")));
    // On Unix Qt takes the folder for temporary files from this variable, so a stray file lands
    // where leftovers() looks and not among those of other programs.
    qputenv("TMPDIR", path(QStringLiteral("tmp")).toLocal8Bit());
}

void TestTrackStore::cleanup()
{
    // Deletes the test's databases and copies. The stores are local to the test functions, so they
    // are closed by the time this runs.
    m_dir.reset();
}

// Gathers names from two places and leaves the judgement to the caller, which expects an empty
// list. A folder that does not exist adds nothing, so this also works when the logbook was never
// opened.
QStringList TestTrackStore::leftovers() const
{
    // Every kind of entry counts here, hidden ones and folders included, because nothing at all
    // should remain in the temporary folder.
    QStringList found =
        QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    const QDir tracks(base() + QStringLiteral("/Kestrova/Tracks"));
    // Finished copies belong in the track folder, so only names ending in .part are counted as
    // remains here.
    found += tracks.entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden);
    return found;
}

// Writes the bytes to a file in the folder "in", beside the base folder, and imports that file.
// The name matters because it becomes the description of a new track, while the bytes alone decide
// which track it is. Using a name twice overwrites the earlier input file.
ImportResult TestTrackStore::import(TrackStore &store, const QString &name, const QByteArray &bytes,
                                    bool useDatabase)
{
    const QString file = path(QStringLiteral("in/") + name);
    // A failed write is recorded against the running test, but the import below still takes place.
    QTest::qVerify(writeFile(file, bytes), "writeFile", "", __FILE__,
                   __LINE__); // no return value here to stop with
    ImportOptions options;
    options.useDatabase = useDatabase;
    return store.importFile(file, options);
}

// Opens a logbook where nothing exists yet, so the folders, the database and its table must all
// come from openDatabase.
void TestTrackStore::schemaCreated()
{
    TrackStore store;
    const StoreResult opened = store.openDatabase(base());
    QVERIFY(opened.ok());
    QVERIFY(store.isOpen());
    QCOMPARE(store.databaseFileName(), base() + QStringLiteral("/Kestrova/Kestrova.db"));
    QVERIFY(QFileInfo::exists(store.databaseFileName()));

    // The table's layout is what other versions of the program read: names, types, order.
    Peek peek(store.databaseFileName());
    // SQLite lists the columns in table order, so this one comparison covers names, types and
    // order. Types are put in lower case because their spelling in the schema does not matter to
    // SQLite.
    QCOMPARE(
        peek.column(QStringLiteral("SELECT name || ' ' || lower(type) FROM pragma_table_info('files')")),
        QStringList({"id integer", "file_name text", "description text", "start_time text",
                     "duration integer", "sample_period integer", "min_lat integer", "max_lat integer",
                     "min_lon integer", "max_lon integer", "import_time text", "exit text", "ground real",
                     "course real", "wind_e real", "wind_n real", "t_min real", "t_max real"}));
    QCOMPARE(peek.column(QStringLiteral("SELECT pk FROM pragma_table_info('files') WHERE name = 'id'")),
             QStringList{"1"});
    // Rows from findTracks are read by position, for example index 2 for the description, so the
    // list of field names has to follow the table exactly.
    QCOMPARE(trackFields(), peek.column(QStringLiteral("SELECT name FROM pragma_table_info('files')")));
}

// Starts from a table of eleven columns that holds one row. Opening it must add the seven missing
// columns, exit to t_max, behind the others and leave the row as it was.
void TestTrackStore::olderSchemaGetsLaterColumns()
{
    const QString dbFile = base() + QStringLiteral("/Kestrova/Kestrova.db");
    // SQLite creates a missing database file but not the folders above it, and no store has run
    // yet to make them.
    QDir().mkpath(QFileInfo(dbFile).absolutePath());
    {
        // The extra scope closes this connection before a store opens the same file and alters the
        // table.
        Peek old(dbFile);
        QVERIFY(old.exec(QStringLiteral(
            "CREATE TABLE files (id integer primary key, file_name text, description text, start_time text, "
            "duration integer, sample_period integer, min_lat integer, max_lat integer, min_lon integer, "
            "max_lon integer, import_time text)")));
        QVERIFY(old.exec(QStringLiteral("INSERT INTO files (file_name, description) VALUES "
                                        "('0123456789abcdef0123456789abcdef', 'old jump')")));
    }
    for (int run = 0; run < 2; ++run) { // a second start finds every column there
        TrackStore store;
        QVERIFY(store.openDatabase(base()).ok());
    }
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    Peek peek(dbFile);
    // Added columns go to the end of a table, so equality with trackFields() also shows that they
    // were added in the same order a new table has.
    QCOMPARE(peek.column(QStringLiteral("SELECT name FROM pragma_table_info('files')")), trackFields());
    QCOMPARE(store.trackDescription(QStringLiteral("0123456789abcdef0123456789abcdef")),
             QStringLiteral("old jump"));
    // Writing to one of the added columns shows that it can be used and is not just listed.
    QVERIFY(store
                .writeTrackValue(QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("ground"),
                                 QStringLiteral("12.500"))
                .ok());
    // The column is of type real, so the text 12.500 need not come back digit for digit; the
    // values are compared as numbers.
    QCOMPARE(
        store.readTrackValue(QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("ground"))
            .value.toDouble(),
        12.5);
}

void TestTrackStore::openFailures_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("base folder is a file") << "base is a file";
    QTest::newRow("database file is not a database") << "corrupt database";
    QTest::newRow("database path is a folder") << "database is a folder";
}

// The fault text from the table chooses what is put in the way before the store opens: a file
// instead of the base folder, a database file of 4096 equal bytes without the SQLite header, or a
// folder at the database's own path.
void TestTrackStore::openFailures()
{
    QFETCH(QString, fault);
    if (fault == QLatin1String("base is a file"))
        QVERIFY(writeFile(base(), "not a folder"));
    else if (fault == QLatin1String("corrupt database"))
        QVERIFY(writeFile(base() + QStringLiteral("/Kestrova/Kestrova.db"), QByteArray(4096, '\x5a')));
    else
        QDir().mkpath(base() + QStringLiteral("/Kestrova/Kestrova.db"));

    TrackStore store;
    const StoreResult opened = store.openDatabase(base());
    QVERIFY(!store.isOpen());
    // One failure must give one message, not a further one for each later step that could not run.
    QCOMPARE(opened.messages.size(), 1);
    QCOMPARE(opened.messages[0].title, QStringLiteral("Failed to open database"));
    QVERIFY(!opened.messages[0].text.isEmpty());

    // Everything afterwards reports its failure and goes on working.
    const ImportResult imported = import(store, QStringLiteral("a.csv"), fourRowTrack());
    QVERIFY(!imported.ok());
    QVERIFY(!imported.stored);
    // The import does not repeat the message about opening. It reports the first statement that
    // could not run, which is why the title differs from the one above.
    QCOMPARE(imported.messages[0].title, QStringLiteral("Query failed"));
    // The import got as far as a database call before it failed, so this checks that it left no
    // temporary file or partial copy on the way.
    QVERIFY(leftovers().isEmpty());
    const TrackValueRead value = store.readTrackValue(imported.trackName, QStringLiteral("ground"));
    QVERIFY(value.value.isEmpty());
    QCOMPARE(value.messages.size(), 1); // each call carries its own failure
    QCOMPARE(store.writeTrackValue(imported.trackName, QStringLiteral("ground"), QStringLiteral("1"))
                 .messages.size(),
             1);
    // The pipeline's view of the values gathers the failures for the operation that made it.
    QVector<StoreMessage> failures;
    // This object puts its messages into the vector it is given, so that list has to outlive it.
    // The failed read and the failed write below add one message each, which makes the two
    // expected.
    TrackStoreValues values(store, failures);
    QVERIFY(values.trackValue(imported.trackName, QStringLiteral("ground")).isEmpty());
    QVERIFY(!values.setTrackValue(imported.trackName, QStringLiteral("ground"), QStringLiteral("1")));
    QCOMPARE(failures.size(), 2);
    QVector<StoreMessage> readOnlyFailures;
    // The const reference makes the constructor take the store as read-only. Setting a value
    // through that view must return false and add a message, not fail silently.
    const TrackStore &readOnly = store;
    QVERIFY(!TrackStoreValues(readOnly, readOnlyFailures)
                 .setTrackValue(imported.trackName, QStringLiteral("ground"), QStringLiteral("1")));
    QCOMPARE(readOnlyFailures.size(), 1);
    QVERIFY(!store.findTracks(QString()).messages.isEmpty());
    QVERIFY(!store.setTrackDescription(imported.trackName, QStringLiteral("x")).ok());
}

// Qt keeps database connections in one registry for the whole process, under names. Two stores
// open at once therefore need different names, and a destroyed store must take its own name out
// again.
void TestTrackStore::storesHaveTheirOwnConnections()
{
    // Compared again after both stores are gone; a connection left registered would show up as an
    // extra name.
    const QStringList before = QSqlDatabase::connectionNames();
    {
        TrackStore first;
        TrackStore second;
        QVERIFY(first.openDatabase(path(QStringLiteral("one"))).ok());
        QVERIFY(second.openDatabase(path(QStringLiteral("two"))).ok());
        // Adding a connection under a name already in use replaces the old one, so with a shared
        // name the second store would cut off the first.
        QVERIFY(first.connectionName() != second.connectionName());
        const ImportResult r = import(first, QStringLiteral("a.csv"), fourRowTrack());
        QVERIFY(r.stored);
        QCOMPARE(first.findTracks(QString()).rows.size(), 1);
        QCOMPARE(second.findTracks(QString()).rows.size(), 0);
        // Reopening elsewhere leaves the old logbook where it was.
        QVERIFY(first.openDatabase(path(QStringLiteral("two"))).ok());
        // The first store now looks at the second folder, where nothing was imported, so the track
        // it stored before must not appear.
        QCOMPARE(first.findTracks(QString()).rows.size(), 0);
    }
    QCOMPARE(QSqlDatabase::connectionNames(), before);
}

// Uses the loaded hook to look at the logbook in the middle of an import, then checks the end
// state. The order seen is: read the file, insert the row, call the hook, and only then write the
// copy and the metadata.
void TestTrackStore::importRunsStepsInOrder()
{
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const QByteArray bytes = fourRowTrack();
    const QString file = path(QStringLiteral("in/Jump 1.csv"));
    QVERIFY(writeFile(file, bytes));
    const QString name = md5(bytes);

    ImportOptions options;
    int calls = 0;
    options.loaded = [&](const ImportResult &soFar) {
        // Counted before the checks, because a failing QCOMPARE returns from the lambda only and
        // the import goes on. The count after the import shows that the hook ran exactly once.
        ++calls;
        // The track is read and its row exists, but neither copy nor metadata are there yet.
        QCOMPARE(soFar.trackName, name);
        QVERIFY(soFar.isNew);
        QVERIFY(!QFileInfo::exists(store.trackFileName(name)));
        // The description is written with the metadata, so it is still empty at this point
        // although the row exists.
        QVERIFY(store.trackDescription(name).isEmpty());
        // A value written from the hook must survive the steps that follow; it is read back after
        // the import. This would break if a later step filled t_min again.
        QVERIFY(
            store.writeTrackValue(name, QStringLiteral("t_min"), QStringLiteral("2019-05-10T12:34:56.400Z"))
                .ok());
    };
    const ImportResult r = store.importFile(file, options);
    QCOMPARE(calls, 1);
    QVERIFY(r.ok());
    QVERIFY(r.loaded && r.stored && r.isNew);
    QCOMPARE(r.trackName, name);
    // For a new track the description is the file's name with its extension and without its
    // folder.
    QCOMPARE(r.description, QStringLiteral("Jump 1.csv"));

    QCOMPARE(store.trackFileName(name),
             base() + QStringLiteral("/Kestrova/Tracks/") + name + QStringLiteral(".csv"));
    QCOMPARE(readFile(store.trackFileName(name)), bytes);
    QCOMPARE(store.readTrackValue(name, QStringLiteral("t_min")).value,
             QStringLiteral("2019-05-10T12:34:56.400Z"));
    Peek peek(store.databaseFileName());
    // The name can be put into the SQL directly because it is an MD5 in hexadecimal and holds no
    // quotes.
    const QStringList importTime =
        peek.column(QStringLiteral("SELECT import_time FROM files WHERE file_name = '%1'").arg(name));
    QCOMPARE(importTime.size(), 1);
    // The time of the import differs on each run, so only its form is checked: an ISO date that
    // parses and, by the Z below, is in UTC.
    QVERIFY(QDateTime::fromString(importTime[0], Qt::ISODateWithMs).isValid());
    QVERIFY(importTime[0].endsWith(QLatin1Char('Z')));
    QVERIFY(leftovers().isEmpty());
}

void TestTrackStore::importedRowMetadata()
{
    if (!readerAvailable())
        QSKIP("the track reader in this build yields no samples");
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const ImportResult r = import(store, QStringLiteral("a.csv"), fourRowTrack());
    QVERIFY(r.ok());
    QCOMPARE(r.read.track.size(), 4);
    Peek peek(store.databaseFileName());
    // The duration runs from 56.200 to 57.000 s, which is 800 ms. The gaps are 200, 200 and 400 ms
    // with a median of 200. Coordinates are degrees times ten million, cut off: 47.12345678 gives
    // 471234567.8 and is stored as 471234567, and -122.98765432 becomes -1229876543. Joining with
    // || turns the whole text into NULL if one column is NULL, so a missing value fails here too.
    QCOMPARE(peek.column(
                 QStringLiteral("SELECT start_time || '|' || duration || '|' || sample_period || '|' || "
                                "min_lat || '|' || max_lat || '|' || min_lon || '|' || max_lon FROM files")),
             QStringList{"2019-05-10T12:34:56.200Z|800|200|471234567|475000000|-1229876543|-1225000000"});
}

void TestTrackStore::metadata_data()
{
    QTest::addColumn<QVector<qint64>>("times");
    QTest::addColumn<QVector<double>>("lats");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("period");
    QTest::addColumn<qint64>("minLat");
    QTest::addColumn<qint64>("maxLat");

    // One sample has no gap to measure, so both duration and period are 0 and the track still
    // counts as valid.
    QTest::newRow("one sample") << QVector<qint64>{1000} << QVector<double>{10} << qint64(0) << qint64(0)
                                << qint64(100000000) << qint64(100000000);
    // The gaps are 200, 200, 400 and 200 ms. The median stays at 200, where the mean would be 250.
    QTest::newRow("200 ms with one 400 ms gap")
        << QVector<qint64>{0, 200, 400, 800, 1000} << QVector<double>{1, 2, 3, 4, 5} << qint64(1000)
        << qint64(200) << qint64(10000000) << qint64(50000000);
    // The gaps are 100 and 300 ms. With two values the upper one is taken, so the result is 300
    // and not the average of 200.
    QTest::newRow("even count takes the upper median")
        << QVector<qint64>{0, 100, 400} << QVector<double>{0, 0, 0} << qint64(400) << qint64(300) << qint64(0)
        << qint64(0);
    // Both signs are needed to tell truncation from rounding down: -471234567.8 must become
    // -471234567, while rounding down would give -471234568.
    QTest::newRow("truncation towards zero")
        << QVector<qint64>{0, 200} << QVector<double>{47.12345678, -47.12345678} << qint64(200) << qint64(200)
        << qint64(-471234567) << qint64(471234567);
    // The duration is last minus first, 200 - 1000 = -800, and is not made positive. The gaps are
    // -1000 and 200, of which the upper median is 200.
    QTest::newRow("times out of order") << QVector<qint64>{1000, 0, 200} << QVector<double>{0, 0, 0}
                                        << qint64(-800) << qint64(200) << qint64(0) << qint64(0);
    // Coordinates from a damaged file: nothing undefined, NaN takes no part.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Converting a double that does not fit into a 64-bit integer is undefined in C++, so 1e300 is
    // held at 9000000000000000000, just below the type's limit. The NaN is passed over, which
    // leaves 5 degrees as the smallest latitude.
    QTest::newRow("NaN and huge latitudes")
        << QVector<qint64>{0, 200, 400} << QVector<double>{nan, 1e300, 5} << qint64(400) << qint64(200)
        << qint64(50000000) << qint64(9000000000000000000);
}

void TestTrackStore::metadata()
{
    QFETCH(QVector<qint64>, times);
    QFETCH(QVector<double>, lats);
    TrackData track;
    for (int i = 0; i < times.size(); ++i) {
        TrackSample s;
        s.time = QDateTime::fromMSecsSinceEpoch(times[i], Qt::UTC);
        s.lat = lats[i];
        // The longitude mirrors the latitude, so the table needs no longitude columns. The
        // smallest longitude must be the negative of the largest latitude, which holds only if
        // truncation and the upper limit work alike for both signs.
        s.lon = -lats[i];
        track.append(s);
    }
    const TrackMetadata m = trackMetadata(track);
    QVERIFY(m.valid);
    QCOMPARE(m.start, track.first().time);
    // QTEST compares with the table column named in its second argument, so that name has to match
    // the one given to addColumn.
    QTEST(m.duration, "duration");
    QTEST(m.samplePeriod, "period");
    QTEST(m.minLat, "minLat");
    QTEST(m.maxLat, "maxLat");
    QCOMPARE(m.minLon, -m.maxLat);

    // An empty track has no first sample to take a start from and must be reported as not valid.
    QVERIFY(!trackMetadata(TrackData()).valid);
}

// A row whose time does not parse at either end of the track used to give a duration of
// about 1.5e12 ms and an exit in 1970: what depends on a missing time stays empty.
void TestTrackStore::invalidEndTimesLeaveTheirValuesEmpty_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // start_time|duration|sample_period|exit
    // The good rows are 200 ms apart, so the expected period is 200 wherever two of them stand
    // next to each other.
    const QByteArray first = row("2019-05-10T12:34:56.200Z", "47.1", "8.1");
    const QByteArray second = row("2019-05-10T12:34:56.400Z", "47.1", "8.1");
    const QByteArray third = row("2019-05-10T12:34:56.600Z", "47.1", "8.1");
    const QByteArray broken = row("yesterday", "47.1", "8.1");
    // With no start there is nothing to measure a duration or an exit from. The period still comes
    // out as 200 from the two good rows that follow.
    QTest::newRow("first time invalid") << TrackFileHeader + broken + second + third << "<null>|<null>|200|<null>";
    // The start is known, so it is kept, and the exit falls on it. Only the duration needs the
    // last time and stays empty.
    QTest::newRow("last time invalid")
        << TrackFileHeader + first + second + broken << "2019-05-10T12:34:56.200Z|<null>|200|2019-05-10T12:34:56.200Z";
    // No pair of valid times remains, and the period is then 0, not NULL, unlike the other three
    // values.
    QTest::newRow("no time valid") << TrackFileHeader + broken + broken << "<null>|<null>|0|<null>";
}

void TestTrackStore::invalidEndTimesLeaveTheirValuesEmpty()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const ImportResult r = import(store, QStringLiteral("a.csv"), bytes);
    QVERIFY(r.ok());
    Peek peek(store.databaseFileName());
    QStringList fields;
    // The columns are fetched one at a time because joining them with || in SQL would make the
    // whole text NULL as soon as one of them is.
    for (const char *column : {"start_time", "duration", "sample_period", "exit"})
        fields += peek.column(QStringLiteral("SELECT %1 FROM files").arg(QLatin1String(column)));
    QCOMPARE(fields.join(QLatin1Char('|')), expected);
}

void TestTrackStore::reimport_data()
{
    QTest::addColumn<bool>("useDatabase");
    QTest::addColumn<QString>("secondName");
    QTest::newRow("same file, stored values kept") << true << "a.csv";
    QTest::newRow("same bytes, other name: one track") << true << "copy of a.csv";
    QTest::newRow("same file afresh") << false << "a.csv";
    QTest::newRow("same bytes, other name, afresh") << false << "copy of a.csv";
}

// Imports the same bytes twice. With useDatabase the existing row and its values are kept and the
// new file name is ignored; without it the track gets a new row with values worked out afresh. In
// both cases one row and one copy remain.
void TestTrackStore::reimport()
{
    QFETCH(bool, useDatabase);
    QFETCH(QString, secondName);
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const ImportResult first = import(store, QStringLiteral("a.csv"), fourRowTrack());
    QVERIFY(first.ok());
    // Ground and exit are set by hand to values the test can recognise, which shows later whether
    // the stored row was kept or replaced.
    QVERIFY(store.writeTrackValue(first.trackName, QStringLiteral("ground"), QStringLiteral("321.000")).ok());
    QVERIFY(store
                .writeTrackValue(first.trackName, QStringLiteral("exit"),
                                 QStringLiteral("2019-05-10T12:34:56.400Z"))
                .ok());
    Peek peek(store.databaseFileName());
    const QStringList firstId = peek.column(QStringLiteral("SELECT id FROM files"));

    const ImportResult second = import(store, secondName, fourRowTrack(), useDatabase);
    QVERIFY(second.ok());
    QVERIFY(second.stored);
    QCOMPARE(second.trackName, first.trackName);
    QCOMPARE(second.isNew, !useDatabase);
    QCOMPARE(peek.column(QStringLiteral("SELECT count(*) FROM files")), QStringList{"1"});
    // Hidden files are listed too, so a second copy under another name or a forgotten partial file
    // would be seen.
    QCOMPARE(QDir(store.trackFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{first.trackName + ".csv"});
    QCOMPARE(readFile(store.trackFileName(first.trackName)), fourRowTrack());
    QVERIFY(leftovers().isEmpty());

    const QStringList secondId = peek.column(QStringLiteral("SELECT id FROM files"));
    if (useDatabase) {
        QCOMPARE(secondId, firstId);
        QCOMPARE(second.description, QStringLiteral("a.csv"));
        QCOMPARE(store.readTrackValue(first.trackName, QStringLiteral("ground")).value.toDouble(), 321.0);
        QCOMPARE(store.readTrackValue(first.trackName, QStringLiteral("exit")).value,
                 QStringLiteral("2019-05-10T12:34:56.400Z"));
    } else {
        // A different id shows that the row was replaced and not merely updated in place.
        QVERIFY(secondId != firstId);
        QCOMPARE(second.description, secondName);
        // The newly computed value is not fixed here; it is enough that the one set by hand is
        // gone.
        QVERIFY(store.readTrackValue(first.trackName, QStringLiteral("ground")).value.toDouble() != 321.0);
    }
}

void TestTrackStore::unreadableFile_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason"); // what the text adds to the file's name, if anything
    // An empty reason stands for the short message, which names neither the file nor a cause.
    QTest::newRow("missing") << "in/gone.csv"
                             << "";
    QTest::newRow("a folder") << "in"
                              << "not a regular file";
    // Reading this device never reaches an end, so it must be refused by its kind before the
    // content is read, or the import would not return.
    QTest::newRow("a device") << "/dev/zero"
                              << "not a regular file";
}

void TestTrackStore::unreadableFile()
{
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    // Nothing has been written below this folder yet, and the row that imports a folder needs it
    // to exist.
    QDir().mkpath(path(QStringLiteral("in")));
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    // The device is given by an absolute path, which path() cannot handle; the other names lie in
    // the test's folder.
    const QString file = fileName.startsWith(QLatin1Char('/')) ? fileName : path(fileName);
    int calls = 0;
    ImportOptions options;
    options.loaded = [&calls](const ImportResult &) { ++calls; };
    const ImportResult r = store.importFile(file, options);
    QCOMPARE(r.messages.size(), 1);
    QCOMPARE(r.messages[0].title, QStringLiteral("Import failed"));
    QCOMPARE(r.messages[0].text, reason.isEmpty()
                                     ? QStringLiteral("Couldn't read file")
                                     : QStringLiteral("Couldn't read file %1: %2").arg(file, reason));
    QVERIFY(!r.loaded && !r.stored);
    // The hook is called only for a track that was read, so a caller never gets an empty result
    // through it.
    QCOMPARE(calls, 0);
    QVERIFY(store.findTracks(QString()).rows.isEmpty());
    QVERIFY(leftovers().isEmpty());
}

void TestTrackStore::failedImportLeavesNothing_data()
{
    // A fault in the track folder, or a trigger that makes one statement fail.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString copyFailed = QStringLiteral("Couldn't copy temporary file");
    // The first two rows block the file system side of the import. The others name a trigger
    // event, and their text is both what the trigger raises and what the message must contain.
    QTest::newRow("copy cannot be placed") << "folder at copy's name"
                                           << "Import failed" << copyFailed;
    QTest::newRow("track folder cannot be made") << "file at track folder"
                                                 << "Import failed" << copyFailed;
    QTest::newRow("row cannot be inserted") << "BEFORE INSERT ON files"
                                            << "Query failed"
                                            << "no inserts";
    QTest::newRow("metadata cannot be written") << "BEFORE UPDATE OF description ON files"
                                                << "Query failed"
                                                << "no metadata";
    // Updating ground is part of storing the references, which is a later step than inserting the
    // row, so an earlier step has to be undone.
    QTest::newRow("references cannot be stored") << "BEFORE UPDATE OF ground ON files"
                                                 << "Query failed"
                                                 << "no references";
}

// Makes one step of the import fail and then expects no trace of it: no row, no copy and no
// partial file. A fault text that is not one of the two folder cases is placed into a CREATE
// TRIGGER statement as it stands.
void TestTrackStore::failedImportLeavesNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, title);
    QFETCH(QString, text);
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const QString name = md5(fourRowTrack());
    if (fault == QLatin1String("folder at copy's name")) {
        // A folder at the exact path of the copy prevents a file from being put there under that
        // name.
        QVERIFY(QDir().mkpath(store.trackFileName(name)));
    } else if (fault == QLatin1String("file at track folder")) {
        // Opening the database does not create the track folder, so a plain file can still take
        // its path at this point.
        QVERIFY(writeFile(store.trackFolder(), "in the way"));
    } else {
        Peek peek(store.databaseFileName());
        // In SQLite, ABORT undoes only the statement that raised it and leaves earlier changes of
        // the transaction standing. The store itself has to undo the rest, and that is what the
        // checks below depend on.
        QVERIFY(peek.exec(
            QStringLiteral("CREATE TRIGGER fault %1 BEGIN SELECT RAISE(ABORT, '%2'); END").arg(fault, text)));
    }
    const ImportResult r = import(store, QStringLiteral("a.csv"), fourRowTrack());
    QVERIFY(!r.ok());
    QCOMPARE(r.messages[0].title, title);
    QVERIFY2(r.messages[0].text.contains(text), qPrintable(r.messages[0].text));
    // The faults all come after the file was read, so the result says loaded but not stored.
    QVERIFY(r.loaded);
    QVERIFY(!r.stored);
    QVERIFY(store.findTracks(QString()).rows.isEmpty());
    // Asks for a regular file and not for mere existence, because in one case the test's own
    // folder stands at that path.
    QVERIFY(!QFileInfo(store.trackFileName(name)).isFile());
    QVERIFY(leftovers().isEmpty());
}

// A fresh import replaces an existing track. If it fails half-way the old track must come back
// whole: its row, its values and its copy.
void TestTrackStore::failedFreshImportKeepsEarlierTrack()
{
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const ImportResult first = import(store, QStringLiteral("a.csv"), fourRowTrack());
    QVERIFY(first.ok());
    QVERIFY(store.writeTrackValue(first.trackName, QStringLiteral("ground"), QStringLiteral("55.000")).ok());
    Peek peek(store.databaseFileName());
    // Created after the first import, so it hits only the second one, at the point where the
    // metadata is written.
    QVERIFY(peek.exec(QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE OF description ON files "
                                     "BEGIN SELECT RAISE(ABORT, 'no metadata'); END")));

    const ImportResult second = import(store, QStringLiteral("b.csv"), fourRowTrack(), false);
    QVERIFY(!second.ok());
    QVERIFY(second.stored); // the earlier row is back, complete, with its copy
    // The failed import used b.csv, so this name shows that the result describes the restored row
    // and not the attempted one.
    QCOMPARE(second.description, QStringLiteral("a.csv"));
    QCOMPARE(store.readTrackValue(first.trackName, QStringLiteral("ground")).value.toDouble(), 55.0);
    QCOMPARE(readFile(store.trackFileName(first.trackName)), fourRowTrack());
    QCOMPARE(peek.column(QStringLiteral("SELECT count(*) FROM files")), QStringList{"1"});
    QVERIFY(leftovers().isEmpty());
}

void TestTrackStore::copyLeftWithoutRowIsTakenBack()
{
    // A logbook removed by hand leaves its track folder behind; importing the same files
    // again must not fail on the copies already there.
    {
        // The scope closes the store, and with it the database, before the file is deleted below.
        TrackStore store;
        QVERIFY(store.openDatabase(base()).ok());
        QVERIFY(import(store, QStringLiteral("a.csv"), fourRowTrack()).ok());
    }
    // Only the database goes; the track's copy stays in its folder without a row that refers to
    // it.
    QVERIFY(QFile::remove(base() + QStringLiteral("/Kestrova/Kestrova.db")));
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const ImportResult r = import(store, QStringLiteral("a.csv"), fourRowTrack());
    QVERIFY(r.ok());
    QVERIFY(r.stored);
    QCOMPARE(store.findTracks(QString()).rows.size(), 1);

    // A different file under a track's name is not taken for its copy.
    const QByteArray other = oneRowTrack("2020-01-01T00:00:00.000Z");
    // The path is the one the new track's copy would need, but the content does not match that
    // MD5.
    QVERIFY(writeFile(store.trackFileName(md5(other)), "something else"));
    const ImportResult clash = import(store, QStringLiteral("b.csv"), other);
    QCOMPARE(clash.messages.size(), 1);
    QCOMPARE(clash.messages[0].text, QStringLiteral("Couldn't copy temporary file"));
    // With no row for the track, the file there might be somebody else's, so it is left alone and
    // the import fails. A wrong copy that does belong to a stored track is replaced, as the next
    // test shows.
    QCOMPARE(readFile(store.trackFileName(md5(other))), QByteArray("something else"));
}

void TestTrackStore::reimportRepairsTheCopy_data()
{
    QTest::addColumn<bool>("useDatabase");
    QTest::addColumn<QString>("fault");
    QTest::newRow("copy missing") << true << "missing";
    QTest::newRow("copy damaged") << true << "damaged";
    QTest::newRow("copy missing, afresh") << false << "missing";
    QTest::newRow("copy damaged, afresh") << false << "damaged";
}

// Found by attack: a fresh import of a track whose copy was gone stopped at "Couldn't delete
// track" (exit 1, the old row kept), and a copy whose bytes no longer matched its name stayed
// as it was. Both imports go on and leave the right copy; the missing one is still said.
void TestTrackStore::reimportRepairsTheCopy()
{
    QFETCH(bool, useDatabase);
    QFETCH(QString, fault);
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const ImportResult first = import(store, QStringLiteral("a.csv"), fourRowTrack());
    QVERIFY(first.ok());
    const QString copy = store.trackFileName(first.trackName);
    // The copy is either deleted or overwritten with a different but readable track, so the damage
    // can be found only by comparing content and not by a failed read.
    if (fault == QLatin1String("missing"))
        QVERIFY(QFile::remove(copy));
    else
        writeFile(copy, oneRowTrack("2020-01-01T00:00:00.000Z"));
    QVERIFY(readFile(copy) != fourRowTrack());
    Peek peek(store.databaseFileName());
    const QStringList idBefore = peek.column(QStringLiteral("SELECT id FROM files"));

    const ImportResult again = import(store, QStringLiteral("b.csv"), fourRowTrack(), useDatabase);
    QVector<StoreMessage> expected;
    // Only a fresh import deletes the old track, so only it notices that there is no copy to
    // delete. It reports that and still completes, unlike other imports whose messages mean that
    // nothing was stored.
    if (!useDatabase && fault == QLatin1String("missing"))
        expected.append({QStringLiteral("Operation failed"), QStringLiteral("Couldn't delete track")});
    // A mismatch ends the test here, so the loop below cannot read past the end of the actual
    // messages.
    QCOMPARE(again.messages.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(again.messages[i].title, expected[i].title);
        QCOMPARE(again.messages[i].text, expected[i].text);
    }
    QVERIFY(again.stored);
    QCOMPARE(again.isNew, !useDatabase);
    QCOMPARE(readFile(copy), fourRowTrack());
    QCOMPARE(store.findTracks(QString()).rows.size(), 1);
    // Afresh: a new row of its own; otherwise the row as it was.
    QCOMPARE(peek.column(QStringLiteral("SELECT id FROM files")) == idBefore, useDatabase);
    QCOMPARE(again.description, useDatabase ? QStringLiteral("a.csv") : QStringLiteral("b.csv"));
    QVERIFY(leftovers().isEmpty());
}

// A logbook is private: its track folder and its copies are the user's alone.
void TestTrackStore::copiesArePrivate()
{
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const ImportResult r = import(store, QStringLiteral("a.csv"), fourRowTrack());
    QVERIFY(r.ok());
    // The mask leaves out Qt's 0x0700 bits, which describe the rights of the user running the test
    // and would repeat part of the owner's. The folder needs the execute right to be entered; the
    // copies below must not have it.
    QCOMPARE(QFileInfo(store.trackFolder()).permissions() & 0x7077, // owner, group, others
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(QFileInfo(store.trackFileName(r.trackName)).permissions() & 0x7077, // owner, group, others
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestTrackStore::trackValues_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::newRow("exit") << "exit"
                          << "2019-05-10T12:35:10.000Z";
    QTest::newRow("ground") << "ground"
                            << "1234.500";
    QTest::newRow("course") << "course"
                            << "-12.34567";
    QTest::newRow("wind_e") << "wind_e"
                            << "3.25";
    QTest::newRow("wind_n") << "wind_n"
                            << "-0.50";
    // The two columns t_min and t_max are declared real but hold times. SQLite converts only text
    // that looks like a number on the way in, so an ISO time is kept as text.
    QTest::newRow("t_min") << "t_min"
                           << "2019-05-10T12:34:56.200Z";
    QTest::newRow("t_max") << "t_max"
                           << "2019-05-10T12:40:00.000Z";
}

void TestTrackStore::trackValues()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const QString name = import(store, QStringLiteral("a.csv"), fourRowTrack()).trackName;
    // Writing an empty text clears a value. This also removes whatever the import stored in the
    // column, so the write below is certain to change something.
    QVERIFY(store.writeTrackValue(name, column, QString()).ok());
    QVERIFY(store.readTrackValue(name, column).value.isEmpty()); // empty reads as not set

    const StoreResult written = store.writeTrackValue(name, column, value);
    QVERIFY(written.ok());
    QVERIFY(written.changed);
    // Real columns hold numbers; the text comes back as the same number.
    const QString stored = store.readTrackValue(name, column).value;
    bool isNumber = false;
    // Decides by the value itself how to compare: 1234.500 may come back as 1234.5, while a time
    // has to come back letter for letter.
    const double number = value.toDouble(&isNumber);
    if (isNumber)
        QCOMPARE(stored.toDouble(), number);
    else
        QCOMPARE(stored, value);

    const StoreResult again = store.writeTrackValue(name, column, value);
    QVERIFY(again.ok());
    // Writing the same value again must count as no change, even where the typed digits differ
    // from the stored number, as with 1234.500.
    QVERIFY(!again.changed);
    const TrackValueRead absent =
        store.readTrackValue(QStringLiteral("0123456789abcdef0123456789abcdef"), column);
    QVERIFY(absent.value.isEmpty());
    QVERIFY(absent.ok()); // a track without a row is not a failure
}

// Column names cannot be bound as parameters in SQL, so the store may accept only names from its
// own set. Tried here are a column that exists but is not a track value, and two texts that would
// change the statement if they became part of it.
void TestTrackStore::valueColumnsAreFixed()
{
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const QString name = import(store, QStringLiteral("a.csv"), fourRowTrack()).trackName;
    for (const QString &column : {QStringLiteral("description"), QStringLiteral("ground = 0 --"),
                                  QStringLiteral("ground FROM files; DROP TABLE files; --")}) {
        QCOMPARE(store.writeTrackValue(name, column, QStringLiteral("1")).messages.size(), 1);
        const TrackValueRead read = store.readTrackValue(name, column);
        QVERIFY(read.value.isEmpty());
        QCOMPARE(read.messages.size(), 1);
    }
    // The description has the value the import gave it, so the refused write did not reach the
    // table.
    QCOMPARE(store.trackDescription(name), QStringLiteral("a.csv"));
    QCOMPARE(store.findTracks(QString()).rows.size(), 1);
}

void TestTrackStore::descriptionKeptAsTyped()
{
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const QString name = import(store, QStringLiteral("a.csv"), fourRowTrack()).trackName;
    // Holds both kinds of quote, the two LIKE wildcards and a piece of SQL; each of them has to be
    // stored as plain text.
    const QString text = QStringLiteral("Rob's \"first\" 100%_jump'); DROP TABLE files; --");
    const StoreResult set = store.setTrackDescription(name, text);
    QVERIFY(set.ok());
    QVERIFY(set.changed);
    QCOMPARE(store.trackDescription(name), text);
    // Uses value() and not an index, so a missing row gives an empty text and a failed comparison
    // instead of a crash. Position 2 is the description.
    QCOMPARE(store.findTracks(QString()).rows.value(0).value(2).toString(), text);
    const StoreResult same = store.setTrackDescription(name, text);
    QVERIFY(same.ok());
    QVERIFY(!same.changed);
}

void TestTrackStore::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");
    // Without a search text there is no condition at all, so the track whose description is NULL
    // is listed too.
    QTest::newRow("empty text lists every track")
        << "" << QStringList{"<null>", "100% speed", "Mixed CASE", "Rob's jump", "a_b", "axb", "plain"};
    QTest::newRow("apostrophe") << "rob's" << QStringList{"Rob's jump"};
    QTest::newRow("ASCII case folded") << "MIXED case" << QStringList{"Mixed CASE"};
    QTest::newRow("two blanks like one") << "mixed  case" << QStringList{"Mixed CASE"};
    // Rob's jump contains two of the three words, which is not enough.
    QTest::newRow("every word must match") << "rob jump plain" << QStringList{};
    // The sign matches every description, but comparing NULL with LIKE is never true, so the track
    // without a description drops out.
    QTest::newRow("percent is a wildcard")
        << "%" << QStringList{"100% speed", "Mixed CASE", "Rob's jump", "a_b", "axb", "plain"};
    // The underscore stands for exactly one character, so axb matches as well as a_b.
    QTest::newRow("underscore is a wildcard") << "a_b" << QStringList{"a_b", "axb"};
    QTest::newRow("100%") << "100%" << QStringList{"100% speed"};
    QTest::newRow("SQL fragment is data") << "') OR 1=1; DROP TABLE files; --" << QStringList{};
    QTest::newRow("quote characters") << "\"'" << QStringList{};
    // SQLite refuses a chain of more than 1000 ANDs ("Expression tree is too large").
    QTest::newRow("thousands of blanks")
        << QString(3000, QLatin1Char(' ')) + QStringLiteral("plain") << QStringList{"plain"};
    // Builds 1500 words of 1 to 1500 percent signs. They all differ, so dropping repeated words
    // does not shorten the list, and each matches any description. The result is therefore the
    // same as for a single percent sign.
    QStringList wildcards;
    for (int i = 1; i <= 1500; ++i)
        wildcards << QString(i, QLatin1Char('%'));
    QTest::newRow("thousands of different words")
        << wildcards.join(QLatin1Char(' '))
        << QStringList{"100% speed", "Mixed CASE", "Rob's jump", "a_b", "axb", "plain"};
}

// Fills the table with seven rows by SQL, without importing files, and compares the descriptions
// found. The doubled quote in Rob''s is how SQL writes a single one.
void TestTrackStore::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    {
        Peek peek(store.databaseFileName());
        QVERIFY(
            peek.exec(QStringLiteral("INSERT INTO files (file_name, description) VALUES "
                                     "('n1', 'plain'), ('n2', 'Rob''s jump'), ('n3', '100% speed'), "
                                     "('n4', 'a_b'), ('n5', 'axb'), ('n6', 'Mixed CASE'), ('n7', NULL)")));
    }
    const TrackRows rows = store.findTracks(text);
    QVERIFY(rows.messages.isEmpty());
    QStringList descriptions;
    for (const QVector<QVariant> &r : rows.rows) {
        // Each row must carry all the fields, since callers pick them out by position.
        QCOMPARE(r.size(), trackFields().size());
        descriptions << (r[2].isNull() ? QStringLiteral("<null>") : r[2].toString());
    }
    // Both lists are sorted, so this test does not depend on the order in which tracks are
    // returned.
    descriptions.sort();
    found.sort();
    QCOMPARE(descriptions, found);
    QCOMPARE(store.findTracks(QString()).rows.size(), 7); // nothing was dropped
}

void TestTrackStore::deleteTracks()
{
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const QString a = import(store, QStringLiteral("a.csv"), fourRowTrack()).trackName;
    const QString b =
        import(store, QStringLiteral("b.csv"), oneRowTrack("2020-01-01T00:00:00.000Z")).trackName;
    // Seen from the track folder, ../../victim with .csv added leads to exactly this file. It
    // would be deleted if the name were used as a path without a check.
    const QString victim = base() + QStringLiteral("/victim.csv");
    QVERIFY(writeFile(victim, "keep me"));

    StoreResult r = store.deleteTracks({a});
    QVERIFY(r.ok());
    QVERIFY(r.changed);
    QVERIFY(!QFileInfo::exists(store.trackFileName(a)));
    QVERIFY(QFileInfo::exists(store.trackFileName(b)));
    QCOMPARE(store.findTracks(QString()).rows.size(), 1);
    QCOMPARE(store.trackDescription(b), QStringLiteral("b.csv"));

    // Unknown names and names that are no hash: one failure each, nothing outside the folder touched.
    r = store.deleteTracks({a, QStringLiteral("../../victim")});
    // The first track is already gone and the second name is no MD5, so each gives one failure,
    // and the first does not stop the second from being tried.
    QCOMPARE(r.messages.size(), 2);
    QCOMPARE(r.messages[0].title, QStringLiteral("Operation failed"));
    QCOMPARE(r.messages[0].text, QStringLiteral("Couldn't delete track"));
    QVERIFY(r.changed);
    QCOMPARE(readFile(victim), QByteArray("keep me"));
    QCOMPARE(store.findTracks(QString()).rows.size(), 1);
}

void TestTrackStore::loadTrack()
{
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    const QString name = import(store, QStringLiteral("a.csv"), fourRowTrack()).trackName;
    // A value set by hand, so the check after loading would notice if newly computed references
    // were written back.
    QVERIFY(store.writeTrackValue(name, QStringLiteral("ground"), QStringLiteral("7.000")).ok());
    const LoadResult loaded = store.loadTrack(name, PipelineSettings());
    QVERIFY(loaded.ok());
    // Compared with what the reader itself returns and not with the number 4, so the check also
    // holds in a build whose reader yields no samples.
    QCOMPARE(loaded.read.track.size(), readTrackSamples(fourRowTrack()).track.size());
    QCOMPARE(store.readTrackValue(name, QStringLiteral("ground")).value.toDouble(),
             7.0); // loading writes nothing

    // The file exists and is a valid track, so the name ../../outside is refused for its form and
    // not because there is nothing to read.
    QVERIFY(writeFile(base() + QStringLiteral("/outside.csv"), fourRowTrack()));
    // A well-formed name without a track, a name that leads out of the folder and an empty name
    // all end in the same single message.
    for (const QString &bad :
         {QStringLiteral("0123456789abcdef0123456789abcdef"), QStringLiteral("../../outside"), QString()}) {
        const LoadResult r = store.loadTrack(bad, PipelineSettings());
        QCOMPARE(r.messages.size(), 1);
        QCOMPARE(r.messages[0].title, QStringLiteral("Import failed"));
        QCOMPARE(r.messages[0].text, QStringLiteral("Couldn't read file"));
    }
}

// Checks which files a folder import picks and in what order, then stops a second import through
// the beforeFile hook.
void TestTrackStore::folderOrderAndCancel()
{
    const QString folder = path(QStringLiteral("folder"));
    // b.csv is written before a.csv, so the expected order cannot come from the order of creation.
    QVERIFY(writeFile(folder + QStringLiteral("/b.csv"), oneRowTrack("2020-01-01T00:00:02.000Z")));
    QVERIFY(writeFile(folder + QStringLiteral("/a.csv"), oneRowTrack("2020-01-01T00:00:01.000Z")));
    QVERIFY(writeFile(folder + QStringLiteral("/notes.txt"), "not a track"));
    QVERIFY(writeFile(folder + QStringLiteral("/x/c.csv"), oneRowTrack("2020-01-01T00:00:03.000Z")));
    // A link back up the tree is followed once at most.
    QVERIFY(QFile::link(folder, folder + QStringLiteral("/x/loop")));

    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    QStringList seen;
    FolderImportHooks hooks;
    // Runs before each file, and returning false cancels the import. The total is recorded only at
    // the first call, so it appears once at the head of the list.
    hooks.beforeFile = [&seen](int index, int count, const QString &file) {
        if (index == 0)
            seen << QString::number(count);
        seen << QFileInfo(file).fileName();
        return true;
    };
    const FolderImportResult all = store.importFolder(folder, ImportOptions(), hooks);
    QVERIFY(all.ok());
    QVERIFY(!all.cancelled);
    // The count is 3: notes.txt is no CSV file, and the link back to the folder adds nothing a
    // second time. Files in the folder itself come before the one in its subfolder.
    QCOMPARE(seen, QStringList({"3", "a.csv", "b.csv", "c.csv"}));
    QCOMPARE(all.files.size(), 3);
    QCOMPARE(all.files[2].fileName, folder + QStringLiteral("/x/c.csv"));

    // Cancelling stops before the next file; what was imported stays.
    TrackStore other;
    QVERIFY(other.openDatabase(path(QStringLiteral("other"))).ok());
    int afterCalls = 0;
    // Lets the file at index 0 through and refuses the one at index 1, so exactly one file is
    // imported.
    hooks.beforeFile = [](int index, int, const QString &) { return index < 1; };
    hooks.afterFile = [&afterCalls](const ImportResult &) { ++afterCalls; };
    const FolderImportResult part = other.importFolder(folder, ImportOptions(), hooks);
    QVERIFY(part.cancelled);
    QCOMPARE(part.files.size(), 1);
    // The refused file must not reach this hook, because nothing was done with it.
    QCOMPARE(afterCalls, 1);
    const TrackRows rows = other.findTracks(QString());
    QCOMPARE(rows.rows.size(), 1);
    QCOMPARE(rows.rows[0][2].toString(), QStringLiteral("a.csv"));
}

void TestTrackStore::folderReadersKeepTheOrder_data()
{
    QTest::addColumn<int>("readers");
    QTest::addColumn<int>("filesPerCommit");
    QTest::newRow("2 readers") << 2 << 1;
    QTest::newRow("8 readers") << 8 << 1;
    // The failing statement and the unreadable file fall inside transactions of several
    // files, as do the files of the same content; the last transaction is a short one.
    QTest::newRow("1 reader, 4 files a commit") << 1 << 4;
    QTest::newRow("8 readers, 5 files a commit") << 8 << 5;
}

// Files read ahead on several threads are written one by one in the folder's order, alone or
// several in a transaction: the same outcomes, messages, rows and references as one file
// after the other, and no samples kept.
void TestTrackStore::folderReadersKeepTheOrder()
{
    QFETCH(int, readers);
    QFETCH(int, filesPerCommit);
    const QString folder = path(QStringLiteral("folder"));
    // Twelve files share five contents: 00, 05 and 10 have the same bytes, for example. Tracks
    // that already exist therefore turn up again later, possibly within the same transaction.
    for (int i = 0; i < 12; ++i) {
        const QByteArray bytes = oneRowTrack(QStringLiteral("2020-01-01T00:00:%1.000Z")
                                                 .arg(i % 5, 2, 10, QLatin1Char('0'))
                                                 .toLatin1()
                                                 .constData());
        QVERIFY(writeFile(QStringLiteral("%1/%2.csv").arg(folder).arg(i, 2, 10, QLatin1Char('0')), bytes));
    }
    // 03b.csv sorts between 03.csv and 04.csv, and 05b.csv below likewise falls in the middle, so
    // the special files do not sit at the ends where an ordering error could go unseen.
    QVERIFY(writeFile(folder + QStringLiteral("/03b.csv"), fourRowTrack()));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/05b.csv")));

    // Runs one import into a logbook of its own, so the reference run and the run under test
    // cannot affect each other. It returns the result and fills rows with the text of the table
    // followed by the hook's notes.
    const auto importInto = [&](const QString &where, int threads, int perCommit, QStringList &rows) {
        TrackStore store;
        if (!store.openDatabase(path(where)).ok())
            return FolderImportResult();
        // A failing statement half-way, so that messages come from the writer too.
        Peek peek(store.databaseFileName());
        // The count includes the row just inserted. The first two tracks pass, and the fault comes
        // while references are stored for a track whose row is the third.
        peek.exec(
            QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE OF course ON files WHEN "
                           "(SELECT count(*) FROM files) = 3 BEGIN SELECT RAISE(ABORT, 'no course'); END"));
        ImportOptions options;
        options.readers = threads;
        options.filesPerCommit = perCommit;
        QStringList loaded;
        // Notes the number of samples at the time of the hook, which must still have them although
        // the final results do not.
        options.loaded = [&loaded](const ImportResult &soFar) {
            loaded << soFar.trackName + QString::number(soFar.read.track.size());
        };
        const FolderImportResult result = store.importFolder(folder, options);
        // The id comes first in each text, so the same tracks inserted in a different order would
        // not compare equal.
        rows =
            peek.column(QStringLiteral("SELECT id || file_name || description || exit || ground || course || "
                                       "wind_e || wind_n FROM files ORDER BY id"));
        // The order of the hook calls becomes part of the comparison too.
        rows += loaded;
        return result;
    };
    QStringList oneRows, manyRows;
    // One reader and one file per transaction serve as the reference for the settings from the
    // table.
    const FolderImportResult one = importInto(QStringLiteral("one"), 1, 1, oneRows);
    const FolderImportResult many = importInto(QStringLiteral("many"), readers, filesPerCommit, manyRows);
    // Twelve numbered files plus 03b and 05b. The unreadable one also gets an entry, so results
    // can be matched to files by position.
    QCOMPARE(many.files.size(), 14);
    QCOMPARE(many.files.size(), one.files.size());
    QVERIFY(!many.ok());
    for (int i = 0; i < one.files.size(); ++i) {
        const ImportResult &a = one.files[i];
        const ImportResult &b = many.files[i];
        QCOMPARE(b.fileName, a.fileName);
        QCOMPARE(b.trackName, a.trackName);
        QCOMPARE(b.isNew, a.isNew);
        QCOMPARE(b.stored, a.stored);
        QCOMPARE(b.loaded, a.loaded);
        QCOMPARE(b.description, a.description);
        QCOMPARE(b.messages.size(), a.messages.size());
        for (int m = 0; m < a.messages.size(); ++m)
            QCOMPARE(b.messages[m].title + b.messages[m].text, a.messages[m].title + a.messages[m].text);
        // Samples are dropped once a file is done; otherwise a large folder would keep all its
        // tracks in memory until the end.
        QVERIFY(b.read.track.isEmpty());
    }
    QCOMPARE(manyRows, oneRows);
    // Looks into the reference run to show that both faults really took place. Without that, two
    // runs free of failures would also compare equal and prove little.
    const auto hasMessage = [&one](const QString &text) {
        for (const ImportResult &r : one.files) {
            for (const StoreMessage &m : r.messages) {
                if (m.text.contains(text))
                    return true;
            }
        }
        return false;
    };
    QVERIFY(hasMessage(QStringLiteral("no course")));
    QVERIFY(hasMessage(QStringLiteral("Couldn't read file")));
    QVERIFY(leftovers().isEmpty());
}

void TestTrackStore::toolImport()
{
    const QString folder = path(QStringLiteral("folder"));
    const QByteArray a = fourRowTrack();
    const QByteArray c = oneRowTrack("2020-01-01T00:00:03.000Z");
    QVERIFY(writeFile(folder + QStringLiteral("/a.csv"), a));
    QVERIFY(writeFile(folder + QStringLiteral("/sub/c.csv"), c));
    // Same bytes as a.csv under another name, so the tool has to treat it as a track it already
    // has.
    QVERIFY(writeFile(path(QStringLiteral("same bytes.csv")), a));

    const auto run = [this](const QStringList &args, QByteArray *out, QByteArray *err) {
        return runImportTool(QStringList{QStringLiteral("--base"), base()} + args, out, err);
    };
    QByteArray out, err;
    // One missing file makes the exit code 1, yet the arguments before and after it are still
    // imported.
    QCOMPARE(run({folder, path(QStringLiteral("missing.csv")), path(QStringLiteral("same bytes.csv"))}, &out,
                 &err),
             1);
    // One line per stored file, track name and description separated by a tab. The third line says
    // a.csv although the argument had another name, because the existing row keeps its
    // description.
    QCOMPARE(QString::fromUtf8(out), QStringLiteral("%1\ta.csv\n%2\tc.csv\n%1\ta.csv\n").arg(md5(a), md5(c)));
    QCOMPARE(
        QString::fromUtf8(err),
        QStringLiteral("Import failed: %1: Couldn't read file\n").arg(path(QStringLiteral("missing.csv"))));

    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    QVERIFY(store.setTrackDescription(md5(a), QStringLiteral("Edited")).ok());
    // Closes the database before the tool opens the same file in a process of its own.
    store.close();

    // Afresh, the file's own name comes back; without --fresh the edit would stay.
    QCOMPARE(run({path(QStringLiteral("same bytes.csv"))}, &out, &err), 0);
    QCOMPARE(QString::fromUtf8(out), QStringLiteral("%1\tEdited\n").arg(md5(a)));
    QVERIFY(err.isEmpty());
    // With --fresh the edited description is given up and the name of the file takes its place.
    QCOMPARE(run({QStringLiteral("--fresh"), path(QStringLiteral("same bytes.csv"))}, &out, &err), 0);
    QCOMPARE(QString::fromUtf8(out), QStringLiteral("%1\tsame bytes.csv\n").arg(md5(a)));
}

// Found by attack: a file name holding a line feed or a tab broke the NAME<TAB>DESCRIPTION
// lines; and the rows the reader skipped were never mentioned.
void TestTrackStore::toolImportEscapesNamesAndWarns()
{
    // The name contains a line feed, a tab and a backslash: the two characters that separate the
    // output's lines and fields, and the one used to escape them.
    const QString odd = QStringLiteral("in/a\nb\tc\\d.csv");
    writeFile(path(odd), fourRowTrack());
    QByteArray cut = fourRowTrack();
    cut.insert(cut.indexOf('\n', cut.indexOf('\n') + 1) + 1, "2020-01-01T00:00:00.000Z,1,2\n\n");
    writeFile(path(QStringLiteral("in/cut.csv")), cut);
    QByteArray out, err;
    QCOMPARE(runImportTool({QStringLiteral("--base"), base(), path(odd), path(QStringLiteral("in/cut.csv"))},
                           &out, &err),
             0);
    QCOMPARE(QString::fromUtf8(out),
             QStringLiteral("%1\ta\\nb\\tc\\\\d.csv\n%2\tcut.csv\n").arg(md5(fourRowTrack()), md5(cut)));
    // Skipped rows are a warning on the error output and leave the exit code at 0. The text gives
    // the total but the reason for the first row only.
    QCOMPARE(QString::fromUtf8(err),
             QStringLiteral(
                 "Warning: %1: 2 rows skipped (first: line 3: 3 fields where 14 are needed; row skipped)\n")
                 .arg(path(QStringLiteral("in/cut.csv"))));

    QByteArray help;
    QCOMPARE(runImportTool({QStringLiteral("--help")}, &help, &err), 0);
    QVERIFY2(help.contains("written as \\\\, \\n and \\t"), help.constData());
}

void TestTrackStore::toolUsageAndOpenFailure()
{
    const auto run = runImportTool;
    QByteArray out, err;
    // Exit code 2 stands for wrong usage, with no files, an option without its value or an unknown
    // option. It stays distinct from 1, which means that the work itself failed.
    QCOMPARE(run({}, &out, &err), 2);
    QCOMPARE(run({QStringLiteral("--base")}, &out, &err), 2);
    QCOMPARE(run({QStringLiteral("--bogus"), QStringLiteral("x.csv")}, &out, &err), 2);
    QCOMPARE(run({QStringLiteral("--help")}, &out, &err), 0);
    QVERIFY(out.startsWith("Usage: kestrova-tool import"));

    QVERIFY(writeFile(base(), "a file where the base folder should be"));
    QVERIFY(writeFile(path(QStringLiteral("a.csv")), fourRowTrack()));
    QCOMPARE(run({QStringLiteral("--base"), base(), path(QStringLiteral("a.csv"))}, &out, &err), 1);
    QVERIFY(out.isEmpty());
    // Only the beginning is compared, as the rest is the reason for the failure.
    QVERIFY2(err.startsWith("Failed to open database: "), err.constData());
}

// The fault: a file whose header names none of the receiver's columns became a track at
// 0°, 0° in 1970.
void TestTrackStore::toolRefusesAFileThatIsNoTrackLog()
{
    const QString file = QStringLiteral(KV_FIXTURES_DIR "/not-a-track.csv");
    QByteArray out, err;
    QCOMPARE(runImportTool({QStringLiteral("--base"), base(), file}, &out, &err), 1);
    QVERIFY(out.isEmpty());
    // The text already contains the path here, so the tool does not put the path in front as it
    // does for the short message about a missing file.
    QCOMPARE(err, "Import failed: Couldn't read file " + QDir::toNativeSeparators(file).toUtf8() + '\n');
    TrackStore store;
    // Opens the logbook the tool used to check that the refused file left neither a row nor a
    // copy.
    QVERIFY(store.openDatabase(base()).ok());
    QVERIFY(store.findTracks(QString()).rows.isEmpty());
    QVERIFY(QDir(store.trackFolder()).entryList(QDir::Files).isEmpty());
}

// Runs the tool without --base or --fresh, so both choices have to come from the stored settings.
void TestTrackStore::toolReadsSettings()
{
    // The viewer's logbook folder and re-import choice are the defaults.
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    settings.setValue(QStringLiteral("mainWindow/databasePath"), base());
    settings.setValue(QStringLiteral("mainWindow/useDatabase"), false);
    // Writes the values out now; the tool is another process and would not see what is only held
    // in memory.
    settings.sync();
    QVERIFY(writeFile(path(QStringLiteral("a.csv")), fourRowTrack()));
    QByteArray out, err;
    QCOMPARE(runImportTool({path(QStringLiteral("a.csv"))}, &out, &err), 0);
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    // This succeeds only if the first run stored the track under base(), which shows that the
    // folder was taken from the settings.
    QVERIFY(store.setTrackDescription(md5(fourRowTrack()), QStringLiteral("Edited")).ok());
    store.close();
    QCOMPARE(runImportTool({path(QStringLiteral("a.csv"))}, &out, &err), 0);
    // The edited description is gone, so the stored useDatabase value of false worked like
    // --fresh.
    QCOMPARE(QString::fromUtf8(out), QStringLiteral("%1\ta.csv\n").arg(md5(fourRowTrack())));
    settings.remove(QStringLiteral("mainWindow"));
    // Besides saving the removal, this reads in what other processes have changed, which the next
    // line needs.
    settings.sync();
    // Nothing in this test sets the key, so the value comes from the tool, which stores the path
    // it was last given.
    QCOMPARE(settings.value(QStringLiteral("folder")).toString(), path(QStringLiteral("a.csv")));
}

// Starts the tests with a QCoreApplication, so no display is needed. The class is declared in a
// .cpp file, which is why moc's output has to be included after it.
QTEST_GUILESS_MAIN(TestTrackStore)
#include "test_trackstore.moc"
