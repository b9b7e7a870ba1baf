// Rendering the audio simulation of a 10-minute track (18.75 million output samples) to a
// file, against sox writing a 10-minute 8-bit sine at the same rate in the same run.
#include "simulation/deviceconfig.h"
#include "simulation/rendersimulation.h"
#include "tools/trackgen/trackgenerator.h"
#include "track/trackloader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

// Ten minutes of a generated wingsuit recording at 5 Hz, read as the viewer reads it.
TrackData tenMinuteTrack()
{
    TrackGenOptions options;
    options.durationSeconds = 600.2; // 3 001 fixes: 600 s from the first to the last
    MemoryTrackValueStore values;
    return readTrack(generateTrackCsv(options), QStringLiteral("bench"), true, values, PipelineSettings())
        .track;
}

DeviceConfig benchConfig()
{
    DeviceConfig config;
    config.speechRate = 5000;
    config.speechEntries = {SpeechEntry{0, 1, 1}, SpeechEntry{2, 1, 2}};
    config.altStep = 1000;
    config.alarms = {AlarmEntry{2000000, 1, QString()}};
    return config;
}

// Linux reports ru_maxrss in kB, as the peak over the whole life of the process: it never falls,
// so it also covers generating and reading the track.
long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Track, configuration and temporary directory are set up before the loop, so only opening,
// rendering and closing are timed.
void BM_RenderTenMinutes(benchmark::State &state)
{
    const TrackData track = tenMinuteTrack();
    const DeviceConfig config = benchConfig();
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("out.wav")));
    for (auto _ : state) {
        // Every pass reuses the one path; Truncate empties what the pass before left there.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("cannot open the output file");
            return;
        }
        const SimulationRenderResult result = renderSimulation(track, config, file);
        // Closing before the result is checked puts the flush of buffered bytes inside the timing
        // and leaves the file closed for the next open.
        file.close();
        if (!result.ok) {
            state.SkipWithError("rendering failed");
            return;
        }
        // Assigned, not added up: the counter holds the last pass's count however many passes run.
        state.counters["samples"] = double(result.sampleCount);
    }
    state.counters["maxrss_kb"] = double(maxRssKb());
}
BENCHMARK(BM_RenderTenMinutes)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

void BM_SoxTenMinuteSine(benchmark::State &state)
{
    const QString sox = QStandardPaths::findExecutable(QStringLiteral("sox"));
    if (sox.isEmpty()) {
        state.SkipWithError("sox not found");
        return;
    }
    QTemporaryDir dir;
    // With -n sox reads no input, and synth makes the signal: 600 s at 31250 Hz is 18 750 000 mono
    // samples of one byte each.
    const QStringList args = {"-n",
                              "-r",
                              "31250",
                              "-b",
                              "8",
                              "-c",
                              "1",
                              "-e",
                              "unsigned-integer",
                              dir.filePath(QStringLiteral("out.wav")),
                              "synth",
                              "600",
                              "sine",
                              "440"};
    for (auto _ : state) {
        // execute blocks until sox exits and returns its exit code, or a negative value if it
        // crashed or could not start. Each pass therefore includes starting the process.
        if (QProcess::execute(sox, args) != 0) {
            state.SkipWithError("sox failed");
            return;
        }
    }
}
// Wall-clock time is needed here because sox works in a child process, whose CPU time is not
// counted as this one's.
BENCHMARK(BM_SoxTenMinuteSine)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
