// kestrova-tool score wows-speed and wows-distance, run as a peer would run them, on flights
// crafted along the lane: the JSON's keys, values and nulls, the defaults, the table form and
// the usage errors.
#include "scoring/wideopenrace.h"
#include "tests/laneflight.h"
#include "tests/testfiles.h"
#include "tests/toolrun.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// The top-level keys in the order the text has them (the values hold no quoted key of these
// names).
bool keysInOrder(const QByteArray &json, const QStringList &keys)
{
    // Starting at -1 lets one test cover both failures: indexOf gives -1 for a missing key, which
    // is <= at even for the first key. Each search starts from the beginning of the text, so a key
    // that occurs more than once is judged by its first occurrence.
    int at = -1;
    for (const QString &key : keys) {
        const int next = json.indexOf('"' + key.toLatin1() + "\":");
        if (next <= at)
            return false;
        at = next;
    }
    return true;
}

QJsonObject parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // Bad JSON yields an empty object after the warning, so the callers' later checks on size or
    // values fail with the text already in the log.
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s", json.constData());
    return document.object();
}

} // namespace

// QTest runs the private slots, and each _data slot feeds rows to the test of the same name. The
// tests share only the files in m_dir; each asks for its flights through flightFile, so any of
// them can also be run alone.
class TestWideOpenTool : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void speed_data();
    void speed();
    void distance_data();
    void distance();
    void defaultsAreTheMethods();
    void emptyTrack_data();
    void emptyTrack();
    void table();
    void usageErrors_data();
    void usageErrors();

private:
    // Returns the path of the flight's CSV, writing it on first use. An existing file is returned
    // without looking at the flight, so one name must stand for one flight throughout the class:
    // speed-260 and speed-170 are asked for by several tests.
    QString flightFile(const QString &name, const LaneFlight &flight);

    // Removed with its contents when the test object is destroyed.
    QTemporaryDir m_dir;
};

void TestWideOpenTool::initTestCase()
{
    // A failure here makes QTest skip the test functions, none of which can work without the
    // directory.
    QVERIFY(m_dir.isValid());
}

QString TestWideOpenTool::flightFile(const QString &name, const LaneFlight &flight)
{
    const QString path = m_dir.filePath(name + QStringLiteral(".csv"));
    if (!QFileInfo::exists(path))
        writeFile(path, laneFlightCsv(flight));
    return path;
}

void TestWideOpenTool::speed_data()
{
    // The cells must have exactly the column's type, hence 260.0 and not 260 in the rows. A bare
    // string literal is stored as a QString.
    QTest::addColumn<double>("to");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("result");
    QTest::addColumn<double>("finish");   // trackTime, or NaN for null
    QTest::addColumn<double>("crossing"); // trackTime, or NaN for null
    const double none = std::nan("");
    // The flight crosses R's line at 180.1005 s and sinks through a bottom at (3000 - bottom) / 8 s.
    QTest::newRow("finishes") << 260.0 << QStringList() << "05:09:07.100" << 180.1005 << 203.55;
    // The bottom is crossed at (3000 - 2000) / 8 = 125 s, before R's line at 180.1005 s. The
    // finish is still expected in the JSON; only the result says that it came too late.
    QTest::newRow("sinks below the bottom first")
        << 260.0 << QStringList{"--bottom", "2000"} << "did not finish" << 180.1005 << 125.0;
    // The track stops at 170 s, short of the 180.1005 s needed, so finish is null while the bottom
    // crossing remains.
    QTest::newRow("never reaches R") << 170.0 << QStringList{"--bottom", "2000"} << "did not finish" << none
                                     << 125.0;
    // The flight starts at 3000 m, 1 m under this bottom, so neither moment is looked for.
    QTest::newRow("exit below the bottom")
        << 260.0 << QStringList{"--bottom", "3001"} << "set exit" << none << none;
    QTest::newRow("exit far from R") << 260.0 << QStringList{"--lane-length", "900"} << "set reference"
                                     << none << none;
    // The track ends with a fix on the ground, at 0 m.
    QTest::newRow("never below the bottom")
        << 260.0 << QStringList{"--bottom", "-5"} << "incomplete data" << none << none;
    // The bottom of 1500 m is reached at (3000 - 1500) / 8 = 187.5 s, still after R's line, so the
    // result equals that of the first row.
    QTest::newRow("all options") << 260.0 << QStringList{"--reference",   "51.05,-114.0667",
                                                         "--bearing",     "0",
                                                         "--bottom",      "1500",
                                                         "--lane-width",  "20",
                                                         "--lane-length", "10000"}
                                 << "05:09:07.100" << 180.1005 << 187.5;
}

