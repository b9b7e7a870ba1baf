/*
 * Plays the receiver's part in a simulation: navigation solutions go in, and tones, clips and
 * spoken phrases come out through the ToneGenerator. navSample runs once per solution and works in
 * a fixed order: quiet band, alarms, altitude callout, tone, and last the timer and height kept
 * for the next solution. Phrases are queued as tokens in m_speech, which speechTick empties one
 * clip at a time whenever the generator is idle. The configuration is shared by reference, and an
 * alarm can replace it in the middle of a solution.
 */
#include "simulation/deviceemulator.h"

#include "simulation/devicequantity.h"
#include "simulation/speechphrase.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr qint32 highPitch = 65279;
constexpr qint32 fullChirp = 54395;
constexpr quint16 alarmDuration = 3906;        // output samples: 125 ms
constexpr qint64 lowestSpokenHeight = 1500000; // mm above the drop zone

// Takes 64 bits so that negating the lowest 32-bit value cannot overflow.
qint64 magnitude(qint64 v)
{
    return v < 0 ? -v : v;
}

QString tokenClip(char c, SpeechBuffer &speech)
{
    if (c >= '0' && c <= '9')
        return QString(QLatin1Char(c)) + QStringLiteral(".wav");
    switch (c) {
    case '-':
        return QStringLiteral("minus.wav");
    case '.':
        return QStringLiteral("dot.wav");
    case 'k':
        return QStringLiteral("000.wav");
    case 'h':
        return QStringLiteral("00.wav");
    case 't':
    // These tokens consume a second character, the digit: t then 3 gives 13.wav, x then 4 gives
    // 40.wav.
    case 'x': {
        const char d = speech.take();
        if (d == 0)
            return QString();
        return c == 't' ? QStringLiteral("1") + QLatin1Char(d) + QStringLiteral(".wav")
                        : QString(QLatin1Char(d)) + QStringLiteral("0.wav");
    }
    case 'f':
        return QStringLiteral("feet.wav");
    case 'm':
        return QStringLiteral("meters.wav");
    case 'K':
        return QStringLiteral("km.wav");
    case 'i':
        return QStringLiteral("miles.wav");
    case 'n':
        return QStringLiteral("knots.wav");
    case 'l':
        return QStringLiteral("left.wav");
    case 'r':
        return QStringLiteral("right.wav");
    case '>':
        // The code after this token is a small number, not a digit character. An unknown one is
        // consumed and gives no clip.
        switch (speech.take()) {
        case 1:
            return QStringLiteral("horz.wav");
        case 2:
            return QStringLiteral("vert.wav");
        case 3:
            return QStringLiteral("glide.wav");
        case 4:
            return QStringLiteral("iglide.wav");
        case 5:
            return QStringLiteral("speed.wav");
        case 12:
            return QStringLiteral("dive.wav");
        case 13:
            return QStringLiteral("alt.wav");
        default:
            return QString();
        }
    default:
        return QString(QLatin1Char(c)) + QStringLiteral(".wav");
    }
}

} // namespace

DeviceEmulator::DeviceEmulator(DeviceConfig &config, ToneGenerator &generator)
    : m_config(config), m_generator(generator)
{}

