// kestrova-tool score and wind, run as a script or a judge would run them: each printed value
// is compared with the scoring searches run in this process on the same file, read the same
// way; the key order, the nulls, the exit statuses and the batch table are checked on the text.
#include "scoring/flaresearch.h"
#include "scoring/performancespan.h"
#include "scoring/speedinterval.h"
#include "scoring/windowsearch.h"
#include "tests/testfiles.h"
#include "tests/toolrun.h"
#include "tools/trackgen/trackgenerator.h"
#include "track/trackloader.h"
#include "track/trackqueries.h"
#include "track/trackwind.h"
#include "views/windfit.h"

#include <QJsonDocument>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdlib>

namespace {

using Members = QVector<QPair<QByteArray, QByteArray>>;

// The members of a JSON object written on one line, in order, each value as its text (a nested
// object as its whole text). Enough for the tool's output: plain keys, no arrays.
Members members(QByteArray json)
{
    // The text is trimmed first because the tool ends its line with a newline, which would hide
    // the closing brace. Text that is not an object, such as "null", gives an empty list, and
    // callers treat that as a mismatch.
    json = json.trimmed();
    Members result;
    if (!json.startsWith('{') || !json.endsWith('}'))
        return result;
    // Here i stands on the opening quote of a key. For {"a":1,"b":2}, i is 1 and keyEnd 3, so the
    // key is a; j is 5, k stops at the comma at 6, and i moves on to 7, the next opening quote.
    // This arithmetic needs output without spaces around colons and commas.
    int i = 1;
    while (i < json.size() - 1) {
        const int keyEnd = json.indexOf('"', i + 1);
        const QByteArray key = json.mid(i + 1, keyEnd - i - 1);
        int j = keyEnd + 2; // past the colon
        int depth = 0;
        bool inString = false;
        int k = j;
        // Only a comma outside quotes and at depth 0 ends a value, so a nested sample stays in one
        // piece. The last value has no comma after it; for it the loop runs out at the closing
        // brace of the whole object.
        for (; k < json.size() - 1; ++k) {
            const char c = json[k];
            if (c == '"')
                inString = !inString;
            else if (!inString && c == '{')
                ++depth;
            else if (!inString && c == '}')
                --depth;
            else if (!inString && depth == 0 && c == ',')
                break;
        }
        // A nested object keeps its own braces, so its text can be passed to members() again.
        // compareFields() and cellsOf() do that for samples.
        result.append({key, json.mid(j, k - j)});
        i = k + 1;
    }
    return result;
}

// The keys stay in printed order, so comparing this list with a literal one checks the order as
// well as the names.
QByteArrayList keysOf(const Members &m)
{
    QByteArrayList keys;
    for (const auto &member : m)
        keys << member.first;
    return keys;
}

// A printed number must read back as exactly the double computed here; a value that is not a
// number or infinite must print as null.
bool printedAs(const QByteArray &text, double expected)
{
    if (!std::isfinite(expected))
        return text == "null";
    // The explicit test for "null" is needed because strtod() converts nothing there and returns
    // 0, which would pass for an expected 0. The comparison is exact, so a number printed with too
    // few digits to restore the double fails.
    return text != "null" && std::strtod(text.constData(), nullptr) == expected;
}

// One expected value of any of the printed types. kind says which of the other fields counts, and
// compareFields() reads only that one. The default kind is Null, so nothing() only has to return a
// fresh object.
struct Expected
{
    enum Kind { Null, Flag, Number, Sample } kind = Null;
    bool flag = false;
    double number = 0;
    TrackSample sample;
};

Expected nothing()
{
    return Expected();
}
Expected flag(bool f)
{
    Expected e;
    e.kind = Expected::Flag;
    e.flag = f;
    return e;
}
Expected number(double x)
{
    Expected e;
    e.kind = Expected::Number;
    e.number = x;
    return e;
}
Expected sampleOf(const TrackSample &s)
{
    Expected e;
    e.kind = Expected::Sample;
    e.sample = s;
    return e;
}

using ExpectedFields = QVector<QPair<QByteArray, Expected>>;

// Compares printed members (after "method") with the expected values; the failure text or empty.
QString compareFields(const Members &printed, const ExpectedFields &expected)
{
    // The one extra member is "method", which the expected list leaves out. This check has to come
    // first: it keeps printed[i + 1] within range in the loop below.
    if (printed.size() != expected.size() + 1)
        return QStringLiteral("%1 members printed, %2 expected").arg(printed.size()).arg(expected.size() + 1);
    for (int i = 0; i < expected.size(); ++i) {
        const QByteArray &key = expected[i].first;
        const Expected &e = expected[i].second;
        const QByteArray &text = printed[i + 1].second;
        // Keys are compared position by position, so two members that change places fail here even
        // if both values are right.
        if (printed[i + 1].first != key)
            return QStringLiteral("member %1 is %2, expected %3")
                .arg(i + 1)
                .arg(QString::fromLatin1(printed[i + 1].first), QString::fromLatin1(key));
        bool ok = true;
        switch (e.kind) {
        case Expected::Null:
            ok = text == "null";
            break;
        case Expected::Flag:
            ok = text == (e.flag ? "true" : "false");
            break;
        case Expected::Number:
            ok = printedAs(text, e.number);
            break;
        case Expected::Sample: {
            const Members s = members(text);
            const double values[] = {e.sample.trackTime, e.sample.lat, e.sample.lon, e.sample.hMSL,
                                     e.sample.elevation};
            // The key check also protects the loop below. If the text is "null" or lacks a member,
            // ok is already false and s[k] is not read.
            ok = keysOf(s) == QByteArrayList{"trackTime", "lat", "lon", "hMSL", "elevation"};
            for (int k = 0; ok && k < 5; ++k)
                ok = printedAs(s[k].second, values[k]);
            break;
        }
        }
        if (!ok)
            return QStringLiteral("%1 printed as %2")
                .arg(QString::fromLatin1(key), QString::fromLatin1(text));
    }
    // The null string counts as empty, which is how the caller recognises a full match. Otherwise
    // the first difference found has been returned and later members were not looked at.
    return QString();
}

// The options the rows use, applied as the tool applies them.
struct Setup
{
    // Fields without an initializer here keep the defaults of their own types, the same types the
    // scoring searches take. A row without options therefore checks that the tool starts from
    // those defaults too.
    PipelineSettings settings;
    WindowLimits limits;
    WindowMeasure measure = WindowMeasure::Time;
    SpeedWindow speed;
    PerformanceTimes times;
    // Used when a flare row gives no --bottom. The tool's own default has to lead to the same
    // result, or the plain flare rows fail.
    double flareBottom = 2000;
};

// Turns a row's arguments into the inputs of the in-process searches. It does not report unknown
// options or bad numbers, so rows must hold valid arguments; exitStatuses() covers the bad ones on
// the tool itself.
Setup setupOf(const QString &method, const QStringList &args)
{
    Setup s;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const QString v = i + 1 < args.size() ? args[i + 1] : QString();
        // This option takes no value, so it must continue before the ++i below. In
        // "--wind-adjust", "--wind", "2,2" the step would otherwise skip "--wind" and the wind
        // would be lost.
        if (a == QLatin1String("--wind-adjust")) {
            s.settings.windAdjustment = true;
            continue;
        }
        // Steps over the value already held in v, so that a value such as "-100" is not looked at
        // as an option on the next round.
        ++i;
        // The value is east, then north: "3,-2" gives windE 3 and windN -2.
        if (a == QLatin1String("--wind")) {
            s.settings.windE = v.section(QLatin1Char(','), 0, 0).toDouble();
            s.settings.windN = v.section(QLatin1Char(','), 1, 1).toDouble();
        } else if (a == QLatin1String("--ground-reference")) {
            // Both fields are set together: the option changes which reference is used and also
            // gives its value, so "700" leads to fixedReference 700.
            s.settings.groundReference = 1;
            s.settings.fixedReference = v.toDouble();
        } else if (a == QLatin1String("--measure")) {
            s.measure = v == QLatin1String("distance") ? WindowMeasure::Distance
                        : v == QLatin1String("speed")  ? WindowMeasure::Speed
                                                       : WindowMeasure::Time;
        } else if (a == QLatin1String("--top")) {
            s.limits.top = v.toDouble();
        } else if (a == QLatin1String("--bottom")) {
            // ppc, speed and flare share the name --bottom, so the value goes to all three places.
            // For methods other than ppc the window limit is then put back to its default. With
            // speed and "2500", speed.bottom is 2500 while limits.bottom stays as it was.
            s.limits.bottom = s.speed.bottom = s.flareBottom = v.toDouble();
            if (method != QLatin1String("ppc"))
                s.limits.bottom = WindowLimits().bottom;
        } else if (a == QLatin1String("--from-exit")) {
            s.speed.fromExit = v.toDouble();
        } else if (a == QLatin1String("--start")) {
            s.times.start = v.toDouble();
        } else if (a == QLatin1String("--end")) {
            s.times.end = v.toDouble();
        }
    }
    return s;
}

