// The video is drawn into the view's own window: under a real X display (Xvfb), the picture
// in the video widget changes as the video plays. Pictures that the library decodes too late
// to show leave the first frame standing, which the other media tests cannot see.
#include "app/mainwindow.h"
#include "mediatestsupport.h"
#include "views/media/vlcmediaplayer.h"
#include "views/media/vlcvideowidget.h"
#include "views/videoview.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int StartTimeout = 10000; // ms the library may take to open and start a file

} // namespace

class TestVideoPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pictureFollowsThePlayback();

private:
    QImage grab(QWidget *widget) const;

    QTemporaryDir m_dir;
    QString m_video;
};

void TestVideoPicture::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QVERIFY(m_dir.isValid());
    // 10 frames a second: the decoder's frame threads hold back more than a short read-ahead.
    m_video = m_dir.filePath(QStringLiteral("clip.mp4"));
    const QString failure = makeTestVideo(m_video, 8);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    useLogbookFolder(m_dir.filePath(QStringLiteral("logbook")));
}

// What the screen shows where the widget is (the library's window lies inside it).
QImage TestVideoPicture::grab(QWidget *widget) const
{
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, origin.x(), origin.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

void TestVideoPicture::pictureFollowsThePlayback()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QDockWidget *dock = window.openVideo(m_video);
    dock->resize(400, 360);
    auto *view = qobject_cast<VideoView *>(dock->widget());
    auto *video = view->findChild<VlcVideoWidget *>(QStringLiteral("videoWidget"));
    QVERIFY(video);
    VlcMediaPlayer *player = view->mediaPlayer();

    QTRY_VERIFY_WITH_TIMEOUT(player->time() > 1500, StartTimeout);
    const QImage early = grab(video);
    QTRY_VERIFY_WITH_TIMEOUT(player->time() > 3500, StartTimeout);
    const QImage later = grab(video);

    // A picture, not the black background, and not the same one two seconds on.
    int coloured = 0;
    for (int y = 0; y < later.height(); y += 4) {
        for (int x = 0; x < later.width(); x += 4)
            coloured += qGray(later.pixel(x, y)) > 64;
    }
    QVERIFY(coloured > 0);
    QVERIFY(early.size() == later.size());
    QVERIFY(early != later);
}

QTEST_MAIN(TestVideoPicture)
#include "test_videopicture.moc"
