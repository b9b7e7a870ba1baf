/*
 * Tests the KML, track CSV and plot CSV exports, first through the functions that build the text
 * and then through the export tool run as a separate process. One hand-made track feeds the cases,
 * cut to a view range or exported whole. The results are compared with committed golden files,
 * with values worked out by hand, or, for the tool, with the text the in-process functions give
 * for the same input and settings. For that last comparison the track is written to a temporary
 * file and imported again, because the expected text must start from the samples as the import
 * makes them, not from the hand-made ones.
 */
#include "plot/plotexport.h"
#include "plot/plotvalue.h"
#include "plot/plotvaluefactory.h"
#include "tests/testfiles.h"
#include "track/isotime.h"
#include "track/trackexport.h"
#include "track/trackloader.h"
#include "track/trackreader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Used where no sample may be cut off, such as for the file the tool reads and for the read-back
// comparison.
const ExportRange WholeTrack = ExportRange::wholeTrack();

// Five fixes 0.2 s apart with trackTime -1, 0, 0.4, 1, 1.6. The view range [0, 1] takes the
// middle three; the outer two carry values that would show if they leaked in.
TrackData handMadeTrack()
{
    // Holds the fields that are chosen by hand for each fix. Time and the accuracies follow from
    // the position in the array instead.
    struct Row
    {
        // The rows below fill these by position. As nearly all are doubles, a field inserted in
        // the middle shifts the later numbers into the wrong members without a compile error.
        double trackTime, lat, lon, hMSL, velN, velE, velD, heading, elevation, distance2D;
        int numSV;
    };
    // Several numbers have more digits than the track CSV writes, for instance velD 12.344, so
    // rounding is exercised. The headings -10 and 725 lie outside one turn and sit inside the view
    // range, so the golden track CSV covers wrapping too.
    const Row rows[] = {
        {-1.0, 47.1000001, 8.5000001, 4100.0004, 1.234, -0.555, 0.015, 12.5, 3600.0, 0.0, 4},
        {0.0, 47.1234567, 8.7654321, 4000.1235, 30.125, -12.345, 5.555, -10.0, 3500.123, 0.0, 9},
        {0.4, 47.1237654, 8.7651234, 3998.5, 32.0, -13.0, 12.344, 725.0, 3498.5, 12.3456, 10},
        {1.0, 47.1240000, 8.7649999, 3990.25, 35.5, -14.25, 20.0, 359.25, 3490.25, 350000.0, 11},
        {1.6, 46.9, 8.1, 3000.0, 99.0, 99.0, 99.0, 99.0, 2000.0, 999999.0, 3},
    };
    // Starts at a fraction of a second, so the clock runs over a full second within the track: the
    // fifth fix falls on 12:34:57.000.
    const QDateTime start = parseIsoDateTime(QStringLiteral("2019-05-10T12:34:56.200Z"));
    TrackData track;
    int i = 0;
    for (const Row &r : rows) {
        TrackSample s;
        // The increment happens here, so the lines below see i from 1 to 5. The first fix is at +0
        // ms but gets hAcc 4.4567, and cAcc 0.123456 rather than 0.
        s.time = start.addMSecs(200 * i++);
        s.hasLatLon = true;
        // Independent of the clock: the fixes are 0.2 s apart, while trackTime steps by 1, 0.4,
        // 0.6 and 0.6. A range applied to elapsed clock time would therefore select other samples
        // than one applied to trackTime.
        s.trackTime = r.trackTime;
        s.lat = r.lat;
        s.lon = r.lon;
        s.hMSL = r.hMSL;
        // Air and ground velocity are set equal, as in still air.
        s.velN = s.airVelN = r.velN;
        s.velE = s.airVelE = r.velE;
        s.velD = r.velD;
        s.hAcc = 3.4567 + i;
        s.vAcc = 5.1234 + i;
        s.sAcc = 0.875 + i;
        s.heading = r.heading;
        s.cAcc = 0.123456 * i;
        s.numSV = r.numSV;
        s.elevation = r.elevation;
        s.distance2D = r.distance2D;
        track.append(s);
    }
    return track;
}