// The file as a fresh import reads it.
TrackData readAsImported(const QString &path, const PipelineSettings &settings)
{
    // The value store is a new one on each call, so a row does not depend on what reading an
    // earlier file stored. The settings matter already here, because the samples the searches work
    // on come out of this read.
    const QByteArray bytes = readFile(path);
    MemoryTrackValueStore values;
    return readTrack(bytes, md5(bytes), true, values, settings).track;
}

// Runs the search that belongs to the method and lists its results in the order the tool must
// print them. Where nothing is found the measured values are null, but the score, for the methods
// that have one, is still a number.
ExpectedFields expectedFields(const QString &method, const TrackData &track, const Setup &s)
{
    const bool adjust = s.settings.windAdjustment;
    if (method == QLatin1String("ppc")) {
        // windowResult() is called before found is checked, but its values are used only if found
        // is true. The score comes from windowScore() in both cases, so a missing window still has
        // a number to print.
        const WindowCrossings w = locateWindow(track, s.limits);
        const WindowResult r = windowResult(w, adjust);
        return {{"found", flag(w.found)},
                {"time", w.found ? number(r.time) : nothing()},
                {"distance", w.found ? number(r.distance) : nothing()},
                {"speed", w.found ? number(r.speed) : nothing()},
                {"score", number(windowScore(w, s.measure, adjust))},
                {"top", w.found ? sampleOf(w.top) : nothing()},
                {"bottom", w.found ? sampleOf(w.bottom) : nothing()}};
    }
    if (method == QLatin1String("speed")) {
        SpeedInterval b;
        // The speed search starts from the sample at time 0, and an empty track has no samples to
        // take it from, so the search is skipped.
        if (!track.isEmpty())
            b = bestSpeedInterval(track, sampleAtTime(track, 0), s.speed);
        return {{"found", flag(b.found)},
                {"speed", b.found ? number(b.speed) : nothing()},
                {"score", number(b.found ? b.speed : 0)},
                {"start", b.found ? sampleOf(b.start) : nothing()},
                {"end", b.found ? sampleOf(b.end) : nothing()}};
    }
    if (method == QLatin1String("performance")) {
        // This method prints neither found nor score. A missing result shows only as nulls, and
        // for that reason scoresAsTheCore() leaves it out of its check of the found member.
        const PerformanceSpan p = measurePerformance(track, s.times, adjust);
        return {{"time", p.found ? number(p.time) : nothing()},
                {"verticalDistance", p.found ? number(p.verticalDistance) : nothing()},
                {"horizontalDistance", p.found ? number(p.horizontalDistance) : nothing()},
                {"start", p.found ? sampleOf(p.start) : nothing()},
                {"end", p.found ? sampleOf(p.end) : nothing()}};
    }
    // Flare is what remains after the three methods above, so a new method needs its own branch
    // before this point. Its score repeats the gain, or is 0 when no climb was found.
    const FlareClimb c = findFlare(track, s.flareBottom);
    return {{"found", flag(c.found)},
            {"gain", c.found ? number(c.gain) : nothing()},
            {"score", number(c.found ? c.gain : 0)},
            {"low", c.found ? sampleOf(c.low) : nothing()},
            {"high", c.found ? sampleOf(c.high) : nothing()}};
}

