/*
 * Renders made-up flights to WAV audio and checks the sound itself: its length, pitch, gaps and
 * spoken clips. Most tests build a track with flight() or heights() and settings with
 * configFrom(), pass both to render(), and examine the 8-bit samples, where 128 is silence, with
 * bursts(), frequency(), loudest() or ClipFolder::heard(). Others go below the renderer and drive
 * the tone generator, the emulator or the phrase composer directly, with expected numbers worked
 * out by hand. The last tests run the command-line tool as a separate process and compare its
 * file, exit status and messages.
 */
#include "simulation/deviceconfig.h"
#include "simulation/deviceemulator.h"
#include "simulation/rendersimulation.h"
#include "simulation/speechclips.h"
#include "simulation/speechphrase.h"
#include "simulation/tonegenerator.h"
#include "tests/testfiles.h"
#include "track/trackloader.h"
#include "wavtestsupport.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Base time of the fixes. Fix times are given as offsets from it, so only differences between them
// matter to the expected lengths.
constexpr qint64 startMs = 1700000000000;
constexpr int headerSize = 44;
// Output samples per second, one byte each. It is a double so that dividing a sample count by it
// gives fractions of a second.
constexpr double outputRate = 31250;

// Heights are in metres and velocities in m/s, with velD positive downwards. Position, heading and
// velE are not set here and keep the defaults of TrackSample, although the fix is marked as having
// a position; a test that needs them sets them itself, as goldenRendering() does.
TrackSample fix(qint64 ms, double hMSL, double velN, double velD)
{
    TrackSample s;
    s.time = QDateTime::fromMSecsSinceEpoch(startMs + ms, Qt::UTC);
    s.hasLatLon = true;
    s.hMSL = hMSL;
    s.velN = velN;
    s.velD = velD;
    return s;
}

// A straight flight north at 5 Hz. The emulator takes height and velocities as given, so
// they are set independently.
TrackData flight(double seconds, double startHeight, double endHeight, double velN, double velD)
{
    TrackData track;
    // There are n + 1 fixes, so both end heights are included: 10 s gives 51 fixes, the last at 10
    // 000 ms. The flight has to last at least 0.2 s, because n is the divisor of the height steps.
    const int n = int(seconds * 5);
    for (int i = 0; i <= n; ++i)
        track.append(fix(i * 200, startHeight + (endHeight - startHeight) * i / n, velN, velD));
    return track;
}

// One fix per height, 200 ms apart, at rest; one more at the end because the last fix of a
// track is never processed.
TrackData heights(const QVector<double> &h)
{
    // The list must not be empty, since its last height is read below. With the extra fix, five
    // heights span 0 to 1000 ms and render as one second of sound.
    TrackData track;
    for (int i = 0; i < h.size(); ++i)
        track.append(fix(i * 200, h.at(i), 0, 0));
    track.append(fix(h.size() * 200, h.last(), 0, 0));
    return track;
}

QByteArray render(const TrackData &track, const DeviceConfig &config)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const SimulationRenderResult result = renderSimulation(track, config, buffer);
    // QVERIFY2 expands to a bare return on failure, which does not compile in a function that
    // returns a value. The lambda gives it a void function to leave; the test is marked as failed
    // and render() still returns what was written.
    [&] { QVERIFY2(result.ok, qPrintable(result.error)); }();
    return buffer.data();
}

// Drops the WAV header, so that index 0 is the first output sample. Output without a header gives
// an empty array.
QByteArray samples(const QByteArray &wav)
{
    return wav.mid(headerSize);
}

// A clip of constant bytes: through the generator at full speech volume it shows as a
// plateau of that value, so the output tells which clips were spoken and in which order.
QByteArray plateauClip(quint8 value, quint32 statedLength = 300, int length = 300)
{
    // The header states statedLength while length bytes follow, so a test can make the two
    // disagree. At 7812 Hz a clip byte lasts four output samples: 300 bytes give a plateau of
    // about 1200, well over the 400 that heard() asks for.
    return wavHeader(statedLength, 7812) + QByteArray(length, char(value));
}

// A folder holding every speech clip, each a plateau of its own value below 128.
class ClipFolder
{
public:
    // Clips named in missing are not written, but their value stays reserved, so leaving one out
    // does not shift the values of the others.
    explicit ClipFolder(const QStringList &missing = {})
    {
        // The clips go into a subfolder of the temporary folder, so a test can also place a file
        // outside the clip folder that is still deleted with the rest.
        QDir(m_root.path()).mkpath(QStringLiteral("clips"));
        // The clip at index i of speechClipNames() gets the value 8 + 2 * i. altitudeCallout()
        // relies on this formula when it replaces a clip.
        quint8 value = 8;
        for (const QString &name : speechClipNames()) {
            m_names.insert(value, QString(name).remove(QStringLiteral(".wav")));
            if (!missing.contains(name))
                add(name, plateauClip(value));
            value += 2;
        }
    }
    QString path() const { return m_root.filePath(QStringLiteral("clips")); }
    QString rootPath() const { return m_root.path(); }
    // Writes or replaces a clip. A value other than 0 also registers the name for heard(); with 0
    // the table stays as it is, which suits a replacement that keeps its old value or one that is
    // not meant to be heard.
    void add(const QString &name, const QByteArray &bytes, quint8 value = 0)
    {
        // On failure QVERIFY returns from add() before the name is registered, and marks the
        // running test as failed.
        QVERIFY(writeFile(path() + QLatin1Char('/') + name, bytes));
        if (value != 0)
            m_names.insert(value, QString(name).remove(QStringLiteral(".wav")));
    }

    // The clips heard, in order: plateaus of at least 400 output samples.
    QStringList heard(const QByteArray &wav) const
    {
        const QByteArray data = samples(wav);
        QStringList names;
        int i = 0;
        while (i < data.size()) {
            // j starts at i, so the run holds at least one sample and the outer loop moves on each
            // time.
            int j = i;
            while (j < data.size() && data.at(j) == data.at(i))
                ++j;
            const quint8 v = quint8(data.at(i));
            // Short runs are ramps between values or parts of a tone: even at 220 Hz a whole
            // period is only 142 samples. A long plateau of an unregistered value is reported as
            // "?" rather than dropped. Two equal clips with nothing between them would count as
            // one name.
            if (v != 128 && j - i >= 400)
                names << m_names.value(v, QStringLiteral("?"));
            i = j;
        }
        return names;
    }

private:
    QTemporaryDir m_root;
    QHash<quint8, QString> m_names;
};

// A half-open range of sample indices, so end - start is the length in samples.
struct Burst
{
    int start;
    int end; // one past the last non-silent sample
};

// Stretches of sound separated by at least minGap silent samples.
QVector<Burst> bursts(const QByteArray &data, int minGap)
{
    // A wave passes through 128 in every period, so single silent samples must not split a beep;
    // minGap has to be longer than such passes.
    QVector<Burst> result;
    for (int i = 0; i < data.size(); ++i) {
        if (quint8(data.at(i)) == 128)
            continue;
        // i - end is the number of silent samples in between. After a burst that ends at 10, sound
        // at 109 follows 99 silent samples and extends it when minGap is 100; sound at 110 starts
        // a new burst.
        if (!result.isEmpty() && i - result.last().end < minGap)
            result.last().end = i + 1;
        else
            result.append({i, i + 1});
    }
    return result;
}

