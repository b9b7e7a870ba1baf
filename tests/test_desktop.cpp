// The viewer as a desktop program: the track files' MIME type as the desktop's MIME database
// sees it, and the launcher that the desktop file runs for double-clicked tracks, against the
// real viewer started offscreen in this test's own home.
#include "app/handoffblock.h"
#include "app/handoffsegment.h"
#include "app/handoffsemaphore.h"
#include "tests/testfiles.h"

#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

constexpr int startMs = 60000; // a viewer's start with its web engine, on a slow machine

const QString trackType = QStringLiteral("text/x-kestrova-track");

QString fixture(const char *name)
{
    return QStringLiteral(KV_FIXTURES_DIR "/") + QLatin1String(name);
}

// Where the viewer keeps its copy of an imported file.
QString storedCopy(const QString &file)
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
           QStringLiteral("/Kestrova/Tracks/") + md5(readFile(file)) + QStringLiteral(".csv");
}

// The viewer's hand-off worker waits on this semaphore whenever it is idle.
int handoffWaiters()
{
    return HandoffSemaphore(QString::fromLatin1(Handoff::usedKey), 0).waitingCount();
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void typesTrackFiles_data();
    void typesTrackFiles();

    void handsFilesToRunningViewer();
    void startsViewerWhenNoneRuns();
    void startsViewerWhenNoneTakesTheFile();
    void quickLaunchersShareOneViewer();

private:
    QProcess *startProcess(const QString &program, const QStringList &args);
    QProcess *launch(const QStringList &files)
    {
        return startProcess(QStringLiteral(KV_LAUNCHER_PATH), files);
    }
    void finish(QProcess *process);

    QTemporaryDir m_files;
    std::vector<std::unique_ptr<QProcess>> m_processes;
};

void TestDesktop::initTestCase()
{
    QVERIFY(m_files.isValid());
    // The MIME package installed for this user, as the package's triggers do system-wide.
    const QString mime =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/mime");
    QVERIFY(writeFile(mime + QStringLiteral("/packages/kestrova-viewer.xml"),
                      readFile(QStringLiteral(KV_SOURCE_DIR "/desktop/kestrova-viewer.xml"))));
    QCOMPARE(QProcess::execute(QStringLiteral("update-mime-database"), {mime}), 0);
}

void TestDesktop::init()
{
    // Each case starts without a viewer and with an empty logbook.
    QCOMPARE(handoffWaiters(), 0);
    QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Kestrova"))
        .removeRecursively();
}

void TestDesktop::cleanup()
{
    // A launcher that started a viewer passes TERM on to it.
    for (auto &process : m_processes)
        finish(process.get());
    m_processes.clear();
    QTRY_COMPARE(handoffWaiters(), 0);
    // Nothing holds the block any more either: the next case's launcher must see no viewer.
    QTRY_COMPARE_WITH_TIMEOUT(HandoffSegment::attachedProcesses(), 0, startMs);
}

QProcess *TestDesktop::startProcess(const QString &program, const QStringList &args)
{
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTROVA_VIEWER"), QStringLiteral(KV_VIEWER_PATH));
    env.insert(QStringLiteral("KESTROVA_TOOL"), QStringLiteral(KV_TOOL_PATH));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(m_files.path());
    process->start(program, args);
    m_processes.push_back(std::move(process));
    return m_processes.back().get();
}

void TestDesktop::finish(QProcess *process)
{
    if (process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(startMs)) {
        process->kill();
        process->waitForFinished();
    }
}