// The cells of a table row that the one-track JSON stands for: "method" left out, a sample as
// its trackTime, null as an empty cell.
QByteArray cellsOf(const QByteArray &json)
{
    // For example, {"method":"flare","found":false,"gain":null,"score":0,"low":null,"high":null}
    // becomes false,,0,, with five cells, two of them empty at the end. The file name and error
    // cells are left to the caller.
    QByteArrayList cells;
    const Members m = members(json);
    for (int i = 1; i < m.size(); ++i) {
        QByteArray v = m[i].second;
        // trackTime is the first member of a sample, so first() picks it; the order is checked in
        // compareFields().
        if (v.startsWith('{'))
            v = members(v).first().second;
        cells << (v == "null" ? QByteArray() : v);
    }
    return cells.join(',');
}

// Rewrites hMSL from a given time after exit on and leaves earlier rows and the other columns
// alone. The callback gets the time held at the upper limit, so whatever offset is reached there
// stays for the rest of the recording.
QByteArray withHeightsChanged(const GeneratedTrack &track, double from, double to,
                              const std::function<double(const TrackGenRow &, double)> &height)
{
    QVector<TrackGenRow> rows = track.rows;
    const qint64 exit = rows[track.exitRow].msecsSinceEpoch;
    for (TrackGenRow &r : rows) {
        const double t = (r.msecsSinceEpoch - exit) / 1000.0;
        if (t >= from)
            r.hMSL = height(r, std::min(t, to));
    }
    return formatTrackCsv(rows);
}

// The recording with "nan" for hMSL from `from` seconds after exit on.
QByteArray withNanHeights(const GeneratedTrack &track, double from)
{
    // Works on the formatted text instead of the rows, so that the literal word "nan" reaches the
    // reader whatever the formatter would write for such a number.
    QByteArrayList lines = formatTrackCsv(track.rows).split('\n');
    const qint64 exit = track.rows[track.exitRow].msecsSinceEpoch;
    for (int i = 0; i < track.rows.size(); ++i) {
        if ((track.rows[i].msecsSinceEpoch - exit) / 1000.0 < from)
            continue;
        // The text has two header lines before the data, so row i stands on line i + 2. Counting
        // over the rows keeps the header and the empty piece after the last line end untouched.
        QByteArrayList fields = lines[i + 2].split(',');
        fields[3] = "nan";
        lines[i + 2] = fields.join(',');
    }
    return lines.join('\n');
}

// Ground velocities around two circles, 40 s each at 5 Hz: radius 40 m/s around (5, -3), then
// radius 30 m/s around (-4, 2). The recording never sinks, so its exit is its first fix.
QByteArray circlesCsv()
{
    QVector<TrackGenRow> rows;
    for (int i = 0; i < 400; ++i) {
        // 200 rows at 200 ms make 40 s, so the first circle covers 0 to 39.8 s and the second 40
        // to 79.8 s. The ranges in windAsTheView_data() rest on these limits.
        const bool first = i < 200;
        // A turn takes 100 rows, or 20 s, so each circle is flown exactly twice and its directions
        // are spread evenly around the centre.
        const double a = 2 * M_PI * (i % 100) / 100.0;
        TrackGenRow r;
        r.msecsSinceEpoch = 1557491696200 + i * 200;
        r.lat = 47.39;
        r.lon = 8.54;
        r.hMSL = 3000;
        // The centre is the wind and the radius the aircraft's speed through the air. Row 0 has
        // the velocity (45, -3) and row 25, a quarter turn later, (5, 37); both lie 40 m/s from
        // (5, -3).
        r.velE = (first ? 5 : -4) + std::cos(a) * (first ? 40 : 30);
        r.velN = (first ? -3 : 2) + std::sin(a) * (first ? 40 : 30);
        r.hAcc = r.vAcc = 1;
        r.sAcc = 0.5;
        r.numSV = 12;
        rows.append(r);
    }
    return formatTrackCsv(rows);
}

} // namespace

