// The playback view slides the main window's view range; its timer is not waited for: the
// tests call tick() themselves.
#include "app/mainwindow.h"
#include "mediatestsupport.h"
#include "views/playbackview.h"

#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

// Runs the playback view inside a real main window and checks how it moves the window's shown
// range. Before each test a fresh logbook folder and window are set up and the view is found in
// its dock; load() then writes a generated track to a CSV file and imports it. The tests set a
// range, start play() and step with tick(), or move the slider. The results are read back from the
// window, which holds the range, and from the view's button, slider and label.
class TestPlaybackView : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void disabledWithoutSamples();
    void playsToTheLastSampleAndStops_data();
    void playsToTheLastSampleAndStops();
    void playAtTheEndStopsAtFirstTick();
    void sliderMovesTheRangeAndStops();

private:
    void load(int rows, double period);
    // Calls the slot by its name, so renaming it in the view breaks this at run time, not at
    // compile time. A failed QVERIFY returns only from this helper; the calling test runs on.
    void tick() { QVERIFY(QMetaObject::invokeMethod(m_view, "tick")); }

    // cleanup() leaves the folder alone, so it outlives the window; the next init() replaces it.
    QScopedPointer<QTemporaryDir> m_dir;
    MainWindow *m_window = nullptr;
    PlaybackView *m_view = nullptr;
};

void TestPlaybackView::init()
{
    m_dir.reset(new QTemporaryDir);
    useLogbookFolder(m_dir->path());
    m_window = new MainWindow;
    m_window->setZoomBurstInterval(20);
    auto *dock = m_window->findChild<QDockWidget *>(QStringLiteral("playbackView"));
    QVERIFY(dock);
    m_view = qobject_cast<PlaybackView *>(dock->widget());
    QVERIFY(m_view);
}

void TestPlaybackView::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_view = nullptr;
}

void TestPlaybackView::load(int rows, double period)
{
    const QString fileName = m_dir->filePath(QStringLiteral("track-%1-%2.csv").arg(rows).arg(period));
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed before the import, so that buffered data has reached the disk.
    file.write(groundTrackCsv(rows, period));
    file.close();
    m_window->importFile(fileName);
    QCOMPARE(m_window->sampleCount(), rows);
    // Tests count on a track starting at 0: 10 rows at 1 s end at 9 s.
    QCOMPARE(m_window->sampleAt(0).trackTime, 0.0);
}

void TestPlaybackView::disabledWithoutSamples()
{
    auto *button = m_view->findChild<QPushButton *>(QStringLiteral("playButton"));
    auto *slider = m_view->findChild<QSlider *>(QStringLiteral("positionSlider"));
    QVERIFY(!button->isEnabled());
    m_view->updateView();
    QVERIFY(!button->isEnabled());
    QVERIFY(!slider->isEnabled());
    // Ticks without a track change nothing.
    m_view->play();
    tick();
    QCOMPARE(m_window->viewUpper(), 0.0);

    load(10, 1.0);
    QVERIFY(button->isEnabled());
    QVERIFY(slider->isEnabled());
}

void TestPlaybackView::playsToTheLastSampleAndStops_data()
{
    QTest::addColumn<double>("period");
    QTest::newRow("last sample at a multiple of 0.25 s") << 1.0;
    // 20 rows at 0.3 s: the last sample is at 5.7 s.
    QTest::newRow("last sample between multiples of 0.25 s") << 0.3;
}

void TestPlaybackView::playsToTheLastSampleAndStops()
{
    QFETCH(double, period);
    load(20, period);
    const double last = m_window->sampleAt(19).trackTime;
    m_window->setViewRange(0.1, 2.1, true);
    m_view->play();
    QVERIFY(m_view->isPlaying());
    double upper = m_window->viewUpper();
    int ticks = 0;
    while (m_view->isPlaying()) {
        // At most 199 ticks, so a view that never stops fails instead of hanging the test.
        QVERIFY2(++ticks < 200, "playback never stopped");
        tick();
        QVERIFY(m_window->viewUpper() >= upper);
        QVERIFY(m_window->viewUpper() <= last);
        upper = m_window->viewUpper();
    }
    QCOMPARE(m_window->viewUpper(), last);
    // The width of 2 s set above must survive the stop at the last sample; the tolerance absorbs
    // rounding from the subtraction.
    QVERIFY(qAbs(m_window->viewUpper() - m_window->viewLower() - 2.0) < 1e-9);
    auto *label = m_view->findChild<QLabel *>(QStringLiteral("timeLabel"));
    // With the 1 s track the range ends as 17 to 19 s, so the label reads "17.250 s".
    QCOMPARE(label->text(), QStringLiteral("%1 s").arg(m_window->viewLower() + 0.25, 0, 'f', 3));
}

void TestPlaybackView::playAtTheEndStopsAtFirstTick()
{
    load(10, 1.0);
    // The upper end is already at the last sample, 9 s, so the tick may only stop playback, not
    // shift the range.
    m_window->setViewRange(5, 9, true);
    m_view->play();
    tick();
    QVERIFY(!m_view->isPlaying());
    QCOMPARE(m_window->viewLower(), 5.0);
    QCOMPARE(m_window->viewUpper(), 9.0);
}

void TestPlaybackView::sliderMovesTheRangeAndStops()
{
    load(10, 1.0);
    m_window->setViewRange(3, 5, true);
    auto *slider = m_view->findChild<QSlider *>(QStringLiteral("positionSlider"));
    // 9 s of track, 2 s shown: 7 s to slide.
    QCOMPARE(slider->maximum(), 7000);
    m_view->play();
    // QSlider signals only a changed value, so this needs the slider to stand somewhere other than
    // 0, as it does for a range from 3 s.
    slider->setValue(0);
    QVERIFY(!m_view->isPlaying());
    QCOMPARE(m_window->viewLower(), 0.0);
    QCOMPARE(m_window->viewUpper(), 2.0);
    // The view does not move the slider back while it sets the range.
    QCOMPARE(slider->value(), 0);
    slider->setValue(slider->maximum());
    QCOMPARE(m_window->viewLower(), 7.0);
    QCOMPARE(m_window->viewUpper(), 9.0);
}

QTEST_MAIN(TestPlaybackView)
#include "test_playbackview.moc"
