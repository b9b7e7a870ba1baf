// kestrova-tool derive, run as a peer would run it: the binary, its output and exit status.
// The fixture derive/jump.csv is a synthetic 12 s recording at 5 Hz (aircraft, exit, turning
// freefall) in the receiver's layout with CR LF line ends.
#include "tests/testfiles.h"
#include "tools/trackgen/trackgenerator.h"
#include "track/isotime.h"
#include "track/trackloader.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdlib>

namespace {

// Runs the derive command as a separate process and checks what it prints, byte by byte or value
// by value. runTool() starts the binary and returns its status and both streams, which the tests
// then examine. The main test derives the same recording in this process with readTrack() and
// passes each printed line with its sample to compareLine(), so library and tool must agree
// exactly. Other tests compare runs of the tool with each other, or look at its locale handling,
// odd input, errors and help.
const char *const Header =
    "time,hasLatLon,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,numSV,trackTime,east,north,"
    "elevation,distance2D,distance3D,curvature,acceleration,accForward,accRight,accDown,accMagnitude,"
    "liftCoefficient,dragCoefficient,airVelE,airVelN,course,courseRate";

// What one run left behind. The streams are filled only when the process ended normally.
struct ToolRun
{
    // Stays -1 when the tool didn't start, crashed or ran out of time. The tests expect 0, 1 or 2,
    // so such a run fails their status check.
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Puts "derive" in front of the arguments and waits up to 60 s. Without a locale the child
// inherits this process's environment unchanged.
ToolRun runTool(const QStringList &args, const QString &locale = QString())
{
    QProcess process;
    if (!locale.isEmpty()) {
        // setProcessEnvironment() replaces the whole environment, so the copy keeps the other
        // variables. LC_ALL is the one to set because it overrides LANG and the other LC_
        // variables.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), locale);
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral(KV_TOOL_PATH), QStringList{QStringLiteral("derive")} + args);
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

QString fixture()
{
    return QStringLiteral(KV_FIXTURES_DIR "/derive/jump.csv");
}

// strtod() also reads "nan", which the tool prints for undefined values. Text that is no number
// gives 0.
double real(const QByteArray &field)
{
    return std::strtod(field.constData(), nullptr);
}

// Equality without tolerance, stricter than == in one way and looser in another: two NaNs match,
// while 0.0 and -0.0 do not, as their sign bits differ.
bool same(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

// The fields of one printed sample, compared with the same sample derived in this process.
void compareLine(const QByteArray &line, const TrackSample &s, int row)
{
    // The QCOMPARE and QFAIL macros return from this function only, so the caller has to ask
    // whether the test has failed. The size check also keeps the indexes below in range.
    const QList<QByteArray> f = line.split(',');
    QCOMPARE(f.size(), 32);
    QCOMPARE(QString::fromLatin1(f[0]), isoUtcText(s.time));
    QCOMPARE(f[1], QByteArray(s.hasLatLon ? "1" : "0"));
    QCOMPARE(f[13].toInt(), s.numSV);
    // The floating-point fields in the order of the header. The time, hasLatLon and numSV fields
    // are compared above, since they aren't doubles.
    const double reals[] = {s.lat,
                            s.lon,
                            s.hMSL,
                            s.velN,
                            s.velE,
                            s.velD,
                            s.hAcc,
                            s.vAcc,
                            s.sAcc,
                            s.heading,
                            s.cAcc,
                            s.trackTime,
                            s.east,
                            s.north,
                            s.elevation,
                            s.distance2D,
                            s.distance3D,
                            s.curvature,
                            s.acceleration,
                            s.accForward,
                            s.accRight,
                            s.accDown,
                            s.accMagnitude,
                            s.liftCoefficient,
                            s.dragCoefficient,
                            s.airVelE,
                            s.airVelN,
                            s.course,
                            s.courseRate};
    // The printed column of each entry in reals; the two arrays must stay in step. Columns 0, 1
    // and 13 are left out, so trackTime, at index 11 of reals, is column 14. That leaves 32 - 3 =
    // 29 columns, the bound of the loop.
    const int columns[] = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 17,
                           18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    for (int k = 0; k < 29; ++k) {
        // The first difference ends the comparison. The derived value is shown with 17 digits,
        // enough to tell any two doubles apart.
        if (!same(real(f[columns[k]]), reals[k]))
            QFAIL(qPrintable(QStringLiteral("row %1 column %2: printed %3, derived %4")
                                 .arg(row)
                                 .arg(columns[k])
                                 .arg(QString::fromLatin1(f[columns[k]]))
                                 .arg(reals[k], 0, 'g', 17)));
    }
}

} // namespace

// Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each row
// made there.
class TestDeriveTool : public QObject
{
    Q_OBJECT

private slots:
    void printsEverySampleAsDerived_data();
    void printsEverySampleAsDerived();
    void countMatchesLines();
    void sameBytesWhateverTheThreadCount_data();
    void sameBytesWhateverTheThreadCount();
    void timesInAsciiWhateverTheLocale();
    void unusualValuesAndTimes();
    void failures_data();
    void failures();
    void help();
};

void TestDeriveTool::printsEverySampleAsDerived_data()
{
    // Each row gives the arguments and the full settings they should lead to, including those not
    // mentioned. The tool's defaults are thereby tested too: a mass of 70 and an area of 2.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<double>("windE");
    QTest::addColumn<double>("windN");
    QTest::addColumn<bool>("windAdjustment");
    QTest::addColumn<int>("groundReference");
    QTest::addColumn<double>("fixedReference");
    QTest::addColumn<double>("mass");
    QTest::addColumn<double>("area");
    QTest::newRow("defaults") << QStringList() << 0.0 << 0.0 << false << 0 << 0.0 << 70.0 << 2.0;
    // The wind alone must not switch the adjustment on; that takes --wind-adjust.
    QTest::newRow("wind, not adjusted")
        << QStringList{"--wind", "2.5,-1"} << 2.5 << -1.0 << false << 0 << 0.0 << 70.0 << 2.0;
    QTest::newRow("wind adjusted") << QStringList{"--wind-adjust", "--wind", "2.5,-1"} << 2.5 << -1.0 << true
                                   << 0 << 0.0 << 70.0 << 2.0;
    QTest::newRow("fixed ground, mass, area")
        << QStringList{"--ground-reference", "1200.5", "--mass", "85", "--area", "1.4"} << 0.0 << 0.0 << false
        << 1 << 1200.5 << 85.0 << 1.4;
    // Naming "auto" must give the same settings as the defaults row, with groundReference 0; a
    // number gives 1 and goes into fixedReference.
    QTest::newRow("automatic ground")
        << QStringList{"--ground-reference", "auto"} << 0.0 << 0.0 << false << 0 << 0.0 << 70.0 << 2.0;
}

void TestDeriveTool::printsEverySampleAsDerived()
{
    QFETCH(QStringList, args);
    PipelineSettings settings;
    QFETCH(double, windE);
    QFETCH(double, windN);
    settings.windE = windE;
    settings.windN = windN;
    QFETCH(bool, windAdjustment);
    settings.windAdjustment = windAdjustment;
    QFETCH(int, groundReference);
    settings.groundReference = groundReference;
    QFETCH(double, fixedReference);
    settings.fixedReference = fixedReference;
    QFETCH(double, mass);
    settings.mass = mass;
    QFETCH(double, area);
    settings.planformArea = area;

    QFile file(fixture());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A fresh store, so nothing kept from another row can affect the derived values.
    MemoryTrackValueStore values;
    const QString name = md5(bytes);
    const TrackData track = readTrack(bytes, name, true, values, settings).track;
    // 12 s at 5 Hz make 60 samples. A fixture that was cut short would otherwise only shorten the
    // comparison.
    QCOMPARE(track.size(), 60);

    const ToolRun run = runTool(QStringList{fixture()} + args);
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    QVERIFY(run.out.endsWith('\n'));
    // The last line end is taken off first, as split() would return an empty piece after it. The
    // 60 samples and the header then give 61 lines.
    const QList<QByteArray> lines = run.out.left(run.out.size() - 1).split('\n');
    QCOMPARE(lines.size(), track.size() + 1);
    QCOMPARE(lines[0], QByteArray(Header));
    for (int i = 0; i < track.size(); ++i) {
        compareLine(lines[i + 1], track[i], i);
        if (QTest::currentTestFailed())
            return;
    }
    // Only the fixed ground row gets here. It makes sure that the reference of 1200.5 reached the
    // derived track, which a comparison of tool and library alone would not show.
    if (groundReference != 0)
        QCOMPARE(track[0].elevation, track[0].hMSL - fixedReference);
}

void TestDeriveTool::sameBytesWhateverTheThreadCount_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("args");
    // Long enough to be cut into chunks (a few thousand samples and more), every kind the
    // generator makes, and the bundled excerpt, which stays on one thread.
    TrackGenOptions wingsuit;
    wingsuit.rateHz = 10;
    TrackGenOptions belly;
    belly.kind = TrackKind::Belly;
    belly.rateHz = 25;
    belly.seed = 3;
    // 900 s at 10 Hz ask for about 9000 samples.
    TrackGenOptions ground;
    ground.kind = TrackKind::Ground;
    ground.rateHz = 10;
    ground.durationSeconds = 900;
    const QByteArray jump = readFile(fixture());
    const struct
    {
        const char *name;
        QByteArray file;
    } tracks[] = {{"wingsuit 10 Hz", generateTrackCsv(wingsuit)},
                  {"belly 25 Hz", generateTrackCsv(belly)},
                  {"ground 10 Hz", generateTrackCsv(ground)},
                  {"excerpt", jump}};
    const struct
    {
        const char *name;
        QStringList args;
    } options[] = {
        {"defaults", {}},
        {"wind", {"--wind", "3,-2"}},
        {"wind adjusted", {"--wind", "3,-2", "--wind-adjust"}},
        {"fixed ground, mass, area", {"--ground-reference", "400", "--mass", "90", "--area", "1.5"}}};
    // Four tracks with four sets of options give 16 rows, named like "belly 25 Hz, wind".
    for (const auto &t : tracks) {
        for (const auto &o : options)
            QTest::addRow("%s, %s", t.name, o.name) << t.file << o.args;
    }
}

// The reader and the per-sample steps spread over threads; not one byte of the output may
// depend on how many.
void TestDeriveTool::sameBytesWhateverTheThreadCount()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("track.csv"));
    QVERIFY(writeFile(path, file));
    // The run on one thread is the reference for the runs on 2 and 8.
    const ToolRun one = runTool(QStringList{path, QStringLiteral("--threads"), QStringLiteral("1")} + args);
    QCOMPARE(one.status, 0);
    // More than one line end means at least one line after the header, so the runs can't agree
    // merely by printing nothing.
    QVERIFY(one.out.count('\n') > 1);
    for (const char *threads : {"2", "8"}) {
        const ToolRun more =
            runTool(QStringList{path, QStringLiteral("--threads"), QLatin1String(threads)} + args);
        QCOMPARE(more.status, 0);
        // On a failure this shows the thread count; the outputs are too long to be of use in a
        // message.
        QVERIFY2(more.out == one.out, threads);
        QCOMPARE(more.err, one.err);
    }
}

