/*
 * Steps through the track on the clock of the output samples and writes one byte per step behind a
 * WAV header. The number of samples is worked out from the track's duration beforehand, because
 * the header has to state it. Inside the loop each solution goes to the emulator when its time
 * comes, and the emulator and generator are ticked once per millisecond.
 */
#include "simulation/rendersimulation.h"

#include "simulation/deviceemulator.h"
#include "simulation/navsolution.h"
#include "simulation/tonegenerator.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr quint32 outputRate = 31250; // 8 MHz / 256
constexpr int headerSize = 44;

// Gathers single bytes into 64 KiB blocks for the file. Nothing is flushed on destruction, so the
// user must call flush at the end. A failure is remembered and makes later flushes return false
// too.
class OutputBuffer
{
public:
    explicit OutputBuffer(QIODevice &file) : m_file(file) {}

    void put(quint8 b)
    {
        m_bytes[m_size++] = char(b);
        if (m_size == sizeof(m_bytes))
            flush();
    }
    void put(const char *bytes, int n)
    {
        for (int i = 0; i < n; ++i)
            put(quint8(bytes[i]));
    }
    bool flush()
    {
        // A short write counts as a failure. The buffer is emptied either way, so further put
        // calls cannot run past its end.
        if (m_size > 0 && m_file.write(m_bytes, m_size) != m_size)
            m_failed = true;
        m_size = 0;
        return !m_failed;
    }
    bool failed() const { return m_failed; }

private:
    QIODevice &m_file;
    char m_bytes[1 << 16];
    int m_size = 0;
    bool m_failed = false;
};

void writeHeader(OutputBuffer &out, quint32 dataBytes)
{
    char h[headerSize];
    auto text = [&h](int at, const char *four) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = four[i];
    };
    text(0, "RIFF");
    // The RIFF size leaves out the first 8 bytes: the other 36 of the header plus the data.
    qToLittleEndian<quint32>(36 + dataBytes, h + 4);
    text(8, "WAVE");
    text(12, "fmt ");
    qToLittleEndian<quint32>(16, h + 16);
    qToLittleEndian<quint16>(1, h + 20); // PCM
    qToLittleEndian<quint16>(1, h + 22); // mono
    qToLittleEndian<quint32>(outputRate, h + 24);
    qToLittleEndian<quint32>(outputRate, h + 28); // bytes per second
    qToLittleEndian<quint16>(1, h + 32);          // block size
    qToLittleEndian<quint16>(8, h + 34);          // bits per sample
    text(36, "data");
    qToLittleEndian<quint32>(dataBytes, h + 40);
    out.put(h, headerSize);
}

} // namespace

SimulationRenderResult renderSimulation(const TrackData &track, const DeviceConfig &inputConfig,
                                        QIODevice &file, const SimulationProgress &progress)
{
    SimulationRenderResult result;
    if (track.isEmpty()) {
        result.ok = true;
        return result;
    }
    const QDateTime start = track.first().time;
    const qint64 duration = start.msecsTo(track.last().time);
    // 31.25 samples per millisecond; multiplying first keeps the fraction until the end, so 1001
    // ms gives 31281. A duration of zero or less gives a file with a header only.
    const qint64 n = duration > 0 ? duration * 8000 / 256 : 0;
    // Leaves room for the 36 that writeHeader adds in 32 bits.
    if (n > qint64(std::numeric_limits<quint32>::max()) - 36) {
        result.error = QStringLiteral("The track is too long for a WAV file.");
        return result;
    }
    result.sampleCount = n;

    DeviceConfig config = inputConfig;
    ToneGenerator generator(config);
    DeviceEmulator emulator(config, generator);
    // Whatever way the rendering ends, the files it passed over are named.
    const auto finished = [&]() -> SimulationRenderResult & {
        result.warnings = config.refusedFiles + generator.refusedClips();
        return result;
    };
    // Kept on the heap, because the object holds its 64 KiB array inside itself.
    auto out = std::make_unique<OutputBuffer>(file);
    writeHeader(*out, quint32(n));

    // Offsets are whole milliseconds from the first sample.
    auto offsetOf = [&track, &start](int i) { return start.msecsTo(track.at(i).time); };
    int next = 0;
    qint64 nextOffset = 0;
    qint64 ticks = 0;
    qint64 nextReport = 0; // the next j at which the percentage changes
    for (qint64 j = 0; j < n; ++j) {
        out->put(generator.nextOutputSample());
        // Whole milliseconds: t is still 0 at j = 31 and becomes 1 at j = 32.
        const qint64 t = j * 256 / 8000;
        // One solution per step at most, so samples with equal times follow each other on
        // successive steps. It comes before the ticks, which then already see the new solution.
        if (next < track.size() && t >= nextOffset) {
            emulator.navSample(navSolutionFromSample(track.at(next)));
            if (++next < track.size())
                nextOffset = offsetOf(next);
        }
        // A step is 0.032 ms, so t never skips a millisecond and one tick per pass keeps up.
        if (t >= ticks) {
            generator.rateTick();
            emulator.speechTick();
            generator.generatorTick();
            ++ticks;
        }
        if (j == nextReport && progress) {
            const qint64 percent = (j * 100 + 100) / n;
            if (!progress(int(percent))) {
                // The bytes so far are kept, though the header still announces n of them; ok stays
                // false.
                out->flush();
                result.cancelled = true;
                return finished();
            }
            // The first j at which the next percentage is reached. With n = 1000, the report at j
            // = 0 gives 0 percent and the next one is due at j = 9, which gives 1.
            nextReport = std::max(j + 1, ((percent + 1) * n + 99) / 100 - 1);
        }
        // No error is set here: the flush below returns false after a failed write and reports it.
        if (out->failed())
            break;
    }
    if (!out->flush()) {
        result.error = QStringLiteral("Cannot write the audio file: %1").arg(file.errorString());
        return finished();
    }
    result.ok = true;
    return finished();
}
