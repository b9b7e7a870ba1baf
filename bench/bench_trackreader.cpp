#include "track/isotime.h"
#include "track/trackreader.h"

#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

// One hour at 10 Hz in the receiver's layout (36 000 rows, about 4 MB), with the number
// widths the receiver writes. A plain random walk is enough here: the reader's cost does
// not depend on the flight making sense.
const QByteArray &hourAt10Hz()
{
    static const QByteArray bytes = [] {
        QByteArray out = "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
                         ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n";
        QRandomGenerator random(1);
        const QDateTime start(QDate(2019, 5, 10), QTime(12, 34, 56, 200), Qt::UTC);
        double lat = 47.392154, lon = 8.542863, hMSL = 4012.5;
        for (int i = 0; i < 36000; ++i) {
            const double velN = 40 * random.generateDouble() - 20, velE = 40 * random.generateDouble() - 20;
            const double velD = 30 * random.generateDouble() - 5;
            lat += velN * 1e-6;
            lon += velE * 1e-6;
            hMSL -= velD * 0.1;
            out += isoUtcText(start.addMSecs(100 * i)).toLatin1() + ',' + QByteArray::number(lat, 'f', 7) +
                   ',' + QByteArray::number(lon, 'f', 7) + ',' + QByteArray::number(hMSL, 'f', 3) + ',' +
                   QByteArray::number(velN, 'f', 3) + ',' + QByteArray::number(velE, 'f', 3) + ',' +
                   QByteArray::number(velD, 'f', 3) + ',' +
                   QByteArray::number(2 + random.generateDouble(), 'f', 3) + ',' +
                   QByteArray::number(3 + random.generateDouble(), 'f', 3) + ',' +
                   QByteArray::number(0.5 + random.generateDouble(), 'f', 3) + ',' +
                   QByteArray::number(360 * random.generateDouble(), 'f', 5) + ',' +
                   QByteArray::number(random.generateDouble(), 'f', 5) + ",3," +
                   QByteArray::number(6 + random.bounded(9)) + '\n';
        }
        return out;
    }();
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
    state.counters["rows"] = 36000;
}

void BM_readTrackSamples(benchmark::State &state)
{
    const QByteArray &bytes = hourAt10Hz();
    for (auto _ : state)
        benchmark::DoNotOptimize(readTrackSamples(bytes));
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

BENCHMARK(BM_readTrackSamples)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_naiveReader)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
