// The logbook under faults it does not control: folders and files it may not write, a
// database path that holds no database, stored copies that vanished, and an import killed
// part-way through a folder.
#include "logbook/trackstore.h"
#include "tests/logbookpeek.h"
#include "tests/testfiles.h"
#include "tests/toolrun.h"
#include "tools/trackgen/trackgenerator.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// A short generated recording; each seed gives other bytes.
QByteArray trackCsv(int seed)
{
    TrackGenOptions options;
    options.kind = TrackKind::Belly;
    options.durationSeconds = 20;
    options.seed = quint64(seed);
    return generateTrackCsv(options);
}

// The recording with the height of its first fix changed by i millimetres: another file for
// every i, generated in no time.
QByteArray variant(const QByteArray &csv, int i)
{
    QList<QByteArray> lines = csv.split('\n');
    QList<QByteArray> fields = lines[2].split(',');
    fields[3] = QByteArray::number(fields[3].toDouble() + i * 0.001, 'f', 3);
    lines[2] = fields.join(',');
    return lines.join('\n');
}

// Every file under a folder, relative to it, sorted.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

const StoreMessage CouldNotRead{QStringLiteral("Import failed"), QStringLiteral("Couldn't read file")};

const char *const StepNames[] = {"RowWritten", "TrackRead", "CopyWritten", "Committed", "CopyPlaced"};

// This test program started again as a child that imports one file and kills itself with
// SIGKILL (no clean-up of any kind runs) when the import reaches the named step. It exits
// with 0 or 1 as the import went when the step never comes.
int importChild(const QStringList &args)
{
    const QString base = args.value(0), file = args.value(1), step = args.value(3);
    ImportOptions options;
    options.useDatabase = args.value(2) != QLatin1String("fresh");
    options.stepReached = [&step](ImportStep reached) {
        if (QLatin1String(StepNames[int(reached)]) == step)
            ::raise(SIGKILL);
    };
    TrackStore store;
    if (!store.openDatabase(base).ok())
        return 1;
    return store.importFile(file, options).ok() ? 0 : 1;
}

} // namespace

// Found by QCOMPARE from std::equal, so not in the anonymous namespace.
static bool operator==(const StoreMessage &a, const StoreMessage &b)
{
    return a.title == b.title && a.text == b.text;
}

namespace QTest {
template <> char *toString(const StoreMessage &m)
{
    return qstrdup(qPrintable(m.title + QStringLiteral(": ") + m.text));
}
} // namespace QTest

class TestLogbookFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void databasePathHoldsNoDatabase_data();
    void databasePathHoldsNoDatabase();
    void withoutWritePermission_data();
    void withoutWritePermission();
    void trackFolderMissing();
    void trackFileDeletedBehindTheStore();
    void killedDuringFolderImport();
    void toolMessagesNameTheFile();
    void killedImportKeepsTheStoredCopy_data();
    void killedImportKeepsTheStoredCopy();
    void racingImportersCreateOneLogbook();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QString base() const { return path(QStringLiteral("base")); }
    QString trackFolder() const { return base() + QStringLiteral("/Kestrova/Tracks"); }
    QString databaseFile() const { return base() + QStringLiteral("/Kestrova/Kestrova.db"); }
    // Imports the bytes as the file `name` through a store of its own; the track name.
    QString importBytes(const QString &name, const QByteArray &bytes);

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestLogbookFaults::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QString TestLogbookFaults::importBytes(const QString &name, const QByteArray &bytes)
{
    if (!writeFile(path(name), bytes))
        return QString();
    TrackStore store;
    if (!store.openDatabase(base()).ok())
        return QString();
    const ImportResult result = store.importFile(path(name), ImportOptions());
    return result.ok() && result.stored ? result.trackName : QString();
}

void TestLogbookFaults::databasePathHoldsNoDatabase_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("a folder") << "folder";
    QTest::newRow("a file of other bytes") << "garbage";
    QTest::newRow("a logbook cut short") << "truncated";
}