// Frequency from the upward crossings of the mid level in [from, to).
double frequency(const QByteArray &data, int from, int to)
{
    int first = -1;
    int last = -1;
    int count = 0;
    // Starts at 1 or later because each step also reads the sample before it.
    for (int i = std::max(from, 1); i < to; ++i) {
        if (quint8(data.at(i - 1)) < 128 && quint8(data.at(i)) >= 128) {
            if (first < 0)
                first = i;
            last = i;
            ++count;
        }
    }
    // One crossing spans no full period, and first would equal last, making the divisor below
    // zero.
    if (count < 2)
        return 0;
    // count crossings enclose count - 1 periods. Crossings at 100 and 242 give 1 * 31250 / 142 =
    // 220 Hz.
    return (count - 1) * outputRate / (last - first);
}

// Counts in samples. A silence already under way at from is measured from there on only.
int longestSilence(const QByteArray &data, int from)
{
    int longest = 0;
    int run = 0;
    for (int i = from; i < data.size(); ++i) {
        run = quint8(data.at(i)) == 128 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Searches [from, to), where a negative to means the end of the data. Pure silence gives 128, so a
// result above that means something swung over the mid level; an empty range gives 0.
int loudest(const QByteArray &data, int from = 0, int to = -1)
{
    int max = 0;
    for (int i = from; i < (to < 0 ? data.size() : to); ++i)
        max = std::max(max, int(quint8(data.at(i))));
    return max;
}

// The configuration reader takes a path, so the text goes through a temporary file. The folder is
// deleted on return, so a test that needs files beside the configuration has to make its own
// folder.
DeviceConfig configFrom(const QByteArray &text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("config.txt"));
    QTest::qVerify(writeFile(path, text), "writeFile", "", __FILE__,
                   __LINE__); // no return value here to stop with
    DeviceConfig config;
    config.readConfigFile(path);
    return config;
}

// A 20 s descent in the receiver's file layout, speeding up from rest.
QByteArray trackFile()
{
    // 101 rows, 200 ms apart, give 20 s and therefore 625 000 output samples, the length the tool
    // tests expect.
    QByteArray csv = TrackFileHeader;
    double h = 3000;
    for (int i = 0; i <= 100; ++i) {
        // Gains 1.5 m/s per row and stays at 40 from row 27 on, where 27 * 1.5 = 40.5 is capped.
        // The height falls by the same speed times 0.2 s, so both columns agree.
        const double velD = std::min(40.0, i * 1.5);
        h -= velD * 0.2;
        const QDateTime t = QDateTime::fromMSecsSinceEpoch(startMs + i * 200, Qt::UTC);
        // Seven decimals are needed for the latitude: it moves by 0.00005 degrees per row, which
        // the default six significant digits of number() would round away.
        csv += t.toString(Qt::ISODateWithMs).toUtf8() + "," + QByteArray::number(47 + i * 5e-5, 'f', 7) +
               ",8.0000000," + QByteArray::number(h, 'f', 3) + ",30.00,5.00," +
               QByteArray::number(velD, 'f', 2) + ",5,5,1,9.5,0.1,3,10\n";
    }
    return csv;
}

// The tokens of a phrase; a marker code below 32 is written as <n>.
QString tokenText(SpeechBuffer phrase)
{
    // Reads until take() returns 0. A phrase holding '>', code 2 and "-12.34" comes out as
    // "><2>-12.34", so control codes can be compared as readable text.
    QString text;
    while (const char c = phrase.take())
        text += c < 32 ? QStringLiteral("<%1>").arg(int(c)) : QString(QLatin1Char(c));
    return text;
}

// What a run of the tool leaves behind: its exit code, or -1 if it crashed, and everything it
// wrote to standard error.
struct ToolRun
{
    int status;
    QByteArray err;
};

// Puts the subcommand "simulate" in front of the arguments and blocks for up to a minute until the
// tool ends.
ToolRun runTool(const QStringList &args)
{
    QProcess tool;
    tool.start(QStringLiteral(KV_TOOL_PATH), QStringList{QStringLiteral("simulate")} + args);
    tool.waitForFinished(60000);
    // The exit code means nothing after a crash, so -1 stands in for it; no test row expects that
    // value.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardError()};
}

} // namespace

// Qt Test calls the private slots in the order declared here, and runs a test once per row of the
// slot with the same name and the suffix _data. A new test has to be declared among the slots, or
// it is compiled but not run.
class TestSimulation : public QObject
{
    Q_OBJECT

private slots:
    void headerAndLength_data();
    void headerAndLength();
    void startupBeep();
    void tonePitch_data();
    void tonePitch();
    void clipThroughInterpolation_data();
    void clipThroughInterpolation();
    void volumesSilenceTonesOrSpeech_data();
    void volumesSilenceTonesOrSpeech();
    void flatlineGivesContinuousTone_data();
    void flatlineGivesContinuousTone();
    void toneControl_data();
    void toneControl();
    void phraseTokens_data();
    void phraseTokens();
    void navigationPhraseTokens_data();
    void navigationPhraseTokens();
    void alarmFiresOnCrossing_data();
    void alarmFiresOnCrossing();
    void alarmClipStaysInItsFolder_data();
    void alarmClipStaysInItsFolder();
    void alarmSwitchesConfiguration_data();
    void alarmSwitchesConfiguration();
    void speechEntriesRotate_data();
    void speechEntriesRotate();
    void navigationSpeechSpeaksWholeDegrees();
    void altitudeCallout_data();
    void altitudeCallout();
    void builtInClipsHaveTheClipFormat();
    void progressAndCancel();
    void goldenRendering();
    void toolRendersLikeTheViewer();
    void toolExitStatus_data();
    void toolExitStatus();
};

// The length follows from the last time minus the first, at 31 250 bytes per second, rounded down:
// 1 ms is 31.25, so 31 bytes. 39 hours are 140 400 s or 4 387 500 000 bytes, more than the 4 294
// 967 295 a 32-bit field can hold. A track running backwards counts as length zero.
void TestSimulation::headerAndLength_data()
{
    QTest::addColumn<QVector<qint64>>("times");
    QTest::addColumn<qint64>("dataBytes"); // -1: nothing written; -2: refused

    QTest::newRow("no samples") << QVector<qint64>{} << qint64(-1);
    QTest::newRow("one sample") << QVector<qint64>{0} << qint64(0);
    QTest::newRow("same time") << QVector<qint64>{0, 0} << qint64(0);
    QTest::newRow("1 ms") << QVector<qint64>{0, 1} << qint64(31);
    QTest::newRow("60 s") << QVector<qint64>{0, 20000, 60000} << qint64(1875000);
    QTest::newRow("last before first") << QVector<qint64>{1000, 0} << qint64(0);
    QTest::newRow("39 hours") << QVector<qint64>{0, 39 * 3600 * 1000} << qint64(-2);
}

