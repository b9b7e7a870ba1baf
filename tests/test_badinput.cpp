// Every subcommand of kestrova-tool against files no receiver wrote: each run must end by
// itself with status 0 or 1, and a failure must say why on stderr. Never a crash, a hang or
// a sanitizer report.
#include "scoring/leaguereplies.h"
#include "scoring/userdata.h"
#include "tests/testfiles.h"
#include "track/trackreader.h"
#include "tools/trackgen/trackgenerator.h"
#include "views/mapgeometry.h"

#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// In the order of the CSV columns after the time, so entry c belongs to column c + 1. The names
// only label the table rows; the fields themselves are replaced by position.
const char *const NumericColumns[] = {"lat",  "lon",  "hMSL",    "velN", "velE",   "velD", "hAcc",
                                      "vAcc", "sAcc", "heading", "cAcc", "gpsFix", "numSV"};

// A wingsuit recording around its exit: the good file every bad one is made from.
QByteArray goodTrack()
{
    TrackGenOptions options;
    options.kind = TrackKind::Wingsuit;
    const GeneratedTrack track = generateTrack(options);
    return formatTrackCsv(exitExcerpt(track, 300));
}

// A text that ends with a line end splits into one empty piece too many, which is dropped:
// "a\nb\n" gives "a" and "b". That makes joined(lines(x)) equal to x for such a text; one without
// a final line end gains it.
QList<QByteArray> lines(const QByteArray &csv)
{
    QList<QByteArray> result = csv.split('\n');
    if (!result.isEmpty() && result.last().isEmpty())
        result.removeLast();
    return result;
}

QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray out;
    for (const QByteArray &line : lines)
        out += line + '\n';
    return out;
}

// The data rows with one column's field replaced by what `value(row)` gives.
QByteArray withColumn(const QByteArray &csv, int column, const std::function<QByteArray(int)> &value)
{
    QList<QByteArray> all = lines(csv);
    for (int i = 2; i < all.size(); ++i) {
        QList<QByteArray> fields = all[i].split(',');
        // A row too short to have the column is left as it is.
        if (column < fields.size())
            fields[column] = value(i);
        all[i] = fields.join(',');
    }
    return joined(all);
}

// Deterministic noise, the same in every run.
QByteArray noise(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    for (char &c : bytes) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The top byte is used because the low bits of such a generator repeat after
        // short periods. With seed 7 the first state is 1025555898, and its top byte is 61.
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    return bytes;
}

// Name and content of every bad file.
QVector<QPair<QString, QByteArray>> badFiles()
{
    const QByteArray good = goodTrack();
    const QList<QByteArray> all = lines(good);
    // Both header lines with their line ends, while `rows` holds the data lines without theirs;
    // whoever puts a row after the head has to add '\n' or go through joined().
    const QByteArray head = all[0] + '\n' + all[1] + '\n';
    QList<QByteArray> rows = all.mid(2);

    QVector<QPair<QString, QByteArray>> files;
    files.append({QStringLiteral("empty"), QByteArray()});
    files.append({QStringLiteral("header only"), head});
    files.append({QStringLiteral("one sample"), head + rows[rows.size() / 2] + '\n'});
    // The middle row and the one after it, so that the two are real neighbours in time. The second
    // index needs a good track of at least three data rows.
    files.append({QStringLiteral("two samples"),
                  head + rows[rows.size() / 2] + '\n' + rows[rows.size() / 2 + 1] + '\n'});
    files.append({QStringLiteral("garbage"), noise(65536, 7)});
    files.append({QStringLiteral("header then garbage"), head + noise(65536, 8)});
    files.append({QStringLiteral("truncated mid-line"), good.left(good.size() / 2 + 17)});
    files.append({QStringLiteral("truncated mid-header"), good.left(40)});
    // One field of 8 MiB followed by the good rows: the reader has to get past the long line and
    // still deal with ordinary ones after it.
    files.append({QStringLiteral("huge line"), head + QByteArray(8 << 20, '7') + '\n' + joined(rows)});
    files.append(
        {QStringLiteral("huge line of commas"), head + QByteArray(1 << 20, ',') + '\n' + joined(rows)});
    // replace() changes the array it is called on, so it works on a copy; `good` is still needed
    // for the files below.
    files.append({QStringLiteral("no line ends"), QByteArray(good).replace('\n', ' ')});
    files.append({QStringLiteral("carriage returns only"), QByteArray(good).replace('\n', '\r')});
    QByteArray nuls = good;
    for (int i = 5; i < nuls.size(); i += 7)
        nuls[i] = '\0';
    files.append({QStringLiteral("NUL bytes"), nuls});
    // In a time such as 2019-05-10T12:34:10.000Z the first 10 bytes are the date, byte 10 is the T
    // and the 13 bytes from 11 on are the clock time with its Z. Only the T is exchanged, so the
    // field keeps its length.
    files.append({QStringLiteral("NUL in every time"), withColumn(good, 0, [&](int i) {
                      return all[i].left(10) + QByteArray(1, '\0') + all[i].mid(11, 13);
                  })});
    // One file for each numeric column, so that a failure names the column at fault. The five
    // spellings take turns down the rows, so finite values are gone from that column altogether.
    for (int c = 0; c < int(std::size(NumericColumns)); ++c) {
        static const QByteArray special[] = {"nan", "inf", "-inf", "NaN", "-INF"};
        files.append({QStringLiteral("NaN and infinity in %1").arg(QLatin1String(NumericColumns[c])),
                      withColumn(good, c + 1, [](int i) { return special[i % 5]; })});
    }
    // Odd lines get a number just inside the range of a double, even lines one beyond it, so
    // finite and overflowing values alternate.
    files.append({QStringLiteral("huge numbers"), withColumn(good, 1, [](int i) {
                      return i % 2 ? QByteArray("1e308") : QByteArray("-1e309");
                  })});
    QByteArray huge = good;
    for (int c = 1; c <= int(std::size(NumericColumns)); ++c)
        huge = withColumn(huge, c, [c](int i) {
            switch ((i + c) % 4) {
            case 0:
                return QByteArray("1") + QByteArray(400, '9');
            case 1:
                return QByteArray("-1.7976931348623157e308");
            case 2:
                return QByteArray("99999999999999999999");
            default:
                return QByteArray("4e-330");
            }
        });
    files.append({QStringLiteral("huge numbers in every column"), huge});
    QList<QByteArray> reversed;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        reversed.append(*it);
    files.append({QStringLiteral("times backwards"), head + joined(reversed)});
    QList<QByteArray> swapped = rows;
    // Swaps the first two rows of every three: 0 1 2 3 4 5 becomes 1 0 2 4 3 5. The bound on i + 1
    // keeps the last swap inside the list.
    for (int i = 0; i + 1 < swapped.size(); i += 3)
        swapped.swapItemsAt(i, i + 1);
    files.append({QStringLiteral("times out of order"), head + joined(swapped)});
    QList<QByteArray> twice;
    for (const QByteArray &row : rows)
        twice << row << row;
    files.append({QStringLiteral("every time twice"), head + joined(twice)});
    files.append({QStringLiteral("one time for all"),
                  withColumn(good, 0, [&](int) { return all[2].split(',').first(); })});
    files.append({QStringLiteral("times not times"), withColumn(good, 0, [](int i) {
                      return i % 2 ? QByteArray("2019-13-45T99:99:99.999Z") : QByteArray("yesterday");
                  })});
    files.append({QStringLiteral("times centuries apart"), withColumn(good, 0, [&](int i) {
                      return i == 3 ? QByteArray("9999-12-31T23:59:59.999Z") : all[i].split(',').first();
                  })});
    return files;
}

