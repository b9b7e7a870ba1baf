// The media binding and the video views against the real media library, with its dummy audio
// and video outputs. The video is made at test time with ffmpeg; the audio is a WAV written
// here.
#include "app/mainwindow.h"
#include "logbooktesting.h"
#include "mediatestsupport.h"
#include "views/media/vlccommon.h"
#include "views/media/vlcinstance.h"
#include "views/media/vlcmedia.h"
#include "views/media/vlcmediaplayer.h"
#include "views/videoview.h"
#include "wavtestsupport.h"

#include <QAction>
#include <QApplication>
#include <QDial>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

constexpr int StartTimeout = 10000; // ms the library may take to open and start a file

// 8-bit mono PCM: a plain 44-byte header and a 440 Hz tone.
QByteArray toneWav(int milliseconds, int rate = 8000)
{
    const quint32 count = quint32(rate) * milliseconds / 1000;
    QByteArray wav = wavHeader(count, quint32(rate));
    for (quint32 i = 0; i < count; ++i)
        wav.append(char(128 + ((i / (rate / 880)) % 2 ? 60 : -60)));
    return wav;
}

} // namespace

class TestMediaViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void playerReportsOnTheGuiThread();
    void aLibraryThatCannotStartDoesNothing();
    void unreadableFilesDoNoHarm_data();
    void unreadableFilesDoNoHarm();
    void deletingAPlayingViewIsSafe();
    void videoStaysInStepWithTheTrack();
    void playPausesEveryOtherMediaView();
    void importVideoMakesOneDockPerFile();

private:
    VideoView *openVideo(QDockWidget **dock = nullptr);

    QTemporaryDir m_dir;
    QString m_video;
    QString m_audio;
    QScopedPointer<QTemporaryDir> m_logbook;
    MainWindow *m_window = nullptr;
};

void TestMediaViews::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A name that breaks any handling of the path as an address.
    m_video = m_dir.filePath(QStringLiteral("jump #1 at 50% speed?.mp4"));
    const QString failure = makeTestVideo(m_video, 16);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    m_audio = m_dir.filePath(QStringLiteral("tone.wav"));
    QFile audio(m_audio);
    QVERIFY(audio.open(QIODevice::WriteOnly));
    audio.write(toneWav(2000));
    audio.close();

    QFile track(m_dir.filePath(QStringLiteral("ground.csv")));
    QVERIFY(track.open(QIODevice::WriteOnly));
    track.write(groundTrackCsv(10));
}

void TestMediaViews::init()
{
    m_logbook.reset(new QTemporaryDir);
    useLogbookFolder(m_logbook->path());
    m_window = new MainWindow;
    m_window->importFile(m_dir.filePath(QStringLiteral("ground.csv")));
    QCOMPARE(m_window->sampleCount(), 10);
    m_window->show();
}

void TestMediaViews::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

VideoView *TestMediaViews::openVideo(QDockWidget **dockOut)
{
    QDockWidget *dock = m_window->openVideo(m_video);
    if (dockOut)
        *dockOut = dock;
    return qobject_cast<VideoView *>(dock->widget());
}

void TestMediaViews::playerReportsOnTheGuiThread()
{
    VlcInstance instance(VlcCommon::args());
    QVERIFY(instance.isValid());
    auto *player = new VlcMediaPlayer(&instance);
    VlcMedia media(m_audio, &instance, VlcCommon::audioFileOptions());
    QVector<int> times;
    int lengths = 0;
    int length = 0;
    bool offThread = false;
    connect(player, &VlcMediaPlayer::timeChanged, this, [&](int time) {
        offThread |= QThread::currentThread() != qApp->thread();
        times << time;
    });
    connect(player, &VlcMediaPlayer::lengthChanged, this, [&](int value) {
        offThread |= QThread::currentThread() != qApp->thread();
        ++lengths;
        length = value;
    });
    QSignalSpy states(player, &VlcMediaPlayer::stateChanged);

    player->open(&media);
    QTRY_COMPARE_WITH_TIMEOUT(length, 2000, StartTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), VlcMediaPlayer::Ended, StartTimeout);
    QVERIFY(!offThread);
    QVERIFY(lengths >= 1);
    QVERIFY(states.count() >= 2); // playing, then ended
    // Far more often than the library's own reports (every 250-500 ms), always forward, and
    // on to the end (not cut short by the library's read-ahead) without passing it.
    QVERIFY2(times.size() >= 10, qPrintable(QString::number(times.size())));
    for (int i = 1; i < times.size(); ++i)
        QVERIFY(times[i] > times[i - 1]);
    QVERIFY(times.last() <= 2000);
    QVERIFY(times.last() >= 1500);
}

