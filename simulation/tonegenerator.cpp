/*
 * Produces 8-bit sound in two stages joined by a ring buffer: generatorTick() tops the buffer up
 * from a tone or a clip, and nextOutputSample() drains it, giving four output samples per buffer
 * sample. rateTick() just marks a beep as due, and generatorTick() starts it. The end of a sound
 * travels the other way: the output side sets m_finished once generation is over and the buffer is
 * empty, and the next generatorTick() closes the clip and makes the generator idle.
 */
#include "simulation/tonegenerator.h"

#include "simulation/deviceconfig.h"
#include "simulation/plainfilename.h"
#include "simulation/speechclips.h"
#include "track/inputfile.h"

#include <algorithm>
#include <cmath>

namespace {

// Attenuation is a right shift, so 8 moves every bit of a sample out.
constexpr quint16 silentAttenuation = 8;

struct SineTable
{
    quint8 entries[256];
    SineTable()
    {
        const double pi = 3.14159265359;
        for (int i = 0; i < 256; ++i) {
            const double v = std::floor(128.0 + 128.0 * std::sin(2.0 * pi * i / 255.0));
            entries[i] = quint8(std::clamp(v, 0.0, 255.0));
        }
    }
};

} // namespace

ToneGenerator::ToneGenerator(const DeviceConfig &config) : m_config(config)
{
    initSpeechClipResources();
}

const quint8 *ToneGenerator::sineTable()
{
    static const SineTable table;
    return table.entries;
}

quint8 ToneGenerator::attenuate(quint8 s, quint16 attenuation) const
{
    if (attenuation >= silentAttenuation)
        return 128;
    // Subtracting the shifted midpoint keeps silence at 128 for every attenuation: with 1, 255
    // becomes 128 + 127 - 64 = 191 and 0 becomes 64.
    return quint8(128 + (s >> attenuation) - (128 >> attenuation));
}

void ToneGenerator::startTone(quint16 pitchValue, qint32 chirp, quint16 duration)
{
    // A muted tone returns before stopSound(), so it leaves a running sound alone.
    if (m_config.toneAttenuation >= silentAttenuation)
        return;
    stopSound();
    m_generating = true;
    m_finished = false;
    // The upper 16 bits are the phase step per buffer sample. Pitch 0 gives a step of 1844, about
    // 220 Hz at 7 812.5 samples/s; maxPitch gives 14761, about 1 760 Hz.
    m_increment = quint32(pitchValue) * 12968u + 120848384u;
    m_chirp = qint32(quint32(chirp) * 16u);
    // From output samples to buffer samples; a duration below 4 leaves nothing to play.
    m_remaining = duration / 4;
    m_playing = true;
    m_kind = Kind::Tone;
    m_read = m_write = 0;
    // Filled before the output is enabled, so the first read finds samples.
    fill();
    m_outputEnabled = true;
}

void ToneGenerator::fillTone()
{
    // m_read and m_write run freely over 16 bits and are reduced only for indexing. As 65536 is a
    // multiple of bufferSize, their wrap disturbs neither the index nor the fill level.
    const quint16 n = std::min(m_remaining, freeSpace());
    const quint8 *sine = sineTable();
    const quint16 attenuation = m_config.toneAttenuation;
    quint16 write = m_write;
    for (quint16 i = 0; i < n; ++i) {
        const quint8 s = sine[m_phase >> 8];
        m_phase = quint16(m_phase + (m_increment >> 16));
        // Unsigned addition wraps, so a negative chirp lowers the increment.
        m_increment += quint32(m_chirp);
        m_buffer[write % bufferSize] = attenuate(s, attenuation);
        ++write;
    }
    m_write = write;
    m_remaining = quint16(m_remaining - n);
    if (m_remaining == 0)
        m_generating = false;
}

void ToneGenerator::playClip(const QString &name)
{
    if (m_config.speechAttenuation >= silentAttenuation)
        return;
    stopSound();
    m_generating = false;
    m_finished = false;
    // The previous sound has already been stopped, so each failure from here on leaves the
    // generator idle.
    if (!isPlainFileName(name))
        return;
    m_clip.setFileName(m_config.audioFolder + QLatin1Char('/') + name);
    // Opening a pipe would block the rendering for ever.
    const QString refused = InputFile::open(m_clip, maxClipBytes);
    if (!refused.isEmpty()) {
        const QString note = QStringLiteral("%1: %2").arg(m_clip.fileName(), refused);
        if (InputFile::isRefusal(refused) && !m_refusedClips.contains(note))
            m_refusedClips.append(note);
        return;
    }
    uchar header[clipHeaderSize];
    if (m_clip.read(reinterpret_cast<char *>(header), clipHeaderSize) != clipHeaderSize) {
        // Too short to hold the header it must have: nothing to play.
        m_clip.close();
        return;
    }
    // The length of the sample data, little-endian, at the end of the canonical header: bytes 10
    // 27 00 00 (hex) mean 10 000.
    m_clipRemaining = quint32(header[40]) | quint32(header[41]) << 8 | quint32(header[42]) << 16 |
                      quint32(header[43]) << 24;
    m_playing = true;
    m_kind = Kind::Clip;
    m_generating = true;
    m_read = m_write = 0;
    fill();
    m_outputEnabled = true;
}