// The largest resident size any finished child of this process reached, in kilobytes.
long childPeakKilobytes()
{
    rusage usage{};
    // The kernel keeps one maximum over all children that have been waited for, and it never goes
    // down. Once a run has gone over the limit, the checks of later rows fail too, so the first
    // failing row is the one to look at.
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// Counted in kilobytes like ru_maxrss on Linux: 1 << 20 of them are 1 GiB.
constexpr long maxChildKilobytes = 1L << 20; // 1 GB: no run of the table may need more

// A sanitizer's shadow memory and quarantine more than double what a run takes.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryIsMeasurable = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// __has_feature is asked in an #if of its own, because a preprocessor that does not know it cannot
// parse the call, even behind a defined() in the same condition.
constexpr bool memoryIsMeasurable = false;
#else
constexpr bool memoryIsMeasurable = true;
#endif
#else
constexpr bool memoryIsMeasurable = true;
#endif

// `count` rows of one byte under a header that names only the time: every row is a sample,
// the most samples a file can make for its size.
QByteArray rowsOf(int count)
{
    // The empty second line stands where the units would be. Three rows make 6 bytes of header and
    // 6 of data, 12 in all, and the reserve keeps the array from growing step by step when there
    // are millions.
    QByteArray bytes = "time\n\n";
    bytes.reserve(bytes.size() + 2 * count);
    for (int i = 0; i < count; ++i)
        bytes.append("x\n", 2);
    return bytes;
}

// Every clip the receiver logic may open with the speaking configuration below.
QStringList clipNames()
{
    QStringList names{QStringLiteral("bad.wav")};
    // Each digit gives two names, such as 3.wav and 30.wav. For 0 the second one is 00.wav, which
    // is listed again below, so the result has a duplicate that a caller may have to remove.
    for (char c = '0'; c <= '9'; ++c)
        names << QString(QLatin1Char(c)) + QStringLiteral(".wav")
              << QString(QLatin1Char(c)) + QStringLiteral("0.wav");
    names << QStringLiteral("00.wav") << QStringLiteral("000.wav") << QStringLiteral("dot.wav")
          << QStringLiteral("minus.wav") << QStringLiteral("meters.wav") << QStringLiteral("feet.wav")
          << QStringLiteral("horz.wav") << QStringLiteral("vert.wav") << QStringLiteral("glide.wav")
          << QStringLiteral("speed.wav") << QStringLiteral("alt.wav");
    // Starts at 11 because 10.wav has already come from the digit loop.
    for (int i = 11; i <= 19; ++i)
        names << QStringLiteral("%1.wav").arg(i);
    return names;
}

// What is left of one run of the tool. The initial values describe a run that never started, and
// `finished` has to be checked first: the other fields say something about the tool only when it
// ended by itself.
struct Run
{
    bool finished = false;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool, killing it if it is still running after `seconds` (a hang).
Run runTool(const QStringList &args, int seconds)
{
    QProcess tool;
    tool.start(QStringLiteral(KV_TOOL_PATH), args);
    Run run;
    // The defaults go back with `finished` false, so a tool that cannot be started fails the
    // caller's first check and does not pass for a quiet success.
    if (!tool.waitForStarted())
        return run;
    run.finished = tool.waitForFinished(seconds * 1000);
    if (!run.finished) {
        // The second wait collects the killed process, so it is not still running when `tool` is
        // destroyed. What it had printed so far can then be read below, and its exit status is
        // CrashExit.
        tool.kill();
        tool.waitForFinished();
    }
    run.exitStatus = tool.exitStatus();
    run.status = tool.exitCode();
    run.out = tool.readAllStandardOutput();
    run.err = tool.readAllStandardError();
    return run;
}

// A configuration that makes the receiver speak often and play an alarm clip and a clip at start.
const QByteArray SpeakingConfig = "Sp_Rate: 1\nSp_Mode: 2\nSp_Units: 1\nSp_Dec: 2\nSp_Mode: 1\n"
                                  "Init_Mode: 2\nInit_File: bad\nAlarm_Elev: 3000\nAlarm_Type: 4\n"
                                  "Alarm_File: bad\nAlarm_Elev: 2000\nAlarm_Type: 8\nAlarm_File: bad\n";

} // namespace

// Qt Test runs initTestCase once before anything else, and then, for each test, its _data slot
// followed by the test itself once per row. The tables can therefore use the files and labels that
// initTestCase stored. All input and output lies in the one temporary folder, so names are made
// from the row's index or command to keep runs apart.
class TestBadInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void toolSurvives_data();
    void toolSurvives();
    void pagePositionsAreCheckedAsTheyCome_data();
    void pagePositionsAreCheckedAsTheyCome();
    void absurdParameters_data();
    void absurdParameters();
    void refusesWhatIsNoFile_data();
    void refusesWhatIsNoFile();
    void largestTrackStaysBounded_data();
    void largestTrackStaysBounded();
    void leagueRepliesSurvive_data();
    void leagueRepliesSurvive();

private:
    // Removed with its content when the test object is destroyed.
    QTemporaryDir m_dir;
    QStringList m_files; // paths, in the order of badFiles()
    // Parallel to m_files: the same index gives the label of that file.
    QStringList m_labels;
    QString m_goodTrack;
    QString m_speakingConfig;
};