// Both ends lie exactly on a sample, trackTime 0 and 1, so the golden files also settle that the
// ends belong to the range.
const ExportRange ViewRange{0.0, 1.0};

// Compares with a committed file under tests/fixtures/golden. After an intended change of a
// format, regenerate with `KV_UPDATE_GOLDEN=1 ctest -R test_trackexport` and review the diff.
void compareWithGolden(const QByteArray &actual, const QString &name)
{
    // KV_FIXTURES_DIR has to be a string literal supplied by the build, because it is joined with
    // the literal next to it at compile time.
    const QString path = QStringLiteral(KV_FIXTURES_DIR "/golden/") + name;
    // In update mode the comparison below still runs, but against the bytes just written, so such
    // a run says nothing about whether the format is right. Only the diff of the golden files
    // does.
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        // The inner block matters: leaving it closes the file and flushes its buffer before the
        // same path is opened for reading.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(actual);
    }
    QFile file(path);
    // A failed check returns from this helper only. Qt Test has recorded the failure by then, but
    // the calling test goes on with its next line.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(QStringLiteral("missing golden file ") + name));
    const QByteArray expected = file.readAll();
    // Comparing lists of lines makes a failure report the index of the first line that differs,
    // which is easier to use than two long texts.
    QCOMPARE(actual.split('\n'), expected.split('\n'));
    QCOMPARE(actual.size(), expected.size());
}

// The plot's 26 values, with only the named y values visible.
struct PlotSetup : PlotValueSet
{
    // Sets the flag of all y values, switching off the ones not listed, so the visibility they
    // start with has no influence. Names are matched exactly; one that matches nothing is passed
    // over and shows up only as a missing column.
    PlotSetup(const QStringList &visible)
    {
        for (PlotValue *v : yAxisValues)
            v->visible = visible.contains(plotValueName(*v));
    }
    PlotExportColumns columns(const QString &xName, UnitSystem units) const
    {
        // Hands over the full list of y values, hidden ones included. Leaving out the hidden ones
        // is the exporter's task, and that is part of what the golden files check.
        return {findPlotValue(xAxisValues, xName), yAxisValues, units};
    }
};

// The exit code stays -1 when the tool did not start, ran into the time limit or crashed. The
// cases expect 0, 1 or 2, so all three of these fail them.
struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Puts the word "export" in front, so callers pass only what follows it.
ToolRun runExportTool(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral(KV_TOOL_PATH), QStringList{QStringLiteral("export")} + args);
    ToolRun run;
    // False when the process could not be started as well as after two minutes without an end.
    // Both output fields are then empty, and the QProcess destructor kills a child that is still
    // running.
    if (!process.waitForFinished(120000))
        return run;
    // After a crash exitCode() has no useful value, so the crash is turned into -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// The hand-made track as a file in the receiver's format, as the tool's input.
QString writeTrackFile(const QTemporaryDir &dir)
{
    // The file comes from the track CSV exporter itself, so a fault there also shows in the tool
    // cases. A failed write gives an empty path, and importedTrack then returns an empty track.
    const QString path = dir.filePath(QStringLiteral("input.csv"));
    return exportTrackCsv(path, handMadeTrack(), WholeTrack).ok() ? path : QString();
}

// What the viewer holds after importing the file with these settings.
TrackData importedTrack(const QString &path, const PipelineSettings &settings)
{
    // Follows the import path: the track's name is the hash of the file's bytes, and the samples
    // are then read from the same open file. If the file can't be opened the track is empty, which
    // the caller has to check.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString name = md5(file.readAll());
    // Reading for the hash leaves the position at the end of the file. Without going back, the
    // reader would find no data.
    file.seek(0);
    // A new store for each call, so nothing kept in it by one import is there for the next import
    // of the same file with other settings.
    MemoryTrackValueStore store;
    return readTrack(file, name, true, store, settings).track;
}

} // namespace

