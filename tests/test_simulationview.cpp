// The Simulation view: its settings, the files it hands to the rendering, and the playback of
// the rendered audio through the real media library (dummy audio output) in step with the
// media cursor.
#include "app/mainwindow.h"
#include "mediatestsupport.h"
#include "simulation/rendersimulation.h"
#include "simulation/simulationsources.h"
#include "simulation/simulationview.h"
#include "tests/testfiles.h"
#include "views/media/vlcmediaplayer.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr int StartTimeout = 10000; // ms the library may take to open and start a file

// 2 s standing in the aircraft, then 8 s of flight at 5 Hz: the first sample lies before the
// exit, so the audio's start is not track time 0.
QByteArray jumpTrack()
{
    QByteArray text = TrackFileHeader;
    double height = 3000;
    for (int i = 0; i <= 50; ++i) {
        const bool flying = i > 10;
        const double velD = flying ? 40.0 * qMin(1.0, (i - 10) / 10.0) : 0.0;
        const double velN = flying ? 30.0 : 35.0;
        height -= velD * 0.2;
        const QTime time = QTime(12, 0, 0).addMSecs(i * 200);
        text += QStringLiteral("2019-05-10T%1Z,%2,7.0,%3,%4,0,%5,2,3,0.5,0,1,3,9\n")
                    .arg(time.toString(QStringLiteral("HH:mm:ss.zzz")))
                    .arg(45.0 + i * 0.00005, 0, 'f', 7)
                    .arg(height, 0, 'f', 3)
                    .arg(velN, 0, 'f', 3)
                    .arg(velD, 0, 'f', 3)
                    .toLatin1();
    }
    return text;
}

// The viewer's sound files in the temporary folder.
QStringList soundFiles()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("KestrovaViewer-*.wav")}, QDir::Files);
}

// Answers the next modal file dialog with `path`.
void chooseInNextDialog(QObject *context, const QString &title, const QString &path)
{
    QTimer::singleShot(0, context, [title, path] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), title);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace

class TestSimulationView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startsFromTheStoredSettings();
    void choosingFilesStoresThem();
    void processRendersTheCheckedSources_data();
    void processRendersTheCheckedSources();
    void processWithoutSamplesDoesNothing();
    void playbackFollowsAndSetsTheMediaCursor();

private:
    // All three sources stored as chosen, with the two tick boxes as given.
    void storeSources(bool useSelected, bool useAudio);
    void createWindow();
    void loadTrack();

    QTemporaryDir m_dir;
    QString m_root;
    QString m_selected;
    QString m_clips;
    QScopedPointer<QTemporaryDir> m_logbook;
    MainWindow *m_window = nullptr;
    QDockWidget *m_dock = nullptr;
    SimulationView *m_view = nullptr;
};

void TestSimulationView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeFile(m_dir.filePath(QStringLiteral("jump.csv")), jumpTrack()));
    // Loud tones and spoken values; the selected file silences the tones.
    m_root = m_dir.filePath(QStringLiteral("root.txt"));
    QVERIFY(writeFile(m_root, "Volume: 8\nSp_Volume: 8\nSp_Rate: 2\nSp_Mode: 0\n"));
    m_selected = m_dir.filePath(QStringLiteral("selected.txt"));
    QVERIFY(writeFile(m_selected, "Volume: 0\n"));
    // A clip folder lacking the single digits, which the spoken speeds need.
    m_clips = m_dir.filePath(QStringLiteral("clips"));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("clips")));
    const QStringList clips = QDir(QStringLiteral(":/audio")).entryList(QDir::Files);
    QVERIFY(clips.contains(QStringLiteral("7.wav")));
    const QRegularExpression digit(QStringLiteral("^[0-9]\\.wav$"));
    for (const QString &clip : clips) {
        if (!digit.match(clip).hasMatch())
            QVERIFY(QFile::copy(QStringLiteral(":/audio/") + clip, m_clips + QLatin1Char('/') + clip));
    }
}

void TestSimulationView::init()
{
    m_logbook.reset(new QTemporaryDir);
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    settings.clear();
    settings.sync();
    useLogbookFolder(m_logbook->path());
}

void TestSimulationView::storeSources(bool useSelected, bool useAudio)
{
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    settings.setValue(QStringLiteral("rootConfig"), m_root);
    settings.setValue(QStringLiteral("selectedConfig"), m_selected);
    settings.setValue(QStringLiteral("audioFolder"), m_clips);
    settings.setValue(QStringLiteral("useSelectedConfig"), useSelected);
    settings.setValue(QStringLiteral("useAudioFolder"), useAudio);
}