void TestSimulation::headerAndLength()
{
    QFETCH(QVector<qint64>, times);
    QFETCH(qint64, dataBytes);

    TrackData track;
    for (qint64 t : times)
        track.append(fix(t, 1000, 0, 0));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const SimulationRenderResult result = renderSimulation(track, DeviceConfig(), buffer);
    const QByteArray wav = buffer.data();
    // A length the header's 32-bit fields cannot state is refused before anything is written.
    QCOMPARE(result.ok, dataBytes != -2);
    // Both negative codes mean an empty output, but a track without samples is a success while the
    // overlong one is an error.
    if (dataBytes < 0) {
        QVERIFY(wav.isEmpty());
        return;
    }
    // A length of zero still gets a complete header. The header is compared byte by byte with one
    // built for 31 250 Hz.
    QCOMPARE(wav.size(), int(headerSize + dataBytes));
    QCOMPARE(wav.left(headerSize), wavHeader(quint32(dataBytes), 31250));
}

// At rest the default settings give no other tones, so the beep at the start has to be the only
// burst in this second of sound.
void TestSimulation::startupBeep()
{
    const QByteArray data = samples(render(heights({1000, 1000, 1000, 1000, 1000}), DeviceConfig()));
    const QVector<Burst> sound = bursts(data, 100);
    QCOMPARE(sound.size(), 1);
    QVERIFY(sound.first().start < 40); // within the first two milliseconds
    // 0.125 s is 3906 samples; the tolerance of 1 ms allows about 31 samples either way.
    const double seconds = (sound.first().end - sound.first().start) / outputRate;
    QVERIFY2(qAbs(seconds - 0.125) < 0.001, qPrintable(QString::number(seconds)));
    const double hz = frequency(data, sound.first().start, sound.first().end);
    QVERIFY2(qAbs(hz - 1760) < 20, qPrintable(QString::number(hz)));
}

void TestSimulation::tonePitch_data()
{
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("chirp");
    QTest::addColumn<double>("startHz"); // over the first 10 ms
    QTest::addColumn<double>("endHz");   // over the last 10 ms
    QTest::addColumn<double>("tolerance");

    // Pitch 0 sounds at 220 Hz and 65 280 at 1760 Hz. The chirp rows expect 280 and 1700 instead,
    // because the frequency is averaged over 312 samples: a sweep rising evenly by 1540 Hz in 3906
    // samples has moved about 61 Hz by the middle of the first window, and is as far from its end
    // in the last.
    QTest::newRow("pitch 0") << 0 << 0 << 220.0 << 220.0 << 5.0;
    QTest::newRow("pitch 65280") << 65280 << 0 << 1760.0 << 1760.0 << 20.0;
    QTest::newRow("rising chirp") << 0 << 54395 << 280.0 << 1700.0 << 80.0;
    QTest::newRow("falling chirp") << 65279 << -54395 << 1700.0 << 280.0 << 80.0;
}

// Drives the generator without a renderer, asking for output samples one by one.
void TestSimulation::tonePitch()
{
    QFETCH(int, pitch);
    QFETCH(int, chirp);
    QFETCH(double, startHz);
    QFETCH(double, endHz);
    QFETCH(double, tolerance);

    DeviceConfig config;
    config.toneAttenuation = 0;
    ToneGenerator generator(config);
    // The last argument is the length in output samples: 0.125 s * 31 250 = 3906. The loop below
    // takes 4000, so the end of the beep is in the data too.
    generator.startTone(quint16(pitch), chirp, 3906);
    QByteArray data;
    for (int i = 0; i < 4000; ++i)
        data.append(char(generator.nextOutputSample()));

    // Without a single tick the whole beep plays: it was computed when it started.
    const QVector<Burst> sound = bursts(data, 50);
    QCOMPARE(sound.size(), 1);
    QVERIFY(sound.first().end > 3900 && sound.first().end <= 3910);
    QVERIFY(generator.isIdle() == false); // ends at the next tick
    generator.generatorTick();
    QVERIFY(generator.isIdle());

    // 10 ms of output, about 2.2 periods at 220 Hz, so even the lowest pitch has the two crossings
    // frequency() needs.
    const int window = 312;
    const double start = frequency(data, 0, window);
    // The window stops at 3904, just inside the beep, so no silence after it is measured.
    const double end = frequency(data, 3904 - window, 3904);
    QVERIFY2(qAbs(start - startHz) < tolerance, qPrintable(QString::number(start)));
    QVERIFY2(qAbs(end - endHz) < tolerance, qPrintable(QString::number(end)));
}

void TestSimulation::clipThroughInterpolation_data()
{
    QTest::addColumn<int>("speechAttenuation");
    QTest::newRow("attenuation 0") << 0;
    QTest::newRow("attenuation 3") << 3;
}

void TestSimulation::clipThroughInterpolation()
{
    QFETCH(int, speechAttenuation);

    // 37 and 256 have no common factor, so the pattern takes all 256 values before it repeats, and
    // neighbours differ widely. A sample taken from the wrong place therefore shows up as a wrong
    // value.
    QByteArray clip;
    for (int i = 0; i < 600; ++i)
        clip.append(char((i * 37 + 11) % 256));
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("c.wav")), wavHeader(quint32(clip.size()), 7812) + clip));

    DeviceConfig config;
    config.audioFolder = dir.path();
    config.speechAttenuation = quint16(speechAttenuation);
    config.toneAttenuation = 8; // tones silenced: clips still play
    ToneGenerator generator(config);
    generator.playClip(QStringLiteral("c.wav"));
    QVERIFY(!generator.isIdle());

    // Every fourth output sample is a buffer sample, one buffer sample late; the three
    // between step linearly towards the next one.
    QByteArray out;
    // Two buffer samples more than the clip has, eight output samples, to see it end.
    for (int j = 0; j < 4 * (clip.size() + 2); ++j) {
        // 31 output samples are about 1 ms and use up some eight clip bytes, far fewer than a tick
        // can refill. The tick at j = 0 comes before the first sample is taken.
        if (j % 31 == 0)
            generator.generatorTick(); // refills 128 bytes per tick, as the render loop does
        out.append(char(generator.nextOutputSample()));
    }
    // The output starts from the mid level; the first clip byte is reached four samples later.
    QCOMPARE(quint8(out.at(0)), quint8(128));
    // The last byte is never reached: the sample that finds the buffer empty ends the clip.
    for (int k = 1; k < clip.size(); ++k) {
        // Attenuation shifts the byte right and then recentres it on 128. The first byte is 11:
        // with attenuation 3 it becomes 128 + 1 - 16 = 113, with attenuation 0 it stays 11.
        const int b = quint8(clip.at(k - 1));
        const int expected = (128 + (b >> speechAttenuation) - (128 >> speechAttenuation)) & 255;
        QVERIFY2(int(quint8(out.at(4 * k))) == expected, qPrintable(QString::number(k)));
        const int next = (128 + (quint8(clip.at(k)) >> speechAttenuation) - (128 >> speechAttenuation)) & 255;
        // Worked in 1/256 steps. With attenuation 3 the second byte, 48, becomes 118, so the step
        // is 5 * 256 / 4 = 320 and the sample halfway is (113 * 256 + 640) >> 8 = 115, rounded
        // down from 115.5.
        const int step = (next * 256 - expected * 256) / 4;
        QCOMPARE(int(quint8(out.at(4 * k + 2))), (expected * 256 + 2 * step) >> 8);
    }
    QCOMPARE(quint8(out.at(4 * clip.size() + 1)), quint8(128));
    // Running out of bytes silences the output at once, but the generator reports idle only after
    // the next tick, as with a beep.
    generator.generatorTick();
    QVERIFY(generator.isIdle());
}

