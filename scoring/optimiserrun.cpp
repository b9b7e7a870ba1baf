#include "scoring/optimiserrun.h"

#include "app/mainwindow.h"
#include "scoring/optimiser.h"
#include "scoring/scoringmethod.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTime>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// What the search thread tells the window: plain values, read by the window's timer.
struct SharedProgress
{
    std::atomic<int> value{0};
    std::atomic<int> generations{0};
    std::atomic<double> best{0};
    std::atomic<bool> abort{false};
    std::atomic<bool> done{false};
};

// How often the window shows the search's progress: well within the 100 ms in which a click
// on Abort or a repaint should be seen to work.
constexpr int PollMilliseconds = 25;

} // namespace

// The search runs on threads of its own while the window keeps its event loop: the dialog
// paints, follows the progress and takes Abort at once, the window behind it stays blocked.
void runOptimiser(ScoringMethod *method, MainWindow *mainWindow, double bottom)
{
    if (mainWindow->sampleCount() == 0)
        return;
    OptimiserSettings settings;
    settings.aero = {mainWindow->mass(),    mainWindow->planformArea(), mainWindow->minDrag(),
                     mainWindow->minLift(), mainWindow->maxLift(),      mainWindow->maxLD()};
    settings.simulationTime = mainWindow->simulationTime();
    settings.bottom = bottom;
    settings.seed = quint32(QTime::currentTime().msec());
    const QString refused = profileLayout(settings.simulationTime).error;
    if (!refused.isEmpty()) {
        QMessageBox::warning(mainWindow, MainWindow::tr("Optimize"), refused);
        return;
    }
    const TrackSample exit = mainWindow->sampleAtTime(0);
    const FlightScorer scorer = method->flightScorer();

    QProgressDialog dialog(MainWindow::tr("Initializing..."), MainWindow::tr("Abort"), 0, OptimiserWork,
                           mainWindow);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setMinimumDuration(0);
    dialog.setValue(0);

    SharedProgress shared;
    OptimiserResult result;
    QEventLoop loop;
    // Abort, and so does a dialog closed or rejected some other way: once it is gone nothing
    // could stop the search any more.
    QObject::connect(&dialog, &QProgressDialog::canceled, [&shared] { shared.abort = true; });
    QObject::connect(&dialog, &QDialog::rejected, [&shared] { shared.abort = true; });
    std::thread search([&] {
        result = optimiseFlight(exit, settings, scorer, [&shared](const OptimiserProgress &p) {
            shared.value = p.value;
            if (p.generationDone) {
                shared.best = p.best;
                ++shared.generations;
            }
            return !shared.abort;
        });
        shared.done = true;
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });

    int generationsShown = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (shared.done || dialog.wasCanceled())
            return;
        const int generations = shared.generations;
        if (generations != generationsShown) {
            generationsShown = generations;
            dialog.setLabelText(
                MainWindow::tr("Optimizing (best score is %1)...").arg(method->formatScore(shared.best)));
        }
        dialog.setValue(shared.value);
    });
    poll.start(PollMilliseconds);
    if (!shared.done)
        loop.exec();
    poll.stop();
    search.join();

    dialog.setValue(OptimiserWork);
    if (result.found)
        mainWindow->setOptimalTrack(result.trajectory);
    dialog.close();
}