void TestBadInput::initTestCase()
{
    // A failure in this slot makes Qt Test skip all the tests, so none of them has to check again
    // that the shared files exist.
    QVERIFY(m_dir.isValid());
    m_goodTrack = m_dir.filePath(QStringLiteral("good.csv"));
    QVERIFY(writeFile(m_goodTrack, goodTrack()));
    m_speakingConfig = m_dir.filePath(QStringLiteral("speaking.txt"));
    QVERIFY(writeFile(m_speakingConfig, SpeakingConfig));
    const auto files = badFiles();
    for (int i = 0; i < files.size(); ++i) {
        // The number in the name is the position in badFiles(). absurdParameters_data relies on
        // that: bad1 is the header only, bad2 one sample and bad3 two. New files belong after
        // these, or the names there must change as well.
        const QString path = m_dir.filePath(QStringLiteral("bad%1.csv").arg(i));
        QVERIFY(writeFile(path, files[i].second));
        m_files << path;
        m_labels << files[i].first;
    }
}

void TestBadInput::toolSurvives_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("file");
    // The index names the output files and folders, and it also chooses the method or an extra
    // option, so one row covers one variant and the variants are spread over the files.
    QTest::addColumn<int>("index");
    const QStringList commands{QStringLiteral("derive"),
                               QStringLiteral("export kml"),
                               QStringLiteral("export plot"),
                               QStringLiteral("export track"),
                               QStringLiteral("import"),
                               QStringLiteral("simulate"),
                               QStringLiteral("simulate config"),
                               QStringLiteral("simulate clips"),
                               QStringLiteral("send"),
                               QStringLiteral("score ppc"),
                               QStringLiteral("score speed"),
                               QStringLiteral("score performance"),
                               QStringLiteral("score flare"),
                               QStringLiteral("score wows-speed"),
                               QStringLiteral("score wows-distance"),
                               QStringLiteral("score table"),
                               QStringLiteral("wind"),
                               QStringLiteral("optimise")};
    // Every command meets every file: 18 commands and 35 files make 630 runs of the tool.
    for (const QString &command : commands)
        for (int i = 0; i < m_files.size(); ++i)
            QTest::addRow("%s / %s", qPrintable(command), qPrintable(m_labels[i]))
                << command << m_files[i] << i;
}