void TestSimulation::volumesSilenceTonesOrSpeech_data()
{
    QTest::addColumn<QByteArray>("volumes");
    QTest::addColumn<bool>("tones");
    QTest::addColumn<bool>("speech");

    // The two muted rows check that each volume acts on its own kind of sound and leaves the other
    // audible.
    QTest::newRow("both loud") << QByteArray("Volume: 8\nSp_Volume: 8\n") << true << true;
    QTest::newRow("volume 0") << QByteArray("Volume: 0\nSp_Volume: 8\n") << false << true;
    QTest::newRow("speech volume 0") << QByteArray("Volume: 8\nSp_Volume: 0\n") << true << false;
}

void TestSimulation::volumesSilenceTonesOrSpeech()
{
    QFETCH(QByteArray, volumes);
    QFETCH(bool, tones);
    QFETCH(bool, speech);

    ClipFolder clips;
    // The speech settings are the same in each row, so a row without clips is silent because of
    // its volume and not for want of something to say.
    DeviceConfig config = configFrom(volumes + "Sp_Rate: 2\nSp_Mode: 0\n");
    config.audioFolder = clips.path();
    const QByteArray wav = render(flight(10, 3000, 2850, 30, 15), config);
    // Clip plateaus stay below 128; tones at full volume reach the top.
    QCOMPARE(loudest(samples(wav)) > 200, tones);
    QCOMPARE(!clips.heard(wav).isEmpty(), speech);
}

void TestSimulation::flatlineGivesContinuousTone_data()
{
    QTest::addColumn<int>("flatline");
    QTest::addColumn<bool>("continuous");

    QTest::newRow("flatline") << 1 << true;
    QTest::newRow("slowest rate") << 0 << false;
}

void TestSimulation::flatlineGivesContinuousTone()
{
    QFETCH(int, flatline);
    QFETCH(bool, continuous);

    // A steady glide: the pitch does not change, so beep-rate mode 9 is below its range.
    DeviceConfig config;
    config.flatline = quint8(flatline);
    const QByteArray data = samples(render(flight(10, 3000, 2850, 30, 15), config));
    // Starting at 1 s also leaves out the start-up beep and the silence after it. Without flatline
    // the gap has to exceed half a second, or 15 625 samples.
    const int gap = longestSilence(data, int(outputRate)); // from 1 s, once the rate is set
    if (continuous)
        QVERIFY2(gap <= 2 * 32 + 8, qPrintable(QString::number(gap))); // at most 2 ms between beeps
    else
        QVERIFY2(gap > int(outputRate / 2), qPrintable(QString::number(gap)));
}

// Pitch, chirp and beep rate after the last of a few solutions, worked out by hand from the
// receiver's rules: 16.16 pitch scale 0 to 65 280, stored rates 100 and 500 by default.
void TestSimulation::toneControl_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QVector<int>>("gSpeeds"); // cm/s, one solution each, 200 ms apart
    QTest::addColumn<int>("velD");             // cm/s
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("chirp");
    QTest::addColumn<int>("rate");

    const QByteArray speed = "Use_SAS: 0\nMode: 0\nMin: 1000\nMax: 5000\nMode_2: 0\nMin_Val_2: 1000\n"
                             "Max_Val_2: 5000\n";
    // 3000 lies halfway between 1000 and 5000: pitch 65 280 / 2 = 32 640 and rate 100 + 400 / 2 =
    // 300.
    QTest::newRow("inside both ranges") << speed << QVector<int>{3000} << 1500 << 32640 << 0 << 300;
    // At 3 000 m the divisor is 1135 + 62 * 881 / 1024 = 1188: 3 000 cm/s counts as 2 585.
    QTest::newRow("corrected for air density") << QByteArray(speed).replace("Use_SAS: 0", "Use_SAS: 1")
                                               << QVector<int>{3000} << 1500 << 25867 << 0 << 258;
    // Values past the end of a range are held just inside it, at 65 279 and 499. Whether they also
    // chirp depends on Limits: the rows with 2 expect a downward chirp above the range and an
    // upward one below.
    QTest::newRow("above, steady") << speed << QVector<int>{6000} << 1500 << 65279 << 0 << 499;
    QTest::newRow("above, chirp") << speed + "Limits: 2\n"
                                  << QVector<int>{6000} << 1500 << 65279 << -54395 << 499;
    QTest::newRow("below, chirp") << speed + "Limits: 2\n" << QVector<int>{500} << 1500 << 0 << 54395 << 100;
    QTest::newRow("below, no tone") << speed + "Limits: 0\n" << QVector<int>{500} << 1500 << 0 << 0 << 0;
    // 65 535 is the rate of a continuous tone; with it the same speed that is silent in the row
    // before is heard at pitch 0.
    QTest::newRow("below, flatline") << speed + "Flatline: 1\n"
                                     << QVector<int>{500} << 1500 << 0 << 0 << 65535;
    // Min above Max turns the scale round: 2000 is three quarters of the way from 5000 to 1000, so
    // the pitch is 0.75 * 65 280 = 48 960 and the rate 100 + 300 = 400.
    QTest::newRow("reversed ranges")
        << QByteArray(
               "Use_SAS: 0\nMode: 0\nMin: 5000\nMax: 1000\nMode_2: 0\nMin_Val_2: 5000\nMax_Val_2: 1000\n")
        << QVector<int>{2000} << 1500 << 48960 << 0 << 400;
    // 3000 / 1500 is a glide ratio of 2.00, counted as 200, which is halfway between 100 and 300.
    QTest::newRow("glide limits in hundredths")
        << QByteArray("Mode: 2\nMin: 100\nMax: 300\nMode_2: 2\nMin_Val_2: 100\nMax_Val_2: 300\n")
        << QVector<int>{3000} << 1500 << 32640 << 0 << 300;
    // The speed is the one from the first row; only the lower descent rate takes away pitch and
    // rate.
    QTest::newRow("too slow downwards") << speed << QVector<int>{3000} << 500 << 0 << 0 << 0;
    // Rate from the pitch value's change over two periods: (3000 - 3080) * 1000 / 400 = -200,
    // 200 * 10 000 / 4000 = 500 in [300, 1500].
    QTest::newRow("rate from the pitch change")
        << QByteArray("Use_SAS: 0\nMode: 0\nMin: 1000\nMax: 5000\n") << QVector<int>{3000, 3040, 3080} << 1500
        << 33945 << 0 << 166;
    // The change is taken over two periods, so two solutions are not enough and there is no tone
    // yet.
    QTest::newRow("rate from the pitch change, two solutions")
        << QByteArray("Use_SAS: 0\nMode: 0\nMin: 1000\nMax: 5000\n") << QVector<int>{3000, 3040} << 1500 << 0
        << 0 << 0;
    // Heading 60 degrees: a bearing of 90 is 30 degrees to the right.
    QTest::newRow("fixed bearing") << QByteArray("Mode: 7\nMode_2: 7\nBearing: 90\n") << QVector<int>{3000}
                                   << 1500 << 59840 << 0 << 433;
    // The row above comes to 65 280 * 330 / 360 = 59 840 and 100 + 400 * 150 / 180 = 433. Here the
    // course is only 3 degrees off, and all three values are 0.
    QTest::newRow("fixed bearing on course")
        << QByteArray("Mode: 7\nMode_2: 7\nBearing: 63\n") << QVector<int>{3000} << 1500 << 0 << 0 << 0;
}

