// The scoring searches on one hour of a 10 Hz recording, beside reading that track with its
// derived quantities (what every score of a file costs anyway): the searches are meant to be
// a small part of a `kestrova-tool score` run.
#include "scoring/flaresearch.h"
#include "scoring/performancespan.h"
#include "scoring/speedinterval.h"
#include "scoring/windowsearch.h"
#include "tools/trackgen/trackgenerator.h"
#include "track/trackloader.h"
#include "track/trackqueries.h"
#include "views/windfit.h"

#include <benchmark/benchmark.h>

namespace {

const QByteArray &hourAt10Hz()
{
    static const QByteArray bytes = generateTrackCsv(largeTrackOptions());
    return bytes;
}

const QString Name = QStringLiteral("0123456789abcdef0123456789abcdef");

TrackData readHour()
{
    MemoryTrackValueStore values;
    return readTrack(hourAt10Hz(), Name, true, values, PipelineSettings()).track;
}

const TrackData &hourTrack()
{
    static const TrackData track = readHour();
    return track;
}

// The baseline: the file read as an import reads it.
void BM_ReadAndDerive(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readHour().constData());
}
BENCHMARK(BM_ReadAndDerive)->Unit(benchmark::kMillisecond);

void BM_LocateWindow(benchmark::State &state)
{
    const TrackData &track = hourTrack();
    for (auto _ : state)
        benchmark::DoNotOptimize(windowResult(locateWindow(track, WindowLimits()), false));
}
BENCHMARK(BM_LocateWindow)->Unit(benchmark::kMicrosecond);

void BM_BestSpeedInterval(benchmark::State &state)
{
    const TrackData &track = hourTrack();
    for (auto _ : state)
        benchmark::DoNotOptimize(bestSpeedInterval(track, sampleAtTime(track, 0), SpeedWindow()));
}
BENCHMARK(BM_BestSpeedInterval)->Unit(benchmark::kMicrosecond);

void BM_MeasurePerformance(benchmark::State &state)
{
    const TrackData &track = hourTrack();
    for (auto _ : state)
        benchmark::DoNotOptimize(measurePerformance(track, PerformanceTimes{5, 40}, false));
}
BENCHMARK(BM_MeasurePerformance)->Unit(benchmark::kMicrosecond);

void BM_FindFlare(benchmark::State &state)
{
    const TrackData &track = hourTrack();
    for (auto _ : state)
        benchmark::DoNotOptimize(findFlare(track, 0));
}
BENCHMARK(BM_FindFlare)->Unit(benchmark::kMicrosecond);

void BM_FitWindWholeTrack(benchmark::State &state)
{
    const TrackData &track = hourTrack();
    for (auto _ : state)
        benchmark::DoNotOptimize(fitWindInRange(track, -1e300, 1e300));
}
BENCHMARK(BM_FitWindWholeTrack)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
