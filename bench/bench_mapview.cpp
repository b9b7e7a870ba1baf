// The map view on a one-hour recording at 10 Hz: the C++ side of updateView (thinning, the
// bridge maps and sending them to the real page), the thinning alone, and the time from the
// window being shown to the map page being ready.
#include "app/mainwindow.h"
#include "bench/windowbench.h"
#include "views/mapcore.h"
#include "views/mapview.h"

#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

QString hourPath;

void runJs(MapView *view, const QString &script)
{
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &) { done = true; });
    waitFor([&] { return done; });
}

// A window with the map floating at 800 x 600, its page ready, the hour loaded and fitted.
struct MapFixture
{
    std::unique_ptr<MainWindow> window{new MainWindow};
    MapView *view = nullptr;
    qint64 shownToReadyMs = -1;

    MapFixture()
    {
        view = window->findChild<MapView *>();
        auto *dock = qobject_cast<QDockWidget *>(view->parentWidget());
        dock->setFloating(true);
        dock->resize(800, 600);
        QElapsedTimer timer;
        timer.start();
        window->show();
        waitFor([&] { return view->isPageReady(); });
        shownToReadyMs = timer.elapsed();
    }

    void loadHour()
    {
        window->importFile(hourPath);
        const MapBounds before = view->bounds();
        waitFor([&] { return view->bounds().swLat != before.swLat; });
    }

    // Path length on screen at the map's scale: the most points the path should carry.
    double pathPixels() const
    {
        const int last = window->sampleCount() - 1;
        return (window->sampleAt(last).distance2D - window->sampleAt(0).distance2D) / view->metersPerPixel();
    }
};

MapFixture *fixture = nullptr;

void reportPath(benchmark::State &state, int points)
{
    state.counters["samples"] = fixture->window->sampleCount();
    state.counters["points"] = points;
    state.counters["pathPixels"] = fixture->pathPixels();
    state.counters["pointsPerPixel"] = points / fixture->pathPixels();
    state.counters["m/px"] = fixture->view->metersPerPixel();
}

// updateView as the window calls it: thin, build the maps, emit over the channel (which
// serialises them for the page), the cursor, the annotations.
void BM_updateView(benchmark::State &state)
{
    const int zoomIn = int(state.range(0));
    MapView *view = fixture->view;
    QSignalSpy paths(view->core(), &MapCore::setData);
    if (zoomIn) {
        runJs(view, QStringLiteral("map.setZoom(map.getZoom() + %1)").arg(zoomIn));
        waitFor([&] { return !paths.isEmpty(); });
    }
    for (auto _ : state) {
        view->updateView();
        state.PauseTiming();
        QCoreApplication::processEvents(); // let the page take the path, as between two real calls
        state.ResumeTiming();
    }
    reportPath(state, paths.last().first().toList().size());
    if (zoomIn) {
        runJs(view, QStringLiteral("map.setZoom(map.getZoom() - %1)").arg(zoomIn));
        waitFor([&] { return paths.size() > 1; });
    }
}

// The thinning and the bridge maps alone, without the channel.
void BM_thinPath(benchmark::State &state)
{
    const TrackData &track = fixture->window->track();
    const double scale = fixture->view->metersPerPixel();
    int points = 0;
    for (auto _ : state) {
        const QVariantList list =
            latLngList(track, thinnedPathIndices(track, scale, fixture->window->viewLower(),
                                                 fixture->window->viewUpper()));
        points = list.size();
        benchmark::DoNotOptimize(list);
    }
    reportPath(state, points);
}

// Window shown to the map page's ready call, with the web engine already running.
void BM_shownToPageReady(benchmark::State &state)
{
    for (auto _ : state) {
        MapFixture warm;
        state.SetIterationTime(warm.shownToReadyMs / 1000.0);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    prepareWindowBenchEnvironment(dir.path());
    QApplication app(argc, argv);

    hourPath = writeHourTrack(dir.path());
    if (hourPath.isEmpty())
        return 1;

    {
        MapFixture cold;
        std::printf("window shown to map page ready, first page of the process: %lld ms\n",
                    static_cast<long long>(cold.shownToReadyMs));
        cold.loadHour();
        fixture = &cold;

        benchmark::RegisterBenchmark("BM_updateView", BM_updateView)
            ->ArgName("zoomIn")
            ->Arg(0)
            ->Arg(2)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_thinPath", BM_thinPath)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_shownToPageReady", BM_shownToPageReady)
            ->UseManualTime()
            ->Iterations(5)
            ->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        fixture = nullptr;
    }
    return 0;
}