// Qt Test runs initTestCase() first and does not run the other tests if it fails. Each slot with a
// partner ending in _data runs once per row of that partner. The tests share the files written at
// the start and add only folders of their own, so they do not depend on each other.
class TestScoreTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void scoresAsTheCore_data();
    void scoresAsTheCore();
    void emptyTrackGivesNulls_data();
    void emptyTrackGivesNulls();
    void nonFiniteValuesPrintAsNull();
    void exitStatuses_data();
    void exitStatuses();
    void tableOverAFolderWithABrokenFile();
    void tableRowsInFileOrderOnAnyNumberOfCpus();
    void windAsTheView_data();
    void windAsTheView();
    void helpNamesEveryOption();

private:
    // Builds a path only; nothing is created. Rows use this on purpose for gone.csv, which no test
    // writes, so that name must stay unused.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // The folder and all in it are removed when the test object goes away, which needs every
    // subfolder to be listable by then.
    QTemporaryDir m_dir;
};

void TestScoreTool::initTestCase()
{
    QVERIFY(m_dir.isValid());
    TrackGenOptions options;
    const GeneratedTrack wingsuit = generateTrack(options);
    QVERIFY(writeFile(file(QStringLiteral("wingsuit.csv")), formatTrackCsv(wingsuit.rows)));
    options.kind = TrackKind::Belly;
    QVERIFY(writeFile(file(QStringLiteral("belly.csv")), generateTrackCsv(options)));
    // A pull-up 20 s after exit: 200 m more over 6 s, more than the sink.
    QVERIFY(writeFile(file(QStringLiteral("flare.csv")),
                      withHeightsChanged(wingsuit, 20, 26, [](const TrackGenRow &r, double t) {
                          // u runs from 0 to 1 over the six seconds, and the curve starts and ends
                          // without a jump in slope. At 23 s u is 0.5 and the rise 100 m; from 26
                          // s on it stays at 200 m. Without the time limit in withHeightsChanged()
                          // the rise would shrink again and be back at 0 at 29 s.
                          const double u = (t - 20) / 6;
                          return r.hMSL + 200 * u * u * (3 - 2 * u);
                      })));
    // Heights that are not numbers from 15 s after exit on.
    QVERIFY(writeFile(file(QStringLiteral("nan.csv")), withNanHeights(wingsuit, 15)));
    const QByteArray csv = formatTrackCsv(wingsuit.rows);
    // The inner search finds the end of the first line, the outer one the end of the second, and
    // the last + 1 keeps that line end. What remains is a valid header with no samples.
    QVERIFY(writeFile(file(QStringLiteral("header-only.csv")),
                      csv.left(csv.indexOf('\n', csv.indexOf('\n') + 1) + 1)));
    QVERIFY(writeFile(file(QStringLiteral("circles.csv")), circlesCsv()));
}

void TestScoreTool::scoresAsTheCore_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("track");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("ppc") << "ppc"
                         << "wingsuit.csv" << QStringList();
    QTest::newRow("ppc distance, another window")
        << "ppc"
        << "wingsuit.csv" << QStringList{"--top", "3000", "--bottom", "2000", "--measure", "distance"};
    QTest::newRow("ppc speed in the air mass")
        << "ppc"
        << "wingsuit.csv" << QStringList{"--measure", "speed", "--wind", "3,-2", "--wind-adjust"};
    QTest::newRow("ppc with a fixed ground") << "ppc"
                                             << "wingsuit.csv" << QStringList{"--ground-reference", "700"};
    QTest::newRow("ppc window below the ground") << "ppc"
                                                 << "wingsuit.csv" << QStringList{"--bottom", "-100"};
    // The limits are given the wrong way round, yet scoresAsTheCore() expects found to be true
    // here: only the two rows it names may come back without a result.
    QTest::newRow("ppc top below bottom")
        << "ppc"
        << "wingsuit.csv" << QStringList{"--top", "1000", "--bottom", "2000"};
    QTest::newRow("speed belly") << "speed"
                                 << "belly.csv" << QStringList();
    QTest::newRow("speed, another window")
        << "speed"
        << "belly.csv" << QStringList{"--from-exit", "1000", "--bottom", "2500"};
    QTest::newRow("speed wingsuit") << "speed"
                                    << "wingsuit.csv" << QStringList();
    QTest::newRow("performance at exit") << "performance"
                                         << "wingsuit.csv" << QStringList();
    QTest::newRow("performance") << "performance"
                                 << "wingsuit.csv" << QStringList{"--start", "5", "--end", "30"};
    QTest::newRow("performance in the air mass")
        << "performance"
        << "wingsuit.csv" << QStringList{"--start", "5", "--end", "30", "--wind-adjust", "--wind", "2,2"};
    // Both times lie far outside the recording. The row checks that the tool passes such values on
    // and prints the same result as measurePerformance() gives for them.
    QTest::newRow("performance clamped")
        << "performance"
        << "wingsuit.csv" << QStringList{"--start", "-1e6", "--end", "1e300"};
    QTest::newRow("flare") << "flare"
                           << "flare.csv" << QStringList();
    QTest::newRow("flare above the ground") << "flare"
                                            << "flare.csv" << QStringList{"--bottom", "0"};
    QTest::newRow("flare none") << "flare"
                                << "wingsuit.csv" << QStringList();
}

