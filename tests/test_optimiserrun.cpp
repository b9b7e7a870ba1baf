// The optimiser in the real main window: the Optimize buttons, the progress dialog while the
// search runs on other threads (pressed through, as a user presses Abort), the optimal track it
// hands on, the refusal of short simulation times, and the methods' scorers of compact flights.
#include "app/mainwindow.h"
#include "scoring/flarescoring.h"
#include "scoring/flightbatch.h"
#include "scoring/ppcscoring.h"
#include "scoring/scoringform.h"
#include "scoring/scoringview.h"
#include "scoring/speedscoring.h"
#include "tests/scoringtesting.h"
#include "tests/testfiles.h"

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <functional>

namespace {

// What the test saw of the progress dialog while the search ran.
struct DialogLook
{
    bool seen = false;
    QString firstLabel;
    QString lastLabel;
    QString cancelText;
    Qt::WindowModality modality = Qt::NonModal;
    int minimum = -1;
    int maximum = -1;
    int lastValue = 0;
    int ticks = 0;        // timer ticks the window's event loop delivered during the run
    bool pressed = false; // Abort was clicked
};

// Watches the active modal progress dialog every 10 ms and clicks its Abort button once
// pressWhen says so.
class DialogWatcher : public QObject
{
public:
    explicit DialogWatcher(std::function<bool(const DialogLook &)> pressWhen)
        : m_pressWhen(std::move(pressWhen))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogWatcher::look);
        m_timer.start(10);
    }
    DialogLook look_;

private:
    void look()
    {
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        DialogLook &d = look_;
        if (!d.seen) {
            d.seen = true;
            d.firstLabel = dialog->labelText();
            d.modality = dialog->windowModality();
            d.minimum = dialog->minimum();
            d.maximum = dialog->maximum();
            if (auto *button = dialog->findChild<QPushButton *>())
                d.cancelText = button->text();
        }
        ++d.ticks;
        d.lastLabel = dialog->labelText();
        d.lastValue = dialog->value();
        if (!d.pressed && m_pressWhen(d)) {
            d.pressed = true;
            QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
        }
    }
    std::function<bool(const DialogLook &)> m_pressWhen;
    QTimer m_timer;
};

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestOptimiserRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void abortThroughTheDialogLater_data();
    void abortThroughTheDialogLater();
    void abortAtOnce();
    void shortSimulationTimeGetsAMessage();
    void emptyTrackDoesNothing();
    void methodScorersEqualTrackScore();

private:
    ScoringForm *form(int mode) const { return m_window->findChild<ScoringView *>()->form(mode); }
    QPushButton *button(int mode, const char *name) const
    {
        return form(mode)->findChild<QPushButton *>(QLatin1String(name));
    }
    void load() { QVERIFY(loadTrack(m_window, m_divePath, Dive::exitRow)); }

    QTemporaryDir m_files;
    QString m_divePath;
    QScopedPointer<QTemporaryDir> m_logbook;
    MainWindow *m_window = nullptr;
};

void TestOptimiserRun::initTestCase()
{
    m_divePath = m_files.filePath(QStringLiteral("dive.csv"));
    QVERIFY(writeFile(m_divePath, Dive::csv()));
}

void TestOptimiserRun::init()
{
    m_logbook.reset(new QTemporaryDir);
    m_window = scoringWindow(*m_logbook, Metric);
}

void TestOptimiserRun::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestOptimiserRun::abortThroughTheDialogLater_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("PPC") << 0;
    QTest::newRow("speed") << 1;
    QTest::newRow("flare") << 5;
}

