/*
 * Checks the reading of track and gate files from single numbers up to whole files. The number and
 * time parsers are held against Qt's own conversions on fixed and random texts, so Qt serves as
 * the reference and the tables need no expected values. The track reader then gets small files
 * with known results, damaged input, and large files read with different thread counts. The last
 * tests cover the opening of input files with its type and size limits, and the medians of a gate
 * file.
 */
#include "tests/testfiles.h"
#include "tools/trackgen/trackgenerator.h"
#include "track/gatereader.h"
#include "track/inputfile.h"
#include "track/isotime.h"
#include "track/textnumber.h"
#include "track/trackreader.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// A row has fourteen fields, and only the time, the latitude and the last field, numSV, vary. The
// latitude has seven decimals, so a time of 24 characters puts it at offsets 25 to 33; the bad
// input table cuts rows by such offsets.
QByteArray row(const char *time, double lat, int numSV)
{
    return QByteArray(time) + ',' + QByteArray::number(lat, 'f', 7) +
           ",-80.1234567,1234.567,1.000,-2.000,3.000,4.5,6.5,0.75,120.00000,2.0,3," +
           QByteArray::number(numSV) + '\n';
}

// What the reader must give for a number: Qt's value, or 0 where Qt says it did not convert.
double qtNumber(const QByteArray &text)
{
    bool ok = false;
    const double value = QString::fromUtf8(text.constData(), text.size()).toDouble(&ok); // NUL included
    return ok ? value : 0.0;
}

// The bytes in a heap block of exactly their size, so that a sanitizer or valgrind sees any
// read past the end (a QByteArray has a terminating NUL and spare room behind its data).
struct ExactBytes
{
    explicit ExactBytes(const QByteArray &bytes) : storage(bytes.begin(), bytes.end()) {}
    const char *data() const { return storage.data(); }
    int size() const { return int(storage.size()); }
    // The array only refers to the bytes in storage, so the ExactBytes object must outlive it.
    QByteArray wrapped() const { return QByteArray::fromRawData(storage.data(), size()); }
    std::vector<char> storage;
};

// Lines as a text stream ends them: at LF, CR LF or a CR alone.
int referenceLineCount(const QByteArray &bytes)
{
    int lines = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        // A CR with an LF behind it is passed over, and the LF counts for both: "a\r\nb" has one
        // line end here, and the open "b" below makes it two lines.
        if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n')))
            ++lines;
    }
    // Text after the last line end is a line too, while an empty file has none.
    const bool open = !bytes.isEmpty() && bytes.back() != '\n' && bytes.back() != '\r';
    return lines + (open ? 1 : 0);
}

// Compares bit by bit, so 0 and -0 differ, which a comparison with == or the fuzzy QCOMPARE would
// miss. Two NaNs count as equal whatever their bits.
bool sameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

void compareWithQtNumber(const QByteArray &text)
{
    const ExactBytes exact(text);
    const double ours = textToDouble(exact.data(), exact.size());
    const double qt = qtNumber(text);
    // QFAIL leaves only this helper, so a calling loop goes on with its next text. Seventeen
    // digits are enough to tell any two neighbouring doubles apart in the message.
    if (!sameDouble(ours, qt))
        QFAIL(qPrintable(QStringLiteral("[%1]: %2 but Qt gives %3")
                             .arg(QString::fromUtf8(text))
                             .arg(ours, 0, 'g', 17)
                             .arg(qt, 0, 'g', 17)));
}

void compareWithQtTime(const QByteArray &text)
{
    const ExactBytes exact(text);
    const QDateTime ours = parseIsoDateTime(exact.data(), exact.size());
    // Qt's result is turned to UTC, so that a text with an offset is compared as the same instant:
    // 12:34:56+02:00 must come out as 10:34:56 UTC.
    const QDateTime qt =
        QDateTime::fromString(QString::fromUtf8(text.constData(), text.size()), Qt::ISODateWithMs).toUTC();
    // Two invalid results are equal without a look at their values; for valid ones the time spec
    // must match as well as the instant.
    const bool same = ours.isValid() == qt.isValid() &&
                      (!qt.isValid() || (ours.toMSecsSinceEpoch() == qt.toMSecsSinceEpoch() &&
                                         ours.timeSpec() == qt.timeSpec()));
    if (!same)
        QFAIL(qPrintable(QStringLiteral("[%1]: %2 but Qt gives %3")
                             .arg(QString::fromUtf8(text), ours.toString(Qt::ISODateWithMs),
                                  qt.toString(Qt::ISODateWithMs))));
}

QByteArray randomText(QRandomGenerator &random, const char *alphabet, int maxLength)
{
    const int alphabetSize = int(std::strlen(alphabet));
    // bounded() leaves out its upper end, so the length runs from 0 to maxLength and empty texts
    // occur. A character that stands twice in the alphabet is drawn twice as often.
    QByteArray text(random.bounded(maxLength + 1), '\0');
    for (char &c : text)
        c = alphabet[random.bounded(alphabetSize)];
    return text;
}

} // namespace

// Qt Test finds the table of a test by name: the slot with _data appended fills it, and the test
// itself then runs once per row.
class TestTrackReader : public QObject
{
    Q_OBJECT

private slots:
    void numbersMatchQt_data();
    void numbersMatchQt();
    void randomNumberTextsMatchQt();
    void timesMatchQt_data();
    void timesMatchQt();
    void everyFractionAndRandomDatesMatchQt();

