// Rendering the audio simulation of a 10-minute track (18.75 million output samples) to a
// file, against sox writing a 10-minute 8-bit sine at the same rate in the same run.
#include "simulation/deviceconfig.h"
#include "simulation/rendersimulation.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

#include <sys/resource.h>

namespace {

// 10 minutes at 5 Hz: a climb, then a glide with tones, callouts and spoken speeds.
TrackData tenMinuteTrack()
{
    TrackData track;
    const qint64 start = 1700000000000;
    const int n = 10 * 60 * 5;
    for (int i = 0; i <= n; ++i) {
        TrackSample s;
        s.time = QDateTime::fromMSecsSinceEpoch(start + i * 200, Qt::UTC);
        s.hasLatLon = true;
        s.lat = 47.0 + i * 1e-6;
        s.lon = 8.0;
        const bool climbing = i < n / 2;
        s.hMSL = climbing ? 500 + i * 1.6 : 2900 - (i - n / 2) * 1.5;
        s.velN = climbing ? 30 : 40 + 5 * std::sin(i / 50.0);
        s.velD = climbing ? -8 : 15 + 3 * std::cos(i / 70.0);
        s.heading = 10;
        track.append(s);
    }
    return track;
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

long maxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_RenderTenMinutes(benchmark::State &state)
{
    const TrackData track = tenMinuteTrack();
    const DeviceConfig config = benchConfig();
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("out.wav")));
    for (auto _ : state) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            state.SkipWithError("cannot open the output file");
            return;
        }
        const SimulationRenderResult result = renderSimulation(track, config, file);
        file.close();
        if (!result.ok) {
            state.SkipWithError("rendering failed");
            return;
        }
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
        if (QProcess::execute(sox, args) != 0) {
            state.SkipWithError("sox failed");
            return;
        }
    }
}
BENCHMARK(BM_SoxTenMinuteSine)->Unit(benchmark::kMillisecond)->MinTime(2)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