void TestBadInput::toolSurvives()
{
    QFETCH(QString, command);
    QFETCH(QString, file);
    QFETCH(int, index);
    const QString out = m_dir.filePath(QStringLiteral("out-%1").arg(index));
    QStringList args;
    // The order of the branches matters: "score table" also begins with "score ", so it has to be
    // compared before the prefix is, or "table" would be passed as a method.
    if (command == QLatin1String("derive")) {
        args << QStringLiteral("derive") << file;
    } else if (command == QLatin1String("score table")) {
        // The batch form on the bad file and a good one, each method in turn.
        static const char *const methods[] = {"ppc",   "speed",      "performance",
                                              "flare", "wows-speed", "wows-distance"};
        // The remainder walks through the methods as the files go by: file 7 is scored with
        // methods[1], speed. The good track comes second, so the bad file must not spoil the one
        // after it.
        args << QStringLiteral("score") << QLatin1String(methods[index % 6]) << file << m_goodTrack
             << QStringLiteral("--table");
    } else if (command.startsWith(QLatin1String("score "))) {
        // Windows the bad file may or may not reach, and the whole track for performance.
        args << QStringLiteral("score") << command.mid(6) << file;
        if (command == QLatin1String("score performance"))
            args << QStringLiteral("--start") << QStringLiteral("-1e9") << QStringLiteral("--end")
                 << QStringLiteral("1e9");
        // A lane from where the bad file's fixes may lie (its first row's place) across the world.
        if (command.startsWith(QLatin1String("score wows")))
            args << QStringLiteral("--reference") << QStringLiteral("0,0") << QStringLiteral("--lane-length")
                 << QStringLiteral("2e7");
    } else if (command == QLatin1String("optimise")) {
        // A short search, each method in turn.
        static const char *const methods[] = {"ppc", "speed", "flare"};
        // A fixed seed makes the search draw the same random numbers in each test run, and a
        // simulation of 8 s keeps each of the 35 searches short.
        args << QStringLiteral("optimise") << QLatin1String(methods[index % 3]) << file << out
             << QStringLiteral("--simulation-time") << QStringLiteral("8") << QStringLiteral("--threads")
             << QStringLiteral("2") << QStringLiteral("--seed") << QStringLiteral("1");
    } else if (command == QLatin1String("wind")) {
        // Files with an odd index are run with a range and the others without, so both forms meet
        // about half of the files.
        args << QStringLiteral("wind") << file;
        if (index % 2)
            args << QStringLiteral("--range") << QStringLiteral("-5,60");
    } else if (command.startsWith(QLatin1String("export "))) {
        args << QStringLiteral("export") << command.mid(7) << file << out;
    } else if (command == QLatin1String("import")) {
        // Each file gets a base folder of its own, so no import meets the tracks or the logbook
        // that another row left behind.
        args << QStringLiteral("import") << QStringLiteral("--base")
             << m_dir.filePath(QStringLiteral("base-%1").arg(index)) << file;
    } else if (command == QLatin1String("simulate")) {
        args << QStringLiteral("simulate") << file << out + QStringLiteral(".wav")
             << QStringLiteral("--config") << m_speakingConfig;
    } else if (command == QLatin1String("simulate config")) {
        // The bad file as the configuration, and as the one an alarm switches to.
        args << QStringLiteral("simulate") << m_goodTrack << out + QStringLiteral(".wav")
             << QStringLiteral("--config") << file << QStringLiteral("--selected") << file;
    } else if (command == QLatin1String("simulate clips")) {
        // The bad file as every clip the receiver may play.
        const QString clips = m_dir.filePath(QStringLiteral("clips-%1").arg(index));
        QVERIFY(QDir().mkpath(clips));
        QFile source(file);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QByteArray bytes = source.readAll();
        // The bytes are read once and written under each name. The name that the list holds twice
        // is simply overwritten with the same content.
        for (const QString &name : clipNames())
            QVERIFY(writeFile(clips + QLatin1Char('/') + name, bytes));
        args << QStringLiteral("simulate") << m_goodTrack << out + QStringLiteral(".wav")
             << QStringLiteral("--config") << m_speakingConfig << QStringLiteral("--audio-folder") << clips;
    } else {
        // No viewer runs: the name is refused or nobody takes it in time.
        args << QStringLiteral("send") << QStringLiteral("--timeout") << QStringLiteral("0.2") << file;
    }

    // The limit is there to end a hang, not to measure speed; a run that reaches it is killed and
    // comes back with `finished` false.
    const Run run = runTool(args, 120);
    QVERIFY2(run.finished, "did not finish within two minutes");
    const QByteArray &err = run.err;
    QVERIFY2(run.exitStatus == QProcess::NormalExit, err.constData());
    // Some sanitizers print their report and let the program go on to a normal exit, so the status
    // alone would not show it. The text on stderr is searched for that reason.
    QVERIFY2(!err.contains("Sanitizer") && !err.contains("runtime error"), err.constData());
    const int status = run.status;
    // A 2 is not accepted here: absurdParameters expects it for option values that are refused, so
    // in this test it would point at the arguments built above and not at the bad file.
    QVERIFY2(status == 0 || status == 1,
             qPrintable(QStringLiteral("exit status %1: %2").arg(status).arg(QString::fromUtf8(err))));
    if (status == 1)
        QVERIFY2(!err.trimmed().isEmpty(), "failed without a message");
    if (memoryIsMeasurable)
        QVERIFY2(childPeakKilobytes() < maxChildKilobytes, qPrintable(QString::number(childPeakKilobytes())));
    // Every file here can be read: the scores are results, printed in full.
    const QByteArray &printed = run.out;
    // Two files went in and three lines must come out. Status 0 is required although one of the
    // files is bad.
    if (command == QLatin1String("score table")) {
        QCOMPARE(status, 0);
        QCOMPARE(printed.count('\n'), 3);
        QVERIFY2(printed.endsWith(",\n"), printed.constData()); // no error in the last column
    } else if (command.startsWith(QLatin1String("score ")) || command == QLatin1String("wind")) {
        // Stricter than the general check above: for these commands even a file without a single
        // sample has to give a result and not an error. The closing brace with its line end shows
        // that the output was not cut short, and the parse that it is whole.
        QCOMPARE(status, 0);
        QVERIFY2(printed.endsWith("}\n") && !QJsonDocument::fromJson(printed).isNull(), printed.constData());
    } else if (command == QLatin1String("optimise") && status == 0) {
        // A track without samples has nothing to search; any other gets its best flight.
        QVERIFY2(printed.endsWith("}\n") && !QJsonDocument::fromJson(printed).isNull(), printed.constData());
        QVERIFY(QFile::exists(out));
    }
}