    void readsReceiverLayout();
    void bundledTracksReadLikeQtText_data();
    void bundledTracksReadLikeQtText();
    void columnMap_data();
    void columnMap();
    void numSvTruncatesTowardsZero_data();
    void numSvTruncatesTowardsZero();
    void trackTimeFromFirstRow();
    void badInput_data();
    void badInput();
    void skippedRowsAreReported();
    void chunksReadAsOne_data();
    void chunksReadAsOne();
    void lineEnds_data();
    void lineEnds();
    void tooManyRowsAreRefused();
    void inputFiles_data();
    void inputFiles();
    void deviceLargerThanTheLimit();

    void gateMedians_data();
    void gateMedians();
};

void TestTrackReader::numbersMatchQt_data()
{
    QTest::addColumn<QByteArray>("text");
    // The texts cover signs, points and exponents without digits, blanks on either side, special
    // words, and the ends of the double range. 1.7976931348623157e308 is the largest double and
    // 4.9e-324 stands for the smallest one above zero; 9007199254740993 is 2^53 + 1, which no
    // double holds, so it has to be rounded. The literal with the escapes before the 1 is split
    // because a hex escape would otherwise take the 1 as a further digit.
    const char *texts[] = {"1",
                           "+1",
                           "-1",
                           "1e5",
                           "1E5",
                           "1e+5",
                           "1e-5",
                           ".5",
                           "5.",
                           "-.5",
                           "+.5",
                           ".",
                           "+",
                           "-",
                           "",
                           " 1",
                           "1 ",
                           "\t1",
                           "1\t",
                           " ",
                           "0x10",
                           "inf",
                           "-inf",
                           "+inf",
                           "nan",
                           "-nan",
                           "NaN",
                           "Inf",
                           "infinity",
                           "1e400",
                           "-1e400",
                           "1e-400",
                           "4.9e-324",
                           "2e-320",
                           "0.1e-310",
                           "1,5",
                           "1.5.5",
                           "1e",
                           "1e+",
                           "e5",
                           "00012",
                           "-0",
                           "0.000",
                           "-0.0e5",
                           "0e999999",
                           "1e-99999",
                           "1d",
                           "1f",
                           "1.7976931348623157e308",
                           "1.7976931348623159e308",
                           "123456789012345678901234567890",
                           "0.30000000000000001665",
                           "-80.1234567",
                           "1234.567",
                           "- 1",
                           "+-1",
                           "--1",
                           "1.e5",
                           ".e5",
                           "\xe2\x88\x92"
                           "1",
                           "\xc3\xa9",
                           "1\xc3\xa9",
                           "9007199254740993",
                           "0.000000000000000000000000000000000000000000001",
                           "1234567890123456789012345678901234567890.5"};
    for (const char *text : texts)
        QTest::newRow(text) << QByteArray(text);
    // The length of 3 is given because the constructor would otherwise stop at the NUL. The
    // literal is split since "\02" would be a single octal escape.
    QTest::newRow("embedded NUL") << QByteArray("1\0"
                                                "2",
                                                3);
}

void TestTrackReader::numbersMatchQt()
{
    QFETCH(QByteArray, text);
    compareWithQtNumber(text);
}

// Short texts over the characters of numbers and of Qt's special words, and decimals of the
// widths the receiver writes (and longer, past the fast path's length limit).
void TestTrackReader::randomNumberTextsMatchQt()
{
    // The fixed seed makes each run draw the same texts, so a failure can be repeated.
    QRandomGenerator random(20190510);
    // The digits stand twice in this alphabet of 30 characters, so two of three characters drawn
    // are digits and more of the texts come near to being numbers.
    for (int i = 0; i < 200000; ++i)
        compareWithQtNumber(randomText(random, "0123456789.+-eE 0123456789infa", 10));
    for (int i = 0; i < 50000; ++i) {
        const QByteArray digits = randomText(random, "0123456789", 45);
        // The point may fall before the first digit, after the last, or stand alone when there are
        // no digits, so ".5", "5." and "." are drawn as well.
        const int point = random.bounded(digits.size() + 1);
        compareWithQtNumber((random.bounded(2) ? "-" : "") + digits.left(point) + '.' + digits.mid(point));
    }
}