void TestDeriveTool::countMatchesLines()
{
    // With --count the number stands alone, without the header. Adjusting for wind changes values
    // but not how many samples there are.
    const ToolRun run = runTool({fixture(), QStringLiteral("--count"), QStringLiteral("--wind-adjust")});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, QByteArray("60\n"));
}

void TestDeriveTool::timesInAsciiWhateverTheLocale()
{
    // Date-times used to be formatted with the system locale's digits (Arabic-Indic ones under
    // ar_EG), so stored and printed times differed between machines.
    const ToolRun run = runTool({fixture()}, QStringLiteral("ar_EG.UTF-8"));
    QCOMPARE(run.status, 0);
    const QList<QByteArray> lines = run.out.split('\n');
    // Header, one sample and the empty piece after the last line end are three pieces, so lines[1]
    // exists and is a sample.
    QVERIFY(lines.size() > 2);
    // The 1 after the time is hasLatLon. Only the first 40 characters go into the failure message.
    QVERIFY2(lines[1].startsWith("2024-06-01T09:15:30.000Z,1,"), lines[1].left(40).constData());
}

void TestDeriveTool::unusualValuesAndTimes()
{
    // A row whose time does not parse stays, with an empty time field; slopes of a lone
    // timestamp are not-a-number, printed as "nan" whatever the sign bit.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("odd.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The second line holds units and is not a sample. Four lines in therefore give three out: the
    // header and two samples.
    file.write("time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,numSV\n"
               "units\n"
               "2024-06-01T09:15:30.000Z,46.5,7.9,1000,0,0,0,1,1,0.5,7\n"
               "not a time,46.5,7.9,1000,0,0,0,1,1,0.5,7\n");
    // Closing flushes the text to disk before the other process opens the file.
    file.close();
    const ToolRun run = runTool({path});
    QCOMPARE(run.status, 0);
    const QList<QByteArray> lines = run.out.trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[1].startsWith("2024-06-01T09:15:30.000Z,1,"));
    // The line begins with the comma that ends the empty time field, and hasLatLon is still 1, so
    // the bad time does not cost the row its position.
    QVERIFY(lines[2].startsWith(",1,"));
    QVERIFY(run.out.contains(",nan"));
    // The C library may print a NaN with its sign bit set as "-nan", which would let the text vary
    // between machines.
    QVERIFY(!run.out.contains("-nan"));
}

