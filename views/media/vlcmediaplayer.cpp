/*
 * Plays media through the library and turns its events into signals on the player's own thread.
 * handleEvent() copies an event on a library thread and queues it; deliver() then drops stale
 * reports, updates the clock and emits. While playing, a timer calls showTime(), which reads the
 * clock and emits only changed positions. Two serial numbers, raised by open() and setTime(), tell
 * stale reports from current ones. Without a valid library instance m_core stays null and the
 * control methods do nothing.
 */
#include "views/media/vlcmediaplayer.h"

#include "views/media/vlccommon.h"
#include "views/media/vlcinstance.h"
#include "views/media/vlcmedia.h"
#include "views/media/vlcvideowidget.h"

#include <QTimer>

#include <vlc/vlc.h>

namespace {

// Attaching and detaching both walk this list, so they always match. A type added here also needs
// a case in deliver(), or it is treated as a stop.
const libvlc_event_type_t playerEvents[] = {
    libvlc_MediaPlayerOpening,     libvlc_MediaPlayerPlaying,       libvlc_MediaPlayerPaused,
    libvlc_MediaPlayerStopped,     libvlc_MediaPlayerEndReached,    libvlc_MediaPlayerEncounteredError,
    libvlc_MediaPlayerTimeChanged, libvlc_MediaPlayerLengthChanged, libvlc_MediaPlayerESAdded,
};

} // namespace

VlcMediaPlayer::VlcMediaPlayer(VlcInstance *instance) : QObject(instance), m_tick(new QTimer(this))
{
    // Started before events are attached, since now() reads it for every report.
    m_clockTimer.start();
    m_tick->setInterval(MediaClock::Step);
    connect(m_tick, &QTimer::timeout, this, &VlcMediaPlayer::showTime);
    if (!instance || !instance->isValid())
        return;
    m_core = libvlc_media_player_new(instance->core());
    if (!m_core)
        return;
    // Keys and clicks on the picture belong to the window, not to the library.
    libvlc_video_set_key_input(m_core, false);
    libvlc_video_set_mouse_input(m_core, false);
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_core);
    for (libvlc_event_type_t type : playerEvents)
        libvlc_event_attach(events, type, &VlcMediaPlayer::handleEvent, this);
}

VlcMediaPlayer::~VlcMediaPlayer()
{
    if (!m_core)
        return;
    // Once detached no handler runs any more; reports already passed on die with this object.
    libvlc_event_manager_t *events = libvlc_media_player_event_manager(m_core);
    for (libvlc_event_type_t type : playerEvents)
        libvlc_event_detach(events, type, &VlcMediaPlayer::handleEvent, this);
    libvlc_media_player_release(m_core);
}

// Runs on a thread of the library: only copy the event and pass it on.
void VlcMediaPlayer::handleEvent(const libvlc_event_t *event, void *data)
{
    auto *player = static_cast<VlcMediaPlayer *>(data);
    qint64 value = 0;
    if (event->type == libvlc_MediaPlayerTimeChanged)
        value = event->u.media_player_time_changed.new_time;
    else if (event->type == libvlc_MediaPlayerLengthChanged)
        value = event->u.media_player_length_changed.new_length;
    const int type = event->type;
    // The serials are taken when the event happens and compared when it is delivered. If a seek
    // raises m_seekSerial from 3 to 4 in between, the queued time report still carries 3 and is
    // dropped.
    const int mediaSerial = player->m_mediaSerial.load();
    const int seekSerial = player->m_seekSerial.load();
    // With the player as context the call runs on its thread, and is discarded if the player is
    // destroyed first.
    QMetaObject::invokeMethod(
        player, [=] { player->deliver(type, value, mediaSerial, seekSerial); }, Qt::QueuedConnection);
}