void TestTrackReader::timesMatchQt_data()
{
    QTest::addColumn<QByteArray>("text");
    // The table goes through fractions of different lengths, hour 24 and second 60, leap days
    // (1900 has none, 2000 has one), the ends of the year range, offsets in place of Z, and texts
    // with missing, misplaced or additional characters.
    const char *texts[] = {"2019-05-10T12:34:56.200Z",
                           "2019-05-10T12:34:56.2Z",
                           "2019-05-10T12:34:56.25Z",
                           "2019-05-10T12:34:56.1235Z",
                           "2019-05-10T12:34:56.9995Z",
                           "2019-05-10T12:34:56.99999Z",
                           "2019-05-10T12:34:56.12345678901234567890Z",
                           "2019-05-10T12:34:56.0005Z",
                           "2019-05-10T12:34:56Z",
                           "2019-05-10T12:34:56.Z",
                           "2019-05-10T24:00:00.000Z",
                           "2019-05-10T24:00:00.001Z",
                           "2019-05-10T23:59:60.000Z",
                           "2019-13-10T12:34:56.200Z",
                           "2019-00-10T12:34:56.200Z",
                           "2019-02-30T12:34:56.200Z",
                           "2019-02-29T12:34:56.200Z",
                           "2020-02-29T12:34:56.200Z",
                           "1900-02-29T00:00:00.000Z",
                           "2000-02-29T00:00:00.000Z",
                           "0000-05-10T12:34:56.200Z",
                           "0001-01-01T00:00:00.000Z",
                           "9999-12-31T23:59:59.999Z",
                           "1969-12-31T23:59:59.999Z",
                           "2019-05-10T12:34:56.200+02:00",
                           "2019-05-10T12:34:56.200-05:30",
                           "2019-05-10T12:34:56.200+0200",
                           "2019-05-10T12:34:56.200",
                           "2019-05-10T12:34:56",
                           "2019-05-10",
                           "2019-05-10T",
                           "2019-05-10 12:34:56.200Z",
                           "2019-05-10t12:34:56.200z",
                           "2019/05/10T12:34:56.200Z",
                           "2019-05-10T12:34Z",
                           "2019-05-10T12:34.5Z",
                           "2019-05-10T12:34:56,200Z",
                           "2019-05-10T12:34:56.12a4Z",
                           "2019-05-10T12:34:56.1234abcZ",
                           "+019-05-10T12:34:56.200Z",
                           "2019-5-10T12:34:56.200Z",
                           "2019-05-10T1:34:56.200Z",
                           " 2019-05-10T12:34:56.200Z",
                           "2019-05-10T12:34:56.200Z ",
                           "2019-05-10T12:34:56.-20Z",
                           "",
                           "Z",
                           "garbage",
                           "2019-05-10T12:34:56.2\xc3\xa9Z"};
    for (const char *text : texts)
        QTest::newRow(text) << QByteArray(text);
}

void TestTrackReader::timesMatchQt()
{
    QFETCH(QByteArray, text);
    compareWithQtTime(text);
}

// Qt rounds from the first four fraction digits; every fraction of one to four digits, then
// random fields partly out of range (month 13, day 31 of short months, hour 24, second 60).
void TestTrackReader::everyFractionAndRandomDatesMatchQt()
{
    for (int digits = 1; digits <= 5; ++digits) {
        // One to four digits are run through in full, 10 + 100 + 1000 + 10000 texts. Of the
        // five-digit fractions only 00000 to 01999 are tried, which is enough to have a fifth
        // digit behind many different fourth ones.
        const int count = digits == 5 ? 2000 : int(std::pow(10, digits));
        for (int value = 0; value < count; ++value)
            compareWithQtTime("2019-05-10T12:34:56." + QByteArray::number(value).rightJustified(digits, '0') +
                              'Z');
    }
    QRandomGenerator random(7);
    for (int i = 0; i < 20000; ++i) {
        // The upper ends are excluded, so months run from 0 to 13, days from 0 to 32, hours from 0
        // to 24, and minutes and seconds from 0 to 60. Both sides of each valid range are drawn
        // that way.
        const QByteArray text = QByteArray::number(random.bounded(1, 10000)).rightJustified(4, '0') + '-' +
                                QByteArray::number(random.bounded(0, 14)).rightJustified(2, '0') + '-' +
                                QByteArray::number(random.bounded(0, 33)).rightJustified(2, '0') + 'T' +
                                QByteArray::number(random.bounded(0, 25)).rightJustified(2, '0') + ':' +
                                QByteArray::number(random.bounded(0, 61)).rightJustified(2, '0') + ':' +
                                QByteArray::number(random.bounded(0, 61)).rightJustified(2, '0') + '.' +
                                QByteArray::number(random.bounded(0, 1000)).rightJustified(3, '0') + 'Z';
        compareWithQtTime(text);
    }
}

void TestTrackReader::readsReceiverLayout()
{
    QBuffer device;
    device.setData(TrackFileHeader + row("2019-05-10T12:34:56.200Z", 50.5, 9) +
                   row("2019-05-10T12:34:56.400Z", 50.25, 11));
    QVERIFY(device.open(QIODevice::ReadOnly));
    const TrackReadResult result = readTrackSamples(device);
    QCOMPARE(result.track.size(), 2);
    QCOMPARE(result.skippedRows, 0);
    QVERIFY(result.warnings.isEmpty());
    // The second sample is the one to check: its track time of 0.2 needs the difference of 200 ms
    // to the first row, while the first sample has 0 in any case.
    const TrackSample &s = result.track.at(1);
    QCOMPARE(s.time, QDateTime(QDate(2019, 5, 10), QTime(12, 34, 56, 400), Qt::UTC));
    QVERIFY(s.hasLatLon);
    QCOMPARE(s.lat, 50.25);
    QCOMPARE(s.lon, -80.1234567);
    QCOMPARE(s.hMSL, 1234.567);
    QCOMPARE(s.velN, 1.0);
    QCOMPARE(s.velE, -2.0);
    QCOMPARE(s.velD, 3.0);
    QCOMPARE(s.hAcc, 4.5);
    QCOMPARE(s.vAcc, 6.5);
    QCOMPARE(s.sAcc, 0.75);
    QCOMPARE(s.numSV, 11);
    QCOMPARE(s.trackTime, 0.2);
    // The file's heading and cAcc are never taken; they are derived later.
    QCOMPARE(s.heading, 0.0);
    QCOMPARE(s.cAcc, 0.0);
}