void TestScoreTool::scoresAsTheCore()
{
    QFETCH(QString, method);
    QFETCH(QString, track);
    QFETCH(QStringList, args);

    const ToolRun run = runTool(QStringList{QStringLiteral("score"), method, file(track)} + args);
    QVERIFY2(run.status == 0, run.err.constData());
    QVERIFY(run.err.isEmpty());
    // Exactly one line end, at the very end, so a script can read the result as one line.
    QVERIFY(run.out.endsWith("}\n") && run.out.count('\n') == 1);
    // A real parser checks the syntax, because members() accepts more than valid JSON. The
    // comparison itself still uses members(): a QJsonObject sorts its keys and holds numbers as
    // doubles, so printed order and text would be lost.
    QJsonParseError error;
    QVERIFY2(!QJsonDocument::fromJson(run.out, &error).isNull(), qPrintable(error.errorString()));

    const Members printed = members(run.out);
    QVERIFY(!printed.isEmpty());
    QCOMPARE(printed[0].first, QByteArray("method"));
    QCOMPARE(printed[0].second, '"' + method.toLatin1() + '"');
    const Setup setup = setupOf(method, args);
    const TrackData data = readAsImported(file(track), setup.settings);
    const QString mismatch = compareFields(printed, expectedFields(method, data, setup));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch + QStringLiteral("\n") + QString::fromLatin1(run.out)));

    // Each realistic flight has a result where one is expected.
    const bool none = QTest::currentDataTag() == QByteArray("flare none") ||
                      QTest::currentDataTag() == QByteArray("ppc window below the ground");
    // For the other three methods the member after "method" is found. Without this check a row
    // would also pass if the tool and the search here both found nothing.
    if (method != QLatin1String("performance"))
        QCOMPARE(printed[1].second, QByteArray(none ? "false" : "true"));
}

void TestScoreTool::emptyTrackGivesNulls_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("output");
    // The whole line is compared, so these rows fix the spacing, the key order and the score of 0,
    // not null, for a track without samples.
    QTest::newRow("ppc") << "ppc"
                         << QByteArray("{\"method\":\"ppc\",\"found\":false,\"time\":null,\"distance\":null,"
                                       "\"speed\":null,\"score\":0,\"top\":null,\"bottom\":null}\n");
    QTest::newRow("speed") << "speed"
                           << QByteArray("{\"method\":\"speed\",\"found\":false,\"speed\":null,\"score\":0,"
                                         "\"start\":null,\"end\":null}\n");
    QTest::newRow("performance") << "performance"
                                 << QByteArray(
                                        "{\"method\":\"performance\",\"time\":null,\"verticalDistance\":null,"
                                        "\"horizontalDistance\":null,\"start\":null,\"end\":null}\n");
    QTest::newRow("flare") << "flare"
                           << QByteArray("{\"method\":\"flare\",\"found\":false,\"gain\":null,\"score\":0,"
                                         "\"low\":null,\"high\":null}\n");
}

// A file with a header and no data is a readable track, so the run must succeed with status 0 and
// not report an error.
void TestScoreTool::emptyTrackGivesNulls()
{
    QFETCH(QString, method);
    QFETCH(QByteArray, output);
    const ToolRun run = runTool({QStringLiteral("score"), method, file(QStringLiteral("header-only.csv"))});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, output);
}

void TestScoreTool::nonFiniteValuesPrintAsNull()
{
    // The heights stop being numbers at 15 s, between the chosen start of 5 s and end of 30 s. The
    // start sample is therefore complete, while the end sample and the vertical distance have no
    // number to print.
    const ToolRun run = runTool({QStringLiteral("score"), QStringLiteral("performance"),
                                 file(QStringLiteral("nan.csv")), QStringLiteral("--start"),
                                 QStringLiteral("5"), QStringLiteral("--end"), QStringLiteral("30")});
    QCOMPARE(run.status, 0);
    // JSON has no word for NaN, so a bare nan in the output would already fail to parse here.
    QVERIFY(!QJsonDocument::fromJson(run.out).isNull());
    const Members m = members(run.out);
    // The list is wrapped in parentheses because the commas inside its braces would otherwise
    // split the macro's arguments.
    QCOMPARE(keysOf(m),
             (QByteArrayList{"method", "time", "verticalDistance", "horizontalDistance", "start", "end"}));
    // Time does not depend on the heights: 30 - 5 gives 25.
    QVERIFY2(printedAs(m[1].second, 25), m[1].second.constData());
    QCOMPARE(m[2].second, QByteArray("null"));
    QVERIFY(m[3].second != "null"); // positions are still numbers
    const Members end = members(m[5].second);
    QCOMPARE(end[3].second, QByteArray("null")); // hMSL
    QCOMPARE(end[4].second, QByteArray("null")); // elevation
    QVERIFY(members(m[4].second)[3].second != "null");
}

