#include "track/isotime.h"
#include "track/trackloader.h"
#include "track/trackpipeline.h"
#include "track/trackreader.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// One hour at 10 Hz in the receiver's layout (36 000 rows): 40 minutes of climb in the
// aircraft, a minute of freefall, five minutes turning under canopy, then standing on the
// ground. The flight matters to the pipeline (exit search, turns to unwrap), so it is smooth.
const QByteArray &hourAt10Hz()
{
    static const QByteArray bytes = [] {
        QByteArray out = "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
                         ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n";
        const QDateTime start(QDate(2019, 5, 10), QTime(12, 0, 0, 0), Qt::UTC);
        double lat = 47.392154, lon = 8.542863, hMSL = 450;
        for (int i = 0; i < 36000; ++i) {
            const double t = i * 0.1;
            double speed = 0, direction = 0, velD = 0;
            if (t < 2400) { // climb in wide circles
                speed = 45;
                direction = t / 120;
                velD = -1.5;
            } else if (t < 2460) { // freefall
                speed = std::max(10.0, 45 - 2 * (t - 2400));
                direction = 20;
                velD = std::min(50.0, 9.80665 * (t - 2400) * 0.9);
            } else if (t < 2760) { // canopy, turning
                speed = 10;
                direction = 20 + (t - 2460) / 15;
                velD = 5;
            }
            const double velN = speed * std::cos(direction), velE = speed * std::sin(direction);
            lat += velN * 0.1 / 111200;
            lon += velE * 0.1 / 75300;
            hMSL = std::max(450.0, hMSL - velD * 0.1);
            out += isoUtcText(start.addMSecs(100 * i)).toLatin1() + ',' + QByteArray::number(lat, 'f', 7) +
                   ',' + QByteArray::number(lon, 'f', 7) + ',' + QByteArray::number(hMSL, 'f', 3) + ',' +
                   QByteArray::number(velN, 'f', 2) + ',' + QByteArray::number(velE, 'f', 2) + ',' +
                   QByteArray::number(velD, 'f', 2) + ",2.512,3.104,0.41,0.00000,0.00000,3,12\n";
        }
        return out;
    }();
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

// Everything after reading, as an import runs it (store on).
void BM_Pipeline(benchmark::State &state)
{
    const TrackData read = readTrackSamples(hourAt10Hz()).track;
    for (auto _ : state) {
        state.PauseTiming();
        TrackData track = read;
        track.detach();
        MemoryTrackValueStore values;
        state.ResumeTiming();
        runPipeline(track, Name, true, values, PipelineSettings());
        benchmark::DoNotOptimize(track.constData());
    }
}
BENCHMARK(BM_Pipeline)->Unit(benchmark::kMillisecond);

// Reading and the pipeline, as the viewer loads a file.
void BM_ReadTrack(benchmark::State &state)
{
    QByteArray bytes = hourAt10Hz();
    for (auto _ : state) {
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        MemoryTrackValueStore values;
        benchmark::DoNotOptimize(readTrack(device, Name, true, values, PipelineSettings()));
    }
}
BENCHMARK(BM_ReadTrack)->Unit(benchmark::kMillisecond);

// The recomputation behind a wind edit or the wind-adjustment toggle.
void BM_ComputeDerived(benchmark::State &state)
{
    MemoryTrackValueStore values;
    TrackData track = readTrackSamples(hourAt10Hz()).track;
    runPipeline(track, Name, true, values, PipelineSettings());
    PipelineSettings settings;
    settings.windE = 3;
    settings.windN = -2;
    for (auto _ : state) {
        settings.windAdjustment = !settings.windAdjustment;
        computeDerived(track, Name, false, values, settings);
        benchmark::DoNotOptimize(track.constData());
    }
}
BENCHMARK(BM_ComputeDerived)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