void TestBadInput::absurdParameters_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    const QStringList methods{QStringLiteral("ppc"),         QStringLiteral("speed"),
                              QStringLiteral("performance"), QStringLiteral("flare"),
                              QStringLiteral("wows-speed"),  QStringLiteral("wows-distance")};
    // The first word of each name is more than a label: it is cut out below and run as the method.
    // Numbers such as 1e308 and 4e-324 lie at the two ends of what a double can hold, so sums,
    // squares and quotients of them overflow or vanish.
    const QVector<QPair<const char *, QStringList>> parameters{
        {"ppc top below bottom", {"--top", "1000", "--bottom", "2000"}},
        {"ppc top at bottom", {"--top", "2000", "--bottom", "2000", "--measure", "speed"}},
        {"ppc below the ground", {"--top", "-5", "--bottom", "-100"}},
        {"ppc huge", {"--top", "1e308", "--bottom", "-1e308", "--measure", "distance"}},
        {"ppc tiny", {"--top", "1e-308", "--bottom", "-4e-324"}},
        {"speed negative", {"--from-exit", "-1000", "--bottom", "-1e308"}},
        {"speed huge", {"--from-exit", "1e308", "--bottom", "1e308"}},
        {"performance reversed", {"--start", "1e308", "--end", "-1e308"}},
        {"performance equal", {"--start", "7", "--end", "7"}},
        {"flare below the ground", {"--bottom", "-1e308"}},
        {"flare huge", {"--bottom", "1e308"}},
        {"wows-speed huge",
         {"--reference", "90,180", "--bearing", "1e308", "--bottom", "-1e308", "--lane-width", "1e308",
          "--lane-length", "1e308"}},
        {"wows-speed zero lane", {"--lane-length", "0", "--lane-width", "0"}},
        {"wows-speed across the world", {"--reference", "-47.4,-171.5", "--lane-length", "4e7"}},
        {"wows-distance negative lane", {"--lane-length", "-1e7", "--bottom", "1e308"}},
        {"wows-distance antipodal lane", {"--reference", "-47.4,-171.5", "--bearing", "-1e-308"}},
        {"wows-distance tiny lane", {"--lane-length", "4e-324", "--bottom", "-4e-324"}},
        {"wind everything", {"--range", "-1e308,1e308"}},
        {"wind one instant", {"--range", "0,0"}},
    };
    // Names given out by initTestCase, where the number is the position in badFiles().
    const QStringList files{QStringLiteral("good.csv"), QStringLiteral("bad1.csv"),
                            QStringLiteral("bad2.csv"),
                            QStringLiteral("bad3.csv")}; // good, header only, one sample, two samples
    for (const auto &p : parameters) {
        const QString name = QString::fromLatin1(p.first);
        // "ppc top below bottom" gives "ppc". All of these are methods of the score command except
        // wind, which is a command itself and so gets no "score" in front.
        const QString command = name.section(QLatin1Char(' '), 0, 0);
        for (const QString &f : files)
            QTest::addRow("%s / %s", p.first, qPrintable(f))
                << (command == QLatin1String("wind") ? QStringList{command} : QStringList{"score", command}) +
                       QStringList{m_dir.filePath(f)} + p.second
                << 0;
    }
    // Searches with settings no form would offer: they still end with a flight, or, on the
    // track without samples, with a message.
    const QVector<QPair<const char *, QStringList>> searches{
        {"optimise without drag", {"ppc", "--min-drag", "0", "--max-ld", "0"}},
        {"optimise lift bounds reversed", {"speed", "--min-lift", "0.6", "--max-lift", "0.1"}},
        {"optimise huge lift", {"flare", "--min-lift", "-1e6", "--max-lift", "1e6"}},
        {"optimise weightless", {"ppc", "--mass", "1e-300", "--measure", "speed"}},
        {"optimise bottom above exit", {"flare", "--bottom", "1e308"}},
        {"optimise 3 s", {"ppc", "--simulation-time", "3"}},
    };
    // The first entry is the method and has to come right after the command; the others are added
    // behind the common settings. An option may then occur twice: "optimise 3 s" passes
    // --simulation-time 8 and after it 3. Only bad1.csv, which has no samples, is expected to
    // fail.
    for (const auto &p : searches) {
        for (const QString &f : files)
            QTest::addRow("%s / %s", p.first, qPrintable(f))
                << QStringList{"optimise",
                               p.second[0],
                               m_dir.filePath(f),
                               m_dir.filePath(QStringLiteral("best.csv")),
                               "--simulation-time",
                               "8",
                               "--threads",
                               "2",
                               "--seed",
                               "1"} +
                       p.second.mid(1)
                << (f == QLatin1String("bad1.csv") ? 1 : 0);
    }
    // Values that are no numbers are refused before any file is read.
    for (const QString &method : methods) {
        // Picks an option that the method itself has, so that the refusal is about the value and
        // not about an unknown option.
        const QString option = method == QLatin1String("performance")     ? QStringLiteral("--start")
                               : method == QLatin1String("speed")         ? QStringLiteral("--from-exit")
                               : method.startsWith(QLatin1String("wows")) ? QStringLiteral("--reference")
                                                                          : QStringLiteral("--bottom");
        // Among these are a number too large for a double, an empty text, a number with a unit and
        // a hexadecimal one. The quotes in the row name keep the empty value visible. Six values
        // for six methods make 36 rows, each with status 2.
        for (const char *value : {"1e999", "", "nan", "-inf", "12 m", "0x10"})
            QTest::addRow("%s %s '%s'", qPrintable(method), qPrintable(option), value)
                << QStringList{"score", method, m_goodTrack, option, QString::fromLatin1(value)} << 2;
    }
}