void TestSimulation::toneControl()
{
    QFETCH(QByteArray, settings);
    QFETCH(QVector<int>, gSpeeds);
    QFETCH(int, velD);
    QFETCH(int, pitch);
    QFETCH(int, chirp);
    QFETCH(int, rate);

    DeviceConfig config = configFrom(settings);
    ToneGenerator generator(config);
    DeviceEmulator emulator(config, generator);
    // The solutions go straight into the emulator, without rendering. Each one may replace the
    // settings of the one before; only those left by the last are compared.
    for (int gSpeed : gSpeeds) {
        NavSolution nav;
        // Solutions carry integers: millimetres for height, cm/s for speeds and 1/100 000 degree
        // for heading, so this is 3000 m and 60 degrees.
        nav.hMSL = 3000000;
        nav.gSpeed = gSpeed;
        nav.velD = velD;
        nav.heading = 6000000;
        emulator.navSample(nav);
    }
    QCOMPARE(int(generator.pitch), pitch);
    QCOMPARE(generator.chirpSetting, chirp);
    QCOMPARE(int(generator.beepRate), rate);
}

// The token strings of spoken values.
void TestSimulation::phraseTokens_data()
{
    // With more than one entry a phrase opens with '>' and a marker code, which in these rows is
    // the mode plus 1; a single entry needs no announcement. In altitude mode the decimals column
    // holds the step to round to.
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("entries");
    QTest::addColumn<int>("gSpeed");
    QTest::addColumn<int>("velD");
    QTest::addColumn<int>("hMSL"); // mm
    QTest::addColumn<QString>("tokens");

    // km/h: u = 1024 * 18 204 / 65 536 = 284, 3 000 cm/s * 1024 / 284 = 10 816 hundredths.
    QTest::newRow("km/h, one decimal") << 0 << 0 << 1 << 1 << 3000 << 1500 << 0 << "108.1";
    QTest::newRow("m/s climbing, announced") << 1 << 3 << 2 << 2 << 3000 << -1234 << 0 << "><2>-12.34";
    // knots: u = 1024 * 33 713 / 65 536 = 526, 3 000 * 1024 / 526 = 5 840.
    QTest::newRow("knots, whole") << 4 << 2 << 0 << 3 << 3000 << 0 << 0 << "><5>58";
    // 3000 / 1500 = 2.00. Without sink there is no ratio to speak, so the next row expects no
    // phrase at all.
    QTest::newRow("glide") << 2 << 1 << 2 << 1 << 3000 << 1500 << 0 << "2.00";
    QTest::newRow("glide without sink") << 2 << 1 << 2 << 1 << 3000 << 0 << 0 << "";
    // atan2(1000, 2000) = 26.565 degrees.
    QTest::newRow("dive angle") << 11 << 1 << 2 << 2 << 2000 << 1000 << 0 << "><12>26.56";
    // 3 810 m is 12 500 ft: a 500 ft step.
    QTest::newRow("altitude in feet") << 12 << 1 << 500 << 2 << 0 << 0 << 3810000 << "><13>t2k5hf";
    // 3049 m at a step of 100 becomes 3000. The k stands for the thousand and the m for metres:
    // three thousand metres, not three kilometres.
    QTest::newRow("altitude in metres") << 12 << 0 << 100 << 1 << 0 << 0 << 3049000 << "3km";
    QTest::newRow("unknown mode") << 9 << 1 << 1 << 1 << 3000 << 1500 << 0 << "";
}

void TestSimulation::phraseTokens()
{
    QFETCH(int, mode);
    QFETCH(int, units);
    QFETCH(int, decimals);
    QFETCH(int, entries);
    QFETCH(int, gSpeed);
    QFETCH(int, velD);
    QFETCH(int, hMSL);
    QFETCH(QString, tokens);

    DeviceConfig config;
    // Switches off the correction for air density, so the speeds in the rows are spoken as given,
    // at any height.
    config.useSas = 0;
    NavSolution nav;
    nav.gSpeed = gSpeed;
    nav.velD = velD;
    // Set equal to the ground speed, so that mode 4 has the same 3000 cm/s to convert whatever
    // velD is.
    nav.speed3D = gSpeed;
    nav.hMSL = hMSL;
    SpeechBuffer out;
    const bool said = composePhrase({quint8(mode), quint8(units), decimals}, entries, nav,
                                    solutionTerms(nav, config), config, out);
    QCOMPARE(tokenText(out), tokens);
    // The return value has to agree with the phrase: true exactly when something was put into it.
    QCOMPARE(said, !tokens.isEmpty());
}

// Navigation phrases: whole degrees and a side, or a distance with its unit and one decimal.
void TestSimulation::navigationPhraseTokens_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("distance"); // m
    QTest::addColumn<int>("error");    // deg
    QTest::addColumn<QString>("tokens");

    // A negative angle is to the left. Mode 5 says nothing at 10 000 m, whereas mode 7 still
    // speaks at 20 000 m, since a fixed bearing does not depend on how far the target is.
    QTest::newRow("target to the left") << 5 << 1 << 1000 << -30 << "30l";
    QTest::newRow("target out of range") << 5 << 1 << 10000 << -30 << "";
    QTest::newRow("bearing to the right") << 7 << 1 << 20000 << 45 << "45r";
    // With no difference the phrase is just the number, without a side.
    QTest::newRow("on the bearing") << 7 << 1 << 0 << 0 << "0";
    // 1 234 m: 123 hundredths of a km, + 5 rounds the one decimal spoken.
    QTest::newRow("distance in km") << 6 << 0 << 1234 << 0 << "1.2K";
    // 1234 / 1852 is 0.666, so 66 hundredths; 66 + 5 = 71 gives 0.7.
    QTest::newRow("distance in nautical miles") << 6 << 2 << 1234 << 0 << "0.7n";
}

