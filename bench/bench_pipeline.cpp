#include "tools/trackgen/trackgenerator.h"
#include "track/geodesicfrompoint.h"
#include "track/trackgeodesy.h"
#include "track/trackloader.h"
#include "track/trackpipeline.h"
#include "track/trackqueries.h"
#include "track/trackreader.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

namespace {

// One hour of a wingsuit recording at 10 Hz (36 000 rows) from the track generator.
const QByteArray &hourAt10Hz()
{
    static const QByteArray bytes = generateTrackCsv(largeTrackOptions());
    return bytes;
}

const QString Name = QStringLiteral("0123456789abcdef0123456789abcdef");

// The reader alone: the baseline the pipeline's figures compare with.
void BM_Read(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(readTrackSamples(hourAt10Hz()));
}
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);

// The argument of the benchmarks below that take one: the pipeline's thread count.
PipelineSettings withThreads(const benchmark::State &state)
{
    PipelineSettings settings;
    settings.threads = int(state.range(0));
    return settings;
}

// 1 is the baseline each figure compares with.
void threadCounts(benchmark::internal::Benchmark *b)
{
    b->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The pipeline on a fresh copy of the read samples each time, as an import runs it (store on).
void timePipeline(benchmark::State &state, const TrackData &read)
{
    for (auto _ : state) {
        state.PauseTiming();
        TrackData track = read;
        track.detach();
        MemoryTrackValueStore values;
        state.ResumeTiming();
        runPipeline(track, Name, true, values, withThreads(state));
        benchmark::DoNotOptimize(track.constData());
    }
}

// Everything after reading.
void BM_Pipeline(benchmark::State &state)
{
    timePipeline(state, readTrackSamples(hourAt10Hz()).track);
}
BENCHMARK(BM_Pipeline)->Apply(threadCounts);

// The same on samples without lat/lon, whose positions are planar: everything but the geodesics.
void BM_PipelinePlanar(benchmark::State &state)
{
    TrackData read = readTrackSamples(hourAt10Hz()).track;
    for (TrackSample &s : read)
        s.hasLatLon = false;
    timePipeline(state, read);
}
BENCHMARK(BM_PipelinePlanar)->Apply(threadCounts);

// Reading and the pipeline, as the viewer loads a file.
void BM_ReadTrack(benchmark::State &state)
{
    QByteArray bytes = hourAt10Hz();
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        MemoryTrackValueStore values;
        benchmark::DoNotOptimize(readTrack(device, Name, true, values, withThreads(state)));
    }
}
BENCHMARK(BM_ReadTrack)->Apply(threadCounts);

// The recomputation behind a wind edit or the wind-adjustment toggle.
void BM_ComputeDerived(benchmark::State &state)
{
    MemoryTrackValueStore values;
    TrackData track = readTrackSamples(hourAt10Hz()).track;
    runPipeline(track, Name, true, values, PipelineSettings());
    PipelineSettings settings = withThreads(state);
    settings.windE = 3;
    settings.windN = -2;
    for (auto _ : state) {
        settings.windAdjustment = !settings.windAdjustment;
        computeDerived(track, Name, false, values, settings);
        benchmark::DoNotOptimize(track.constData());
    }
}
BENCHMARK(BM_ComputeDerived)->Apply(threadCounts);

// The floor under computeDerived: one geodesic inverse solution from the exit point per sample.
void BM_GeodesicFromExit(benchmark::State &state)
{
    MemoryTrackValueStore values;
    TrackData track = readTrackSamples(hourAt10Hz()).track;
    runPipeline(track, Name, true, values, PipelineSettings());
    const TrackSample exitPoint = sampleAtTime(track, 0);
    for (auto _ : state) {
        double sum = 0;
        for (const TrackSample &s : track)
            sum += geodesicVector(exitPoint, s, false).distance;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GeodesicFromExit)->Unit(benchmark::kMillisecond);

// The same as computeDerived makes them: a fix that repeats the last position (a receiver at
// rest) takes the last solution again.
void BM_GeodesicFromExitReused(benchmark::State &state)
{
    MemoryTrackValueStore values;
    TrackData track = readTrackSamples(hourAt10Hz()).track;
    runPipeline(track, Name, true, values, PipelineSettings());
    for (auto _ : state) {
        GeodesicFromPoint fromExit(sampleAtTime(track, 0));
        double sum = 0;
        for (const TrackSample &s : track)
            sum += fromExit.to(s).distance;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GeodesicFromExitReused)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
