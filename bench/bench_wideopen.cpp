// The wide-open races on the one-hour 10 Hz recording: the map annotation of a 10 km lane at
// every zoom, through the real map page's channel, and the core searches behind the form.
#include "app/mainwindow.h"
#include "bench/windowbench.h"
#include "scoring/lanefinish.h"
#include "scoring/wideopendistancescoring.h"
#include "scoring/wideopenmarks.h"
#include "scoring/wideopenspeedscoring.h"
#include "track/trackqueries.h"
#include "views/mapcore.h"
#include "views/mapgeometry.h"
#include "views/mapview.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

// The window with the map page ready and the Scoring dock shown, the hour loaded, and both
// races' lanes placed on its flight: R where the pilot is 60 s after exit, the start 10 km back
// towards the exit, so that the speed race walks to a finish and the distance race measures.
struct Fixture
{
    std::unique_ptr<MainWindow> window{new MainWindow};
    MapView *view = nullptr;
    bool ready = false;

    explicit Fixture(const QString &hourPath)
    {
        view = window->findChild<MapView *>();
        auto *dock = qobject_cast<QDockWidget *>(view->parentWidget());
        dock->setFloating(true);
        dock->resize(800, 600);
        window->action(QStringLiteral("actionShowScoringView"))->setChecked(true);
        window->show();
        if (!waitFor([&] { return view->isPageReady(); }))
            return;
        window->importFile(hourPath);
        if (window->sampleCount() == 0)
            return;
        const TrackSample r = window->sampleAtTime(60);
        const TrackSample exit = window->sampleAtTime(0);
        const double bearing = positionAzimuth({r.lat, r.lon}, {exit.lat, exit.lon});
        for (int mode : {3, 4}) {
            auto *race = qobject_cast<WideOpenScoring *>(window->scoringMethodAt(mode));
            race->setReferencePoint(r.lat, r.lon);
            race->setBearing(bearing);
            race->setLaneLength(10000);
        }
        ready = window->scoringVisible();
    }

    WideOpenScoring *race(int mode) const
    {
        return qobject_cast<WideOpenScoring *>(window->scoringMethodAt(mode));
    }

    // A view of `span` degrees of latitude around R (and as much longitude).
    void frame(double span) const
    {
        const WideOpenLane &lane = race(3)->lane();
        view->boundsChanged(latLngMap(lane.endLatitude - span / 2, lane.endLongitude - span / 2),
                            latLngMap(lane.endLatitude + span / 2, lane.endLongitude + span / 2));
    }
};

Fixture *fixture = nullptr;

// The spans of the view, degrees of latitude: from a continent down to well past the map's
// closest zoom (about 1 cm per pixel at the smallest).
const double Spans[] = {20, 1, 0.1, 0.01, 1e-4, 1e-6};

// annotateMap as the map view calls it while it redraws: the race's result on the hour, the
// lane, its outline and the marks, and the emissions over the channel, which serialise them
// for the page.
void BM_annotateMap(benchmark::State &state)
{
    const int mode = int(state.range(0));
    fixture->frame(Spans[state.range(1)]);
    MapView *view = fixture->view;
    QSignalSpy lines(view->core(), &MapCore::addPolyline);
    QSignalSpy areas(view->core(), &MapCore::addPolygon);
    for (auto _ : state) {
        fixture->race(mode)->annotateMap(view);
        state.PauseTiming();
        QCoreApplication::processEvents(); // the page takes them, as between two redraws
        lines.clear();
        areas.clear();
        state.ResumeTiming();
    }
    fixture->race(mode)->annotateMap(view);
    int points = areas.isEmpty() ? 0 : areas.first().first().toList().size();
    for (const QList<QVariant> &line : lines)
        points += line.first().toList().size();
    state.counters["m/px"] = view->metersPerPixel();
    state.counters["points"] = points;
}

// The drawing alone, without the result or the channel.
void BM_marks(benchmark::State &state)
{
    fixture->frame(Spans[state.range(0)]);
    const double tolerance = fixture->view->metersPerPixel();
    const WideOpenLane lane = fixture->race(4)->lane();
    const WideOpenDistanceResult result = scoreWideOpenDistance(fixture->window->track(), lane);
    for (auto _ : state)
        benchmark::DoNotOptimize(wideOpenDistanceMarks(lane, result, tolerance));
    state.counters["m/px"] = tolerance;
}

// What the form computes on every update.
void BM_scoreWideOpenSpeed(benchmark::State &state)
{
    const TrackData &track = fixture->window->track();
    WideOpenLane lane = fixture->race(3)->lane();
    // A lane 20 to 30 km east of the exit, flown towards from behind its start by a pilot who
    // never gets there: the walk goes through every sample after exit.
    if (state.range(0) == 0) {
        const TrackSample exit = sampleAtTime(track, 0);
        const GeoPosition r = directPosition({exit.lat, exit.lon}, 90, 30000);
        lane.endLatitude = r.lat;
        lane.endLongitude = r.lon;
        lane.bearing = 270;
    }
    int walked = 0;
    for (int i = indexBefore(track, 0) + 1; i < track.size(); ++i)
        ++walked;
    for (auto _ : state)
        benchmark::DoNotOptimize(scoreWideOpenSpeed(track, lane));
    state.counters["finished"] = scoreWideOpenSpeed(track, lane).status == WideOpenStatus::Finished;
    state.counters["samplesAfterExit"] = walked;
}

// One projection onto the lane, for a position 2 km off it.
void BM_projectOntoLane(benchmark::State &state)
{
    const WideOpenLane lane = fixture->race(3)->lane();
    const GeoPosition start = laneStart(lane);
    const GeoPosition position =
        directPosition(directPosition(lane.end(), lane.bearing, 4000), lane.bearing + 90, 2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(projectOntoLane(start, lane.end(), position));
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir dir;
    prepareWindowBenchEnvironment(dir.path());
    QApplication app(argc, argv);
    const QString hourPath = writeHourTrack(dir.path());
    if (hourPath.isEmpty())
        return 1;
    Fixture window(hourPath);
    if (!window.ready) {
        std::fprintf(stderr, "the window, its map page or the hour did not come up\n");
        return 1;
    }
    fixture = &window;
    for (int mode : {3, 4}) {
        for (int span = 0; span < int(std::size(Spans)); ++span)
            benchmark::RegisterBenchmark(mode == 3 ? "BM_annotateMap/speed" : "BM_annotateMap/distance",
                                         BM_annotateMap)
                ->Args({mode, span})
                ->Unit(benchmark::kMillisecond);
    }
    for (int span = 0; span < int(std::size(Spans)); ++span)
        benchmark::RegisterBenchmark("BM_marks", BM_marks)->Arg(span)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_scoreWideOpenSpeed", BM_scoreWideOpenSpeed)
        ->ArgName("finishes")
        ->Arg(1)
        ->Arg(0)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_projectOntoLane", BM_projectOntoLane)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixture = nullptr;
    return 0;
}