void TestTrackReader::bundledTracksReadLikeQtText_data()
{
    QTest::addColumn<QString>("fileName");
    // KV_SOURCE_DIR must be defined by the build as a string literal, since it is joined to the
    // slash at compile time.
    for (const char *name : {"resources/samples/wingsuit.csv", "resources/samples/belly.csv",
                             "resources/samples/ground.csv", "tests/fixtures/ground-3rows.csv"})
        QTest::newRow(name) << QStringLiteral(KV_SOURCE_DIR "/") + name;
}

// The receiver's real number widths through the fast paths, against a plain reading of the
// same file with QString, toDouble and QDateTime::fromString.
void TestTrackReader::bundledTracksReadLikeQtText()
{
    QFETCH(QString, fileName);
    QFile file(fileName);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(fileName));
    const QByteArray bytes = file.readAll();
    const TrackReadResult result = readTrackSamples(bytes);
    QCOMPARE(result.skippedRows, 0);

    QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    // A line end at the very end leaves an empty piece after the split, which would otherwise be
    // counted as a row.
    if (lines.last().isEmpty())
        lines.removeLast();
    // The first two lines, names and units, are no samples; line i of the text therefore belongs
    // to sample i - 2 below.
    QCOMPARE(result.track.size(), lines.size() - 2);
    const QStringList names = lines[0].split(QLatin1Char(','));
    const QDateTime first = QDateTime::fromString(lines[2].section(',', 0, 0), Qt::ISODateWithMs);
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QLatin1Char(','));
        const auto number = [&](const char *name) {
            // The name must be in the header, since indexOf would give -1 for a missing one and
            // that is no valid index. A text that does not convert gives 0, as in the reader.
            return cols[names.indexOf(QLatin1String(name))].toDouble();
        };
        const TrackSample &s = result.track[i - 2];
        const QDateTime time = QDateTime::fromString(cols[0], Qt::ISODateWithMs);
        QCOMPARE(s.time, time);
        QCOMPARE(s.trackTime, (time.toMSecsSinceEpoch() - first.toMSecsSinceEpoch()) / 1000.0);
        // The two arrays go in step: a field added to one needs its column name at the same place
        // in the other, and the loop's count of 9 has to follow.
        const double values[] = {s.lat, s.lon, s.hMSL, s.velN, s.velE, s.velD, s.hAcc, s.vAcc, s.sAcc};
        const char *columns[] = {"lat", "lon", "hMSL", "velN", "velE", "velD", "hAcc", "vAcc", "sAcc"};
        for (int c = 0; c < 9; ++c)
            QVERIFY(sameDouble(values[c], number(columns[c])));
        QCOMPARE(s.numSV, int(number("numSV")));
    }
}

void TestTrackReader::columnMap_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("numSV");
    // The second line is not read as data, so each file needs something in its place.
    const QByteArray units = "units\n";
    QTest::newRow("other order") << "lat,numSV,lon,time\n" + units + "1.5,7,2.5,2019-05-10T12:00:00.000Z\n"
                                 << 1.5 << 2.5 << 7;
    // The header has lat at columns 1 and 3, and the value 3 comes from the later one.
    QTest::newRow("later duplicate wins")
        << "time,lat,lon,lat,numSV\n" + units + "2019-05-10T12:00:00.000Z,1,2,3,4\n"
        << 3.0 << 2.0 << 4;
    // A name that is not found makes the reader take column 0. Here that is the time, which does
    // not convert to a number and so gives 0.
    QTest::newRow("no numSV reads column 0") << "time,lat,lon\n" + units + "2019-05-10T12:00:00.000Z,1,2\n"
                                             << 1.0 << 2.0 << 0;
    // " lat" is not "lat", so the latitude falls back to column 0, the time text, and becomes 0.
    QTest::newRow("blank before name does not match")
        << "time, lat,lon,numSV\n" + units + "2019-05-10T12:00:00.000Z,1,2,3\n"
        << 0.0 << 2.0 << 3;
    QTest::newRow("case matters") << "time,Lat,lon,numSV\n" + units + "2019-05-10T12:00:00.000Z,1,2,3\n"
                                  << 0.0 << 2.0 << 3;
    // Here column 0 holds a number, so the fallback shows: the missing lat takes the 6 that
    // belongs to numSV.
    QTest::newRow("missing name reads a numeric column 0")
        << "numSV,time,lon\n" + units + "6,2019-05-10T12:00:00.000Z,2\n"
        << 6.0 << 2.0 << 6;
    QTest::newRow("byte order mark") << "\xEF\xBB\xBFtime,lat,lon,numSV\n" + units +
                                            "2019-05-10T12:00:00.000Z,1,2,3\n"
                                     << 1.0 << 2.0 << 3;
    // numSV is the last name of the header. If the CR stayed on it, the name would not match and
    // the fallback to column 0 would give 0 in place of 3.
    QTest::newRow("CR LF line ends") << QByteArray("time,lat,lon,numSV\r\nunits\r\n"
                                                   "2019-05-10T12:00:00.000Z,1,2,3\r\n")
                                     << 1.0 << 2.0 << 3;
}

void TestTrackReader::columnMap()
{
    QFETCH(QByteArray, file);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, numSV);
    const TrackReadResult result = readTrackSamples(file);
    QCOMPARE(result.track.size(), 1);
    QCOMPARE(result.track[0].lat, lat);
    QCOMPARE(result.track[0].lon, lon);
    QCOMPARE(result.track[0].numSV, numSV);
    QCOMPARE(result.track[0].time, QDateTime(QDate(2019, 5, 10), QTime(12, 0), Qt::UTC));
}