void TestBadInput::absurdParameters()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QProcess tool;
    tool.start(QStringLiteral(KV_TOOL_PATH), args);
    QVERIFY(tool.waitForFinished(60000));
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    const QByteArray out = tool.readAllStandardOutput();
    const QByteArray err = tool.readAllStandardError();
    // The exact status is compared, so a message about a bad option (2) cannot pass for a failed
    // search (1).
    QVERIFY2(tool.exitCode() == status, err.constData());
    if (status == 0) {
        QVERIFY2(out.endsWith("}\n") && !QJsonDocument::fromJson(out).isNull(), out.constData());
        // A bare nan would already fail to parse as JSON; this search also finds one that was
        // printed as a string.
        QVERIFY2(!out.contains("nan") && !out.contains("inf"), out.constData());
    } else {
        // A refused run prints nothing on stdout, so a script that reads the result never gets
        // half of one.
        QVERIFY(out.isEmpty());
        QVERIFY(!err.trimmed().isEmpty());
    }
}

void TestBadInput::refusesWhatIsNoFile_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    const QString notRegular = QStringLiteral("not a regular file");
    // Three kinds for each of the eight commands, and the file with too many rows for the six that
    // read the bad file as a track, make 30 rows.
    for (const char *command : {"derive", "export kml", "export plot", "export track", "import", "simulate",
                                "simulate config", "simulate clips"}) {
        // A refused clip is passed over like a missing one; the rendering goes on.
        const int status = qstrcmp(command, "simulate clips") == 0 ? 0 : 1;
        // The limit depends on what the file is used as: a configuration, a clip or a track. The
        // sparse file is larger than all three, so one size serves every row and only the message
        // differs.
        const QString tooLarge =
            qstrcmp(command, "simulate config") == 0  ? QStringLiteral("too large (more than 1 MB)")
            : qstrcmp(command, "simulate clips") == 0 ? QStringLiteral("too large (more than 16 MB)")
                                                      : QStringLiteral("too large (more than 512 MB)");
        // The kind is a key that `make` in the test compares; a new one needs a branch there, or
        // it falls through to the sparse file.
        QTest::addRow("%s / FIFO", command) << command << "fifo" << status << notRegular;
        QTest::addRow("%s / /dev/zero", command) << command << "zero" << status << notRegular;
        QTest::addRow("%s / sparse file over the limit", command)
            << command << "sparse" << status << tooLarge;
        // Found by attack: 12 M rows of two bytes (24 MB, far below the size limit) made 12 M
        // samples and aborted every reader at 4.3 GB. One row more than the bound is refused.
        if (!QByteArray(command).startsWith("simulate "))
            QTest::addRow("%s / too many rows", command)
                << command << "rows" << 1 << QStringLiteral("too many rows (more than %1)").arg(maxTrackSamples);
    }
}