// Status 0 means the run worked, even if no result was found; 2 means the command line was wrong;
// 1 means the command line was fine but a track could not be read.
void TestScoreTool::exitStatuses_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    const QString good = file(QStringLiteral("wingsuit.csv"));
    QTest::newRow("result") << QStringList{"score", "ppc", good} << 0;
    QTest::newRow("no result") << QStringList{"score", "flare", good} << 0;
    QTest::newRow("huge values") << QStringList{"score", "ppc", good, "--top", "1e308", "--bottom", "-1e308"}
                                 << 0;
    QTest::newRow("no method") << QStringList{"score"} << 2;
    QTest::newRow("unknown method") << QStringList{"score", "wows", good} << 2;
    QTest::newRow("no track") << QStringList{"score", "ppc"} << 2;
    QTest::newRow("two tracks") << QStringList{"score", "ppc", good, good} << 2;
    QTest::newRow("not a number") << QStringList{"score", "ppc", good, "--top", "high"} << 2;
    QTest::newRow("not finite") << QStringList{"score", "flare", good, "--bottom", "nan"} << 2;
    QTest::newRow("infinite") << QStringList{"score", "performance", good, "--end", "inf"} << 2;
    QTest::newRow("missing value") << QStringList{"score", "speed", good, "--from-exit"} << 2;
    QTest::newRow("unknown measure") << QStringList{"score", "ppc", good, "--measure", "glide"} << 2;
    QTest::newRow("option of another method") << QStringList{"score", "speed", good, "--top", "3000"} << 2;
    QTest::newRow("bad pipeline option") << QStringList{"score", "ppc", good, "--mass", "-1"} << 2;
    QTest::newRow("no header without table") << QStringList{"score", "ppc", good, "--no-header"} << 2;
    QTest::newRow("table without files") << QStringList{"score", "ppc", "--table"} << 2;
    QTest::newRow("missing file") << QStringList{"score", "ppc", file(QStringLiteral("gone.csv"))} << 1;
    QTest::newRow("a folder as the track") << QStringList{"score", "speed", m_dir.path()} << 1;
    QTest::newRow("wind") << QStringList{"wind", good} << 0;
    QTest::newRow("wind over nothing") << QStringList{"wind", good, "--range", "1e6,2e6"} << 0;
    QTest::newRow("wind without track") << QStringList{"wind"} << 2;
    QTest::newRow("wind range reversed") << QStringList{"wind", good, "--range", "10,5"} << 2;
    QTest::newRow("wind range one number") << QStringList{"wind", good, "--range", "10"} << 2;
    QTest::newRow("wind range not finite") << QStringList{"wind", good, "--range", "0,inf"} << 2;
    QTest::newRow("wind unknown option") << QStringList{"wind", good, "--top", "1"} << 2;
    QTest::newRow("wind missing file") << QStringList{"wind", file(QStringLiteral("gone.csv"))} << 1;
}

void TestScoreTool::exitStatuses()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    const ToolRun run = runTool(args);
    QVERIFY2(run.status == status, run.err.constData());
    if (status == 0) {
        QVERIFY(run.err.isEmpty());
        QVERIFY(!QJsonDocument::fromJson(run.out).isNull());
    } else {
        // A failed run must leave standard output empty, so that a script does not take an error
        // text for a result. A table with unreadable files differs: it ends with status 1 but
        // still prints its rows, as the next test checks.
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.trimmed().isEmpty());
    }
}