void TestTrackReader::numSvTruncatesTowardsZero_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("numSV");
    QTest::newRow("7.9") << QByteArray("7.9") << 7;
    QTest::newRow("-0.5") << QByteArray("-0.5") << 0;
    QTest::newRow("-7.9") << QByteArray("-7.9") << -7;
    QTest::newRow("not a number") << QByteArray("x") << 0;
    QTest::newRow("nan") << QByteArray("nan") << 0;
    // Converting a double beyond the range of an int is undefined in C++, so such values have to
    // be brought to the nearest end of the range first, and nan, which has no nearest end, to 0.
    QTest::newRow("beyond the range") << QByteArray("1e20") << std::numeric_limits<qint32>::max();
    QTest::newRow("-inf") << QByteArray("-inf") << std::numeric_limits<qint32>::min();
}

void TestTrackReader::numSvTruncatesTowardsZero()
{
    QFETCH(QByteArray, text);
    QFETCH(int, numSV);
    // The empty second line takes the place of the units, and the data row has no line end, so the
    // number runs to the very end of the bytes.
    const TrackReadResult result = readTrackSamples("time,numSV\n\n2019-05-10T12:00:00.000Z," + text);
    QCOMPARE(result.track.size(), 1);
    QCOMPARE(result.track[0].numSV, numSV);
}

// Times relative to the first row, earlier rows negative; a time that does not parse leaves
// the row in the track with an invalid time.
void TestTrackReader::trackTimeFromFirstRow()
{
    const QByteArray file = "time,lat\n"
                            "2019-05-10T12:00:00.000Z,1\n" // a units line is never read as data
                            "2019-05-10T12:00:01.000Z,1\n"
                            "2019-05-10T12:00:03.250Z,2\n"
                            "2019-05-10T11:59:59.500Z,3\n"
                            "2019-05-10T12:00:02.000+01:00,4\n"
                            "yesterday,5\n";
    const TrackReadResult result = readTrackSamples(file);
    // Five rows follow the units line. Had that line been read as well, there would be six, and
    // the zero of the track time would lie one second earlier.
    QCOMPARE(result.track.size(), 5);
    QCOMPARE(result.track[0].trackTime, 0.0);
    QCOMPARE(result.track[1].trackTime, 2.25);
    QCOMPARE(result.track[2].trackTime, -1.5);
    // 12:00:02 at +01:00 is 11:00:02 UTC, 3599 seconds before the first row at 12:00:01.
    QCOMPARE(result.track[3].trackTime, -3600 + 1.0);
    QVERIFY(!result.track[4].time.isValid());
    // The row with the time that does not parse keeps its other values and is not counted as
    // skipped.
    QCOMPARE(result.track[4].lat, 5.0);
    QCOMPARE(result.skippedRows, 0);
}

void TestTrackReader::badInput_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("skipped");

    const QByteArray good = row("2019-05-10T12:00:00.000Z", 1, 7);
    QTest::newRow("empty") << QByteArray() << 0 << 0;
    // The cut falls before the first line end, so the file is one open line.
    QTest::newRow("header only") << TrackFileHeader.left(TrackFileHeader.indexOf('\n')) << 0 << 0;
    QTest::newRow("header and units") << TrackFileHeader << 0 << 0;
    // Four line ends make four blank lines; two of them pass as names and units, and the other two
    // are skipped rows.
    QTest::newRow("only line ends") << QByteArray("\n\n\n\n") << 0 << 2;
    // Thirty characters hold the time, a comma and the start of the latitude: two fields where
    // fourteen are needed.
    QTest::newRow("truncated last row") << TrackFileHeader + good + good.left(30) << 1 << 1;
    QTest::newRow("blank last line") << TrackFileHeader + good + '\n' << 1 << 1;
    QTest::newRow("blank line in the middle") << TrackFileHeader + good + "\r\n" + good << 2 << 1;
    QTest::newRow("fewer fields than the header") << TrackFileHeader + "a,b,c\n" + good + ",,,,,,,,,,,,\n"
                                                  << 1 << 2;
    // Fields may be empty but have to be there: this row has enough commas to reach numSV, so it
    // is a sample of zeros with an invalid time.
    QTest::newRow("empty fields are zero") << TrackFileHeader + ",,,,,,,,,,,,," << 1 << 0;
    // The explicit length carries the NUL along, and the split literal keeps the 5 out of the
    // octal escape. The rest of a good row follows, so the fields still suffice.
    QTest::newRow("NUL byte") << TrackFileHeader +
                                     QByteArray("2019-05-10T12:00:00.000Z,1\0"
                                                "5,2",
                                                29) +
                                     good.mid(28)
                              << 1 << 0;
    // The odd bytes replace the latitude and the minus sign of the longitude. The commas stay in
    // place, so the row still has its fourteen fields and counts as a sample.
    QTest::newRow("non-ASCII bytes") << TrackFileHeader + "2019-05-10T12:00:00.000Z,\xff\xfe,\xc3\xa9" +
                                            good.mid(36)
                                     << 1 << 0;
    QTest::newRow("megabyte line without commas")
        << TrackFileHeader + QByteArray(1 << 20, 'x') + '\n' + good << 1 << 1;
    // More fields than needed do no harm: the row has over a million and still gives one sample.
    QTest::newRow("megabyte line of commas") << TrackFileHeader + QByteArray(1 << 20, ',') << 1 << 0;
    // A row is not held to the width of the header: this one has over a million empty names, and
    // the data row with its fourteen fields is still a sample.
    QTest::newRow("megabyte header") << QByteArray(1 << 20, ',') + "\n\n" + good << 1 << 0;
    QTest::newRow("megabyte time field")
        << TrackFileHeader + "2019-05-10T12:00:00.000Z" + QByteArray(1 << 20, '+') + good.mid(24) << 1 << 0;

    QRandomGenerator random(42);
    QByteArray garbage(1 << 16, '\0');
    // Random bytes include CR and LF, so the number of lines depends on the draw and the table
    // gives -1 for both counts.
    for (char &c : garbage)
        c = char(random.bounded(256));
    QTest::newRow("binary garbage") << garbage << -1 << -1;
    QTest::newRow("garbage rows") << TrackFileHeader + garbage << -1 << -1;
}