// Qt Test calls the private slots itself. A slot with a partner ending in _data runs once for each
// row the partner adds, and a failed check in the slot ends that row, not the others.
class TestTrackExport : public QObject
{
    Q_OBJECT

private slots:
    void kmlGolden();
    void trackCsvGolden();
    void plotCsvGolden_data();
    void plotCsvGolden();
    void emptyRangeWritesFramesOnly();
    void kmlNameIsBaseNameEscaped_data();
    void kmlNameIsBaseNameEscaped();
    void headingIsWrapped_data();
    void headingIsWrapped();
    void trackCsvReadsBack();
    void unwritableFileIsAnError_data();
    void unwritableFileIsAnError();
    void toolWritesWhatTheViewerWrites_data();
    void toolWritesWhatTheViewerWrites();
    void toolUsageErrors_data();
    void toolUsageErrors();
    void toolFailuresAndEmptyInput();
};

void TestTrackExport::kmlGolden()
{
    // This text, with markup characters in the name, is for the XML parser further down, which
    // must give the name back unescaped. The golden file uses a plain name.
    const QByteArray kml = kmlText(handMadeTrack(), ViewRange, QStringLiteral("flight & <friends>"));
    compareWithGolden(kmlText(handMadeTrack(), ViewRange, QStringLiteral("flight")),
                      QStringLiteral("export.kml"));

    // A KML reader sees a KML 2.2 document: well-formed, in the standard namespace, with the
    // placemark's name and one coordinate tuple per exported sample.
    QXmlStreamReader xml(kml);
    // The names of the elements open at the moment, outermost first. Text is credited to the last
    // one, so white space between other tags doesn't end up in the name or the coordinates.
    QStringList path;
    QString name, coordinates;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // Checked at each start tag, so a single element outside the namespace fails, not just
            // a wrong root.
            QCOMPARE(xml.namespaceUri().toString(), QStringLiteral("http://www.opengis.net/kml/2.2"));
            path.append(xml.name().toString());
        } else if (xml.isEndElement()) {
            path.removeLast();
        } else if (xml.isCharacters() && !path.isEmpty()) {
            // The parser may deliver the text of one element in several pieces, so the pieces are
            // appended rather than assigned.
            if (path.last() == QLatin1String("name"))
                name += xml.text();
            else if (path.last() == QLatin1String("coordinates"))
                coordinates += xml.text();
        }
    }
    // The loop also ends when the parser meets an error, because atEnd() is true then. This check
    // tells a complete document from one that broke off.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QCOMPARE(name, QStringLiteral("flight & <friends>"));
    // Counted with the range itself instead of a fixed number. For trackTime -1, 0, 0.4, 1 and 1.6
    // the result is 3.
    int inRange = 0;
    for (const TrackSample &s : handMadeTrack())
        inRange += ViewRange.contains(s.trackTime) ? 1 : 0;
    // simplified() turns line feeds and indentation into single spaces, so the count holds however
    // the tuples are laid out, as long as a tuple contains no space itself.
    QCOMPARE(coordinates.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts).size(), inRange);
}

void TestTrackExport::trackCsvGolden()
{
    // The two out-of-turn headings in the range must appear wrapped here, -10 as 350.00000 and 725
    // as 5.00000.
    compareWithGolden(trackCsvText(handMadeTrack(), ViewRange), QStringLiteral("export-track.csv"));
}