DeviceEmulator::QuietBand DeviceEmulator::quietBand(const NavSolution &nav) const
{
    QuietBand band;
    const qint64 h = nav.hMSL;
    const qint64 dz = m_config.dzElevation;
    const qint64 above = m_config.windowAbove;
    const qint64 below = m_config.windowBelow;
    for (const AlarmEntry &alarm : m_config.alarms) {
        const qint64 e = dz + alarm.elevation;
        // Both ends count as inside. The heights are 64-bit, so sums of extreme settings do not
        // wrap.
        if (e - below <= h && h <= e + above)
            band.inBand = true;
    }
    for (const SilenceWindow &window : m_config.silenceWindows) {
        // Kept apart from inBand because altitudeCallout is stopped by a silence window alone; the
        // band around a callout height must not suppress that very callout.
        if (dz + window.bottom <= h && h <= dz + window.top)
            band.inBand = band.inSilenceWindow = true;
    }
    if (m_config.altStep > 0) {
        // Step in tenths of a millimetre: 304.8 mm a foot, 1 000 mm a metre.
        const qint64 s = qint64(m_config.altStep) * (m_config.altUnits == 1 ? 3048 : 10000);
        // Adding half a step rounds to the nearest one. With 1000 ft steps s is 3048000; at
        // 1600000 mm above the drop zone, 17524000 / 3048000 gives index 5, and the callout height
        // is 1524000 mm.
        band.calloutIndex = (10 * (h - dz) + s / 2) / s;
        band.calloutElevation = s * band.calloutIndex / 10 + dz;
        const qint64 n = band.calloutElevation;
        if (n - below <= h && h <= n + above && h - dz >= lowestSpokenHeight)
            band.inBand = true;
    }
    return band;
}

void DeviceEmulator::navSample(const NavSolution &nav)
{
    // The first solution has no earlier height to compare with, so no crossing is tested for it.
    const bool hadFix = m_haveFix;
    m_haveFix = true;

    const QuietBand band = quietBand(nav);
    // Sound is cut on entering the band only; doing it on every solution inside would also silence
    // alarms and callouts started there.
    if (band.inBand && !m_inQuietBand) {
        m_speech.clear();
        m_generator.beepRate = 0;
        m_generator.stopSound();
    }
    m_inQuietBand = band.inBand;

    // An alarm takes precedence: when one fires, this solution makes no altitude callout.
    if (hadFix && !fireAlarm(nav))
        altitudeCallout(nav, band);

    // The terms are computed after the alarms, so they follow a configuration that was just
    // switched.
    toneControl(nav, solutionTerms(nav, m_config), band.inBand);

    // Counts milliseconds up to the speech interval, also inside quiet bands. An interval of 5000
    // is reached after 25 solutions of 200 ms.
    if (m_speechTimer < m_config.speechRate)
        m_speechTimer = quint16(m_speechTimer + DeviceConfig::navPeriod);
    // Must stay last, since the crossing tests above need the height of the solution before.
    m_previousHMSL = nav.hMSL;
}

bool DeviceEmulator::fireAlarm(const NavSolution &nav)
{
    const qint64 lo = std::min(m_previousHMSL, nav.hMSL);
    const qint64 hi = std::max(m_previousHMSL, nav.hMSL);
    for (int i = 0; i < m_config.alarms.size(); ++i) {
        // A copy: a configuration switch replaces the list.
        const AlarmEntry alarm = m_config.alarms.at(i);
        const qint64 e = qint64(m_config.dzElevation) + alarm.elevation;
        // The lower end belongs to the interval and the upper does not. Falling from 1000 to 900
        // and then to 800 fires an alarm at 900 once, in the first step; an unchanged height fires
        // nothing.
        if (e < lo || e >= hi)
            continue;
        switch (alarm.type) {
        case 1:
            m_generator.startTone(highPitch, 0, alarmDuration);
            break;
        case 2:
            m_generator.startTone(0, fullChirp, alarmDuration);
            break;
        case 3:
            m_generator.startTone(highPitch, -fullChirp, alarmDuration);
            break;
        case 4:
            m_generator.playClip(alarm.file + QStringLiteral(".wav"));
            break;
        case 8:
        case 9: {
            const bool climbing = nav.hMSL >= m_previousHMSL;
            // Type 8 switches on the way up, type 9 on the way down. In the other direction
            // nothing is switched, but the alarm still counts as fired.
            if (climbing == (alarm.type == 8)) {
                m_config.switchConfig(alarm.file);
                if (!m_config.initFile.isEmpty())
                    m_generator.playClip(m_config.initFile + QStringLiteral(".wav"));
            }
            break;
        }
        default:
            break;
        }
        m_speech.clear();
        // At most one alarm fires per solution, the first match in list order. Leaving here also
        // keeps the loop from going on with a list that a switch has replaced.
        return true;
    }
    return false;
}