void TestSimulationView::createWindow()
{
    m_window = new MainWindow;
    m_dock = m_window->findChild<QDockWidget *>(QStringLiteral("simulationView"));
    QVERIFY(m_dock);
    m_view = qobject_cast<SimulationView *>(m_dock->widget());
    QVERIFY(m_view);
    m_window->show();
}

void TestSimulationView::loadTrack()
{
    m_window->importFile(m_dir.filePath(QStringLiteral("jump.csv")));
    QCOMPARE(m_window->sampleCount(), 51);
    QVERIFY(m_window->sampleAt(0).trackTime < -1);
}

void TestSimulationView::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestSimulationView::startsFromTheStoredSettings()
{
    storeSources(true, false);
    createWindow();
    // Hidden and floating at first.
    QVERIFY(!m_dock->isVisible());
    QVERIFY(m_dock->isFloating());
    QVERIFY(!m_window->mediaCursorActive());

    QCOMPARE(child<QLineEdit>(m_view, "rootFileName")->text(), m_root);
    QCOMPARE(child<QLineEdit>(m_view, "selectedFileName")->text(), m_selected);
    QCOMPARE(child<QLineEdit>(m_view, "audioFolderName")->text(), m_clips);
    QVERIFY(child<QCheckBox>(m_view, "selectedCheckBox")->isChecked());
    QVERIFY(child<QLineEdit>(m_view, "selectedFileName")->isEnabled());
    QVERIFY(child<QPushButton>(m_view, "selectedBrowseButton")->isEnabled());
    QVERIFY(!child<QCheckBox>(m_view, "audioCheckBox")->isChecked());
    QVERIFY(!child<QLineEdit>(m_view, "audioFolderName")->isEnabled());
    QVERIFY(!child<QPushButton>(m_view, "audioBrowseButton")->isEnabled());
    QVERIFY(!child<QPushButton>(m_view, "playButton")->isEnabled());

    // The fault: every start left an empty sound file behind in the temporary folder. It is
    // made when a simulation is rendered, not before.
    QVERIFY(child<QLineEdit>(m_view, "outputFileName")->text().isEmpty());
    QVERIFY(m_view->outputFileName().isEmpty());
    QVERIFY(soundFiles().isEmpty());

    // A tick box enables its line and is stored.
    child<QCheckBox>(m_view, "audioCheckBox")->setChecked(true);
    QVERIFY(child<QPushButton>(m_view, "audioBrowseButton")->isEnabled());
    child<QCheckBox>(m_view, "selectedCheckBox")->setChecked(false);
    QVERIFY(!child<QLineEdit>(m_view, "selectedFileName")->isEnabled());
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    QCOMPARE(settings.value(QStringLiteral("useAudioFolder")).toBool(), true);
    QCOMPARE(settings.value(QStringLiteral("useSelectedConfig")).toBool(), false);

    // Showing the dock shows the media cursor; the Window action does the same.
    m_window->action(QStringLiteral("actionShowSimulationView"))->setChecked(true);
    QVERIFY(m_dock->isVisible());
    QVERIFY(m_window->mediaCursorActive());
    m_window->action(QStringLiteral("actionShowSimulationView"))->setChecked(false);
    QVERIFY(!m_window->mediaCursorActive());

    delete m_window;
    m_window = nullptr;
    QVERIFY(soundFiles().isEmpty());
}

void TestSimulationView::choosingFilesStoresThem()
{
    createWindow();
    m_dock->show();
    chooseInNextDialog(this, QStringLiteral("Open configuration"), m_root);
    child<QPushButton>(m_view, "rootBrowseButton")->click();
    child<QCheckBox>(m_view, "audioCheckBox")->setChecked(true);
    chooseInNextDialog(this, QStringLiteral("Open audio folder"), m_clips);
    child<QPushButton>(m_view, "audioBrowseButton")->click();

    QCOMPARE(QFileInfo(child<QLineEdit>(m_view, "rootFileName")->text()), QFileInfo(m_root));
    QCOMPARE(QFileInfo(child<QLineEdit>(m_view, "audioFolderName")->text()), QFileInfo(m_clips));
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    QCOMPARE(settings.value(QStringLiteral("rootConfig")).toString(), QFileInfo(m_root).absoluteFilePath());
    QCOMPARE(settings.value(QStringLiteral("audioFolder")).toString(), QFileInfo(m_clips).absoluteFilePath());
}