void TestTrackExport::plotCsvGolden_data()
{
    QTest::addColumn<QString>("xName");
    // Carried as an int, which the test table can hold without registering the enum as a meta
    // type. The test casts it back.
    QTest::addColumn<int>("units");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QString>("golden");
    QTest::newRow("time, elevation, metric")
        << QStringLiteral("Time") << int(Metric) << QStringList{QStringLiteral("Elevation")}
        << QStringLiteral("export-plot-time-metric.csv");
    QTest::newRow("time, elevation, imperial")
        << QStringLiteral("Time") << int(Imperial) << QStringList{QStringLiteral("Elevation")}
        << QStringLiteral("export-plot-time-imperial.csv");
    // Columns follow the plot's order, not the order the values were chosen in.
    QTest::newRow("distance, several, imperial")
        << QStringLiteral("Distance2D") << int(Imperial)
        << QStringList{QStringLiteral("NumberOfSatellites"), QStringLiteral("GlideRatio"),
                       QStringLiteral("VerticalSpeed"), QStringLiteral("DiveAngle")}
        << QStringLiteral("export-plot-distance-imperial.csv");
    // An empty list hides all y values, so the x column is the only one left to write.
    QTest::newRow("nothing visible") << QStringLiteral("Time") << int(Metric) << QStringList()
                                     << QStringLiteral("export-plot-x-only.csv");
}

void TestTrackExport::plotCsvGolden()
{
    QFETCH(QString, xName);
    QFETCH(int, units);
    QFETCH(QStringList, visible);
    QFETCH(QString, golden);
    // Made anew for each row, so the visibility set for one row can't leak into the next.
    const PlotSetup plot(visible);
    compareWithGolden(plotCsvText(handMadeTrack(), ViewRange, plot.columns(xName, UnitSystem(units))),
                      golden);
}

void TestTrackExport::emptyRangeWritesFramesOnly()
{
    const PlotSetup plot({QStringLiteral("Elevation")});
    // Covers two ways to have nothing to write: a track without samples, and one whose samples all
    // lie outside the range.
    for (const TrackData &track : {TrackData(), handMadeTrack()}) {
        // Beyond the last trackTime, 1.6.
        const ExportRange nothing{5, 6};
        const QList<QByteArray> kml = kmlText(track, nothing, QStringLiteral("x")).split('\n');
        QCOMPARE(kml.size(), 12); // eleven lines and the empty rest after the last line feed
        // The two tags must follow each other directly, with no blank line where the tuples would
        // be.
        QCOMPARE(kml.at(6), QByteArray("      <coordinates>"));
        QCOMPARE(kml.at(7), QByteArray("      </coordinates>"));
        // The track CSV has two header lines, names and units, while the plot CSV below has one,
        // with the unit inside each column title.
        QCOMPARE(trackCsvText(track, nothing).count('\n'), 2);
        QCOMPARE(plotCsvText(track, nothing, plot.columns(QStringLiteral("Time"), Metric)),
                 QByteArray("Time (s),Elevation (m)\n"));
    }
}

void TestTrackExport::kmlNameIsBaseNameEscaped_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("nameLine");
    // The name ends at the first dot, so "flight.2019" would be wrong here.
    QTest::newRow("first dot") << QStringLiteral("flight.2019.kml") << QByteArray("    <name>flight</name>");
    // Quotes are escaped as well, although XML demands that only inside attribute values.
    QTest::newRow("markup") << QStringLiteral("a<b>&\"c\".kml")
                            << QByteArray("    <name>a&lt;b&gt;&amp;&quot;c&quot;</name>");
    // The expected line is encoded as UTF-8, so a name written in a local 8-bit encoding fails.
    QTest::newRow("non-ASCII") << QStringLiteral("Sprung über Zürich.kml")
                               << QStringLiteral("    <name>Sprung über Zürich</name>").toUtf8();
}

void TestTrackExport::kmlNameIsBaseNameEscaped()
{
    QFETCH(QString, fileName);
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    // Goes through exportKml because that is where the path becomes the document's name; kmlText
    // is given the finished name.
    QVERIFY(exportKml(path, handMadeTrack(), ViewRange).ok());
    // The name is on the fourth line. A line added to the KML frame before it shifts this index
    // and the ones in emptyRangeWritesFramesOnly.
    QTEST(readFile(path).split('\n').at(3), "nameLine");
}