// No crash, no hang, no read out of bounds (run under a sanitizer or valgrind to be sure);
// every data line ends up as a sample or as a skipped row. -1: only that invariant.
void TestTrackReader::badInput()
{
    QFETCH(QByteArray, file);
    QFETCH(int, samples);
    QFETCH(int, skipped);
    // exact has to stay alive while the reader works, as wrapped() does not copy.
    const ExactBytes exact(file);
    const TrackReadResult result = readTrackSamples(exact.wrapped());
    if (samples >= 0) {
        QCOMPARE(result.track.size(), samples);
        QCOMPARE(result.skippedRows, skipped);
    }
    // A byte order mark is no line of its own; none of these files starts with one.
    QCOMPARE(result.track.size() + result.skippedRows, qMax(0, referenceLineCount(file) - 2));
    for (const TrackSample &s : result.track)
        QVERIFY(s.hasLatLon);
}

void TestTrackReader::skippedRowsAreReported()
{
    const QByteArray good = row("2019-05-10T12:00:00.000Z", 1, 7);
    TrackReadResult result =
        readTrackSamples(TrackFileHeader + good + "2019-05-10T12:00:00.200Z,1,2\n" + good + "\n");
    QCOMPARE(result.skippedRows, 2);
    QCOMPARE(result.warnings, QStringList({"line 4: 3 fields where 14 are needed; row skipped",
                                           "line 6: blank line skipped"}));

    // A damaged file names the first hundred rows and counts the rest.
    result = readTrackSamples(TrackFileHeader + QByteArray(250, '\n'));
    QCOMPARE(result.skippedRows, 250);
    QCOMPARE(result.warnings.size(), 101);
    QCOMPARE(result.warnings.first(), QStringLiteral("line 3: blank line skipped"));
    QCOMPARE(result.warnings.last(), QStringLiteral("150 more rows skipped"));
}

void TestTrackReader::chunksReadAsOne_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray hour = generateTrackCsv(largeTrackOptions());
    QTest::newRow("hour at 10 Hz") << hour;

    // Damage spread over the whole file, so that every chunk has some and the first hundred
    // warnings come from several chunks: blank lines, cut rows, odd numbers, other time forms,
    // CR LF ends, a byte order mark, no line end at the very end.
    QList<QByteArray> lines = hour.split('\n');
    QRandomGenerator random(7);
    // Starting at 2 leaves the names and the units line as they are, so that the columns are still
    // found.
    for (int i = 2; i < lines.size(); ++i) {
        const quint32 r = random.bounded(1000);
        // One draw out of 1000 decides both the damage and the line end: about 4 rows in 1000 are
        // emptied, 4 cut in half, 2 get a blank before the latitude, 2 an offset in place of Z,
        // and 1 loses its year.
        if (r < 4)
            lines[i].clear();
        else if (r < 8)
            lines[i].truncate(lines[i].size() / 2);
        else if (r < 10)
            lines[i].replace(",47.", ", 47.");
        else if (r < 12)
            lines[i].replace('Z', "+02:00");
        else if (r < 13)
            lines[i].replace(0, 4, "x");
        // About a third of the lines end in CR LF. This comes after the damage, so an emptied line
        // may be left with just a CR, a blank line of the other kind.
        if (r % 3 == 0)
            lines[i].append('\r');
    }
    QByteArray damaged = "\xEF\xBB\xBF" + lines.join('\n');
    damaged.chop(1);
    QTest::newRow("damaged hour") << damaged;
    // Each run of four commas becomes "a," and a line end, which gives 75000 rows of two fields.
    // None is a sample, so whichever way the file is cut, the pieces have only skipped rows to
    // bring together.
    QTest::newRow("only short rows") << TrackFileHeader + QByteArray(300000, ',').replace(",,,,", "a,\n");
}