void TestSimulation::navigationPhraseTokens()
{
    QFETCH(int, mode);
    QFETCH(int, units);
    QFETCH(int, distance);
    QFETCH(int, error);
    QFETCH(QString, tokens);

    const DeviceConfig config;
    SolutionTerms terms;
    terms.distance = distance;
    // Both angles get the same value, so one column serves the target mode and the fixed bearing
    // mode alike.
    terms.navError = error;
    terms.fixedError = error;
    SpeechBuffer out;
    // Two decimals are asked for, yet angles are expected whole and distances with one. A single
    // entry keeps announcements out of the tokens.
    composePhrase({quint8(mode), quint8(units), 2}, 1, NavSolution(), terms, config, out);
    QCOMPARE(tokenText(out), tokens);
}

void TestSimulation::alarmFiresOnCrossing_data()
{
    QTest::addColumn<QVector<double>>("path");
    QTest::addColumn<int>("alarms");

    // An alarm needs the height to go from one side to the other. A pause exactly at 1000 m
    // neither fires a second alarm nor hides the first, and arriving there without going on fires
    // none.
    QTest::newRow("climb through, pausing at it")
        << QVector<double>{900, 950, 1000, 1000, 1000, 1050, 1100} << 1;
    QTest::newRow("climb through") << QVector<double>{900, 990, 1010, 1100} << 1;
    QTest::newRow("up and down again") << QVector<double>{900, 1100, 1100, 900} << 2;
    QTest::newRow("staying at it") << QVector<double>{1000, 1000, 1000, 1000} << 0;
    QTest::newRow("reaching it from below") << QVector<double>{900, 950, 1000, 1000} << 0;
    QTest::newRow("far from it") << QVector<double>{1200, 1300, 1250} << 0;
}

void TestSimulation::alarmFiresOnCrossing()
{
    QFETCH(QVector<double>, path);
    QFETCH(int, alarms);

    // Type 1 answers with a beep. The track is at rest, so no speed tones mix with the beeps that
    // are counted.
    DeviceConfig config = configFrom("Alarm_Elev: 1000\nAlarm_Type: 1\n");
    const QVector<Burst> sound = bursts(samples(render(heights(path), config)), 100);
    // The first burst is the start-up beep; each alarm is a 125 ms beep of its own.
    QCOMPARE(sound.size() - 1, alarms);
    // Checks that no alarm ran into another sound: merged beeps would make a longer burst.
    for (const Burst &b : sound)
        QVERIFY(qAbs((b.end - b.start) / outputRate - 0.125) < 0.001);
}

void TestSimulation::alarmClipStaysInItsFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("heard");

    QTest::newRow("clip in the audio folder") << "inside" << QStringList{"inside"};
    // The file does exist one folder up, so the empty list shows that the name was refused, not
    // that nothing was there to play.
    QTest::newRow("clip outside it") << "../outs" << QStringList{};
}

void TestSimulation::alarmClipStaysInItsFolder()
{
    QFETCH(QString, file);
    QFETCH(QStringList, heard);

    ClipFolder clips;
    // The clips get values of their own, so heard() can tell from the sound which of the two files
    // was played.
    clips.add(QStringLiteral("inside.wav"), plateauClip(120), 120);
    clips.add(QStringLiteral("../outs.wav"), plateauClip(122), 122);
    // The setting names the clip without its extension; the file on disk ends in .wav.
    DeviceConfig config = configFrom("Alarm_Elev: 1000\nAlarm_Type: 4\nAlarm_File: " + file.toUtf8() + "\n");
    config.audioFolder = clips.path();
    QCOMPARE(clips.heard(render(heights({900, 1100, 1100}), config)), heard);
}

void TestSimulation::alarmSwitchesConfiguration_data()
{
    QTest::addColumn<bool>("descending");
    QTest::addColumn<bool>("switched");

    QTest::newRow("type 9 descending") << true << true;
    QTest::newRow("type 9 climbing") << false << false;
}

void TestSimulation::alarmSwitchesConfiguration()
{
    QFETCH(bool, descending);
    QFETCH(bool, switched);

    ClipFolder clips;
    clips.add(QStringLiteral("hello.wav"), plateauClip(120), 120);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root.txt"));
    // Flatline keeps a tone sounding without long gaps, so the windows measured below contain one
    // as long as this configuration is in force.
    QVERIFY(writeFile(root, "Volume: 8\nFlatline: 1\nAlarm_Elev: 2000\nAlarm_Type: 9\nAlarm_File: low\n"));
    // The switched-to configuration silences the tones at once and announces itself.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("low.txt")), "Volume: 0\nInit_File: hello\n"));

    DeviceConfig config;
    config.readConfigFile(root);
    // The alarm gives only the name "low"; the text file of that name lies in configFolder.
    config.rootConfigPath = root;
    config.configFolder = dir.path();
    config.audioFolder = clips.path();
    // Both flights pass 2000 m halfway, at 5 s. velD is 15 in both, even in the climb, so the
    // tones are the same and only the heights tell the direction.
    const TrackData track = descending ? flight(10, 2100, 1900, 30, 15) : flight(10, 1900, 2100, 30, 15);
    const QByteArray wav = render(track, config);
    const QByteArray data = samples(wav);

    QCOMPARE(clips.heard(wav), switched ? QStringList{"hello"} : QStringList{});
    const int crossing = int(5 * outputRate);
    // From 4 s to about 0.1 s before the crossing, where the first configuration has to be audible
    // in both rows. The check below starts at 6 s, leaving a second for the switch to take effect.
    QVERIFY(loudest(data, crossing - int(outputRate), crossing - 3200) > 200);
    QCOMPARE(loudest(data, crossing + int(outputRate)) > 200, !switched);
}

void TestSimulation::speechEntriesRotate_data()
{
    QTest::addColumn<QByteArray>("entries");
    QTest::addColumn<QStringList>("announcements"); // the first four

    QTest::newRow("three entries") << QByteArray("Sp_Mode: 0\nSp_Mode: 1\nSp_Mode: 4\n")
                                   << QStringList{"horz", "vert", "speed", "horz"};
    QTest::newRow("two entries") << QByteArray("Sp_Mode: 2\nSp_Mode: 3\n")
                                 << QStringList{"glide", "iglide", "glide", "iglide"};
    // Sp_Dec comes after the altitude entry and is its step of 100, not a number of decimals.
    QTest::newRow("dive and altitude")
        << QByteArray("Sp_Mode: 11\nSp_Mode: 12\nSp_Dec: 100\n") << QStringList{"dive", "alt", "dive", "alt"};
    // A single entry is spoken without its name, so no marker clip is expected even though numbers
    // are heard.
    QTest::newRow("one entry") << QByteArray("Sp_Mode: 0\n") << QStringList{};
}