void TestTrackExport::headingIsWrapped_data()
{
    QTest::addColumn<double>("heading");
    QTest::addColumn<QByteArray>("written");
    // One turn is added or whole turns are taken off: -10 + 360 = 350, and 725 - 2 * 360 = 5.
    QTest::newRow("-10") << -10.0 << QByteArray("350.00000");
    QTest::newRow("725") << 725.0 << QByteArray("5.00000");
    QTest::newRow("360") << 360.0 << QByteArray("0.00000");
    QTest::newRow("-720") << -720.0 << QByteArray("0.00000");
    // A negative zero may be printed with its sign, so wrapping the value is not enough; the sign
    // must go too.
    QTest::newRow("negative zero") << -0.0 << QByteArray("0.00000");
    // Adding 360 to so small a negative number gives exactly 360 in a double, which is outside the
    // half-open range and has to become 0.
    QTest::newRow("tiny negative rounds to 360") << -1e-20 << QByteArray("0.00000");
    // 2777 turns are 999720 degrees, and 1000000.5 - 999720 = 280.5.
    QTest::newRow("many turns") << 1e6 + 0.5 << QByteArray("280.50000");
}

void TestTrackExport::headingIsWrapped()
{
    QFETCH(double, heading);
    // One default sample. It has to lie on the range {0, 0} below for a data row to be written at
    // all.
    TrackData track{TrackSample()};
    track[0].heading = heading;
    const QList<QByteArray> fields = trackCsvText(track, {0, 0}).split('\n').at(2).split(',');
    // Checked before index 10 is used. If the sample were not exported, index 2 would be the empty
    // rest after the header lines and give one field here.
    QCOMPARE(fields.size(), 14);
    QTEST(fields.at(10), "written");
}

void TestTrackExport::trackCsvReadsBack()
{
    const TrackData original = handMadeTrack();
    // Reads the samples only, without the processing steps that importedTrack goes through.
    const TrackData back = readTrackSamples(trackCsvText(original, WholeTrack)).track;
    // Must come before the loop, which uses one index for both tracks.
    QCOMPARE(back.size(), original.size());
    for (int i = 0; i < back.size(); ++i) {
        const TrackSample &a = original[i], &b = back[i];
        QCOMPARE(b.time, a.time);
        // The file holds a limited number of decimals, so the original is put through the same
        // rounding before it is compared. For velD, 12.344 is written as 12.34, and 12.34 is what
        // must come back.
        QCOMPARE(b.lat, QByteArray::number(a.lat, 'f', 7).toDouble());
        QCOMPARE(b.lon, QByteArray::number(a.lon, 'f', 7).toDouble());
        QCOMPARE(b.hMSL, QByteArray::number(a.hMSL, 'f', 3).toDouble());
        QCOMPARE(b.velN, QByteArray::number(a.velN, 'f', 2).toDouble());
        QCOMPARE(b.velE, QByteArray::number(a.velE, 'f', 2).toDouble());
        QCOMPARE(b.velD, QByteArray::number(a.velD, 'f', 2).toDouble());
        QCOMPARE(b.hAcc, QByteArray::number(a.hAcc, 'f', 3).toDouble());
        QCOMPARE(b.vAcc, QByteArray::number(a.vAcc, 'f', 3).toDouble());
        QCOMPARE(b.sAcc, QByteArray::number(a.sAcc, 'f', 2).toDouble());
        // Heading is not among the compared fields. It would not match, as the value 725 is
        // written as 5.00000.
        QCOMPARE(b.numSV, a.numSV);
    }
}

void TestTrackExport::unwritableFileIsAnError_data()
{
    QTest::addColumn<QString>("relativePath");
    // The exporters are expected to report this, not to create the folders.
    QTest::newRow("missing folder") << QStringLiteral("no/such/folder/out.csv");
    // The path exists but is a directory, so opening it for writing fails in another way than in
    // the first row.
    QTest::newRow("a folder") << QStringLiteral("folder");
}

