// kestrova-tool optimise, run as a peer would run it: the binary, its files, its output and its
// exit status, on a generated wingsuit flight. Short simulation times keep the runs quick.
#include "tests/testfiles.h"
#include "tests/toolrun.h"
#include "tools/trackgen/trackgenerator.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Puts the subcommand in front, so a test's list starts with the method and goes on with the
// track, the output file and the options.
ToolRun runOptimise(const QStringList &args)
{
    return runTool(QStringList{QStringLiteral("optimise")} + args);
}

} // namespace

class TestOptimiseTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameBytesWhateverTheThreads_data();
    void sameBytesWhateverTheThreads();
    void trajectoryRows();
    void interruptWritesTheBestSoFar();
    void refusals_data();
    void refusals();

private:
    // Holds the generated track and all outputs, and is deleted with its contents when the test
    // object goes. The slots share it, so each test writes under its own file names.
    QTemporaryDir m_dir;
    QString m_track;
};

// Qt Test runs this before the other slots and skips them if it fails, so they can rely on the
// track being on disk.
void TestOptimiseTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_track = m_dir.filePath(QStringLiteral("wingsuit.csv"));
    QVERIFY(writeFile(m_track, generateTrackCsv(TrackGenOptions())));
}

void TestOptimiseTool::sameBytesWhateverTheThreads_data()
{
    QTest::addColumn<QStringList>("method");
    // The first entry of a row is the method; the rest are its options, which the test places
    // after the two file names.
    QTest::newRow("ppc distance") << QStringList{"ppc",  "--measure", "distance", "--top",
                                                 "3700", "--bottom",  "3300"};
    QTest::newRow("ppc time, own window") << QStringList{"ppc", "--top", "3000", "--bottom", "2600"};
    QTest::newRow("speed") << QStringList{"speed"};
    QTest::newRow("flare, polar") << QStringList{"flare", "--bottom", "3200", "--max-lift",
                                                 "0.8",   "--max-ld", "2.5"};
}

void TestOptimiseTool::sameBytesWhateverTheThreads()
{
    QFETCH(QStringList, method);
    const QString one = m_dir.filePath(QStringLiteral("one.csv"));
    const QString four = m_dir.filePath(QStringLiteral("four.csv"));
    const QStringList common{"--seed", "42", "--simulation-time", "24"};
    const QStringList rest = method.mid(1) + common;
    // The two runs differ only in output name and thread count. With the seed fixed, a difference
    // in bytes can only come from how the work is spread over threads.
    const ToolRun a = runOptimise(QStringList{method[0], m_track, one, "--threads", "1"} + rest);
    const ToolRun b = runOptimise(QStringList{method[0], m_track, four, "--threads", "4"} + rest);
    QCOMPARE(a.status, 0);
    QCOMPARE(b.status, 0);
    QCOMPARE(b.out, a.out);
    QCOMPARE(readFile(four), readFile(one));

    // {"method":..,"score":n,"samples":n,"seed":n}, in that order, on one line.
    QVERIFY(a.out.endsWith('\n') && a.out.count('\n') == 1);
    // Key order is checked on the raw bytes because QJsonObject sorts its keys and loses the order
    // of the text.
    QVERIFY(a.out.startsWith("{\"method\":\"" + method[0].toLatin1() + "\",\"score\":"));
    const QJsonObject json = QJsonDocument::fromJson(a.out).object();
    QCOMPARE(json.keys().size(), 4);
    QCOMPARE(json.value(QStringLiteral("seed")).toInt(), 42);
    // The header also ends in LF, so the sample count is one below the number of line ends.
    QCOMPARE(json.value(QStringLiteral("samples")).toInt(), readFile(one).count('\n') - 1);
    QVERIFY(json.value(QStringLiteral("score")).toDouble() > 0);
}