void TestWideOpenTool::speed()
{
    QFETCH(double, to);
    QFETCH(QStringList, options);
    QFETCH(QString, result);
    QFETCH(double, finish);
    QFETCH(double, crossing);
    LaneFlight flight;
    flight.to = to;
    // The number becomes part of the name, 260.0 giving speed-260, which other tests use for a
    // default LaneFlight. The default end of the flight and this row's value therefore have to
    // agree.
    const QString path = flightFile(QStringLiteral("speed-%1").arg(to), flight);
    const ToolRun run = runTool(QStringList{"score", "wows-speed", path} + options);
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.endsWith("}\n"));
    QVERIFY(keysInOrder(run.out, {"method", "result", "finish", "bottomCrossing", "laneStart"}));
    const QJsonObject json = parse(run.out);
    // The order check alone would let an additional key pass.
    QCOMPARE(json.size(), 5);
    QCOMPARE(json.value("method").toString(), QStringLiteral("wows-speed"));
    QCOMPARE(json.value("result").toString(), result);
    if (std::isnan(finish)) {
        QVERIFY(json.value("finish").isNull());
    } else {
        const QJsonObject f = json.value("finish").toObject();
        // The first trackTime, lat and so on in the text must come after finish and before
        // bottomCrossing, which places them inside the finish object.
        QVERIFY(keysInOrder(run.out,
                            {"finish", "trackTime", "lat", "lon", "hMSL", "elevation", "bottomCrossing"}));
        QVERIFY(std::fabs(f.value("trackTime").toDouble() - finish) < 1e-6);
        // The sample at that moment.
        const double t = f.value("trackTime").toDouble();
        // Uses the reported time, not the expected one: at a sink of 8 m/s the 1e-6 s allowed
        // above would already shift the height by 8e-6 m, far beyond 1e-9. At 180.1005 s the
        // elevation is 3000 - 1440.804 = 1559.196 m, and hMSL lies 400 m higher.
        QVERIFY(std::fabs(f.value("elevation").toDouble() - (3000 - 8 * t)) < 1e-9);
        QVERIFY(std::fabs(f.value("hMSL").toDouble() - (3400 - 8 * t)) < 1e-9);
    }
    if (std::isnan(crossing))
        QVERIFY(json.value("bottomCrossing").isNull());
    else
        QVERIFY(std::fabs(json.value("bottomCrossing").toObject().value("trackTime").toDouble() - crossing) <
                1e-6);
    // Expected in every row, including those without a finish or a crossing, because the start
    // depends on the options and not on the track.
    const QJsonObject start = json.value("laneStart").toObject();
    QCOMPARE(start.size(), 2);
    QVERIFY(start.value("lat").toDouble() > 51.05);
}

void TestWideOpenTool::distance_data()
{
    QTest::addColumn<double>("startAlong");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("result");
    QTest::addColumn<double>("distance"); // m, or NaN for null
    const double none = std::nan("");
    // The flight covers 50 m/s along the lane. The default bottom of 1828.8 m is reached after
    // (3000 - 1828.8) / 8 = 146.4 s, which gives 994.975 + 146.4 * 50 = 8314.975 m. The result is
    // the same distance in km with three decimals.
    QTest::newRow("inside the lane") << 994.975 << QStringList() << "8.315" << 8314.975;
    // The crossing comes after 100 / 8 = 12.5 s, or 625 m, so it is still behind the start at
    // -3000 + 625 = -2375 m. The distance keeps its sign.
    QTest::newRow("behind the start") << -3000.0 << QStringList{"--bottom", "2900"} << "-2.375" << -2375.0;
    // After 2000 / 8 = 250 s the flight is at 994.975 + 12500 = 13494.975 m, beyond R at 10000 m:
    // the distance is not capped at the lane's length.
    QTest::newRow("past R") << 994.975 << QStringList{"--bottom", "1000"} << "13.495" << 13494.975;
    // No distance check against R in this race.
    // The start moves to 900 m from R: the crossing, 1685.025 m from R, now lies behind it.
    QTest::newRow("exit far from R") << 994.975 << QStringList{"--lane-length", "900"} << "-0.785"
                                     << -785.025;
    QTest::newRow("exit below the bottom")
        << 994.975 << QStringList{"--bottom", "3001"} << "set exit" << none;
    QTest::newRow("never below the bottom")
        << 994.975 << QStringList{"--bottom", "-1"} << "incomplete data" << none;
}