void TestScoreTool::tableOverAFolderWithABrokenFile()
{
    QStringList prefix;
    QProcessEnvironment env;
    QString why;
    // Permission bits do not stop the superuser from reading a file, so the tool has to run under
    // the prefix and environment obtained here. Where that cannot be had, the test is skipped,
    // since the broken file would simply be read.
    if (!unprivilegedPrefix(m_dir.path(), &prefix, &env, &why))
        QSKIP(qPrintable(QStringLiteral("An unreadable file cannot be made here: %1").arg(why)));

    // Walked as Import Folder walks it: the folder's *.csv by name, then its subfolders.
    const QString folder = file(QStringLiteral("season"));
    // A subfolder that cannot be listed gets a row where its files would stand.
    const QStringList names{QStringLiteral("a.csv"), QStringLiteral("broken.csv"),
                            QStringLiteral("empty, too.csv"), QStringLiteral("locked"),
                            QStringLiteral("z/flare.csv")};
    const QStringList unreadable{QStringLiteral("broken.csv"), QStringLiteral("locked")};
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/z")));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/locked")));
    // Copied in while the folder is still open. No row may show x.csv: the names above hold only
    // the folder itself.
    QVERIFY(QFile::copy(file(QStringLiteral("wingsuit.csv")), folder + QStringLiteral("/locked/x.csv")));
    QVERIFY(QFile::copy(file(QStringLiteral("wingsuit.csv")), folder + QStringLiteral("/a.csv")));
    QVERIFY(QFile::copy(file(QStringLiteral("wingsuit.csv")), folder + QStringLiteral("/broken.csv")));
    QVERIFY(QFile::copy(file(QStringLiteral("header-only.csv")), folder + QStringLiteral("/empty, too.csv")));
    QVERIFY(QFile::copy(file(QStringLiteral("flare.csv")), folder + QStringLiteral("/z/flare.csv")));
    QVERIFY(writeFile(folder + QStringLiteral("/notes.txt"), "not a track"));
    // Everyone may read, not just the owner, because under the prefix the tool may run as a
    // different user from the one that made the files.
    const QFileDevice::Permissions readable =
        QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOwner;
    for (const QString &name : names)
        if (!unreadable.contains(name))
            QVERIFY(QFile::setPermissions(folder + QLatin1Char('/') + name, readable));
    for (const QString &name : unreadable)
        QVERIFY(QFile::setPermissions(folder + QLatin1Char('/') + name, QFileDevice::Permissions()));
    // Listable again afterwards, so that the temporary folder can be removed.
    const auto restore = qScopeGuard([&] {
        // The guard also runs when a check below returns early. ExeOwner is added because a folder
        // needs it to be entered, and its content could not be deleted otherwise.
        for (const QString &name : unreadable)
            QFile::setPermissions(folder + QLatin1Char('/') + name, readable | QFileDevice::ExeOwner);
    });

    for (const QString &method : {QStringLiteral("ppc"), QStringLiteral("speed"),
                                  QStringLiteral("performance"), QStringLiteral("flare")}) {
        const ToolRun run =
            runTool({QStringLiteral("score"), method, folder, QStringLiteral("--table")}, prefix, env);
        // Two of the entries cannot be read, so the status is 1, but the checks below still
        // require a row for each entry.
        QCOMPARE(run.status, 1);
        const QByteArrayList lines = run.out.split('\n');
        QCOMPARE(lines.size(), names.size() + 2); // the header, the rows, and the last line end

        // The header names the JSON's keys after "method".
        QByteArrayList header = keysOf(
            members(runTool({QStringLiteral("score"), method, file(QStringLiteral("header-only.csv"))}).out));
        QVERIFY(!header.isEmpty());
        header.removeFirst();
        QCOMPARE(lines[0], "file," + header.join(',') + ",error");
        for (int i = 0; i < names.size(); ++i) {
            const QString shown = folder + QLatin1Char('/') + names[i];
            const QByteArray cell =
                names[i].contains(QLatin1Char(',')) ? '"' + shown.toUtf8() + '"' : shown.toUtf8();
            QVERIFY2(lines[i + 1].startsWith(cell + ','), lines[i + 1].constData());
            // What follows the file cell. A name with a comma, such as "empty, too.csv", is
            // printed in quotes, so cell is built with them and its length fits.
            const QByteArray rest = lines[i + 1].mid(cell.size() + 1);
            if (unreadable.contains(names[i])) {
                // Each value cell is empty and followed by a comma. For flare that is five commas,
                // then the message, which must name the entry and be more than a few characters
                // long.
                QVERIFY2(rest.startsWith(QByteArray(header.size(), ',')) &&
                             rest.contains(names[i].toUtf8()) && rest.size() > header.size() + 5,
                         rest.constData());
                QVERIFY2(run.err.contains(names[i].toUtf8()), run.err.constData());
                continue;
            }
            // The same values as the track alone gives, and an empty error.
            const ToolRun alone =
                runTool({QStringLiteral("score"), method, folder + QLatin1Char('/') + names[i]});
            QCOMPARE(alone.status, 0);
            // The added comma closes the last value cell, and nothing after it means an empty
            // error cell.
            QCOMPARE(rest, cellsOf(alone.out) + ',');
        }

        // Without the header line, chunks of the season join into the same table.
        const ToolRun first = runTool({QStringLiteral("score"), method, folder + QStringLiteral("/a.csv"),
                                       folder + QStringLiteral("/broken.csv"), QStringLiteral("--table"),
                                       QStringLiteral("--no-header")},
                                      prefix, env);
        // The two flags are in the opposite order to the first call, so their order must not
        // matter. Each part holds one unreadable entry, and so each ends with status 1.
        const ToolRun second =
            runTool({QStringLiteral("score"), method, folder + QStringLiteral("/empty, too.csv"),
                     folder + QStringLiteral("/locked"), folder + QStringLiteral("/z"),
                     QStringLiteral("--no-header"), QStringLiteral("--table")},
                    prefix, env);
        QCOMPARE(first.status, 1);
        QCOMPARE(second.status, 1);
        QCOMPARE(first.out + second.out, run.out.mid(run.out.indexOf('\n') + 1));
    }
}

void TestScoreTool::tableRowsInFileOrderOnAnyNumberOfCpus()
{
    const QString taskset = QStandardPaths::findExecutable(QStringLiteral("taskset"));
    if (taskset.isEmpty())
        QSKIP("taskset is not installed");
    // Files of different lengths, so that they finish out of order on several CPUs; the ground
    // is fixed, as an excerpt ends in the air.
    const QString folder = file(QStringLiteral("many"));
    QStringList files;
    for (int i = 0; i < 24; ++i) {
        TrackGenOptions options;
        // A different seed for each file makes the flights differ, so a row in the wrong place
        // shows up as wrong values.
        options.seed = quint64(i + 1);
        options.kind = i % 2 ? TrackKind::Belly : TrackKind::Wingsuit;
        const GeneratedTrack track = generateTrack(options);
        // The number is padded to two digits, so sorting by name gives the order of i. Without
        // that, t10 would come before t2.
        const QString path = folder + QStringLiteral("/t%1.csv").arg(i, 2, 10, QLatin1Char('0'));
        // Every third file, beginning with the first, is the long kind. With several CPUs, short
        // files can be done before the first one, which tests that rows wait for their turn.
        QVERIFY(writeFile(path, formatTrackCsv(exitExcerpt(track, i % 3 ? 200 : 3000))));
        files << path;
    }
    const QStringList ground{QStringLiteral("--ground-reference"), QStringLiteral("412")};
    const QStringList args =
        QStringList{QStringLiteral("score"), QStringLiteral("speed"), folder, QStringLiteral("--table")} +
        ground;
    const ToolRun all = runTool(args);
    // The second run is tied to CPU 0, so its files cannot truly be worked on side by side. Its
    // output must equal the unrestricted run byte for byte.
    const ToolRun one = runTool(args, {taskset, QStringLiteral("-c"), QStringLiteral("0")});
    QCOMPARE(all.status, 0);
    QCOMPARE(one.status, 0);
    QCOMPARE(all.out, one.out);
    const QByteArrayList lines = all.out.split('\n');
    QCOMPARE(lines.size(), files.size() + 2);
    for (int i = 0; i < files.size(); ++i) {
        // Each row must have found a result; otherwise the rows could agree merely by being empty.
        QVERIFY(lines[i + 1].startsWith(files[i].toUtf8() + ",true,"));
        const ToolRun alone =
            runTool(QStringList{QStringLiteral("score"), QStringLiteral("speed"), files[i]} + ground);
        QCOMPARE(lines[i + 1], files[i].toUtf8() + ',' + cellsOf(alone.out) + ',');
    }
}