void VlcMediaPlayer::deliver(int type, qint64 value, int mediaSerial, int seekSerial)
{
    switch (type) {
    case libvlc_MediaPlayerTimeChanged:
        if (seekSerial != m_seekSerial.load())
            return; // made before a seek or another media
        m_clock.report(value, now());
        showTime();
        return;
    case libvlc_MediaPlayerLengthChanged:
        // Checked against the media serial only: a seek leaves the length as it was, so a length
        // report made before one still counts.
        if (mediaSerial != m_mediaSerial.load())
            return; // of the previous media
        m_length = std::max<qint64>(value, 0);
        m_clock.setLength(m_length);
        emit lengthChanged(static_cast<int>(qMin<qint64>(m_length, INT_MAX)));
        return;
    case libvlc_MediaPlayerPlaying:
        // The clock starts on the library's word, not in play(), so the position stands still
        // while the media is opening.
        m_clock.setPlaying(true, now());
        m_tick->start();
        break;
    case libvlc_MediaPlayerESAdded:
        if (mediaSerial == m_mediaSerial.load())
            m_hasStreams = true;
        return;
    case libvlc_MediaPlayerOpening:
        break;
    default: // paused, stopped, ended, failed
        // After pause() this repeats what is already done: setPlaying() returns early when nothing
        // changes, and showTime() emits nothing for the same position.
        m_clock.setPlaying(false, now());
        m_tick->stop();
        showTime();
        break;
    }
    emit stateChanged();
    // The library "plays" any file to its end; one in which it found no stream held nothing it
    // could play.
    const bool over = type == libvlc_MediaPlayerEndReached || type == libvlc_MediaPlayerEncounteredError;
    // The serial check keeps a late end of the previous media from being blamed on the new one,
    // whose m_hasStreams is still false.
    if (over && !m_hasStreams && mediaSerial == m_mediaSerial.load())
        emit nothingToPlay();
}

void VlcMediaPlayer::showTime()
{
    const qint64 position = m_clock.position(now());
    if (position == m_lastShown)
        return;
    m_lastShown = position;
    emit timeChanged(static_cast<int>(qMin<qint64>(position, INT_MAX)));
}

void VlcMediaPlayer::setVideoWidget(VlcVideoWidget *widget)
{
    if (m_core && widget && VlcCommon::canEmbedVideo())
        libvlc_media_player_set_xwindow(m_core, static_cast<uint32_t>(widget->winId()));
}

void VlcMediaPlayer::open(VlcMedia *media)
{
    if (!m_core || !media || !media->core())
        return;
    // Raised before the library gets the new media, so that its reports carry the new numbers and
    // those already queued count as stale.
    ++m_mediaSerial;
    ++m_seekSerial;
    m_length = 0;
    m_hasStreams = false;
    m_clock = MediaClock();
    // No position is negative, so even a first position of 0 differs from this and is emitted.
    m_lastShown = -1;
    m_tick->stop();
    libvlc_media_player_set_media(m_core, media->core());
    libvlc_media_player_play(m_core);
}

void VlcMediaPlayer::play()
{
    if (m_core)
        libvlc_media_player_play(m_core);
}

void VlcMediaPlayer::pause()
{
    // The library stops a media it cannot pause; pausing anything but a playing media would
    // lose it.
    if (state() != Playing)
        return;
    libvlc_media_player_set_pause(m_core, 1);
    // Stop the shown position now rather than when the library confirms.
    m_clock.setPlaying(false, now());
    m_tick->stop();
    showTime();
}

VlcMediaPlayer::State VlcMediaPlayer::state() const
{
    if (!m_core)
        return Idle;
    switch (libvlc_media_player_get_state(m_core)) {
    case libvlc_NothingSpecial:
        return Idle;
    case libvlc_Opening:
        return Opening;
    case libvlc_Buffering:
        return Buffering;
    case libvlc_Playing:
        return Playing;
    case libvlc_Paused:
        return Paused;
    case libvlc_Stopped:
        return Stopped;
    case libvlc_Ended:
        return Ended;
    case libvlc_Error:
        return Error;
    }
    // Reached only for a state value outside the cases above.
    return Idle;
}

int VlcMediaPlayer::time()
{
    // Reading also records the position as given out in the clock, which is why this method is not
    // const.
    return static_cast<int>(qMin<qint64>(m_clock.position(now()), INT_MAX));
}

void VlcMediaPlayer::setTime(int time)
{
    // Without a player state() gives Idle, so m_core is not null past this check.
    const State current = state();
    if (current != Opening && current != Buffering && current != Playing && current != Paused)
        return; // nothing open to seek in
    // Raised before the seek: a queued report of the old position would otherwise anchor the clock
    // there again and make the display jump back.
    ++m_seekSerial;
    libvlc_media_player_set_time(m_core, time);
    m_clock.setPosition(time);
    // Makes showTime() treat the target as already shown, so the seek itself emits no timeChanged.
    m_lastShown = time;
}

int VlcMediaPlayer::length() const
{
    qint64 length = m_length;
    // Asks the library directly until a length report has arrived; its -1 for an unknown length
    // becomes 0.
    if (length <= 0 && m_core)
        length = std::max<qint64>(libvlc_media_player_get_length(m_core), 0);
    return static_cast<int>(qMin<qint64>(length, INT_MAX));
}
