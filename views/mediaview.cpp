/*
 * Links a media player and its controls with the main window's media cursor in both directions.
 * The player's time signal reaches timeChanged, which moves the slider, dial, label and cursor;
 * input on the slider or dial, and cursor moves through updateView, go through seek to the player.
 * The updating flag marks changes made by the view itself, so that the controls' valueChanged
 * signals and returning updateView calls do not seek again. createControls and createPlayer must
 * both have run before openFile, which uses the player and the controls.
 */
#include "views/mediaview.h"

#include "app/mainwindow.h"
#include "views/media/mediatime.h"
#include "views/media/vlccommon.h"
#include "views/media/vlcinstance.h"
#include "views/media/vlcmedia.h"
#include "views/media/vlcmediaplayer.h"

#include <QDial>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QStyle>
#include <QVBoxLayout>

MediaView::MediaView(QWidget *parent) : QWidget(parent) {}

MediaView::~MediaView()
{
    // Users go before what they use: the player was built on the instance and plays the media, and
    // the media was made with the instance. Pointers still null because createPlayer or openFile
    // did not run are fine to delete.
    delete player;
    delete media;
    delete instance;
}

void MediaView::createControls()
{
    playButton = new QPushButton(this);
    playButton->setObjectName(QStringLiteral("playButton"));
    playButton->setEnabled(false);
    playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    connect(playButton, &QPushButton::clicked, this, &MediaView::play);

    timeLabel = new QLabel(this);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->setMinimumSize(0, 0);
    timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The slider counts 10 ms steps.
    positionSlider = new QSlider(Qt::Horizontal, this);
    positionSlider->setObjectName(QStringLiteral("positionSlider"));
    positionSlider->setEnabled(false);
    positionSlider->setRange(0, 0);
    // In 10 ms units these are 200 ms for a single step and 2 s for a page.
    positionSlider->setSingleStep(20);
    positionSlider->setPageStep(200);
    connect(positionSlider, &QSlider::valueChanged, this, &MediaView::setPosition);

    // The dial turns the milliseconds within a second and wraps into the next one.
    scrubDial = new QDial(this);
    scrubDial->setObjectName(QStringLiteral("scrubDial"));
    scrubDial->setMaximumSize(50, 50);
    scrubDial->setWrapping(true);
    scrubDial->setEnabled(false);
    // With wrapping on, 0 and 1000 are the same spot on the dial, so a full turn is one second.
    scrubDial->setRange(0, 1000);
    scrubDial->setSingleStep(30);
    scrubDial->setPageStep(300);
    connect(scrubDial, &QDial::valueChanged, this, &MediaView::setScrubPosition);
}

// Arranges the widgets made by createControls, which must have run first. The returned layout has
// no parent yet, so the caller has to put it into its form.
QHBoxLayout *MediaView::layoutControls(const ControlLayoutNames &names, QWidget *leading)
{
    auto *outer = new QHBoxLayout;
    outer->setObjectName(QLatin1String(names.outer));
    auto *column = new QVBoxLayout;
    column->setObjectName(QLatin1String(names.column));
    auto *buttons = new QHBoxLayout;
    buttons->setObjectName(QLatin1String(names.buttons));
    if (leading)
        buttons->addWidget(leading);
    buttons->addWidget(playButton);
    buttons->addWidget(timeLabel);
    column->addLayout(buttons);
    auto *slider = new QHBoxLayout;
    slider->setObjectName(QLatin1String(names.slider));
    slider->addWidget(positionSlider);
    column->addLayout(slider);
    outer->addLayout(column);
    outer->addWidget(scrubDial);
    return outer;
}