// The store must refuse what it finds there and leave it exactly as it was: it may be the
// only copy of someone's logbook.
void TestLogbookFaults::databasePathHoldsNoDatabase()
{
    QFETCH(QString, fault);
    QByteArray before;
    if (fault == QLatin1String("folder")) {
        QVERIFY(writeFile(databaseFile() + QStringLiteral("/inside.txt"), "kept"));
    } else if (fault == QLatin1String("garbage")) {
        before = QByteArray(4096, '\x5a');
        QVERIFY(writeFile(databaseFile(), before));
    } else {
        for (int i = 0; i < 3; ++i)
            QVERIFY(!importBytes(QStringLiteral("t%1.csv").arg(i), trackCsv(i)).isEmpty());
        before = readFile(databaseFile()).left(1000);
        QVERIFY(before.startsWith("SQLite format 3"));
        QVERIFY(writeFile(databaseFile(), before));
    }
    const QStringList filesBefore = filesUnder(base());
    QVERIFY(writeFile(path(QStringLiteral("new.csv")), trackCsv(7)));

    {
        TrackStore store;
        const StoreResult opened = store.openDatabase(base());
        QVERIFY(!store.isOpen());
        QCOMPARE(opened.messages.size(), 1);
        QCOMPARE(opened.messages[0].title, QStringLiteral("Failed to open database"));
        QVERIFY(!opened.messages[0].text.isEmpty());
        const ImportResult imported = store.importFile(path(QStringLiteral("new.csv")), ImportOptions());
        QVERIFY(!imported.stored);
        QVERIFY(!imported.ok());
    }
    const ToolRun run = runTool(
        {QStringLiteral("import"), QStringLiteral("--base"), base(), path(QStringLiteral("new.csv"))});
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.startsWith("Failed to open database: "), run.err.constData());
    QVERIFY(run.out.isEmpty());

    QCOMPARE(filesUnder(base()), filesBefore);
    if (fault == QLatin1String("folder"))
        QCOMPARE(readFile(databaseFile() + QStringLiteral("/inside.txt")), QByteArray("kept"));
    else
        QCOMPARE(readFile(databaseFile()), before);
}

void TestLogbookFaults::withoutWritePermission_data()
{
    QTest::addColumn<QString>("readOnly");
    QTest::addColumn<QString>("expectedError");
    QTest::newRow("base folder") << "base"
                                 << "Failed to open database: ";
    QTest::newRow("track folder") << "tracks"
                                  << "Import failed: SECOND: Couldn't copy temporary file";
    QTest::newRow("database file") << "database"
                                   << "Query failed: ";
}

