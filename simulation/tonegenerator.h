#pragma once

#include <QFile>
#include <QStringList>
#include <QtGlobal>

struct DeviceConfig;

// The receiver's sound generator, in its integer units: tones, periodic beeps and speech
// clips through one 1024-byte ring buffer at 7 812.5 samples/s, read out at 31 250
// samples/s with linear interpolation by 4. Bound to the configuration in force, so a
// configuration switch changes the attenuations at once.
class ToneGenerator
{
public:
    static constexpr int bufferSize = 1024;
    static constexpr int beepSamples = 976;   // buffer samples of one beep: 125 ms
    static constexpr int clipPieceSize = 128; // clip bytes read per tick at most
    static constexpr int clipHeaderSize = 44; // canonical WAV header
    static constexpr quint16 maxPitch = 65280;
    // Over half an hour of speech: no clip of the receiver comes near it.
    static constexpr qint64 maxClipBytes = qint64(16) << 20;

    explicit ToneGenerator(const DeviceConfig &config);

    // duration counts output samples.
    void startTone(quint16 pitch, qint32 chirp, quint16 duration);
    void playClip(const QString &name);
    void stopSound();
    quint8 nextOutputSample();
    void rateTick();
    void generatorTick();

    bool isIdle() const { return !m_playing; }
    // "path: reason" of every clip refused (not a regular file, too large), each once; such a
    // clip plays nothing, as one that cannot be opened.
    const QStringList &refusedClips() const { return m_refusedClips; }

    // Settings for the next beeps, set by the receiver logic.
    quint16 pitch = 0;
    qint32 chirpSetting = 0;
    quint16 beepRate = 0;
    bool speaking = false;

    // Entry i is 128 + 128 sin(2 pi i / 255), rounded down, clamped to a byte.
    static const quint8 *sineTable();

private:
    enum class Kind { Tone, Clip };

    quint16 freeSpace() const { return quint16(bufferSize - quint16(m_write - m_read)); }
    bool isEmpty() const { return m_write == m_read; }
    quint8 attenuate(quint8 s, quint16 attenuation) const;
    void fill();
    void fillTone();
    void fillClip();
    void closeClip();

    const DeviceConfig &m_config;
    quint8 m_buffer[bufferSize] = {};
    quint16 m_read = 0;
    quint16 m_write = 0;

    quint16 m_phase = 0;
    quint32 m_increment = 0; // 16.16 fixed point, buffer samples
    qint32 m_chirp = 0;      // added to the increment after every buffer sample
    quint16 m_remaining = 0; // tone samples still to compute

    bool m_playing = false;
    Kind m_kind = Kind::Tone;
    QFile m_clip;
    quint32 m_clipRemaining = 0;
    QStringList m_refusedClips;

    quint16 m_rateAccumulator = 0;
    bool m_generating = false;
    bool m_finished = false;
    bool m_beepDue = false;
    bool m_outputEnabled = false;

    // Output interpolation, 8.8 fixed point; starts at silence.
    quint16 m_current = 128 * 256;
    quint16 m_target = 128 * 256;
    qint16 m_step = 0;
    quint8 m_counter = 0; // 2 bits
};