void DeviceEmulator::altitudeCallout(const NavSolution &nav, const QuietBand &band)
{
    if (m_config.altStep <= 0 || qint64(m_previousHMSL) - m_config.dzElevation < lowestSpokenHeight)
        return;
    if (!m_speech.isEmpty() || band.inSilenceWindow)
        return;
    const qint64 lo = std::min(m_previousHMSL, nav.hMSL);
    const qint64 hi = std::max(m_previousHMSL, nav.hMSL);
    if (band.calloutElevation < lo || band.calloutElevation >= hi)
        return;
    if (magnitude(nav.velD) < m_config.vThreshold || nav.gSpeed < m_config.hThreshold)
        return;
    m_speech.clear();
    // Speaks the step's multiple in the configured unit, not the measured height: index 5 of 1000
    // ft steps gives 5000.
    appendNumberWords(qint64(m_config.altStep) * band.calloutIndex, m_speech);
    m_speech.append(m_config.altUnits == 1 ? 'f' : 'm');
}

void DeviceEmulator::toneControl(const NavSolution &nav, const SolutionTerms &terms, bool inQuietBand)
{
    const std::optional<QuantityValue> e =
        deviceQuantity(m_config.mode, nav, terms, m_config, m_config.min, m_config.max);

    std::optional<qint64> g;
    qint64 a = m_config.minVal2;
    qint64 b = m_config.maxVal2;
    switch (m_config.mode2) {
    case 5: {
        // The cube makes the rate climb steeply near the right course: no error gives 5832000, the
        // top of the range, while 90 degrees off gives 729000, an eighth of it.
        const qint64 onCourse = 180 - magnitude(terms.navError);
        g = onCourse * onCourse * onCourse;
        a = 0;
        b = 180 * 180 * 180;
        break;
    }
    case 7:
        g = 180 - magnitude(terms.fixedError);
        a = 0;
        b = 180;
        break;
    case 8:
        // Takes the pitch quantity again, but by size and against the second pair of limits.
        if (const auto q = deviceQuantity(m_config.mode, nav, terms, m_config, a, b)) {
            g = magnitude(q->value);
            a = q->lo;
            b = q->hi;
        }
        break;
    case 9: {
        // The pitch quantity's change per second, in ten-thousandths of its range.
        m_pitchHistory[0] = m_pitchHistory[1];
        m_pitchHistory[1] = m_pitchHistory[2];
        // A missing value is stored as a gap, so a rate of change needs three solutions in a row
        // that have one.
        m_pitchHistory[2] = e ? std::optional<qint32>(e->value) : std::nullopt;
        const qint64 span = e ? magnitude(e->hi - e->lo) : 0;
        if (m_pitchHistory[0] && m_pitchHistory[2] && m_pitchHistory[1] && span != 0) {
            // Oldest against newest spans two periods, 400 ms. A move from 100 to 104 over a range
            // of 300 gives 10 a second, so g is 10 * 10000 / 300 = 333.
            const qint64 change =
                (qint64(*m_pitchHistory[0]) - *m_pitchHistory[2]) * 1000 / (2 * DeviceConfig::navPeriod);
            g = magnitude(change) * 10000 / span;
        }
        break;
    }
    default:
        if (const auto q = deviceQuantity(m_config.mode2, nav, terms, m_config, a, b)) {
            g = q->value;
            a = q->lo;
            b = q->hi;
        }
        break;
    }

    // Placed after the history update so that the change per second is ready when the band is
    // left. Speech scheduling is skipped too.
    if (inQuietBand)
        return;
    if (magnitude(nav.velD) < m_config.vThreshold || nav.gSpeed < m_config.hThreshold) {
        m_generator.beepRate = 0;
        return;
    }
    if (!e || !g) {
        m_generator.beepRate = 0;
    } else {
        // The rate must be set before the pitch, because setPitch may zero it at a limit.
        setBeepRate(*g, a, b);
        setPitch(e->value, e->lo, e->hi);
    }
    scheduleSpeech(nav, terms);
}

