#pragma once

#include <QtGlobal>

// The playing position between the media library's reports. The library tells the position
// only every 250-500 ms; while the media plays, the clock runs on from the last report at
// normal speed so that the position can be shown smoothly. All times are milliseconds; `now`
// is any monotonic local clock.
//
// Rules:
// - it runs only while playing and only from a report received since playing started or the
//   position was set (until then it holds the last known position);
// - a report slightly behind the position already given out (by at most one step) holds that
//   position until the clock catches up, so the position never steps back by jitter; a report
//   further behind is taken as it is;
// - it never runs more than MaxRunAhead past the last report (the media has stalled) nor past
//   the length.
class MediaClock
{
public:
    // The interval at which the player shows the position while playing.
    static constexpr int Step = 40;
    static constexpr int MaxRunAhead = 1000;

    void report(qint64 position, qint64 now);
    // A position set locally (a seek): shown at once, held until the next report.
    void setPosition(qint64 position);
    void setPlaying(bool playing, qint64 now);
    void setLength(qint64 length) { m_length = length; }

    bool isPlaying() const { return m_playing; }
    // The position to show at `now`; remembers it as given out.
    qint64 position(qint64 now);

private:
    qint64 estimate(qint64 now) const;

    qint64 m_base = 0;      // last report or set position
    qint64 m_baseClock = 0; // local time of m_base
    qint64 m_shown = 0;     // last position given out
    qint64 m_length = 0;    // 0: unknown
    bool m_playing = false;
    bool m_anchored = false; // a report arrived since playing started or the position was set
};