// The import runs as a user that may not write where it has to: it fails with the viewer's
// message, and what was in the logbook stays as it was.
void TestLogbookFaults::withoutWritePermission()
{
    QFETCH(QString, readOnly);
    QFETCH(QString, expectedError);
    QStringList prefix;
    QProcessEnvironment env;
    QString why;
    if (!unprivilegedPrefix(m_dir->path(), &prefix, &env, &why))
        QSKIP(qPrintable(QStringLiteral("Permission faults not checked: %1").arg(why)));

    const QFileDevice::Permissions all =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
        QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
        QFileDevice::ExeOther;
    const QFileDevice::Permissions readable = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::ExeOther;
    QVERIFY(QDir().mkpath(base()));
    QVERIFY(QFile::setPermissions(base(), all));
    for (const char *name : {"first.csv", "second.csv"}) {
        QVERIFY(writeFile(path(QString::fromLatin1(name)), trackCsv(int(qstrlen(name)))));
        QFile::setPermissions(path(QString::fromLatin1(name)), readable);
    }
    const QStringList import{QStringLiteral("import"), QStringLiteral("--base"), base()};

    if (readOnly == QLatin1String("base")) {
        QVERIFY(QFile::setPermissions(base(), readable));
    } else {
        // A logbook that user made, with one track in it.
        const ToolRun first = runTool(import + QStringList{path(QStringLiteral("first.csv"))}, prefix, env);
        QVERIFY2(first.status == 0, first.err.constData());
        if (readOnly == QLatin1String("tracks"))
            QVERIFY(QFile::setPermissions(trackFolder(), readable));
        else
            QVERIFY(QFile::setPermissions(databaseFile(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                                              QFileDevice::ReadOther));
    }
    const QStringList filesBefore = filesUnder(base());
    const QByteArray databaseBefore = readFile(databaseFile());

    const ToolRun run = runTool(import + QStringList{path(QStringLiteral("second.csv"))}, prefix, env);
    QCOMPARE(run.status, 1);
    const QString expected =
        QString(expectedError).replace(QStringLiteral("SECOND"), path(QStringLiteral("second.csv")));
    QVERIFY2(run.err.startsWith(expected.toUtf8()), run.err.constData());
    // One message for the import: a read-only logbook printed the same "Query failed" for
    // every statement the import tried (seven lines).
    QVERIFY2(run.err.count('\n') == 1, run.err.constData());
    QVERIFY(run.out.isEmpty());
    QCOMPARE(filesUnder(base()), filesBefore);
    QCOMPARE(readFile(databaseFile()), databaseBefore);

    // Writable again, the same import goes through.
    QFile::setPermissions(base(), all);
    if (readOnly == QLatin1String("tracks"))
        QFile::setPermissions(trackFolder(), all);
    if (readOnly == QLatin1String("database"))
        QFile::setPermissions(databaseFile(), all);
    const ToolRun again = runTool(import + QStringList{path(QStringLiteral("second.csv"))}, prefix, env);
    QVERIFY2(again.status == 0, again.err.constData());
}

void TestLogbookFaults::trackFolderMissing()
{
    const QByteArray a = trackCsv(1), b = trackCsv(2);
    const QString nameA = importBytes(QStringLiteral("a.csv"), a);
    const QString nameB = importBytes(QStringLiteral("b.csv"), b);
    QVERIFY(!nameA.isEmpty() && !nameB.isEmpty());
    QVERIFY(QDir(trackFolder()).removeRecursively());

    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    QCOMPARE(store.findTracks(QString()).rows.size(), 2);
    for (const QString &name : {nameA, nameB}) {
        const LoadResult loaded = store.loadTrack(name, PipelineSettings());
        QCOMPARE(loaded.messages, QVector<StoreMessage>{CouldNotRead});
        QVERIFY(loaded.read.track.isEmpty());
    }

    // Importing the file again brings its copy back, with the row it had.
    const ImportResult again = store.importFile(path(QStringLiteral("a.csv")), ImportOptions());
    QVERIFY(again.ok());
    QVERIFY(!again.isNew);
    QCOMPARE(readFile(store.trackFileName(nameA)), a);
    QVERIFY(store.loadTrack(nameA, PipelineSettings()).ok());
    QCOMPARE(store.loadTrack(nameB, PipelineSettings()).messages, QVector<StoreMessage>{CouldNotRead});
    QCOMPARE(store.findTracks(QString()).rows.size(), 2);
}

void TestLogbookFaults::trackFileDeletedBehindTheStore()
{
    const QByteArray a = trackCsv(3), b = trackCsv(4);
    QVERIFY(writeFile(path(QStringLiteral("a.csv")), a));
    QVERIFY(writeFile(path(QStringLiteral("b.csv")), b));
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    QVERIFY(store.importFile(path(QStringLiteral("a.csv")), ImportOptions()).ok());
    QVERIFY(store.importFile(path(QStringLiteral("b.csv")), ImportOptions()).ok());
    const int samples = store.loadTrack(md5(a), PipelineSettings()).read.track.size();
    QVERIFY(samples > 0);

    QVERIFY(QFile::remove(store.trackFileName(md5(a))));
    const LoadResult gone = store.loadTrack(md5(a), PipelineSettings());
    QCOMPARE(gone.messages, QVector<StoreMessage>{CouldNotRead});
    QVERIFY(gone.read.track.isEmpty());
    QVERIFY(store.loadTrack(md5(b), PipelineSettings()).ok());

    // The row can still be removed, and the file imported again as new.
    store.deleteTracks({md5(a)});
    QCOMPARE(store.findTracks(QString()).rows.size(), 1);
    const ImportResult again = store.importFile(path(QStringLiteral("a.csv")), ImportOptions());
    QVERIFY(again.ok());
    QVERIFY(again.isNew);
    const LoadResult back = store.loadTrack(md5(a), PipelineSettings());
    QVERIFY(back.ok());
    QCOMPARE(back.read.track.size(), samples);
}

// SIGKILL at any moment of a folder import: the logbook stays sound, every row has its copy
// or comes right on the next import, and nothing temporary stays behind past the next start.
void TestLogbookFaults::killedDuringFolderImport()
{
    const int fileCount = 400;
    const QString folder = path(QStringLiteral("folder"));
    QHash<QString, QByteArray> byName;
    const QByteArray recording = trackCsv(100);
    for (int i = 0; i < fileCount; ++i) {
        const QByteArray bytes = variant(recording, i);
        QVERIFY(
            writeFile(QStringLiteral("%1/track%2.csv").arg(folder).arg(i, 4, 10, QLatin1Char('0')), bytes));
        byName.insert(md5(bytes), bytes);
    }
    QCOMPARE(byName.size(), fileCount);

    const QString childTemp = path(QStringLiteral("child-tmp"));
    QVERIFY(QDir().mkpath(childTemp));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), childTemp);
    const QStringList args{QStringLiteral("import"), QStringLiteral("--base"), base(), folder};

    // Killed three times, each time after a few more files went in.
    int imported = 0;
    for (int round = 0; round < 3; ++round) {
        QProcess tool;
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(KV_TOOL_PATH), args);
        QVERIFY(tool.waitForStarted());
        int lines = 0;
        QByteArray out;
        while (lines < 15 + 10 * round && tool.state() == QProcess::Running && tool.waitForReadyRead(60000)) {
            out += tool.readAllStandardOutput();
            lines = out.count('\n');
        }
        tool.kill();
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY2(tool.exitStatus() == QProcess::CrashExit, "the import finished before it could be killed");
        // The copy of the file being imported may wait under a temporary name; the next
        // start-up puts it in place or removes it.
        {
            TrackStore store;
            QVERIFY(store.openDatabase(base()).ok());
        }

        {
            Peek peek(databaseFile());
            QCOMPARE(peek.column(QStringLiteral("PRAGMA integrity_check")),
                     QStringList{QStringLiteral("ok")});
            const QStringList rows = peek.column(QStringLiteral("SELECT file_name FROM files"));
            QVERIFY(rows.size() >= imported);
            QVERIFY(rows.size() < fileCount);
            imported = rows.size();
            for (const QString &name : rows) {
                QVERIFY2(byName.contains(name), qPrintable(name));
                const QString copy = QStringLiteral("%1/%2.csv").arg(trackFolder(), name);
                QVERIFY2(!QFileInfo::exists(copy) || readFile(copy) == byName.value(name), qPrintable(copy));
            }
        }
        // Stored copies only, each the track its name says; no half-written file, nothing in
        // the temporary folder.
        for (const QString &file : filesUnder(trackFolder())) {
            const QString name = QFileInfo(file).completeBaseName();
            QVERIFY2(file == name + QStringLiteral(".csv") && byName.contains(name), qPrintable(file));
            QCOMPARE(readFile(trackFolder() + QLatin1Char('/') + file), byName.value(name));
        }
        QCOMPARE(filesUnder(childTemp), QStringList());
    }

    const ToolRun last = runTool(args, {}, env);
    QVERIFY2(last.status == 0, last.err.constData());
    QCOMPARE(last.out.count('\n'), fileCount);
    Peek peek(databaseFile());
    QCOMPARE(peek.column(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    QStringList rows = peek.column(QStringLiteral("SELECT file_name FROM files"));
    rows.sort();
    QStringList expected = byName.keys();
    expected.sort();
    QCOMPARE(rows, expected);
    for (const QString &name : rows)
        QCOMPARE(readFile(QStringLiteral("%1/%2.csv").arg(trackFolder(), name)), byName.value(name));
    QCOMPARE(filesUnder(base() + QStringLiteral("/Kestrova")).size(), fileCount + 1); // + Kestrova.db
    QCOMPARE(filesUnder(childTemp), QStringList());
}

// Every failure line says which file it is about; a folder without track files says so.
void TestLogbookFaults::toolMessagesNameTheFile()
{
    QVERIFY(QDir().mkpath(path(QStringLiteral("empty/sub"))));
    QVERIFY(writeFile(path(QStringLiteral("empty/notes.txt")), "no track"));
    QVERIFY(writeFile(path(QStringLiteral("good.csv")), trackCsv(3)));
    const ToolRun run = runTool({QStringLiteral("import"), QStringLiteral("--base"), base(),
                                 path(QStringLiteral("vanished.csv")), path(QStringLiteral("empty")),
                                 path(QStringLiteral("good.csv"))});
    QCOMPARE(run.status, 1);
    const QList<QByteArray> lines = run.err.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(
        QString::fromUtf8(lines[0]),
        QStringLiteral("Import failed: %1: Couldn't read file").arg(path(QStringLiteral("vanished.csv"))));
    QCOMPARE(QString::fromUtf8(lines[1]),
             QStringLiteral("Import failed: No track file (*.csv) in %1").arg(path(QStringLiteral("empty"))));
    QVERIFY2(run.out.endsWith("\tgood.csv\n"), run.out.constData());
}


void TestLogbookFaults::killedImportKeepsTheStoredCopy_data()
{
    QTest::addColumn<QString>("before"); // what the logbook holds of the file before
    QTest::addColumn<QString>("mode");   // "fresh" imports it afresh, "" with the stored values
    QTest::addColumn<QString>("step");
    const QStringList befores{QStringLiteral("nothing"), QStringLiteral("row and copy"),
                              QStringLiteral("row, copy missing"), QStringLiteral("row, copy damaged")};
    for (const QString &before : befores) {
        for (const QString &mode : {QString(), QStringLiteral("fresh")}) {
            if (before == QLatin1String("nothing") && !mode.isEmpty())
                continue; // the same import
            for (const char *step : StepNames)
                QTest::addRow("%s%s, killed at %s", qPrintable(before), mode.isEmpty() ? "" : ", afresh",
                              step)
                    << before << mode << QString::fromLatin1(step);
        }
    }
}

// Found by attack: `import --fresh` deleted the stored copy inside the transaction and relied
// on an in-process rollback to bring it back; killed at the wrong moment (3 of 4 random kills)
// the row stayed and its copy was gone. Killed at any step, the logbook is never worse than
// before: a row that had its copy keeps it, one that had none gets it or stays as it was; the
// next start-up leaves nothing temporary behind, and the next import makes everything whole.
void TestLogbookFaults::killedImportKeepsTheStoredCopy()
{
    QFETCH(QString, before);
    QFETCH(QString, mode);
    QFETCH(QString, step);
    const QByteArray bytes = trackCsv(11);
    const QString name = md5(bytes);
    const QString file = path(QStringLiteral("track.csv"));
    const QString copy = trackFolder() + QLatin1Char('/') + name + QStringLiteral(".csv");
    QVERIFY(writeFile(file, bytes));
    if (before != QLatin1String("nothing")) {
        QCOMPARE(importBytes(QStringLiteral("track.csv"), bytes), name);
        if (before == QLatin1String("row, copy missing"))
            QVERIFY(QFile::remove(copy));
        else if (before == QLatin1String("row, copy damaged"))
            QVERIFY(writeFile(copy, QByteArray(bytes).replace("2019", "2018")));
    }
    const bool hadRow = before != QLatin1String("nothing");
    const bool hadCopy = before == QLatin1String("row and copy");

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--import-child"), base(), file, mode, step});
    QVERIFY(child.waitForFinished(60000));
    const bool killed = child.exitStatus() == QProcess::CrashExit;

    // What the kill left, as the next start-up finds it.
    {
        TrackStore store;
        QVERIFY(store.openDatabase(base()).ok());
    }
    {
        Peek peek(databaseFile());
        QCOMPARE(peek.column(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        const QStringList rows = peek.column(QStringLiteral("SELECT file_name FROM files"));
        QVERIFY(rows.size() <= 1);
        if (hadRow)
            QCOMPARE(rows, QStringList{name});
        const bool committed =
            killed && (step == QLatin1String("Committed") || step == QLatin1String("CopyPlaced"));
        if (committed)
            QCOMPARE(rows, QStringList{name});
        // A copy under the track's name is the track, unless it was damaged before and the
        // import that would have replaced it never committed.
        const bool copyRight = readFile(copy) == bytes;
        if (hadCopy || committed)
            QVERIFY2(copyRight, "the row's copy is gone or wrong");
        if (QFileInfo::exists(copy) && before != QLatin1String("row, copy damaged"))
            QVERIFY2(copyRight, "a wrong copy carries the track's name");
    }
    // Nothing but stored copies in the track folder, each its track.
    for (const QString &f : filesUnder(trackFolder()))
        QVERIFY2(f == name + QStringLiteral(".csv"), qPrintable(f));

    // The next import finds the logbook sound and makes the track whole.
    TrackStore store;
    QVERIFY(store.openDatabase(base()).ok());
    ImportOptions options;
    options.useDatabase = mode != QLatin1String("fresh");
    const ImportResult again = store.importFile(file, options);
    QVERIFY2(again.stored, qPrintable(again.messages.isEmpty() ? QString() : again.messages[0].text));
    QCOMPARE(readFile(copy), bytes);
    QCOMPARE(store.findTracks(QString()).rows.size(), 1);
    QCOMPARE(filesUnder(trackFolder()), QStringList{name + QStringLiteral(".csv")});
}

// Found by attack: two importers creating the logbook at once, one failed with "table files
// already exists". Ten rounds of two at once; each must wait for the other and succeed.
void TestLogbookFaults::racingImportersCreateOneLogbook()
{
    for (int round = 0; round < 10; ++round) {
        const QString roundBase = path(QStringLiteral("race-%1").arg(round));
        const QByteArray a = trackCsv(200 + 2 * round), b = trackCsv(201 + 2 * round);
        const QString fileA = path(QStringLiteral("race-%1-a.csv").arg(round));
        const QString fileB = path(QStringLiteral("race-%1-b.csv").arg(round));
        QVERIFY(writeFile(fileA, a));
        QVERIFY(writeFile(fileB, b));
        QProcess first, second;
        first.start(QStringLiteral(KV_TOOL_PATH),
                    {QStringLiteral("import"), QStringLiteral("--base"), roundBase, fileA});
        second.start(QStringLiteral(KV_TOOL_PATH),
                     {QStringLiteral("import"), QStringLiteral("--base"), roundBase, fileB});
        for (QProcess *p : {&first, &second}) {
            QVERIFY(p->waitForFinished(120000));
            const QByteArray err = p->readAllStandardError();
            QVERIFY2(p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0,
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(QString::fromUtf8(err))));
        }
        Peek peek(roundBase + QStringLiteral("/Kestrova/Kestrova.db"));
        QStringList rows = peek.column(QStringLiteral("SELECT file_name FROM files"));
        rows.sort();
        QStringList expected{md5(a), md5(b)};
        expected.sort();
        QCOMPARE(rows, expected);
    }
}

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--import-child") == 0) {
        QCoreApplication app(argc, argv);
        return importChild(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    TestLogbookFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_logbookfaults.moc"