void DeviceEmulator::setBeepRate(qint64 g, qint64 a, qint64 b)
{
    // A range may run downwards, with a above b, which flips the comparisons. When a equals b, one
    // of the two tests holds for any g, so the division below never sees zero. With rates 100 to
    // 500, a g of 900 between 300 and 1500 gives 100 + 400 * 600 / 1200 = 300.
    const bool atA = a < b ? g <= a : g >= a;
    const bool atB = a < b ? g >= b : g <= b;
    const qint64 minRate = m_config.minRate;
    const qint64 maxRate = m_config.maxRate;
    qint64 rate;
    if (atA)
        rate = m_config.flatline == 1 ? 65535 : minRate;
    else if (atB)
        rate = maxRate - 1;
    else
        rate = minRate + (maxRate - minRate) * (g - a) / (b - a);
    m_generator.beepRate = quint16(rate);
}

void DeviceEmulator::setPitch(qint64 e, qint64 lo, qint64 hi)
{
    const bool atLo = lo < hi ? e <= lo : e >= lo;
    const bool atHi = lo < hi ? e >= hi : e <= hi;
    if (!atLo && !atHi) {
        m_generator.pitch = quint16((e - lo) * ToneGenerator::maxPitch / (hi - lo));
        m_generator.chirpSetting = 0;
        return;
    }
    // Beyond the range, 0 silences the beeps, 1 holds the end pitch, and other settings add a
    // chirp that starts from that end.
    switch (m_config.limits) {
    case 0:
        m_generator.beepRate = 0;
        break;
    case 1:
        m_generator.pitch = atLo ? 0 : highPitch;
        m_generator.chirpSetting = 0;
        break;
    default:
        m_generator.pitch = atLo ? 0 : highPitch;
        m_generator.chirpSetting = atLo ? fullChirp : -fullChirp;
        break;
    }
}

void DeviceEmulator::scheduleSpeech(const NavSolution &nav, const SolutionTerms &terms)
{
    const QVector<SpeechEntry> &entries = m_config.speechEntries;
    if (m_config.speechRate == 0 || entries.isEmpty() || m_speechTimer < m_config.speechRate ||
        !m_speech.isEmpty())
        return;
    const int count = entries.size();
    // A configuration switch may have shortened the list.
    if (m_speechIndex >= count)
        m_speechIndex = 0;
    const bool low = qint64(nav.hMSL) - m_config.dzElevation < lowestSpokenHeight;
    // One round at most, so a list with nothing but mode 5 ends without a phrase below the spoken
    // height. The index moves on before the skip, and the next call continues from there.
    for (int tries = 0; tries < count; ++tries) {
        const SpeechEntry entry = entries.at(m_speechIndex);
        m_speechIndex = (m_speechIndex + 1) % count;
        if (entry.mode == 5 && low)
            continue;
        composePhrase(entry, count, nav, terms, m_config, m_speech);
        break;
    }
    // Restarts the interval even when every entry was skipped.
    m_speechTimer = 0;
}

void DeviceEmulator::speechTick()
{
    if (m_speech.isEmpty()) {
        m_generator.speaking = false;
        // The startup beep waits until no speech is queued and the generator is idle, then sounds
        // once.
        if (m_startupBeepPending && m_generator.isIdle()) {
            m_startupBeepPending = false;
            m_generator.startTone(highPitch, 0, alarmDuration);
        }
        return;
    }
    if (!m_generator.isIdle())
        return;
    m_generator.speaking = true;
    // A token without a clip plays nothing, and the next tick goes on with the one after it.
    const QString clip = tokenClip(m_speech.take(), m_speech);
    if (!clip.isEmpty())
        m_generator.playClip(clip);
}