// Abort well into the search, once the label shows a best score: the window's event loop kept
// running all along, and the best flight so far becomes the optimal track.
void TestOptimiserRun::abortThroughTheDialogLater()
{
    QFETCH(int, mode);
    load();
    m_window->selectScoringMode(mode);
    QVERIFY(button(mode, "optimizeButton")->isEnabled());
    DialogWatcher watcher([](const DialogLook &d) {
        // Press on a later tick, so that the ticks seen prove the event loop ran during the
        // search however loaded the machine is.
        return d.ticks > 2 && d.lastValue > 2000
            && d.lastLabel.startsWith(QLatin1String("Optimizing (best score is "));
    });
    button(mode, "optimizeButton")->click();

    const DialogLook &d = watcher.look_;
    QVERIFY(d.seen);
    QVERIFY(d.pressed);
    QCOMPARE(d.firstLabel, QStringLiteral("Initializing..."));
    QCOMPARE(d.cancelText, QStringLiteral("Abort"));
    QCOMPARE(d.modality, Qt::WindowModal);
    QCOMPARE(d.minimum, 0);
    QCOMPARE(d.maximum, 75100);
    QVERIFY(d.lastLabel.endsWith(QLatin1String(")...")));
    QVERIFY(d.lastValue < 75100);
    QVERIFY(d.ticks > 2);

    // Aborted, the best flight so far is the optimal track, and the form scores it.
    QVERIFY(!m_window->optimalTrack().isEmpty());
    QCOMPARE(m_window->optimalTrack().first().trackTime, m_window->sampleAtTime(0).trackTime);
    QCOMPARE(m_window->scoredTrack(), int(MainWindow::OptimalTrack));
    QVERIFY(button(mode, "optimalButton")->isEnabled());
    QVERIFY(button(mode, "optimalButton")->isChecked());
    QVERIFY(m_window->scoringMethodAt(mode)->trackScore(m_window->optimalTrack()) > 0);
    QVERIFY(!m_window->findChild<QProgressDialog *>());
}

// Abort as soon as the dialog shows: a trajectory still comes of the candidates scored so far.
void TestOptimiserRun::abortAtOnce()
{
    load();
    DialogWatcher watcher([](const DialogLook &) { return true; });
    button(0, "optimizeButton")->click();
    QVERIFY(watcher.look_.pressed);
    QVERIFY(watcher.look_.lastValue < 75100);
    QVERIFY(!m_window->optimalTrack().isEmpty());
}

void TestOptimiserRun::shortSimulationTimeGetsAMessage()
{
    load();
    m_window->setSimulationTime(2);
    ModalCloser closer;
    button(0, "optimizeButton")->click();
    QCOMPARE(closer.closed, QStringList{QStringLiteral("QMessageBox Optimize")});
    QVERIFY(m_window->optimalTrack().isEmpty());
}

void TestOptimiserRun::emptyTrackDoesNothing()
{
    ModalCloser closer;
    m_window->scoringMethodAt(5)->optimise(); // the flare form's button is enabled without a track
    QVERIFY(closer.closed.isEmpty());
    QVERIFY(m_window->optimalTrack().isEmpty());
}

// Each method's scorer of compact flights gives the very score its trackScore gives the built
// trajectory, with its own parameters.
void TestOptimiserRun::methodScorersEqualTrackScore()
{
    load();
    qobject_cast<PPCScoring *>(m_window->scoringMethodAt(0))->setWindowLimits(2900, 3700);
    qobject_cast<SpeedScoring *>(m_window->scoringMethodAt(1))->setBottom(2800);
    qobject_cast<FlareScoring *>(m_window->scoringMethodAt(5))->setBottom(3000);
    const TrackSample exit = m_window->sampleAtTime(0);
    SeededDraws draws(9);
    std::vector<LiftProfile> profiles;
    for (int i = 0; i < FlightBatch::Lanes; ++i)
        profiles.push_back(randomProfile(257, 4, 0, 0.8, draws));
    const double *p[FlightBatch::Lanes];
    for (int i = 0; i < FlightBatch::Lanes; ++i)
        p[i] = profiles[size_t(i)].data();
    int nonZero = 0;
    for (int mode : {0, 1, 5}) {
        for (WindowMeasure measure : {WindowMeasure::Time, WindowMeasure::Distance, WindowMeasure::Speed}) {
            if (mode == 0)
                qobject_cast<PPCScoring *>(m_window->scoringMethodAt(0))->setMeasure(measure);
            ScoringMethod *method = m_window->scoringMethodAt(mode);
            const FlightScorer scorer = method->flightScorer();
            const FlightStart start = flightStart(exit, AeroParameters(), 2800, 257);
            FlightBatch batch;
            batch.fly(start, p, FlightBatch::Lanes);
            for (int l = 0; l < FlightBatch::Lanes; ++l) {
                const FlightPath path = batch.path(l);
                const double compact = scorer(path);
                QVERIFY(sameBits(compact, method->trackScore(buildTrajectory(path))));
                nonZero += compact != 0;
            }
        }
    }
    QVERIFY(nonZero > 30);
}

QTEST_MAIN(TestOptimiserRun)
#include "test_optimiserrun.moc"