void TestWideOpenTool::distance()
{
    QFETCH(double, startAlong);
    QFETCH(QStringList, options);
    QFETCH(QString, result);
    QFETCH(double, distance);
    LaneFlight flight;
    flight.startAlong = startAlong;
    const QString path = flightFile(QStringLiteral("distance-%1").arg(startAlong), flight);
    const ToolRun run = runTool(QStringList{"score", "wows-distance", path} + options);
    QCOMPARE(run.status, 0);
    QVERIFY(keysInOrder(run.out, {"method", "result", "distance", "bottomCrossing", "laneStart"}));
    const QJsonObject json = parse(run.out);
    QCOMPARE(json.size(), 5);
    QCOMPARE(json.value("method").toString(), QStringLiteral("wows-distance"));
    QCOMPARE(json.value("result").toString(), result);
    if (std::isnan(distance)) {
        QVERIFY(json.value("distance").isNull());
    } else {
        // The tolerance is 1 mm; on failure the message shows the distance with six decimals.
        QVERIFY2(std::fabs(json.value("distance").toDouble() - distance) < 1e-3,
                 qPrintable(QString::number(json.value("distance").toDouble(), 'f', 6)));
        QVERIFY(json.value("bottomCrossing").isObject());
    }
}

// The defaults of the methods: R, bearing 0, 10 km, and the bottoms 4500 and 6000 ft as
// metres, to the last digit.
void TestWideOpenTool::defaultsAreTheMethods()
{
    const QString path = flightFile(QStringLiteral("speed-260"), LaneFlight());
    const ToolRun speed = runTool({"score", "wows-speed", path});
    // Compares text, since 4500 * 0.3048 is 1371.6 and a comparison with a tolerance would accept
    // that too. The closing brace makes sure that the number ends there.
    QVERIFY2(speed.out.contains("\"elevation\":1371.6000000054864}"), speed.out.constData());
    const ToolRun distance = runTool({"score", "wows-distance", path});
    QVERIFY2(distance.out.contains("\"elevation\":1828.800000007315}"), distance.out.constData());
    // Both methods are held to the start computed from the speed defaults, so this also requires
    // them to share R, bearing and lane length by default.
    const GeoPosition start = laneStart(wideOpenSpeedDefaults());
    for (const ToolRun &run : {speed, distance}) {
        const QJsonObject json = parse(run.out).value("laneStart").toObject();
        QCOMPARE(json.value("lat").toDouble(), start.lat);
        QCOMPARE(json.value("lon").toDouble(), start.lon);
    }
}

void TestWideOpenTool::emptyTrack_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("json");
    // Has to come before the local laneStart, which hides the function of that name from there on.
    const GeoPosition start = laneStart(wideOpenSpeedDefaults());
    QByteArray laneStart = "{\"lat\":";
    // Seventeen significant digits are enough to tell any two doubles apart. The format must match
    // the tool's own, as emptyTrack compares the output byte for byte.
    laneStart +=
        QByteArray::number(start.lat, 'g', 17) + ",\"lon\":" + QByteArray::number(start.lon, 'g', 17) + '}';
    QTest::newRow("speed") << "wows-speed"
                           << "{\"method\":\"wows-speed\",\"result\":\"incomplete data\",\"finish\":null,"
                              "\"bottomCrossing\":null,\"laneStart\":" +
                                  laneStart + "}\n";
    QTest::newRow("distance")
        << "wows-distance"
        << "{\"method\":\"wows-distance\",\"result\":\"incomplete data\",\"distance\":null,"
           "\"bottomCrossing\":null,\"laneStart\":" +
               laneStart + "}\n";
}