void TestDeriveTool::failures_data()
{
    // Status 1 means the input could not be read as a track, 2 that the command line was wrong.
    // The rows for bad options pass a readable track, so that only the option can be the cause.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    const QString track = fixture();
    QTest::newRow("missing file") << QStringList{QStringLiteral(KV_FIXTURES_DIR "/derive/none.csv")} << 1;
    QTest::newRow("a folder") << QStringList{QStringLiteral(KV_FIXTURES_DIR "/derive")} << 1;
    // Its header names none of the receiver's columns: once read as a track at 0°, 0° in 1970.
    QTest::newRow("no track log") << QStringList{QStringLiteral(KV_FIXTURES_DIR "/not-a-track.csv")} << 1;
    QTest::newRow("no file") << QStringList() << 2;
    QTest::newRow("two files") << QStringList{track, track} << 2;
    QTest::newRow("unknown option") << QStringList{track, "--speed"} << 2;
    QTest::newRow("wind with one part") << QStringList{track, "--wind", "3"} << 2;
    QTest::newRow("wind not a number") << QStringList{track, "--wind", "3,x"} << 2;
    QTest::newRow("ground reference not a number") << QStringList{track, "--ground-reference", "low"} << 2;
    QTest::newRow("mass missing its value") << QStringList{track, "--mass"} << 2;
    // "inf" is text that number parsers commonly accept, so this needs a check for finite values
    // and not just for a failed conversion.
    QTest::newRow("area not finite") << QStringList{track, "--area", "inf"} << 2;
}

void TestDeriveTool::failures()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    const ToolRun run = runTool(args);
    QCOMPARE(run.status, status);
    // Nothing may reach standard output on a failure, so a caller that redirects it doesn't get
    // part of a track. The message goes to standard error with the command's name in front.
    QVERIFY(run.out.isEmpty());
    QVERIFY(run.err.startsWith("kestrova-tool derive: "));
    // Only this row pins the whole message, with the path in the platform's own separators.
    if (QByteArray(QTest::currentDataTag()) == "no track log")
        QCOMPARE(run.err, "kestrova-tool derive: Couldn't read file " +
                              QDir::toNativeSeparators(args.first()).toUtf8() + '\n');
}

void TestDeriveTool::help()
{
    // Help needs no track and succeeds on standard output, whereas a run without any arguments
    // ends with status 2.
    const ToolRun run = runTool({QStringLiteral("--help")});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.startsWith("Usage: kestrova-tool derive TRACK"));
    // The help names the number format. 17 significant digits bring back the exact double, and the
    // comparison in same() depends on that.
    QVERIFY(run.out.contains("%.17g"));
}

QTEST_GUILESS_MAIN(TestDeriveTool)
#include "test_derivetool.moc"