void TestDesktop::typesTrackFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");

    const QByteArray track = readFile(fixture("belly-exit.csv"));
    QTest::newRow("receiver's track") << "04-05-33.csv" << track << trackType;
    QTest::newRow("upper-case extension") << "04-05-33.CSV" << track << trackType;
    QTest::newRow("no extension") << "04-05-33" << track << trackType;
    QTest::newRow("track with CR LF") << "crlf.csv" << QByteArray(track).replace("\n", "\r\n") << trackType;
    // Any other CSV stays plain CSV, also one with some of the receiver's columns.
    QTest::newRow("other CSV") << "table.csv" << QByteArray("a,b,c\n1,2,3\n") << "text/csv";
    QTest::newRow("other columns") << "gps.csv" << QByteArray("time,lat,lon\n1,2,3\n") << "text/csv";
    QTest::newRow("empty CSV") << "empty.csv" << QByteArray() << "text/csv";
}

void TestDesktop::typesTrackFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    const QString path = m_files.filePath(name);
    QVERIFY(writeFile(path, content));
    const QMimeType found = QMimeDatabase().mimeTypeForFile(path);
    QCOMPARE(found.name(), type);
    if (type == trackType)
        QVERIFY(found.inherits(QStringLiteral("text/csv")));
}

void TestDesktop::handsFilesToRunningViewer()
{
    QProcess *viewer = startProcess(QStringLiteral(KV_VIEWER_PATH), {});
    QTRY_VERIFY_WITH_TIMEOUT(handoffWaiters() > 0, startMs);

    // An absolute path, and a relative one that looks like an option.
    const QString second = m_files.filePath(QStringLiteral("-second.csv"));
    QVERIFY(QFile::copy(fixture("wingsuit-exit.csv"), second));
    QProcess *launcher = launch({fixture("belly-exit.csv"), QStringLiteral("-second.csv")});
    QVERIFY(launcher->waitForFinished(startMs));
    QCOMPARE(launcher->exitCode(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(storedCopy(fixture("belly-exit.csv"))), startMs);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(storedCopy(second)), startMs);
    QCOMPARE(viewer->state(), QProcess::Running);
}

void TestDesktop::startsViewerWhenNoneRuns()
{
    QProcess *launcher = launch({fixture("belly-exit.csv"), fixture("wingsuit-exit.csv")});
    // The first file is the viewer's argument, the second is handed to it once it is up.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(storedCopy(fixture("belly-exit.csv"))), startMs);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(storedCopy(fixture("wingsuit-exit.csv"))), startMs);
    // It stays while its viewer runs, and ends it when told to end.
    QCOMPARE(launcher->state(), QProcess::Running);
    QTRY_VERIFY(handoffWaiters() > 0);
    // It saw that no viewer ran and did not wait for one to take the first file.
    QVERIFY(!launcher->readAllStandardError().contains("No viewer took"));
    launcher->terminate();
    QVERIFY(launcher->waitForFinished(startMs));
    QTRY_COMPARE(handoffWaiters(), 0);
}

void TestDesktop::startsViewerWhenNoneTakesTheFile()
{
    // Something is attached to the hand-off block but nothing takes names from it: the
    // launcher cannot tell that no viewer runs, tries to hand the file over, and starts a
    // viewer when the tool gives up.
    HandoffSegment block;
    QVERIFY2(block.isValid(), qPrintable(block.errorString()));
    QProcess *launcher = launch({fixture("belly-exit.csv")});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(storedCopy(fixture("belly-exit.csv"))), startMs);
    QCOMPARE(launcher->state(), QProcess::Running);
    QVERIFY(launcher->readAllStandardError().contains("No viewer took"));
}

void TestDesktop::quickLaunchersShareOneViewer()
{
    // Two files opened at once with no viewer running: one launcher starts the viewer, the
    // other waits for it and hands its file over.
    QProcess *first = launch({fixture("belly-exit.csv")});
    QProcess *second = launch({fixture("wingsuit-exit.csv")});
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(storedCopy(fixture("belly-exit.csv"))), startMs);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(storedCopy(fixture("wingsuit-exit.csv"))), startMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        (first->state() == QProcess::NotRunning) != (second->state() == QProcess::NotRunning), startMs);
    QProcess *handedOver = first->state() == QProcess::NotRunning ? first : second;
    QCOMPARE(handedOver->exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestDesktop)
#include "test_desktop.moc"