void TestTrackExport::unwritableFileIsAnError()
{
    QFETCH(QString, relativePath);
    QTemporaryDir dir;
    // Needed by the second row; in the first it is simply there and unused.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QString path = dir.filePath(relativePath);
    const TrackData track = handMadeTrack();
    const PlotSetup plot({QStringLiteral("Elevation")});
    const ExportResult results[] = {
        exportKml(path, track, ViewRange),
        exportPlotCsv(path, track, ViewRange, plot.columns(QStringLiteral("Time"), Metric)),
        exportTrackCsv(path, track, ViewRange)};
    for (const ExportResult &r : results) {
        QVERIFY(!r.ok());
        // The message must name the path, so that a user can tell which file could not be written.
        QVERIFY2(r.error.contains(path), qPrintable(r.error));
    }
}

void TestTrackExport::toolWritesWhatTheViewerWrites_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("expected");

    // Exists only while the rows are built. The rows hold options and expected bytes but no path
    // into this folder, and the test writes its own copy of the input.
    QTemporaryDir dir;
    const QString input = writeTrackFile(dir);
    PipelineSettings defaults;
    const TrackData track = importedTrack(input, defaults);
    // Guards first() below, and also catches an input file that could not be written or read.
    QVERIFY(!track.isEmpty());
    // The track CSV does not carry trackTime, so the import has set new values. The range is
    // therefore built from the imported first fix and not from the hand-made numbers.
    const ExportRange start{track.first().trackTime, track.first().trackTime + 0.4};
    // With 17 significant digits a double survives the way through text unchanged. Fewer could
    // move the lower end past the first fix, which lies exactly on it, and the tool would drop a
    // row.
    const QString startText =
        QStringLiteral("%1,%2").arg(start.lower, 0, 'g', 17).arg(start.upper, 0, 'g', 17);

    // The name is "out" because the test writes to out.result and the base name ends at the first
    // dot.
    QTest::newRow("kml, whole track")
        << QStringList{QStringLiteral("kml")} << kmlText(track, WholeTrack, QStringLiteral("out"));
    QTest::newRow("track, range") << QStringList{QStringLiteral("track"), QStringLiteral("--range"),
                                                 startText}
                                  << trackCsvText(track, start);
    {
        // No options are given, so this row fixes the tool's defaults: the whole track, elevation
        // over time, metric units.
        const PlotSetup plot({QStringLiteral("Elevation")});
        QTest::newRow("plot, defaults")
            << QStringList{QStringLiteral("plot")}
            << plotCsvText(track, WholeTrack, plot.columns(QStringLiteral("Time"), Metric));
    }
    {
        // The viewer orders the ends of a range given backwards.
        const QString backwards =
            QStringLiteral("%1,%2").arg(start.upper, 0, 'g', 17).arg(start.lower, 0, 'g', 17);
        // The options give these names in the other order and partly in lower case. The tool must
        // accept both and still write the columns in the plot's order.
        const PlotSetup plot({QStringLiteral("VerticalSpeed"), QStringLiteral("GlideRatio")});
        QTest::newRow("plot, chosen values, distance, imperial, range backwards")
            << QStringList{QStringLiteral("plot"),
                           QStringLiteral("--values"),
                           QStringLiteral("glideratio,VerticalSpeed"),
                           QStringLiteral("--x"),
                           QStringLiteral("distance2d"),
                           QStringLiteral("--units"),
                           QStringLiteral("imperial"),
                           QStringLiteral("--range"),
                           backwards}
            << plotCsvText(track, start, plot.columns(QStringLiteral("Distance2D"), Imperial));
    }
    // One row per pipeline option, each checked to change the numbers on its own, so an option
    // that never reaches the pipeline shows.
    const PlotSetup aero({QStringLiteral("Elevation"), QStringLiteral("HorizontalSpeed"),
                          QStringLiteral("Lift"), QStringLiteral("Drag")});
    // Each option below has to change at least one of these four columns to pass the check in
    // optionRow.
    const PlotExportColumns aeroColumns = aero.columns(QStringLiteral("Time"), Metric);
    const QByteArray withDefaults = plotCsvText(track, WholeTrack, aeroColumns);
    // Builds the expected text by importing the file again with the changed settings.
    auto optionRow = [&](const char *tag, const QStringList &options, const PipelineSettings &settings) {
        const QByteArray expected = plotCsvText(importedTrack(input, settings), WholeTrack, aeroColumns);
        // Fails when the settings make no difference, since the row would then pass even if the
        // tool ignored the option. The return leaves just this lambda, so that row is missing
        // while the other rows are still added.
        QVERIFY2(expected != withDefaults, tag);
        QTest::newRow(tag) << QStringList{QStringLiteral("plot"), QStringLiteral("--values"),
                                          QStringLiteral("Elevation,HorizontalSpeed,Lift,Drag")} +
                                  options
                           << expected;
    };
    // One option stands for two settings here: the switch groundReference and the value
    // fixedReference.
    PipelineSettings ground;
    ground.groundReference = 1;
    ground.fixedReference = 2500;
    optionRow("--ground-reference", {QStringLiteral("--ground-reference"), QStringLiteral("2500")}, ground);
    // The option text is "2,-3", so the east component comes first and the north component second.
    // The adjustment is a flag of its own.
    PipelineSettings wind;
    wind.windE = 2;
    wind.windN = -3;
    wind.windAdjustment = true;
    optionRow("--wind --wind-adjust",
              {QStringLiteral("--wind"), QStringLiteral("2,-3"), QStringLiteral("--wind-adjust")}, wind);
    // This value and the area below must differ from the defaults in PipelineSettings, or
    // optionRow reports them.
    PipelineSettings mass;
    mass.mass = 90;
    optionRow("--mass", {QStringLiteral("--mass"), QStringLiteral("90")}, mass);
    PipelineSettings area;
    area.planformArea = 1.5;
    optionRow("--area", {QStringLiteral("--area"), QStringLiteral("1.5")}, area);
}

