// The optimiser behind its progress dialog in the main window, offscreen, on the generated
// wingsuit flight with the PPC distance defaults: how long the window's event loop went without
// turning while the search ran (a timer asks every 5 ms), and how soon a click on Abort ends the
// run. The uninterrupted run is also timed end to end, dialog and final trajectory included.
#include "app/mainwindow.h"
#include "bench/windowbench.h"
#include "scoring/ppcscoring.h"
#include "tools/trackgen/trackgenerator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

MainWindow *window = nullptr;

// Ticks on the window's thread while a run goes on: the longest gap between two of them, and a
// click on Abort once the search has done `abortAt` of its work (never when 0).
struct Watch
{
    explicit Watch(int abortAt) : abortAt(abortAt)
    {
        QObject::connect(&timer, &QTimer::timeout, [this] { tick(); });
        timer.start(5);
        clock.start();
    }
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            longestGap = std::max(longestGap, now - last);
        last = now;
        auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        if (abortAt > 0 && dialog && abortedAt < 0 && dialog->value() >= abortAt) {
            abortedAt = clock.nsecsElapsed();
            QTest::mouseClick(dialog->findChild<QPushButton *>(), Qt::LeftButton);
        }
    }
    int abortAt;
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longestGap = 0;
    qint64 abortedAt = -1;
};

void runWindowOptimiser(benchmark::State &state, int abortAt)
{
    auto *ppc = qobject_cast<PPCScoring *>(window->scoringMethodAt(0));
    ppc->setMeasure(PPCScoring::MeasureDistance);
    double longestGap = 0, abortToEnd = 0;
    for (auto _ : state) {
        Watch watch(abortAt);
        ppc->optimise();
        const qint64 end = watch.clock.nsecsElapsed();
        longestGap = std::max(longestGap, watch.longestGap / 1e6);
        if (watch.abortedAt >= 0)
            abortToEnd = std::max(abortToEnd, (end - watch.abortedAt) / 1e6);
        if (window->optimalTrack().isEmpty()) {
            state.SkipWithError("no optimal track");
            return;
        }
    }
    state.counters["longest_gap_ms"] = longestGap;
    if (abortAt > 0)
        state.counters["abort_to_end_ms"] = abortToEnd;
}

void BM_WindowOptimiser(benchmark::State &state)
{
    runWindowOptimiser(state, 0);
}
BENCHMARK(BM_WindowOptimiser)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_WindowOptimiserAbort(benchmark::State &state)
{
    runWindowOptimiser(state, 40000);
}
BENCHMARK(BM_WindowOptimiserAbort)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareWindowBenchEnvironment(home.path());
    QApplication app(argc, argv);

    const QString trackFile = home.filePath(QStringLiteral("wingsuit.csv"));
    QFile file(trackFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(generateTrackCsv(TrackGenOptions())) < 0)
        return 1;
    file.close();
    MainWindow mainWindow;
    window = &mainWindow;
    mainWindow.resize(1280, 800);
    mainWindow.show();
    mainWindow.importFile(trackFile);
    QApplication::processEvents();
    if (mainWindow.sampleCount() == 0)
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