// A large file is cut at line ends into chunks read on several threads: the same samples to
// the bit, the same warnings and counts as read in one piece.
void TestTrackReader::chunksReadAsOne()
{
    QFETCH(QByteArray, file);
    // The reading with one thread is the reference for the others.
    const TrackReadResult one = readTrackSamples(file, 1);
    for (int threads : {2, 3, 8}) {
        const TrackReadResult more = readTrackSamples(file, threads);
        QCOMPARE(more.skippedRows, one.skippedRows);
        // The warnings carry line numbers of the whole file and stop after a hundred rows, so they
        // match only if the chunks agree on where they begin and on how many rows were named
        // before them.
        QCOMPARE(more.warnings, one.warnings);
        QCOMPARE(more.track.size(), one.track.size());
        for (int i = 0; i < one.track.size(); ++i) {
            const TrackSample &a = one.track[i];
            const TrackSample &b = more.track[i];
            QCOMPARE(b.time, a.time);
            QCOMPARE(b.numSV, a.numSV);
            // trackTime belongs in the list because it counts from the first row of the whole
            // file, which only the chunk at the start contains. x and y must name the fields in
            // the same order.
            const double x[] = {a.lat,  a.lon,  a.hMSL, a.velN, a.velE,
                                a.velD, a.hAcc, a.vAcc, a.sAcc, a.trackTime};
            const double y[] = {b.lat,  b.lon,  b.hMSL, b.velN, b.velE,
                                b.velD, b.hAcc, b.vAcc, b.sAcc, b.trackTime};
            for (int f = 0; f < 10; ++f)
                QVERIFY2(sameDouble(x[f], y[f]), qPrintable(QStringLiteral("row %1 field %2").arg(i).arg(f)));
        }
    }
}

void TestTrackReader::lineEnds_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray a = row("2019-05-10T12:00:00.000Z", 1, 7);
    const QByteArray b = row("2019-05-10T12:00:00.200Z", 2, 8);
    QByteArray lf = TrackFileHeader + a + b;
    QTest::newRow("LF") << lf;
    // replace() changes the array it is called on, so each row works on a copy of lf.
    QTest::newRow("CR LF") << QByteArray(lf).replace("\n", "\r\n");
    // Found by attack: a file of CR line ends was one line, read as 0 samples with success.
    QTest::newRow("CR") << QByteArray(lf).replace('\n', '\r');
    QTest::newRow("CR without the last one") << QByteArray(lf).replace('\n', '\r').chopped(1);
    // Here the names end in CR, the units in LF, the first row in CR LF and the second in CR, so
    // the reader cannot settle on one kind of line end from the first line.
    QTest::newRow("mixed") << TrackFileHeader.left(TrackFileHeader.indexOf('\n')) + "\r" +
                                  TrackFileHeader.mid(TrackFileHeader.indexOf('\n') + 1) + a.chopped(1) + "\r\n" +
                                  b.chopped(1) + "\r";
}

void TestTrackReader::lineEnds()
{
    QFETCH(QByteArray, file);
    // In the CR files the last byte may be a CR. Looking for an LF behind it without checking the
    // size would read past the block, which this copy lets a sanitizer see.
    const ExactBytes exact(file);
    const TrackReadResult result = readTrackSamples(exact.wrapped());
    QCOMPARE(result.track.size(), 2);
    QCOMPARE(result.skippedRows, 0);
    QCOMPARE(result.track[0].lat, 1.0);
    QCOMPARE(result.track[1].lat, 2.0);
    // numSV is the last field of the row, so this checks the value that touches the line end.
    QCOMPARE(result.track[1].numSV, 8);
    QCOMPARE(result.track[1].trackTime, 0.2);
}

// Found by attack: 12 M rows of two bytes (24 MB) made 12 M samples of 256 bytes, and the
// reader aborted at 4.3 GB. The size limit of a file cannot catch this; the row bound must,
// before the samples are made.
void TestTrackReader::tooManyRowsAreRefused()
{
    // With time as the only column, one field is a full row: each "x" would become a sample with
    // an invalid time instead of being skipped.
    QByteArray file = "time\n\n";
    file.reserve(file.size() + 24000000);
    for (int i = 0; i < 12000000; ++i)
        file.append("x\n", 2);
    const TrackReadResult result = readTrackSamples(file);
    QVERIFY(result.track.isEmpty());
    // An empty track alone would not prove the point, since a container can be emptied and keep
    // its memory. The small capacity shows that no room was made for the samples.
    QVERIFY(result.track.capacity() < 1000);
    QCOMPARE(result.error, QStringLiteral("too many rows (more than %1)").arg(maxTrackSamples));

    // One line fewer than the bound plus the two head lines is read.
    QByteArray small = "time\n\n" + QByteArray(1000, 'x').replace("x", "x\n");
    QVERIFY(readTrackSamples(small).error.isEmpty());
    QCOMPARE(readTrackSamples(small).track.size(), 1000);
}

void TestTrackReader::inputFiles_data()
{
    // The reason is compared word for word with the text the functions return, and an empty one
    // stands for success.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("regular file") << "regular"
                                  << "";
    QTest::newRow("FIFO") << "fifo"
                          << "not a regular file";
    QTest::newRow("/dev/zero") << "zero"
                               << "not a regular file";
    QTest::newRow("folder") << "folder"
                            << "not a regular file";
    QTest::newRow("sparse file over the limit") << "sparse"
                                                << "too large (more than 512 MB)";
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
}