void TestTrackExport::toolWritesWhatTheViewerWrites()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    const QString input = writeTrackFile(dir);
    const QString out = dir.filePath(QStringLiteral("out.result"));
    QStringList args = options;
    // The first option is the kind of export, so input and output go in right behind it: "plot IN
    // OUT --values ...".
    args.insert(1, input);
    args.insert(2, out);
    const ToolRun run = runExportTool(args);
    QVERIFY2(run.exitCode == 0, run.err.constData());
    // A successful export writes nothing to standard output.
    QVERIFY(run.out.isEmpty());
    QCOMPARE(readFile(out), expected);
}

void TestTrackExport::toolUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    // Placeholders, as the temporary folder doesn't exist yet when the rows are built. The test
    // replaces them with real paths.
    const QString in = QStringLiteral("IN"), out = QStringLiteral("OUT");
    QTest::newRow("nothing") << QStringList();
    QTest::newRow("no OUT") << QStringList{QStringLiteral("kml"), in};
    QTest::newRow("extra argument") << QStringList{QStringLiteral("kml"), in, out, QStringLiteral("more")};
    QTest::newRow("unknown kind") << QStringList{QStringLiteral("pdf"), in, out};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("kml"), in, out, QStringLiteral("--fast")};
    QTest::newRow("option without value")
        << QStringList{QStringLiteral("plot"), in, out, QStringLiteral("--x")};
    // Elevation is a y value of the plot, so a name known for one axis must still be refused for
    // the other.
    QTest::newRow("unknown x") << QStringList{QStringLiteral("plot"), in, out, QStringLiteral("--x"),
                                              QStringLiteral("elevation")};
    // One valid name in the list is not enough; the unknown one makes the whole call fail.
    QTest::newRow("unknown value") << QStringList{QStringLiteral("plot"), in, out, QStringLiteral("--values"),
                                                  QStringLiteral("Elevation,Altitude")};
    QTest::newRow("unknown units") << QStringList{QStringLiteral("plot"), in, out, QStringLiteral("--units"),
                                                  QStringLiteral("si")};
    QTest::newRow("one range end") << QStringList{QStringLiteral("plot"), in, out, QStringLiteral("--range"),
                                                  QStringLiteral("5")};
    QTest::newRow("range not numbers")
        << QStringList{QStringLiteral("plot"), in, out, QStringLiteral("--range"), QStringLiteral("a,b")};
    // Qt's conversion accepts "nan" as a number, so a check that both ends parse would let this
    // through.
    QTest::newRow("range nan") << QStringList{QStringLiteral("plot"), in, out, QStringLiteral("--range"),
                                              QStringLiteral("nan,1")};
    // Pipeline options are checked for a KML export as well. Wind takes two numbers.
    QTest::newRow("bad wind") << QStringList{QStringLiteral("kml"), in, out, QStringLiteral("--wind"),
                                             QStringLiteral("3")};
    QTest::newRow("bad ground") << QStringList{QStringLiteral("kml"), in, out,
                                               QStringLiteral("--ground-reference"), QStringLiteral("sea")};
    QTest::newRow("bad mass") << QStringList{QStringLiteral("kml"), in, out, QStringLiteral("--mass"),
                                             QStringLiteral("heavy")};
}