void TestWideOpenTool::emptyTrack()
{
    QFETCH(QString, method);
    QFETCH(QByteArray, json);
    const QString path = m_dir.filePath(QStringLiteral("empty.csv"));
    // Only the two header lines, names and units, without a single fix. This counts as a result
    // and not as an error, hence status 0.
    QVERIFY(writeFile(path, "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
                            ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n"));
    const ToolRun run = runTool({"score", method, path});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.out, json);
}

void TestWideOpenTool::table()
{
    LaneFlight shortFlight;
    shortFlight.to = 170;
    const QString finishes = flightFile(QStringLiteral("speed-260"), LaneFlight());
    const QString short_ = flightFile(QStringLiteral("speed-170"), shortFlight);
    const QString missing = m_dir.filePath(QStringLiteral("missing.csv"));

    ToolRun run = runTool({"score", "wows-speed", finishes, missing, short_, "--table", "--bottom", "2000"});
    // The missing file alone turns the status to 1; the files before and after it still get their
    // rows.
    QCOMPARE(run.status, 1);
    QList<QByteArray> rows = run.out.split('\n');
    // The header, three files and the empty piece after the last newline.
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[0], QByteArray("file,result,finish,bottomCrossing,laneStart,error"));
    const GeoPosition start = laneStart(wideOpenSpeedDefaults());
    // Quoted because the cell itself holds a comma.
    const QByteArray startCell =
        "\"" + QByteArray::number(start.lat, 'g', 17) + ',' + QByteArray::number(start.lon, 'g', 17) + "\"";
    // Only a prefix is compared, so that 180.1005 passes whether its last digits print slightly
    // above or below.
    QVERIFY2(rows[1].startsWith(finishes.toUtf8() + ",did not finish,180.100"), rows[1].constData());
    QVERIFY(rows[1].contains(",125,"));
    QVERIFY(rows[1].endsWith("," + startCell + ","));
    // Five commas in a row leave the four cells between file and error empty; the size check then
    // asks for some error text after them.
    QVERIFY(rows[2].startsWith(missing.toUtf8() + ",,,,,"));
    QVERIFY(rows[2].size() > missing.size() + 6);
    QVERIFY2(rows[3].startsWith(short_.toUtf8() + ",did not finish,,"), rows[3].constData());
    QVERIFY(rows[3].endsWith("," + startCell + ","));
    QVERIFY(rows[4].isEmpty());

    run = runTool({"score", "wows-distance", finishes, "--table", "--no-header"});
    QCOMPARE(run.status, 0);
    rows = run.out.split('\n');
    // One row and the empty piece after its newline, so no header was printed.
    QCOMPARE(rows.size(), 2);
    QVERIFY2(rows[0].startsWith(finishes.toUtf8() + ",8.315,8314.97"), rows[0].constData());
    QVERIFY(rows[0].endsWith("," + startCell + ","));
}

void TestWideOpenTool::usageErrors_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::newRow("reference without longitude") << QStringList{"--reference", "51.05"};
    QTest::newRow("reference not numbers") << QStringList{"--reference", "north,east"};
    QTest::newRow("reference with three parts") << QStringList{"--reference", "1,2,3"};
    // Qt's number parsing accepts nan and inf, so a successful conversion is not enough for the
    // tool to take the value.
    QTest::newRow("bearing not a number") << QStringList{"--bearing", "nan"};
    QTest::newRow("lane length infinite") << QStringList{"--lane-length", "inf"};
    QTest::newRow("missing value") << QStringList{"--lane-width"};
    QTest::newRow("another method's option") << QStringList{"--top", "2500"};
}

void TestWideOpenTool::usageErrors()
{
    QFETCH(QStringList, options);
    const QString path = flightFile(QStringLiteral("speed-260"), LaneFlight());
    for (const char *method : {"wows-speed", "wows-distance"}) {
        // The options go last, so that --lane-width in the missing value row has nothing after it
        // to take as its value.
        const ToolRun run = runTool(QStringList{"score", method, path} + options);
        QCOMPARE(run.status, 2);
        // Errors go to the error stream only, so a peer reading the output never gets a partial
        // result.
        QVERIFY(run.out.isEmpty());
        QVERIFY(run.err.contains("kestrova-tool score:"));
    }
}

// Runs the tests with a QCoreApplication, without a display. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestWideOpenTool)
#include "test_wideopentool.moc"