// Nothing is read, and nothing blocks, before the file is known to be a regular one of a
// bounded size: opening a FIFO for reading would wait for a writer for ever.
void TestTrackReader::inputFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The temporary folder is new for each row, so for "missing" it is enough that no branch below
    // creates anything at this path.
    QString path = dir.filePath(kind);
    if (kind == QLatin1String("regular")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(TrackFileHeader);
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        // Reading this device never comes to an end, so it has to be refused by its type before
        // any read.
        path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("sparse")) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One byte over the limit is the smallest size that must be refused.
        QVERIFY(f.resize(InputFile::maxTrackBytes + 1)); // no block of it is written
    }
    QFile file(path);
    QCOMPARE(InputFile::open(file, InputFile::maxTrackBytes), reason);
    QCOMPARE(file.isOpen(), reason.isEmpty());
    if (reason.isEmpty())
        QCOMPARE(file.readAll(), TrackFileHeader);
    // The same file is tried by both ways in, a QFile opened by open() and a path given to read();
    // they must agree on the reason, and a failed read() must hand back no bytes.
    const InputFile::Contents contents = InputFile::read(path, InputFile::maxTrackBytes);
    QCOMPARE(contents.error, reason);
    QCOMPARE(contents.bytes, reason.isEmpty() ? TrackFileHeader : QByteArray());
    // A refusal is a file that exists but has the wrong type or size. The empty reason of a
    // success and the system's message for a missing file are none.
    QCOMPARE(InputFile::isRefusal(reason),
             kind != QLatin1String("regular") && kind != QLatin1String("missing"));
}

// A device longer than the limit is refused from its size, without reading it; one whose size
// says nothing (a pipe) is read up to one byte past the limit.
void TestTrackReader::deviceLargerThanTheLimit()
{
    QByteArray bytes(100, 'x');
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::ReadOnly));
    // The limit itself is still allowed: 100 bytes are refused at 99 and read at 100. The refused
    // call must leave the position at 0, or the next one would get only the rest of the bytes.
    QCOMPARE(InputFile::readRest(buffer, 99).error, InputFile::tooLargeText(99));
    QCOMPARE(buffer.pos(), qint64(0));
    QCOMPARE(InputFile::readRest(buffer, 100).bytes, bytes);
    QCOMPARE(InputFile::tooLargeText(99), QStringLiteral("too large (more than 99 bytes)"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.csv"));
    {
        // The inner block ends f, and with it the handle for writing, before the file is opened
        // again for reading.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.resize(InputFile::maxTrackBytes + 1));
    }
    QFile sparse(path);
    // The file is opened by QFile here and not by InputFile::open, so the refusal has to come from
    // readTrackSamples itself.
    QVERIFY(sparse.open(QIODevice::ReadOnly));
    const TrackReadResult result = readTrackSamples(sparse);
    QCOMPARE(result.error, QStringLiteral("too large (more than 512 MB)"));
    QCOMPARE(sparse.pos(), qint64(0));
}

void TestTrackReader::gateMedians_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("hasGate");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("hMSL");
    const QByteArray start = TrackFileHeader;
    // Sorted, the latitudes are 1, 2, 3, 4, and with an even count the upper of the two middle
    // values is taken, 3. The longitudes give 30 and the altitudes 300 in the same way. No row
    // holds these three together: the one with latitude 3 has 20 and 200.
    QTest::newRow("upper median, each column alone")
        << start + "t,1,40,300\nt,4,10,100\nt,2,30,400\nt,3,20,200\n"
        << true << 3.0 << 30.0 << 300.0;
    QTest::newRow("odd count") << start + "t,5,1,1\nt,1,2,2\nt,3,3,3\n" << true << 3.0 << 2.0 << 2.0;
    // The first row ends at column 2 and the blank line has no columns at all, so two rows are
    // left, and the upper of the latitudes 1 and 2 is 2.
    QTest::newRow("rows without column 3 are passed over") << start + "t,9,9\nt,1,1,1\n\nt,2,2,2\r\n"
                                                           << true << 2.0 << 2.0 << 2.0;
    QTest::newRow("text that is no number is 0") << start + "t,x,1,1\n" << true << 0.0 << 1.0 << 1.0;
    // A nan compares false with everything, so a plain < would give a sort no valid order. With
    // nan put last, the latitudes are 1, 2, nan with the median 2, and the altitudes 1, 1, nan
    // with the median 1.
    QTest::newRow("nan sorts last") << start + "t,nan,1,1\nt,1,nan,1\nt,2,2,nan\n"
                                    << true << 2.0 << 2.0 << 1.0;
    QTest::newRow("two lines only") << start << false << 0.0 << 0.0 << 0.0;
    QTest::newRow("empty") << QByteArray() << false << 0.0 << 0.0 << 0.0;
    // The cut row lacks columns 2 and 3 and is left out as a whole; its 5 must not enter the
    // latitudes, where it would make the median 5.
    QTest::newRow("cut off in the second column") << start + "t,1,2,3\nt,5" << true << 1.0 << 2.0 << 3.0;
    QTest::newRow("no row with three columns") << start + "a,b\n\n" << false << 0.0 << 0.0 << 0.0;
}

void TestTrackReader::gateMedians()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, hasGate);
    const ExactBytes exact(file);
    const std::optional<TrackSample> gate = readGateFile(exact.wrapped());
    QCOMPARE(gate.has_value(), hasGate);
    // Rows without a gate stop here, so the zeros they carry in the table are never compared.
    if (!gate)
        return;
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, hMSL);
    QCOMPARE(gate->lat, lat);
    QCOMPARE(gate->lon, lon);
    QCOMPARE(gate->hMSL, hMSL);
    QVERIFY(gate->hasLatLon);
    // The medians give a position and an altitude only; the time stays invalid and numSV 0, so a
    // gate must not be used as a sample with a time.
    QVERIFY(!gate->time.isValid());
    QCOMPARE(gate->numSV, 0);
}

// The macro supplies a main() that needs no display. The class is declared in a source file, so
// its moc output has to be included below for Q_OBJECT to link.
QTEST_GUILESS_MAIN(TestTrackReader)
#include "test_trackreader.moc"