void MediaView::createPlayer(VlcVideoWidget *videoWidget)
{
    instance = new VlcInstance(VlcCommon::args(), this);
    player = new VlcMediaPlayer(instance);
    player->setVideoWidget(videoWidget);
    connect(player, &VlcMediaPlayer::stateChanged, this, &MediaView::stateChanged);
    connect(player, &VlcMediaPlayer::timeChanged, this, &MediaView::timeChanged);
    connect(player, &VlcMediaPlayer::lengthChanged, this, &MediaView::lengthChanged);
    // The lambda reads fileName when the signal fires, not when it is connected, so one connection
    // serves each file opened later.
    connect(player, &VlcMediaPlayer::nothingToPlay, this, [this] { emit cannotPlay(fileName); });
}

void MediaView::openFile(const QString &fileName, const QStringList &options)
{
    // Stored before the player opens the media, so that a nothingToPlay raised during that call
    // already reports the new name.
    this->fileName = fileName;
    VlcMedia *previous = media;
    media = new VlcMedia(fileName, instance, options);
    player->open(media);
    delete previous; // the player has let go of it
    playButton->setEnabled(true);
    positionSlider->setEnabled(true);
    scrubDial->setEnabled(true);
}

// Toggles: a click while playing pauses, and in any other player state it starts playback.
void MediaView::play()
{
    if (player->state() == VlcMediaPlayer::Playing) {
        player->pause();
        return;
    }
    // Asked before this player starts: a request that came back to this view's pauseMedia
    // afterwards would stop the playback just begun.
    if (mainWindow)
        mainWindow->requestMediaPause();
    player->play();
}

void MediaView::pauseMedia()
{
    player->pause();
}

void MediaView::stateChanged()
{
    const bool playing = player->state() == VlcMediaPlayer::Playing;
    // The icon shows what the next click does, not the current state.
    playButton->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
}

void MediaView::lengthChanged(int duration)
{
    positionSlider->setRange(0, duration / 10);
}

// Spreads one player time over the controls. At 12345 ms the slider gets 1234 and the dial 345,
// while the label and cursor get the track time the subclass computes. updating stays set until
// the end because setValue emits valueChanged, which would otherwise seek the player to a rounded
// position, and because setMediaTime may lead back to updateView.
void MediaView::timeChanged(int position)
{
    updating = true;
    positionSlider->setValue(position / 10);
    scrubDial->setValue(position % 1000);
    const double trackTime = trackTimeAt(position);
    showTime(trackTime);
    if (mainWindow)
        mainWindow->setMediaTime(trackTime);
    updating = false;
}

void MediaView::seek(qint64 position)
{
    player->setTime(static_cast<int>(position));
    // Called directly so that the controls and the cursor show the new position without waiting
    // for the player's own signal.
    timeChanged(static_cast<int>(position));
}

// Turns slider steps back into milliseconds, 1234 becoming 12340. The value is widened before the
// multiplication so that the product cannot overflow an int.
void MediaView::setPosition(int position)
{
    if (!updating)
        seek(qint64(position) * 10);
}

void MediaView::setScrubPosition(int position)
{
    // The dial gives just the place within a second, so the player's current time goes along to
    // tell which second is meant.
    if (!updating)
        seek(scrubTarget(player->time(), position));
}

// Makes the media follow the cursor. The cursor time is first looked up in the track, and the time
// of the sample found is mapped to a media position. If that lies before the start or past the end
// of the media, the player stays where it is.
void MediaView::updateView()
{
    if (updating || !mainWindow || mainWindow->sampleCount() == 0)
        return;
    const qint64 position = positionAt(mainWindow->sampleAtTime(mainWindow->mediaTime()).trackTime);
    if (position >= 0 && position <= player->length())
        seek(position);
}

void MediaView::showTime(double trackTime)
{
    timeLabel->setText(tr("%1 s").arg(trackTime, 0, 'f', 3));
}

void MediaView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (mainWindow)
        mainWindow->registerMediaView(this);
}

void MediaView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Held while pausing and unregistering, so that control changes or updateView calls set off by
    // either do not seek the media of a view that is going away.
    updating = true;
    if (pausesWhenHidden())
        player->pause();
    if (mainWindow)
        mainWindow->unregisterMediaView(this);
    updating = false;
}