void TestSimulation::speechEntriesRotate()
{
    QFETCH(QByteArray, entries);
    QFETCH(QStringList, announcements);

    ClipFolder clips;
    // Volume 0 silences the tones, leaving the clips alone in the output.
    DeviceConfig config = configFrom("Volume: 0\nSp_Rate: 1\n" + entries);
    config.audioFolder = clips.path();
    const QStringList heard = clips.heard(render(flight(10, 3000, 2850, 30, 15), config));
    // Guards the comparison below: with one entry the expected list is empty, and a silent
    // rendering would otherwise pass.
    QVERIFY(heard.size() > 8);
    QVERIFY(!heard.contains(QStringLiteral("?")));
    // The clips that name an entry. Digits and the other clips between them are skipped, so the
    // order of the names is the order of the entries.
    const QStringList markers = {"horz", "vert", "glide", "iglide", "speed", "dive", "alt"};
    QStringList spoken;
    for (const QString &clip : heard) {
        if (markers.contains(clip))
            spoken << clip;
    }
    QCOMPARE(spoken.mid(0, 4), announcements);
}

void TestSimulation::navigationSpeechSpeaksWholeDegrees()
{
    // Target about 1 km away at a bearing of 330 degrees; flying north, it is 30 degrees left.
    ClipFolder clips;
    // 86 603 and -50 000 are 100 000 times the cosine of 30 degrees and minus its sine: mostly
    // north and half as far west, a bearing of 330 degrees.
    DeviceConfig config =
        configFrom("Volume: 0\nSp_Rate: 1\nSp_Mode: 5\nSp_Dec: 2\nLat: 86603\nLon: -50000\n");
    config.audioFolder = clips.path();
    const QStringList heard = clips.heard(render(flight(3, 3000, 2950, 30, 15), config));
    QVERIFY(heard.size() >= 3);
    // Checks only the first three clips, because the phrase is repeated during the flight. Sp_Dec
    // asks for two decimals, but the angle is spoken whole.
    QCOMPARE(heard.mid(0, 3), (QStringList{"3", "0", "left"}));
}

void TestSimulation::altitudeCallout_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QString>("damage"); // "missing:", "long:" or "short:" and a clip name
    QTest::addColumn<QStringList>("heard");

    // The step is in feet unless Alt_Units says otherwise. 12 500 ft is 3810 m, the only multiple
    // of 500 ft between 3900 and 3700 m, so one callout is expected.
    const QByteArray feet = "Alt_Step: 500\n";
    const QStringList callout = {"12", "000", "5", "00", "feet"};
    QTest::newRow("12 500 ft") << feet << 3900.0 << 3700.0 << "" << callout;
    QTest::newRow("climbing through it") << feet << 3700.0 << 3900.0 << "" << callout;
    QTest::newRow("metres") << QByteArray("Alt_Step: 1000\nAlt_Units: 0\n") << 3100.0 << 2900.0 << ""
                            << QStringList{"3", "000", "meters"};
    // The flight does pass 4500 ft, at 1371.6 m, so the silence comes from the height limit and
    // not from a lack of steps.
    QTest::newRow("below 1 500 m") << feet << 1450.0 << 1350.0 << "" << QStringList{};
    // A clip that cannot be played is skipped and the rest of the phrase goes on, here and in the
    // row with the short file.
    QTest::newRow("folder without 5 and feet")
        << feet << 3900.0 << 3700.0 << "missing:5.wav,feet.wav" << QStringList{"12", "000", "00"};
    QTest::newRow("clip longer than its file") << feet << 3900.0 << 3700.0 << "long:12.wav" << callout;
    QTest::newRow("clip shorter than a header")
        << feet << 3900.0 << 3700.0 << "short:000.wav" << QStringList{"12", "5", "00", "feet"};
}

void TestSimulation::altitudeCallout()
{
    QFETCH(QByteArray, settings);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QString, damage);
    QFETCH(QStringList, heard);

    // "missing:5.wav,feet.wav" splits into the kind and two names. Without damage both parts are
    // empty, and the folder is left complete.
    const QString kind = damage.section(QLatin1Char(':'), 0, 0);
    const QStringList names = damage.section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    ClipFolder clips(kind == QLatin1String("missing") ? names : QStringList());
    // 8 + 2 * 12 is the value ClipFolder gives to index 12, so the replacement is still heard as
    // "12" as long as that clip keeps its place in speechClipNames().
    if (kind == QLatin1String("long")) // the header promises far more than the file holds
        clips.add(names.first(), plateauClip(8 + 2 * 12, 100000, 300));
    if (kind == QLatin1String("short"))
        clips.add(names.first(), QByteArray("RIFF\x10\0\0\0WAVE", 12));

    DeviceConfig config = configFrom("Volume: 0\n" + settings);
    config.audioFolder = clips.path();
    // Chosen so that the height changes by 20 m/s, matching the descent rate given below: 200 m
    // take 10 s.
    const double seconds = qAbs(from - to) / 20;
    QCOMPARE(clips.heard(render(flight(seconds, from, to, 30, 20), config)), heard);
}

void TestSimulation::builtInClipsHaveTheClipFormat()
{
    // Has to come before the loop, which opens the clips under the resource path :/audio/.
    initSpeechClipResources();
    for (const QString &name : speechClipNames()) {
        QFile file(QStringLiteral(":/audio/") + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(name));
        const QByteArray bytes = file.readAll();
        QVERIFY2(bytes.size() > headerSize + 100, qPrintable(name));
        // The length of the data is the last field of the 44-byte header, at offset 40, stored
        // with the low byte first.
        const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 40);
        // Builds the whole header again from that length, so rate, format and sizes are all
        // checked at once. The last argument is the pad byte: 301 bytes of data make a file of 44
        // + 301 + 1 = 346 bytes.
        QVERIFY2(bytes.left(headerSize) == wavHeader(length, 7812, length & 1), qPrintable(name));
        // The data fill the file, with a pad byte after an odd count.
        QCOMPARE(quint32(bytes.size()), headerSize + length + (length & 1));
    }
}

void TestSimulation::progressAndCancel()
{
    const TrackData track = flight(2, 3000, 2990, 30, 15);
    QVector<int> seen;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // The renderer calls this as it goes and carries on while the answer is true.
    SimulationRenderResult result = renderSimulation(track, DeviceConfig(), buffer, [&seen](int percent) {
        seen.append(percent);
        return true;
    });
    QVERIFY(result.ok);
    // Every percentage once, in order, up to 100.
    QCOMPARE(seen.size(), 101);
    for (int i = 0; i < seen.size(); ++i)
        QCOMPARE(seen.at(i), i);

    QBuffer cancelled;
    cancelled.open(QIODevice::WriteOnly);
    // Answers false from 50 percent on, which has to stop the rendering.
    result = renderSimulation(track, DeviceConfig(), cancelled, [](int percent) { return percent < 50; });
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    // Two seconds are 62 500 bytes. Stopping at 50 percent may leave the header and at most 51
    // percent, 31 875 bytes, in the output; a renderer that only reported the cancellation would
    // write more.
    QVERIFY(cancelled.size() < headerSize + 62500 * 51 / 100 + 1);
}