void TestTrackExport::toolUsageErrors()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    // Replaces the placeholders in place; arguments that merely contain these letters are left
    // alone.
    for (QString &a : args) {
        if (a == QLatin1String("IN"))
            a = writeTrackFile(dir);
        else if (a == QLatin1String("OUT"))
            a = dir.filePath(QStringLiteral("out"));
    }
    const ToolRun run = runExportTool(args);
    // Wrong usage gives 2, while a correct call that fails during its work gives 1, as in
    // toolFailuresAndEmptyInput.
    QCOMPARE(run.exitCode, 2);
    QVERIFY(!run.err.isEmpty());
    // The arguments must be checked before the output file is opened, or a refused call would
    // leave an empty file or wipe an old one.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out"))));
}

void TestTrackExport::toolFailuresAndEmptyInput()
{
    QTemporaryDir dir;
    const QString input = writeTrackFile(dir);
    const ToolRun unwritable =
        runExportTool({QStringLiteral("track"), input, dir.filePath(QStringLiteral("no/out.csv"))});
    QCOMPARE(unwritable.exitCode, 1);
    QVERIFY(unwritable.err.contains("no/out.csv"));

    const ToolRun missing = runExportTool({QStringLiteral("kml"), dir.filePath(QStringLiteral("missing.csv")),
                                           dir.filePath(QStringLiteral("out.kml"))});
    QCOMPARE(missing.exitCode, 1);
    QVERIFY(!missing.err.isEmpty());
    // The input has to be opened before the output is created, so that a missing input leaves
    // nothing behind.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("out.kml"))));

    // A file without a single fix reads as an empty track: the export holds its frame only,
    // as the viewer writes it with nothing in the view range.
    const QString notATrack = dir.filePath(QStringLiteral("notes.txt"));
    QFile notes(notATrack);
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("\x00\xff no fixes here\n,,,\n");
    notes.close();
    const QString emptyOut = dir.filePath(QStringLiteral("empty.kml"));
    // Having nothing to export counts as success, not as a failure.
    QCOMPARE(runExportTool({QStringLiteral("kml"), notATrack, emptyOut}).exitCode, 0);
    QCOMPARE(readFile(emptyOut), kmlText(TrackData(), WholeTrack, QStringLiteral("empty")));

    // Help that was asked for goes to standard output with code 0; usage errors put their text on
    // standard error.
    const ToolRun help = runExportTool({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("Usage: kestrova-tool export"));
}

// Starts a core application without a GUI, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestTrackExport)
#include "test_trackexport.moc"
