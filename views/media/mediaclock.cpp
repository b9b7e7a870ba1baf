/*
 * Estimates the playing position: reports, seeks and play changes move a base, estimate() runs on
 * from it, and position() smooths the result.
 */
#include "views/media/mediaclock.h"

#include <algorithm>

void MediaClock::report(qint64 position, qint64 now)
{
    m_base = position;
    m_baseClock = now;
    m_anchored = true;
    if (!m_playing)
        m_shown = position;
}

void MediaClock::setPosition(qint64 position)
{
    m_base = position;
    m_shown = position;
    m_anchored = false;
}

void MediaClock::setPlaying(bool playing, qint64 now)
{
    if (playing == m_playing)
        return;
    // Must precede the change of m_playing, as estimate() runs on only while that is set.
    if (!playing)
        m_base = position(now); // stop where the position was last shown
    m_shown = m_base;
    m_playing = playing;
    m_anchored = false;
}

qint64 MediaClock::estimate(qint64 now) const
{
    if (!m_playing || !m_anchored)
        return m_base;
    qint64 value = m_base + std::clamp<qint64>(now - m_baseClock, 0, MaxRunAhead);
    // A base beyond the length stays: base 5020 with length 5000 gives 5020.
    if (m_length > 0)
        value = std::min(value, std::max(m_length, m_base));
    return value;
}

qint64 MediaClock::position(qint64 now)
{
    const qint64 value = estimate(now);
    // Shown 1030: an estimate of 1000 keeps 1030, one of 980 is taken.
    if (m_playing && value < m_shown && m_shown - value <= Step)
        return m_shown;
    m_shown = value;
    return value;
}