// The library refuses to start (here: an argument it does not know; at a user's: missing
// plugins). Nothing plays, and nothing breaks.
void TestMediaViews::aLibraryThatCannotStartDoesNothing()
{
    VlcInstance instance({QStringLiteral("--no-such-option-at-all")});
    QVERIFY(!instance.isValid());
    VlcMediaPlayer player(&instance);
    VlcMedia media(m_audio, &instance);
    QVERIFY(!media.core());
    player.open(&media);
    player.play();
    player.pause();
    player.setTime(500);
    QCOMPARE(player.state(), VlcMediaPlayer::Idle);
    QCOMPARE(player.time(), 0);
    QCOMPARE(player.length(), 0);
}

void TestMediaViews::unreadableFilesDoNoHarm_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("refused"); // nothing in it the library can play
    QByteArray noise(64 * 1024, Qt::Uninitialized);
    quint32 random = 7;
    for (char &c : noise) {
        random = random * 1103515245u + 12345u;
        c = char(random >> 24);
    }
    QTest::newRow("noise") << noise << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("a track file") << groundTrackCsv(10) << true;
    QTest::newRow("a WAV header announcing more than there is") << toneWav(2000).left(200) << false;
}

// The fault: a file with nothing to play left a black dock with live controls on top of the
// previous one, without a word.
void TestMediaViews::unreadableFilesDoNoHarm()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, refused);
    const QString fileName = m_dir.filePath(QStringLiteral("broken.mp4"));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    BoxAnswerer answerer;
    QPointer<QDockWidget> dock = m_window->openVideo(fileName);
    VideoView *view = qobject_cast<VideoView *>(dock->widget());
    VlcMediaPlayer *player = view->mediaPlayer();
    if (refused) {
        QTRY_VERIFY_WITH_TIMEOUT(dock.isNull(), StartTimeout);
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes[0].title, QStringLiteral("Import failed"));
        QVERIFY2(answerer.boxes[0].text.contains(QDir::toNativeSeparators(fileName)),
                 qPrintable(answerer.boxes[0].text));
        QVERIFY(m_window->findChildren<QDockWidget *>(QStringLiteral("videoView")).isEmpty());
        QVERIFY(!m_window->mediaCursorActive());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(player->state() == VlcMediaPlayer::Ended ||
                                 player->state() == VlcMediaPlayer::Error ||
                                 player->state() == VlcMediaPlayer::Stopped,
                             StartTimeout);
    QTest::qWait(100); // any report still on its way arrives
    QVERIFY(!dock.isNull());
    QVERIFY(answerer.boxes.isEmpty());
    // The controls still answer.
    view->play();
    view->pauseMedia();
    m_window->setMediaTime(3);
}

void TestMediaViews::deletingAPlayingViewIsSafe()
{
    QDockWidget *dock = nullptr;
    VideoView *view = openVideo(&dock);
    QTRY_COMPARE_WITH_TIMEOUT(view->mediaPlayer()->state(), VlcMediaPlayer::Playing, StartTimeout);
    QPointer<QDockWidget> guard(dock);
    dock->close(); // deleted on close, while the library is still sending reports
    QTRY_VERIFY(guard.isNull());
    QVERIFY(!m_window->mediaCursorActive());
    QTest::qWait(300);
}

