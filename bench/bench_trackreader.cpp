#include "tools/trackgen/trackgenerator.h"
#include "track/trackreader.h"

#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// One hour of a wingsuit recording at 10 Hz: 36 000 rows, about 4 MB.
const QByteArray &hourAt10Hz()
{
    static const QByteArray bytes = generateTrackCsv(largeTrackOptions());
    return bytes;
}

// The obvious reader over the same bytes: text lines, QString::split, toDouble and
// QDateTime::fromString per field. Same column layout, fixed positions.
TrackData naiveRead(const QByteArray &bytes)
{
    TrackData track;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (int i = 2; i < lines.size(); ++i) {
        const QStringList cols = lines[i].split(QLatin1Char(','));
        if (cols.size() < 14)
            continue;
        TrackSample s;
        s.time = QDateTime::fromString(cols[0], Qt::ISODateWithMs);
        s.hasLatLon = true;
        s.lat = cols[1].toDouble();
        s.lon = cols[2].toDouble();
        s.hMSL = cols[3].toDouble();
        s.velN = cols[4].toDouble();
        s.velE = cols[5].toDouble();
        s.velD = cols[6].toDouble();
        s.hAcc = cols[7].toDouble();
        s.vAcc = cols[8].toDouble();
        s.sAcc = cols[9].toDouble();
        s.numSV = int(cols[13].toDouble());
        track.append(s);
    }
    for (TrackSample &s : track)
        s.trackTime = (s.time.toMSecsSinceEpoch() - track.first().time.toMSecsSinceEpoch()) / 1000.0;
    return track;
}

void setCounters(benchmark::State &state, const QByteArray &bytes)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
    state.counters["MB"] = bytes.size() / 1e6;
    state.counters["rows"] = bytes.count('\n') - 2;
}

// The argument is the thread count; 1 is the baseline the others compare with.
void BM_readTrackSamples(benchmark::State &state)
{
    const QByteArray &bytes = hourAt10Hz();
    for (auto _ : state)
        benchmark::DoNotOptimize(readTrackSamples(bytes, int(state.range(0))));
    setCounters(state, bytes);
}

void BM_naiveReader(benchmark::State &state)
{
    const QByteArray &bytes = hourAt10Hz();
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveRead(bytes));
    setCounters(state, bytes);
}

} // namespace

BENCHMARK(BM_readTrackSamples)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_naiveReader)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