void TestScoreTool::windAsTheView_data()
{
    QTest::addColumn<QStringList>("range");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("east"); // NaN: no circle to expect
    QTest::addColumn<double>("north");
    QTest::addColumn<double>("speed");
    QTest::newRow("first circle") << QStringList{"--range", "0,39.8"} << 0.0 << 39.8 << 5.0 << -3.0 << 40.0;
    // The upper limit lies beyond the last fix at 79.8 s, so the row also covers a range that is
    // longer than the recording.
    QTest::newRow("second circle") << QStringList{"--range", "40,100"} << 40.0 << 100.0 << -4.0 << 2.0
                                   << 30.0;
    // No --range is given, so the limits here are wide enough to take in every fix. The range
    // mixes both circles, and only the agreement with fitWindInRange() is checked.
    QTest::newRow("whole track") << QStringList() << -1e300 << 1e300 << double(NAN) << 0.0 << 0.0;
    QTest::newRow("one sample") << QStringList{"--range", "10,10"} << 10.0 << 10.0 << 0.0 << 0.0 << 0.0;
    // Fixes stand at 10.0 and 10.2 s, so nothing lies at 10.1. As with a single sample, the
    // expected wind and speed are 0 and the run still succeeds.
    QTest::newRow("no sample") << QStringList{"--range", "10.1,10.1"} << 10.1 << 10.1 << 0.0 << 0.0 << 0.0;
}

void TestScoreTool::windAsTheView()
{
    QFETCH(QStringList, range);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, east);
    QFETCH(double, north);
    QFETCH(double, speed);

    const ToolRun run =
        runTool(QStringList{QStringLiteral("wind"), file(QStringLiteral("circles.csv"))} + range);
    QVERIFY2(run.status == 0, run.err.constData());
    const Members m = members(run.out);
    QCOMPARE(keysOf(m), (QByteArrayList{"windEast", "windNorth", "aircraftSpeed", "speed", "direction"}));

    const TrackData track = readAsImported(file(QStringLiteral("circles.csv")), PipelineSettings());
    // The ranges count seconds from the first fix, which holds only if the track's zero is there.
    QCOMPARE(track.first().trackTime, 0.0);
    const WindFit fit = fitWindInRange(track, lower, upper);
    const WindSummary summary = windSummary(WindVector{fit.east, fit.north});
    QVERIFY(printedAs(m[0].second, fit.east));
    QVERIFY(printedAs(m[1].second, fit.north));
    QVERIFY(printedAs(m[2].second, fit.speed));
    QVERIFY(printedAs(m[3].second, summary.speed));
    QVERIFY(printedAs(m[4].second, summary.direction));
    if (std::isnan(east))
        return;
    // The file holds velocities to the mm/s.
    QVERIFY(std::fabs(fit.east - east) < 1e-3 && std::fabs(fit.north - north) < 1e-3);
    QVERIFY(std::fabs(fit.speed - speed) < 1e-3);
    // The wind (5, -3) has the length of the root of 34, 5.83095 m/s, and times 3.6 that is
    // 20.9914 km/h. It blows towards the south-east, so it comes from the north-west, at 300.964
    // degrees. QString::number() gives six significant digits by default.
    if (QTest::currentDataTag() == QByteArray("first circle")) {
        // What the view writes for it in km/h: 20.9914 km/h from 300.964 deg.
        QCOMPARE(QString::number(summary.speed * 3.6), QStringLiteral("20.9914"));
        QCOMPARE(QString::number(summary.direction), QStringLiteral("300.964"));
    }
}

void TestScoreTool::helpNamesEveryOption()
{
    const ToolRun score = runTool({QStringLiteral("score"), QStringLiteral("--help")});
    QCOMPARE(score.status, 0);
    for (const char *option :
         {"--top", "--bottom", "--measure", "--from-exit", "--start", "--end", "--table", "--no-header",
          "--wind", "--wind-adjust", "--ground-reference", "--mass", "--area"})
        QVERIFY2(score.out.contains(option), option);
    const ToolRun wind = runTool({QStringLiteral("wind"), QStringLiteral("--help")});
    QCOMPARE(wind.status, 0);
    QVERIFY(wind.out.contains("--range LOWER,UPPER"));
    const ToolRun list = runTool({QStringLiteral("--help")});
    // The two leading spaces and the space after the name look for the command's own entry in the
    // list, not for the word somewhere in the text.
    QVERIFY(list.out.contains("  score ") && list.out.contains("  wind "));
}

// The guiless form creates a QCoreApplication, so the test runs without a display. The moc file is
// included after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestScoreTool)
#include "test_scoretool.moc"
