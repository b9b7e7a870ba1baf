#pragma once

#include "views/media/mediaclock.h"

#include <QElapsedTimer>
#include <QObject>

#include <atomic>

class QTimer;
class VlcInstance;
class VlcMedia;
class VlcVideoWidget;
struct libvlc_event_t;
struct libvlc_media_player_t;

// A media player on an instance of the media library. The library reports on threads of its
// own; every report is passed to this object's thread, so the signals arrive there. Between the
// library's position reports (every 250-500 ms) the position runs on from a local clock
// (MediaClock), so that timeChanged comes every MediaClock::Step ms while playing.
class VlcMediaPlayer : public QObject
{
    Q_OBJECT

public:
    enum State { Idle, Opening, Buffering, Playing, Paused, Stopped, Ended, Error };

    explicit VlcMediaPlayer(VlcInstance *instance);
    ~VlcMediaPlayer() override;

    // The widget the video is drawn into; without one (or without a display) no picture.
    void setVideoWidget(VlcVideoWidget *widget);
    // Loads the media and starts playing it. The media stays owned by the caller and must
    // outlive its use here (until the next open or the player's end).
    void open(VlcMedia *media);
    void play();
    // Does nothing unless playing.
    void pause();

    State state() const;
    // The position in ms, as last shown by timeChanged or set by setTime.
    int time();
    // Seeks; without an open media nothing happens. timeChanged is not emitted for it: the
    // caller knows where it went.
    void setTime(int time);
    // The media's duration in ms; 0 until known.
    int length() const;

signals:
    void stateChanged();
    void timeChanged(int time);
    void lengthChanged(int length);
    // The media opened last ended or failed without a stream (no sound, no picture) in it:
    // it is no media file the library can play.
    void nothingToPlay();

private:
    static void handleEvent(const libvlc_event_t *event, void *data);
    void deliver(int type, qint64 value, int mediaSerial, int seekSerial);
    void showTime();
    qint64 now() const { return m_clockTimer.elapsed(); }

    libvlc_media_player_t *m_core = nullptr;
    QTimer *m_tick = nullptr;
    QElapsedTimer m_clockTimer;
    MediaClock m_clock;
    qint64 m_lastShown = -1;
    qint64 m_length = 0;
    bool m_hasStreams = false; // the media opened last has shown a stream
    // Count opens, and seeks and opens: reports made before the latest of them are stale.
    std::atomic<int> m_mediaSerial{0};
    std::atomic<int> m_seekSerial{0};
};
