/*
 * Slides the main window's view range forward on a timer and lets a slider set it by hand. tick
 * computes the next range and hands it to the main window; updateView then brings the buttons,
 * slider and label in line with the range found there. setPosition goes the other way, from slider
 * to range, and ends any playback. The updating flag keeps these two from calling each other in a
 * loop.
 */
#include "views/playbackview.h"

#include "app/mainwindow.h"
#include "views/playbackrange.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

PlaybackView::PlaybackView(QWidget *parent) : QWidget(parent), timer(new QTimer(this))
{
    // Has to come first: it creates the button and slider that the following lines configure.
    setupUi();
    playButton->setEnabled(false);
    playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    connect(playButton, &QPushButton::clicked, this, &PlaybackView::play);
    positionSlider->setEnabled(false);
    positionSlider->setRange(0, 0);
    // The slider counts milliseconds, so these are steps of 0.2 s and 2 s.
    positionSlider->setSingleStep(200);
    positionSlider->setPageStep(2000);
    connect(positionSlider, &QSlider::valueChanged, this, &PlaybackView::setPosition);
    // Matches PlaybackStep, 0.25 s of track per 250 ms, which makes the replay run in real time.
    // Changing one without the other changes the speed.
    timer->setInterval(250);
    connect(timer, &QTimer::timeout, this, &PlaybackView::tick);
}

void PlaybackView::setupUi()
{
    setObjectName(QStringLiteral("PlaybackView"));
    setWindowTitle(tr("Form"));
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    auto *horizontalLayout = new QHBoxLayout;
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    playButton = new QPushButton(this);
    playButton->setObjectName(QStringLiteral("playButton"));
    horizontalLayout->addWidget(playButton);
    timeLabel = new QLabel(this);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    timeLabel->setMinimumSize(0, 0);
    timeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalLayout->addWidget(timeLabel);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);
    auto *horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    positionSlider = new QSlider(Qt::Horizontal, this);
    positionSlider->setObjectName(QStringLiteral("positionSlider"));
    positionSlider->setMaximum(0);
    positionSlider->setInvertedAppearance(false);
    horizontalLayout_2->addWidget(positionSlider);
    verticalLayout->addLayout(horizontalLayout_2);
}

// Toggles playback. The range first moves when the timer fires, 250 ms after the start.
void PlaybackView::play()
{
    if (playing) {
        stop();
        return;
    }
    playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    timer->start();
    playing = true;
}

// Also called when nothing is playing, as from setPosition; stopping an idle timer has no effect.
void PlaybackView::stop()
{
    playButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    timer->stop();
    playing = false;
}

void PlaybackView::tick()
{
    if (!mainWindow || mainWindow->sampleCount() == 0)
        return;
    const double last = mainWindow->sampleAt(mainWindow->sampleCount() - 1).trackTime;
    // A range of 10 to 20 s becomes 10.25 to 20.25. If the last sample is at 20.1, the step would
    // pass it, so the range becomes 10.1 to 20.1 and the following tick stops.
    const PlaybackTick step = playbackTick(mainWindow->viewLower(), mainWindow->viewUpper(), last);
    if (step.stop) {
        stop();
        return;
    }
    // updating is not set here, so an updateView that follows the range change can move the slider
    // and label along.
    mainWindow->setViewRange(step.lower, step.upper);
}

void PlaybackView::updateView()
{
    if (updating || !mainWindow)
        return;
    const int count = mainWindow->sampleCount();
    // An empty track disables both controls and leaves the slider and label as they were, since
    // there is no first or last sample to measure from.
    playButton->setEnabled(count > 0);
    positionSlider->setEnabled(count > 0);
    if (count == 0)
        return;
    // Set before setRange as well as setValue, because a smaller maximum can already change the
    // value and emit valueChanged.
    updating = true;
    // For a track from 0 to 60 s and a range of 10 to 20 s, the maximum is 50000, the value 10250
    // and the label time 10.25. With the range at the very end the value comes to 50250, which
    // QSlider limits to its maximum.
    const PlaybackSlider slider =
        playbackSlider(mainWindow->sampleAt(0).trackTime, mainWindow->sampleAt(count - 1).trackTime,
                       mainWindow->viewLower(), mainWindow->viewUpper());
    positionSlider->setRange(0, slider.maximum);
    positionSlider->setValue(slider.value);
    showTime(slider.time);
    updating = false;
}

// Moves the range so that it starts the given milliseconds after the first sample, keeping its
// width. On a track starting at 0, position 12000 with a width of 10 s gives the range 12 to 22.
void PlaybackView::setPosition(int position)
{
    if (updating || !mainWindow || mainWindow->sampleCount() == 0)
        return;
    updating = true;
    // Playback ends here, so that the timer does not carry the range on from the place the user
    // chose.
    stop();
    const double width = mainWindow->viewUpper() - mainWindow->viewLower();
    const double lower = playbackLowerAt(mainWindow->sampleAt(0).trackTime, position);
    mainWindow->setViewRange(lower, lower + width);
    // The same time as the label shows for this range while playing.
    showTime(lower + PlaybackStep);
    updating = false;
}

void PlaybackView::showTime(double time)
{
    timeLabel->setText(tr("%1 s").arg(time, 0, 'f', 3));
}