// Found by attack: a FIFO hung every command (and the simulation as a configuration or a
// clip), /dev/zero was read until memory ran out, and a 3 GiB file read as an empty track
// with success (and was stored). Each is refused before it is read, with its name and why.
void TestBadInput::refusesWhatIsNoFile()
{
    QFETCH(QString, command);
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, reason);
    // One folder for each pair of command and kind, for example refused-export-kml-fifo. Making a
    // FIFO or a link fails when the name is taken, so rows must not share a folder.
    const QString folder =
        m_dir.filePath(QStringLiteral("refused-%1-%2").arg(QString(command).replace(' ', '-'), kind));
    QVERIFY(QDir().mkpath(folder));
    // The bad thing under the given name: a FIFO, a link to /dev/zero, or a sparse file of no
    // written block that is larger than any limit.
    const auto make = [&](const QString &path) {
        const QByteArray name = QFile::encodeName(path);
        if (kind == QLatin1String("fifo"))
            return mkfifo(name.constData(), 0600) == 0;
        // The tool is given the link, not the device, so it has to judge what the link leads to;
        // the link by itself has an ordinary name and no size that would give it away.
        if (kind == QLatin1String("zero"))
            return QFile::link(QStringLiteral("/dev/zero"), path);
        // One row over the bound is the smallest file that must be refused;
        // largestTrackStaysBounded reads the one with a row less.
        if (kind == QLatin1String("rows"))
            return writeFile(path, rowsOf(maxTrackSamples + 1));
        // Growing an empty file with resize() sets its size without writing data, so on most file
        // systems 600 MiB take next to no space or time. That is above the 512 MB allowed for a
        // track.
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.resize(qint64(600) << 20);
    };
    const QString bad = folder + QStringLiteral("/bad.csv");
    const QString out = folder + QStringLiteral("/out");
    QStringList args;
    if (command == QLatin1String("derive")) {
        args << QStringLiteral("derive") << bad;
    } else if (command.startsWith(QLatin1String("export "))) {
        args << QStringLiteral("export") << command.mid(7) << bad << out;
    } else if (command == QLatin1String("import")) {
        args << QStringLiteral("import") << QStringLiteral("--base") << folder + QStringLiteral("/base")
             << bad;
    } else if (command == QLatin1String("simulate")) {
        args << QStringLiteral("simulate") << bad << out << QStringLiteral("--config") << m_speakingConfig;
    } else if (command == QLatin1String("simulate config")) {
        args << QStringLiteral("simulate") << m_goodTrack << out << QStringLiteral("--config") << bad;
    } else {
        QStringList names = clipNames();
        // The list holds 00.wav twice, and the second mkfifo or link of the same name would fail
        // the test.
        names.removeDuplicates();
        for (const QString &name : names)
            QVERIFY(make(folder + QLatin1Char('/') + name));
        args << QStringLiteral("simulate") << m_goodTrack << out << QStringLiteral("--config")
             << m_speakingConfig << QStringLiteral("--audio-folder") << folder;
    }
    // The clips were made above under their own names; in the other commands the bad file is the
    // single one at `bad`.
    if (command != QLatin1String("simulate clips"))
        QVERIFY(make(bad));

    // Opening a FIFO that has no writer blocks for ever, so a tool that opens before it checks
    // shows up here as a run that did not finish.
    const Run run = runTool(args, 30);
    QVERIFY2(run.finished, "did not finish within 30 s (blocked on the file?)");
    QVERIFY2(run.exitStatus == QProcess::NormalExit, run.err.constData());
    QVERIFY2(run.status == status, run.err.constData());
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.contains(reason), qPrintable(err));
    // Which clips get played is up to the receiver logic, so only the folder is looked for in the
    // warning. The other commands have one bad file and must name it in full.
    if (command == QLatin1String("simulate clips"))
        QVERIFY2(err.contains(QStringLiteral("warning: passed over ") + folder + QLatin1Char('/')),
                 qPrintable(err));
    else
        QVERIFY2(err.contains(bad), qPrintable(err));
    // Nothing of it is stored: no line on stdout, no track copy.
    if (command == QLatin1String("import")) {
        QVERIFY(run.out.isEmpty());
        // Also true when the folder was never created, so the import may give up before or after
        // it sets up its base.
        QVERIFY(QDir(folder + QStringLiteral("/base/Kestrova/Tracks")).isEmpty());
    }
    if (memoryIsMeasurable)
        QVERIFY2(childPeakKilobytes() < maxChildKilobytes, qPrintable(QString::number(childPeakKilobytes())));
}

void TestBadInput::largestTrackStaysBounded_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("derive") << "derive";
    QTest::newRow("import") << "import";
}

// The row bound is what keeps a small file of many rows within memory: a file of as many
// rows as it allows is read whole, in bounded time and memory.
void TestBadInput::largestTrackStaysBounded()
{
    QFETCH(QString, command);
    if (!memoryIsMeasurable)
        QSKIP("a sanitizer build takes minutes and gigabytes for this: nothing to measure");
    const QString folder = m_dir.filePath(QStringLiteral("largest-") + command);
    QVERIFY(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/largest.csv");
    QVERIFY(writeFile(file, rowsOf(maxTrackSamples)));
    // With --count the derive command answers with a single number, so the test does not have to
    // take in a line for each of the many samples.
    const QStringList args = command == QLatin1String("derive")
                                 ? QStringList{command, QStringLiteral("--count"), file}
                                 : QStringList{command, QStringLiteral("--base"), folder, file};
    const Run run = runTool(args, 120);
    QVERIFY2(run.finished, "did not finish within two minutes");
    QVERIFY2(run.exitStatus == QProcess::NormalExit && run.status == 0, run.err.constData());
    // The count has to equal the bound exactly: each row holds just an "x", which is no time, and
    // still none may be dropped. The import is checked by the end of the line it prints, which
    // carries the file's name.
    if (command == QLatin1String("derive"))
        QCOMPARE(run.out, QByteArray::number(maxTrackSamples) + '\n');
    else
        QVERIFY2(run.out.endsWith("\tlargest.csv\n"), run.out.constData());
    QVERIFY2(childPeakKilobytes() < maxChildKilobytes, qPrintable(QString::number(childPeakKilobytes())));
}

// What the map page sends, as the JSON the channel carries: only two finite numbers make a
// position; anything else is dropped, never read as (0, 0).
void TestBadInput::pagePositionsAreCheckedAsTheyCome_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("position");
    QTest::newRow("a position") << QByteArray(R"({"lat": 45.5, "lng": -7})") << true;
    QTest::newRow("nothing") << QByteArray("{}") << false;
    QTest::newRow("no lng") << QByteArray(R"({"lat": 45.5})") << false;
    QTest::newRow("texts") << QByteArray(R"({"lat": "45.5", "lng": "7"})") << false;
    QTest::newRow("null") << QByteArray(R"({"lat": null, "lng": 7})") << false;
    QTest::newRow("a list") << QByteArray(R"({"lat": [45], "lng": 7})") << false;
    QTest::newRow("a boolean") << QByteArray(R"({"lat": true, "lng": 7})") << false;
    // The number is beyond the range of a double, so whether the parser refuses it or makes it
    // infinite, no finite latitude is left.
    QTest::newRow("huge") << QByteArray(R"({"lat": 1e999, "lng": 7})") << false;
    QTest::newRow("not JSON") << QByteArray("lat=45&lng=7") << false;
    QTest::newRow("garbage") << QByteArray("\xff\xfe{\"lat\"") << false;
}