void TestMediaViews::videoStaysInStepWithTheTrack()
{
    QDockWidget *dock = nullptr;
    VideoView *view = openVideo(&dock);
    VlcMediaPlayer *player = view->mediaPlayer();
    auto *slider = child<QSlider>(view, "positionSlider");
    auto *dial = child<QDial>(view, "scrubDial");
    auto *label = child<QLabel>(view, "timeLabel");
    QVERIFY(dock->isFloating());
    QVERIFY(m_window->mediaCursorActive());

    // Opening starts playing; the slider counts 10 ms steps; the media cursor moves.
    QTRY_COMPARE_WITH_TIMEOUT(slider->maximum(), 1600, StartTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->mediaTime() > 0.2, StartTimeout);

    // Pausing through the main window's request.
    m_window->requestMediaPause();
    QTRY_COMPARE(player->state(), VlcMediaPlayer::Paused);

    // Slider to 12.340 s, dial to 345 ms: the video at 12.345 s. "Set Exit" there.
    slider->setValue(1234);
    QCOMPARE(player->time(), 12340);
    QCOMPARE(m_window->mediaTime(), 12.34);
    dial->setValue(345);
    QCOMPARE(player->time(), 12345);
    child<QPushButton>(view, "zeroButton")->click();
    QCOMPARE(view->zeroOffset(), qint64(12345));
    QCOMPARE(label->text(), QStringLiteral("0.000 s"));

    // The video at 15.000 s is 2.655 s after the exit.
    slider->setValue(1500);
    QCOMPARE(player->time(), 15000);
    QCOMPARE(m_window->mediaTime(), 2.655);
    QCOMPARE(label->text(), QStringLiteral("2.655 s"));

    // The dial wraps: from 990 to 10 at 4.990 s goes to 5.010 s.
    slider->setValue(499);
    QCOMPARE(dial->value(), 990);
    dial->setValue(10);
    QCOMPARE(player->time(), 5010);
    QCOMPARE(slider->value(), 501);

    // The media cursor moved elsewhere seeks the video; beyond the video it stays.
    m_window->setMediaTime(1.0);
    QCOMPARE(player->time(), 13345);
    QCOMPARE(slider->value(), 1334);
    m_window->setMediaTime(8.0); // 20.345 s of a 16 s video
    QCOMPARE(player->time(), 13345);

    // Playing on from there, the cursor follows the video.
    view->play();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), VlcMediaPlayer::Playing, StartTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->mediaTime() > 1.5 && m_window->mediaTime() < 8, StartTimeout);
    view->pauseMedia();
    QCOMPARE(m_window->mediaTime(), (player->time() - 12345) / 1000.0);
    QTRY_COMPARE(player->state(), VlcMediaPlayer::Paused);

    // Hiding unregisters without pausing: the video plays on.
    slider->setValue(200);
    view->play();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), VlcMediaPlayer::Playing, StartTimeout);
    dock->hide();
    QVERIFY(!m_window->mediaCursorActive());
    const int hiddenAt = player->time();
    QTRY_VERIFY_WITH_TIMEOUT(player->time() > hiddenAt + 500, StartTimeout);
    dock->show();
    QVERIFY(m_window->mediaCursorActive());
}

void TestMediaViews::playPausesEveryOtherMediaView()
{
    VideoView *first = openVideo();
    VideoView *second = openVideo();
    QTRY_COMPARE_WITH_TIMEOUT(first->mediaPlayer()->state(), VlcMediaPlayer::Playing, StartTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(second->mediaPlayer()->state(), VlcMediaPlayer::Playing, StartTimeout);
    auto *firstButton = child<QPushButton>(first, "playButton");

    firstButton->click(); // playing: pauses only this one
    QTRY_COMPARE(first->mediaPlayer()->state(), VlcMediaPlayer::Paused);
    QCOMPARE(second->mediaPlayer()->state(), VlcMediaPlayer::Playing);

    QSignalSpy pauses(m_window, &MainWindow::mediaPaused);
    firstButton->click(); // paused: every other media view pauses, this one plays
    QCOMPARE(pauses.count(), 1);
    QTRY_COMPARE(second->mediaPlayer()->state(), VlcMediaPlayer::Paused);
    QTRY_COMPARE_WITH_TIMEOUT(first->mediaPlayer()->state(), VlcMediaPlayer::Playing, StartTimeout);
}

void TestMediaViews::importVideoMakesOneDockPerFile()
{
    QAction *import = m_window->action(QStringLiteral("actionImportVideo"));
    QVERIFY(import && import->isEnabled());
    for (int i = 0; i < 2; ++i) {
        QTimer::singleShot(0, this, [this] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Import Video"));
            dialog->selectFile(m_video);
            static_cast<QDialog *>(dialog)->accept();
        });
        import->trigger();
    }
    const auto docks = m_window->findChildren<QDockWidget *>(QStringLiteral("videoView"));
    QCOMPARE(docks.size(), 2);
    for (QDockWidget *dock : docks) {
        QCOMPARE(dock->windowTitle(), QStringLiteral("Video View"));
        QVERIFY(dock->isFloating());
        QVERIFY(dock->testAttribute(Qt::WA_DeleteOnClose));
    }
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    QCOMPARE(settings.value(QStringLiteral("videoFolder")).toString(), QFileInfo(m_video).absoluteFilePath());
}

QTEST_MAIN(TestMediaViews)
#include "test_mediaviews.moc"