// The rendering is meant to be bit-exact, so a committed file holds it: start-up beep,
// beeps whose pitch and rate follow the glide, spoken speeds with their announcements, an
// altitude callout and a chirp alarm, from the built-in clips. After an intended change,
// regenerate with `KV_UPDATE_GOLDEN=1 ctest -R 'test_simulation$'` and listen to the result.
void TestSimulation::goldenRendering()
{
    TrackData track;
    for (int i = 0; i <= 25; ++i) {
        // 26 fixes over 5 s, from 3060 down to 2960 m. On the way lie 10 000 ft, which is 3048 m,
        // for the callout, and 2966 m, between fixes 23 and 24, for the alarm. velD runs from 18
        // to 24 and starts again, so the glide ratio rises and falls.
        TrackSample s = fix(i * 200, 3060 - i * 4.0, 30 + i, 18 + (i % 7));
        s.velE = 4 - i * 0.5;
        s.lat = 47.25 + i * 5e-5;
        s.lon = 8.5;
        s.heading = 350 + i * 3;
        track.append(s);
    }
    const DeviceConfig config = configFrom("Volume: 7\nMin: 100\nMax: 250\nMin_Rate: 300\nMax_Rate: 900\n"
                                           "Sp_Rate: 2\nSp_Mode: 0\nSp_Mode: 2\nSp_Dec: 2\nAlt_Step: 1000\n"
                                           "Alarm_Elev: 2966\nAlarm_Type: 2\n");
    const QByteArray actual = render(track, config);

    const QString path = QStringLiteral(KV_FIXTURES_DIR "/golden/simulation.wav");
    if (qEnvironmentVariableIsSet("KV_UPDATE_GOLDEN")) {
        // out is closed at the end of this block, which writes its buffered bytes before the file
        // is opened again for reading.
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(actual);
    }
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), "missing golden file simulation.wav");
    const QByteArray expected = file.readAll();
    // Sizes first: QCOMPARE returns if they differ, so the loop below can index both arrays with
    // one bound.
    QCOMPARE(actual.size(), expected.size());
    int firstDifference = 0;
    while (firstDifference < actual.size() && actual.at(firstDifference) == expected.at(firstDifference))
        ++firstDifference;
    // On failure this reports the offset of the first differing byte, which divided by 31 250,
    // less the header, gives the time to listen to.
    QCOMPARE(firstDifference, int(actual.size()));
}

void TestSimulation::toolRendersLikeTheViewer()
{
    ClipFolder clips;
    QTemporaryDir dir;
    const QString track = dir.filePath(QStringLiteral("track.csv"));
    const QString root = dir.filePath(QStringLiteral("root.txt"));
    const QString selected = dir.filePath(QStringLiteral("selected.txt"));
    const QString out = dir.filePath(QStringLiteral("out.wav"));
    QVERIFY(writeFile(track, trackFile()));
    // Speaks vertical speed only. Horizontal speed is set in the selected file alone, which the
    // last check of this test makes use of.
    QVERIFY(writeFile(root, "Sp_Rate: 2\nSp_Mode: 1\nVolume: 7\n"));
    QVERIFY(writeFile(selected, "Sp_Mode: 0\nSp_Mode: 1\nAlt_Step: 1000\n"));

    const ToolRun run = runTool({track, out, QStringLiteral("--config"), root, QStringLiteral("--selected"),
                                 selected, QStringLiteral("--audio-folder"), clips.path()});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData()); // not a terminal: no progress bar
    QFile written(out);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray wav = written.readAll();

    // The same reading and rendering in process.
    QFile file(track);
    QVERIFY(file.open(QIODevice::ReadOnly));
    MemoryTrackValueStore store;
    const TrackReadResult read = readTrack(file, QStringLiteral("track"), true, store, PipelineSettings());
    QCOMPARE(read.track.size(), 101);
    DeviceConfig config;
    // Root first, then the selected file on top, into one object. Reading them the other way round
    // would let the root settings have the last word.
    config.readConfigFile(root);
    config.readConfigFile(selected);
    config.rootConfigPath = root;
    config.configFolder = dir.path();
    config.audioFolder = clips.path();
    const QByteArray expected = render(read.track, config);
    // 20 s of sound at 31 250 bytes per second, after the header.
    QCOMPARE(wav.size(), headerSize + 625000);
    // Compared with QVERIFY because a mismatch in 625 000 bytes is not worth printing.
    QVERIFY(wav == expected);
    // Equal files could both lack speech. This clip can come only from the selected configuration,
    // so hearing it shows that the tool read that file and found the clips.
    QVERIFY(clips.heard(wav).contains(QStringLiteral("horz")));
}

void TestSimulation::toolExitStatus_data()
{
    QTest::addColumn<QStringList>("args"); // TRACK and DIR stand for a good track and a temporary folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");

    // Status 2 is for wrong arguments and 1 for a track or output that cannot be used. A
    // configuration that cannot be read is only a warning: the tool goes on and ends with 0.
    QTest::newRow("no arguments") << QStringList{} << 2 << "expected TRACK and OUT.wav";
    QTest::newRow("unknown option") << QStringList{"TRACK", "DIR/out.wav", "--loud"} << 2 << "unknown option";
    QTest::newRow("option without value")
        << QStringList{"TRACK", "DIR/out.wav", "--config"} << 2 << "needs a value";
    QTest::newRow("missing track") << QStringList{"DIR/none.csv", "DIR/out.wav"} << 1 << "cannot read";
    QTest::newRow("track without samples")
        << QStringList{"DIR/empty.csv", "DIR/out.wav"} << 1 << "no samples";
    QTest::newRow("output folder missing") << QStringList{"TRACK", "DIR/no/out.wav"} << 1 << "cannot write";
    QTest::newRow("missing configuration") << QStringList{"TRACK", "DIR/out.wav", "--config", "DIR/none.txt"}
                                           << 0 << "warning: cannot read configuration";
    QTest::newRow("help") << QStringList{"--help"} << 0 << "";
}

void TestSimulation::toolExitStatus()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("track.csv")), trackFile()));
    // Has the line of names and the line of units but no rows after them, so it can be read yet
    // yields no samples.
    QVERIFY(writeFile(dir.filePath(QStringLiteral("empty.csv")), "time,lat\n,(deg)\n"));
    // The folder is known only at run time, so the placeholders in the rows are replaced here,
    // inside longer arguments as well.
    for (QString &arg : args) {
        arg.replace(QStringLiteral("TRACK"), dir.filePath(QStringLiteral("track.csv")));
        arg.replace(QStringLiteral("DIR"), dir.path());
    }
    const ToolRun run = runTool(args);
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(message.toUtf8()), run.err.constData());
    // A run that ends with 0 must also have written the full 20 s, even after the warning; the
    // help text is the exception, as it renders nothing.
    if (status == 0 && !args.contains(QStringLiteral("--help")))
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("out.wav"))).size(), qint64(headerSize + 625000));
}

// Supplies main() with a QCoreApplication, so no display is needed. The include after it brings in
// the code moc generates for the class, which is needed because Q_OBJECT is used in a source file
// and not in a header.
QTEST_GUILESS_MAIN(TestSimulation)
#include "test_simulation.moc"