void TestBadInput::pagePositionsAreCheckedAsTheyCome()
{
    QFETCH(QByteArray, json);
    QFETCH(bool, position);
    // Text that does not parse gives a null document, and from that an empty map, so "not JSON"
    // and "garbage" reach the readers just like "{}".
    const QVariantMap message = QJsonDocument::fromJson(json).toVariant().toMap();
    QCOMPARE(latLngOf(message).has_value(), position);
    // The message serves as both corners, so a box of no extent counts as valid when the position
    // does.
    QCOMPARE(mapBoundsOf(message, message).has_value(), position);
    // One good corner is not enough: this must hold in the row with a valid position too.
    QVERIFY(!mapBoundsOf(message, QVariantMap()).has_value());
}

// What a broken or hostile league server or place lookup may answer. The readers take any
// bytes; none of these is a track identifier or names a place.
void TestBadInput::leagueRepliesSurvive_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("noise") << noise(65536, 11);
    QTest::newRow("NUL bytes") << QByteArray(4096, '\0');
    QTest::newRow("invalid UTF-8") << QByteArray("\xff\xfe\xc3(\xa0\xa1, USA\n\xed\xa0\x80");
    QTest::newRow("huge line") << QByteArray(8 << 20, 'n');
    QTest::newRow("many empty lines") << QByteArray(1 << 20, '\n');
    QTest::newRow("carriage returns only") << QByteArray(1 << 16, '\r');
    // A million brackets that are never closed; a parser that called itself for each of them
    // without a limit would run out of stack.
    QTest::newRow("deeply nested arrays") << QByteArray(1 << 20, '[');
    QByteArray objects;
    for (int i = 0; i < 100000; ++i)
        objects += "{\"geonames\":";
    QTest::newRow("deeply nested objects") << objects;
    QByteArray many = "{\"geonames\":[";
    for (int i = 0; i < 200000; ++i)
        many += "{\"name\":1},";
    // The closing 0 follows the last comma, so the text is valid JSON and all 200000 entries get
    // looked at. Their names are numbers, which must not be taken for a place.
    many += "0]}";
    QTest::newRow("many places, none named") << many;
    QTest::newRow("name is an object") << QByteArray(R"({"geonames":[{"name":{"name":"x"}}]})");
    QTest::newRow("huge number") << QByteArray(R"({"geonames":[{"name":1e999999}]})");
    // The length is given because the text contains NUL bytes; without it the array would end at
    // the first one. The same goes for the identifier with NUL below.
    QTest::newRow("UTF-16 JSON") << QByteArray("\xff\xfe{\0}\0", 6);
    QTest::newRow("BOM then JSON") << QByteArray("\xef\xbb\xbf{\"geonames\":[]}");
    QTest::newRow("identifier with NUL") << QByteArray("abc\0def", 7);
    QTest::newRow("identifier and more") << QByteArray("abc def");
}

void TestBadInput::leagueRepliesSurvive()
{
    QFETCH(QByteArray, body);
    const QStringList lines = parseLineList(body);
    // Every line end separates two entries and empty ones are kept, so an empty body gives one
    // entry and the 1048576 line ends give 1048577.
    QCOMPARE(lines.size(), body.count('\n') + 1);
    // The result is not looked at; the call only has to return for any text. The first 1000 lines
    // are enough for that and keep the body of a million lines quick.
    for (const QString &line : lines.mid(0, 1000))
        checkUserData(line, QStringLiteral("suit"), QStringLiteral("place"));
    QVERIFY(parsePlaceName(body).name.isEmpty());
    // A refusal must show in both fields: no identifier to go on with, and a text that says why.
    const TrackIdResult id = parseTrackId(body);
    QVERIFY(id.trackId.isEmpty());
    QVERIFY(!id.error.isEmpty());
}

// The guiless form creates a QCoreApplication, which is enough for running processes and needs no
// display. The include after it brings in moc's output, needed because the Q_OBJECT class is
// defined in a source file.
QTEST_GUILESS_MAIN(TestBadInput)
#include "test_badinput.moc"
