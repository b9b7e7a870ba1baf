/*
 * Builds the video widget and its controls, and gives the base MediaView the conversion between
 * video position and track time. Both directions read one shared offset, which stays 0 until
 * zero() takes it from the player's current time.
 */
#include "views/videoview.h"

#include "views/media/mediatime.h"
#include "views/media/vlcmediaplayer.h"
#include "views/media/vlcvideowidget.h"

#include <QDial>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

VideoView::VideoView(QWidget *parent) : MediaView(parent)
{
    createControls();
    // Creates zeroButton and videoWidget, which the following lines use, so it has to come before
    // them.
    setupUi();
    zeroButton->setEnabled(false);
    connect(zeroButton, &QPushButton::clicked, this, &VideoView::zero);
    createPlayer(videoWidget);
}

void VideoView::setupUi()
{
    setObjectName(QStringLiteral("VideoView"));
    resize(400, 300);
    setWindowTitle(tr("Form"));
    auto *verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    videoWidget = new VlcVideoWidget(this);
    videoWidget->setObjectName(QStringLiteral("videoWidget"));
    verticalLayout_2->addWidget(videoWidget);

    zeroButton = new QPushButton(tr("Set Exit"), this);
    zeroButton->setObjectName(QStringLiteral("zeroButton"));
    verticalLayout_2->addLayout(layoutControls(
        {"horizontalLayout_3", "verticalLayout", "horizontalLayout", "horizontalLayout_2"}, zeroButton));
}

void VideoView::openFile(const QString &fileName)
{
    MediaView::openFile(fileName);
    zeroButton->setEnabled(true);
}

void VideoView::zero()
{
    // The current frame becomes track time 0. Pressed at 12000 ms, it makes the later position
    // 15000 ms track time 3 s.
    offset = mediaPlayer()->time();
    showTime(0);
}

double VideoView::trackTimeAt(qint64 position) const
{
    return videoToTrackTime(position, offset);
}

qint64 VideoView::positionAt(double trackTime) const
{
    return trackToVideoTime(trackTime, offset);
}