void ToneGenerator::fillClip()
{
    const quint16 space = freeSpace();
    if (space == 0)
        return;
    const quint16 position = m_write % bufferSize;
    const quint32 wanted = std::min<quint32>({quint32(clipPieceSize), space, m_clipRemaining});
    // A piece that crosses the end of the ring takes two reads: at position 1000, 128 bytes split
    // into 24 there and 104 at the start.
    const quint32 first = std::min<quint32>(wanted, quint32(bufferSize - position));
    qint64 got = m_clip.read(reinterpret_cast<char *>(m_buffer + position), first);
    if (got == qint64(first) && wanted > first) {
        const qint64 more = m_clip.read(reinterpret_cast<char *>(m_buffer), wanted - first);
        got += std::max<qint64>(more, 0);
    }
    got = std::max<qint64>(got, 0);
    const quint16 attenuation = m_config.speechAttenuation;
    for (qint64 i = 0; i < got; ++i) {
        quint8 &b = m_buffer[(position + i) % bufferSize];
        b = attenuate(b, attenuation);
    }
    m_write = quint16(m_write + got);
    // A file shorter than its header says ends where its bytes end.
    m_clipRemaining = got < qint64(wanted) ? 0 : m_clipRemaining - quint32(got);
    if (m_clipRemaining == 0)
        m_generating = false;
}

void ToneGenerator::fill()
{
    if (m_kind == Kind::Tone)
        fillTone();
    else
        fillClip();
}

void ToneGenerator::closeClip()
{
    if (m_clip.isOpen())
        m_clip.close();
}

void ToneGenerator::stopSound()
{
    if (!m_playing)
        return;
    m_outputEnabled = false;
    closeClip();
    m_playing = false;
    m_generating = false;
    m_finished = false;
}

quint8 ToneGenerator::nextOutputSample()
{
    if (!m_outputEnabled)
        return 128;
    const quint8 c = m_counter;
    m_counter = (m_counter + 1) & 3;
    if (c != 0) {
        // The output runs one buffer sample behind, moving towards m_target in quarters: from 128
        // to 132 it gives 128, 129, 130, 131, and 132 begins the next group.
        m_current = quint16(m_current + m_step);
        return quint8(m_current >> 8);
    }
    if (isEmpty()) {
        // While more samples are to come, an empty buffer holds the last level; otherwise the
        // sound is over.
        if (m_generating) {
            m_current = m_target;
            m_step = 0;
        } else {
            m_finished = true;
            m_outputEnabled = false;
        }
        return quint8(m_current >> 8);
    }
    m_current = m_target;
    m_target = quint16(m_buffer[m_read % bufferSize] * 256);
    m_step = qint16((int(m_target) - int(m_current)) / 4);
    ++m_read;
    return quint8(m_current >> 8);
}

void ToneGenerator::rateTick()
{
    // A beep falls due when the 16-bit accumulator overflows: a beepRate of 256 gives one every
    // 256 ticks. During speech the accumulator keeps running, so the rhythm continues though no
    // beep is marked.
    if (!speaking && beepRate != 0 && quint32(m_rateAccumulator) + beepRate >= 65536u)
        m_beepDue = true;
    m_rateAccumulator = quint16(m_rateAccumulator + beepRate);
}

void ToneGenerator::generatorTick()
{
    if (m_beepDue) {
        if (!m_playing && m_config.toneAttenuation < silentAttenuation)
            startTone(pitch, chirpSetting, beepSamples * 4);
        // Cleared even if no tone started: a beep that meets a playing sound is dropped, not
        // postponed.
        m_beepDue = false;
    }
    if (m_finished) {
        if (m_playing) {
            m_outputEnabled = false;
            closeClip();
            m_playing = false;
        }
        m_generating = false;
        m_finished = false;
    }
    if (m_generating)
        fill();
}