void TestSimulationView::processRendersTheCheckedSources_data()
{
    QTest::addColumn<bool>("useSelected");
    QTest::addColumn<bool>("useAudio");

    QTest::newRow("root only: a shown selected file is ignored") << false << false;
    QTest::newRow("selected over root") << true << false;
    QTest::newRow("clip folder lacking clips") << false << true;
}

// The file written is exactly the rendering of the loaded track from the ticked sources.
void TestSimulationView::processRendersTheCheckedSources()
{
    QFETCH(bool, useSelected);
    QFETCH(bool, useAudio);
    storeSources(useSelected, useAudio);
    createWindow();
    loadTrack();
    child<QPushButton>(m_view, "processButton")->click();
    QCOMPARE(child<QProgressBar>(m_view, "progressBar")->value(), 100);

    SimulationSources sources{m_root, useSelected ? m_selected : QString(), useAudio ? m_clips : QString()};
    QBuffer expected;
    expected.open(QIODevice::WriteOnly);
    QVERIFY(renderSimulation(m_window->track(), loadDeviceConfig(sources), expected).ok);
    // Rendered into a file of its own under the temporary folder, whose name is shown.
    const QString shown = child<QLineEdit>(m_view, "outputFileName")->text();
    QCOMPARE(m_view->outputFileName(), shown);
    QVERIFY(QFileInfo(shown).fileName().startsWith(QLatin1String("KestrovaViewer-")));
    QVERIFY(shown.endsWith(QLatin1String(".wav")));
    QCOMPARE(QFileInfo(shown).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    const QByteArray written = readFile(shown);
    QVERIFY(written.size() > 44 + 31250 * 9);
    QVERIFY(written == expected.data());
    // Rendering again writes the same file, and the file goes with the view.
    child<QPushButton>(m_view, "processButton")->click();
    QCOMPARE(m_view->outputFileName(), shown);
    QCOMPARE(soundFiles(), QStringList{QFileInfo(shown).fileName()});

    // The three sources give three different renderings: the table tells them apart.
    QBuffer rootOnly;
    rootOnly.open(QIODevice::WriteOnly);
    QVERIFY(renderSimulation(m_window->track(), loadDeviceConfig({m_root, {}, {}}), rootOnly).ok);
    QCOMPARE(written == rootOnly.data(), !useSelected && !useAudio);
    delete m_window;
    m_window = nullptr;
    QVERIFY(soundFiles().isEmpty());
}

void TestSimulationView::processWithoutSamplesDoesNothing()
{
    createWindow();
    child<QPushButton>(m_view, "processButton")->click();
    QCOMPARE(QFileInfo(m_view->outputFileName()).size(), qint64(0));
    QVERIFY(!child<QPushButton>(m_view, "playButton")->isEnabled());
}

void TestSimulationView::playbackFollowsAndSetsTheMediaCursor()
{
    createWindow();
    loadTrack();
    const double first = m_window->sampleAt(0).trackTime;
    m_dock->show();
    QVERIFY(m_window->mediaCursorActive());
    VlcMediaPlayer *player = m_view->mediaPlayer();

    // Process starts the playback; the cursor runs from the first sample on.
    child<QPushButton>(m_view, "processButton")->click();
    QVERIFY(child<QPushButton>(m_view, "playButton")->isEnabled());
    QTRY_COMPARE_WITH_TIMEOUT(child<QSlider>(m_view, "positionSlider")->maximum(), 1000, StartTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(m_window->mediaTime() > first + 0.3, StartTimeout);
    m_window->requestMediaPause();
    QTRY_COMPARE(player->state(), VlcMediaPlayer::Paused);
    QCOMPARE(m_window->mediaTime(), player->time() / 1000.0 + first);

    // The media cursor moved elsewhere seeks the audio, counted from the first sample.
    m_window->setMediaTime(first + 3.5);
    QCOMPARE(player->time(), 3500);
    QCOMPARE(child<QSlider>(m_view, "positionSlider")->value(), 350);

    // Hiding pauses the audio and hides the media cursor.
    m_view->play();
    QTRY_COMPARE_WITH_TIMEOUT(player->state(), VlcMediaPlayer::Playing, StartTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(player->time() > 3600, StartTimeout);
    m_dock->hide();
    QVERIFY(!m_window->mediaCursorActive());
    QTRY_COMPARE(player->state(), VlcMediaPlayer::Paused);
}

QTEST_MAIN(TestSimulationView)
#include "test_simulationview.moc"
