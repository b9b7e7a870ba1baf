// A whole optimiser run (67 600 candidates, 120 s of simulation) from the exit of the generated
// wingsuit flight, scoring the PPC window's distance with its default limits: the search at 1,
// 2 and 8 threads against the plain single-threaded implementation in the same run. The plain
// run and the search in exact mode must find the same flight; the fast search may differ in
// the last digits of its scores, which can steer it elsewhere.
#include "bench/plainoptimiser.h"
#include "scoring/flightbatch.h"
#include "scoring/flightscorers.h"
#include "scoring/optimiser.h"
#include "tools/trackgen/trackgenerator.h"
#include "track/trackloader.h"
#include "track/trackqueries.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr quint32 Seed = 1;
const WindowLimits Window; // 2500 m to 1500 m
const WindowMeasure Measure = WindowMeasure::Distance;

const TrackSample &exitSample()
{
    static const TrackSample exit = [] {
        MemoryTrackValueStore values;
        const TrackData track = readTrack(generateTrackCsv(TrackGenOptions()), QStringLiteral("bench"), true,
                                          values, PipelineSettings())
                                    .track;
        return sampleAtTime(track, 0);
    }();
    return exit;
}

OptimiserSettings settings(int threads, OptimiserSettings::Arithmetic arithmetic)
{
    OptimiserSettings s;
    s.simulationTime = 120;
    s.bottom = Window.bottom;
    s.seed = Seed;
    s.threads = threads;
    s.arithmetic = arithmetic;
    return s;
}

// kB of the process from /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

// Makes the peak resident size start again from the current one.
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double plainScore = -1; // the plain run's best, for the exact search to match

void BM_PlainOptimiser(benchmark::State &state)
{
    PlainOptimiserResult r;
    for (auto _ : state)
        r = plainOptimise(exitSample(), AeroParameters(), 120, Window, Measure, Seed);
    plainScore = r.score;
    state.counters["candidates/s"] = benchmark::Counter(r.candidates, benchmark::Counter::kIsRate);
    state.counters["steps/candidate"] = double(r.steps) / r.candidates;
    state.counters["best_m"] = r.score;
}
BENCHMARK(BM_PlainOptimiser)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

const char *isaName(FlightBatch::Isa isa)
{
    return isa == FlightBatch::Isa::Avx512 ? "avx512" : isa == FlightBatch::Isa::Avx2 ? "avx2" : "portable";
}

void runSearch(benchmark::State &state, OptimiserSettings::Arithmetic arithmetic,
               FlightBatch::Isa isa = FlightBatch::bestIsa())
{
    if (!FlightBatch::available(isa)) {
        state.SkipWithError("not available on this processor");
        return;
    }
    const TrackSample &exit = exitSample();
    const FlightScorer scorer = windowFlightScorer(Window, Measure, false);
    OptimiserSettings s = settings(int(state.range(0)), arithmetic);
    s.isa = isa;
    const long before = statusKb("VmRSS");
    const bool peak = resetPeakMemory();
    OptimiserResult r;
    for (auto _ : state)
        r = optimiseFlight(exit, s, scorer);
    state.counters["candidates/s"] = benchmark::Counter(r.candidates, benchmark::Counter::kIsRate);
    state.counters["best_m"] = r.best.score;
    if (peak)
        state.counters["peak_above_MB"] = double(statusKb("VmHWM") - before) / 1024;
    if (arithmetic == OptimiserSettings::Arithmetic::Exact)
        state.counters["same_as_plain"] = r.best.score == plainScore;
}

void BM_Optimiser(benchmark::State &state)
{
    runSearch(state, OptimiserSettings::Arithmetic::Fast);
    state.SetLabel(isaName(FlightBatch::bestIsa()));
}
BENCHMARK(BM_Optimiser)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The same on the narrower instruction sets, as on processors without the widest one.
void BM_OptimiserIsa(benchmark::State &state)
{
    const auto isa = FlightBatch::Isa(state.range(1));
    runSearch(state, OptimiserSettings::Arithmetic::Fast, isa);
    state.SetLabel(isaName(isa));
}
BENCHMARK(BM_OptimiserIsa)
    ->ArgNames({"threads", "isa"})
    ->ArgsProduct({{2, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_OptimiserExact(benchmark::State &state)
{
    runSearch(state, OptimiserSettings::Arithmetic::Exact);
}
BENCHMARK(BM_OptimiserExact)
    ->ArgName("threads")
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The batch integration alone on each instruction set this processor has: what a run costs
// elsewhere. Candidates of the first level, flown to the PPC bottom.
void BM_FlightBatch(benchmark::State &state)
{
    const auto isa = FlightBatch::Isa(state.range(0));
    if (!FlightBatch::available(isa)) {
        state.SkipWithError("not available on this processor");
        return;
    }
    const FlightStart start = flightStart(exitSample(), AeroParameters(), Window.bottom, 513);
    SeededDraws draws(Seed);
    std::vector<LiftProfile> profiles;
    for (int i = 0; i < FlightBatch::Lanes; ++i)
        profiles.push_back(randomProfile(513, 5, 0, 0.5, draws));
    const double *p[FlightBatch::Lanes];
    for (int i = 0; i < FlightBatch::Lanes; ++i)
        p[i] = profiles[size_t(i)].data();
    FlightBatch batch;
    long steps = 0;
    for (auto _ : state) {
        batch.fly(start, p, FlightBatch::Lanes, isa);
        for (int l = 0; l < FlightBatch::Lanes; ++l)
            steps += batch.path(l).rows - 1;
    }
    state.counters["ns/step"] =
        benchmark::Counter(double(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(isa == FlightBatch::Isa::Avx512 ? "avx512"
                   : isa == FlightBatch::Isa::Avx2 ? "avx2"
                                                   : "portable");
}
BENCHMARK(BM_FlightBatch)->ArgName("isa")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