void TestOptimiseTool::trajectoryRows()
{
    const QString out = m_dir.filePath(QStringLiteral("rows.csv"));
    const ToolRun run =
        runOptimise({"ppc", m_track, out, "--simulation-time", "16", "--bottom", "-1000", "--seed", "1"});
    QCOMPARE(run.status, 0);
    const QList<QByteArray> lines = readFile(out).split('\n');
    QVERIFY(lines.first().startsWith("time,hasLatLon,lat,lon,hMSL,"));
    QCOMPARE(lines.last(), QByteArray()); // the last line ends in LF
    // The bottom is never reached in 16 s: 2^6 steps after the exit row.
    QCOMPARE(lines.size() - 2, 65);
    const QList<QByteArray> exit = lines[1].split(',');
    QVERIFY(!exit[0].isEmpty()); // the exit keeps its time and position
    QCOMPARE(exit[1], QByteArray("1"));
    QCOMPARE(exit.size(), 32);
    for (int i = 2; i < lines.size() - 1; ++i) {
        const QList<QByteArray> fields = lines[i].split(',');
        QCOMPARE(fields.size(), 32);
        QVERIFY(fields[0].isEmpty()); // no date-time
        QCOMPARE(fields[1], QByteArray("0"));
        QCOMPARE(fields[14].toDouble(), exit[14].toDouble() + 0.25 * (i - 1));
    }
}

// Ctrl-C stops the search like Abort: the best flight so far is still written.
void TestOptimiseTool::interruptWritesTheBestSoFar()
{
    const QString out = m_dir.filePath(QStringLiteral("interrupted.csv"));
    // Started directly, not through runOptimise, because the signal has to be sent while the tool
    // is still at work.
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Flights that never reach the bottom over 4000 s: a run far longer than the test waits.
    process.start(QStringLiteral(KV_TOOL_PATH), {"optimise", "ppc", m_track, out, "--simulation-time", "4000",
                                                 "--bottom", "-100000", "--threads", "2", "--seed", "3"});
    QVERIFY(process.waitForStarted());
    QTest::qWait(1500);
    // If the run had already ended here, the signal and the checks after it would prove nothing.
    QCOMPARE(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), SIGINT);
    QVERIFY(process.waitForFinished(30000));
    // A process killed by SIGINT itself is reported as CrashExit, so the tool has to catch the
    // signal and finish by returning 0.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QVERIFY(process.readAllStandardError().contains("stopped"));
    const QJsonObject json = QJsonDocument::fromJson(process.readAllStandardOutput()).object();
    // 2^14 steps and the exit row: at 0.25 s apart 4000 s takes 16000 steps, and 16384 is the next
    // power of two. The header adds one more line to the file.
    QCOMPARE(json.value(QStringLiteral("samples")).toInt(), 16385);
    QCOMPARE(readFile(out).count('\n'), 16386);
}

void TestOptimiseTool::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString track = QStringLiteral("@TRACK@");
    // Status 2 goes with a bad command line, status 1 with a track that cannot be read. The limit
    // of 2 s is itself refused.
    QTest::newRow("2 s") << QStringList{"ppc", track, "o.csv", "--simulation-time", "2"} << 2
                         << "more than 2 s";
    QTest::newRow("0 s") << QStringList{"flare", track, "o.csv", "--simulation-time", "0"} << 2
                         << "more than 2 s";
    QTest::newRow("too long") << QStringList{"ppc", track, "o.csv", "--simulation-time", "20000"} << 2
                              << "10000";
    QTest::newRow("no method") << QStringList{} << 2 << "METHOD";
    QTest::newRow("performance") << QStringList{"performance", track, "o.csv"} << 2 << "unknown method";
    QTest::newRow("no out") << QStringList{"ppc", track} << 2 << "OUT.csv";
    QTest::newRow("bad seed") << QStringList{"ppc", track, "o.csv", "--seed", "-1"} << 2 << "--seed";
    QTest::newRow("bad threads") << QStringList{"ppc", track, "o.csv", "--threads", "0"} << 2 << "--threads";
    QTest::newRow("bad lift") << QStringList{"ppc", track, "o.csv", "--max-lift", "nan"} << 2 << "--max-lift";
    // --top is an option of ppc; flare has to refuse it, not ignore it.
    QTest::newRow("other method's option")
        << QStringList{"flare", track, "o.csv", "--top", "3"} << 2 << "--top";
    QTest::newRow("missing track") << QStringList{"ppc", "/nonexistent/t.csv", "o.csv"} << 1 << "cannot read";
}

void TestOptimiseTool::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    // QFETCH made a local copy of the row, so the placeholders can be replaced in place.
    args.replaceInStrings(QStringLiteral("@TRACK@"), m_track);
    const QString out = m_dir.filePath(QStringLiteral("o.csv"));
    args.replaceInStrings(QStringLiteral("o.csv"), out);
    const ToolRun run = runOptimise(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    QVERIFY(run.out.isEmpty());
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestOptimiseTool)
#include "test_optimisetool.moc"
