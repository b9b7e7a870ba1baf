/*
 * Times the text exporters on one synthetic hour of track: a plain stream-based CSV writer as
 * yardstick, then the track CSV, KML and plot CSV writers. Every benchmark takes its samples from
 * one shared track, which the first call builds and later calls return by reference, so the
 * timings compare like with like. Each writer returns its whole text in memory, and no file is
 * touched.
 */
#include "plot/plotexport.h"
#include "plot/plotvalue.h"
#include "plot/plotvaluefactory.h"
#include "track/isotime.h"
#include "track/trackexport.h"

#include <QRandomGenerator>
#include <QTextStream>

#include <benchmark/benchmark.h>

namespace {

const ExportRange WholeTrack = ExportRange::wholeTrack();

// One hour at 10 Hz (36 000 samples) with every field set; the writers' cost does not depend
// on the flight making sense.
const TrackData &hourAt10Hz()
{
    // The lambda runs once, on the first call, and the static keeps its result for the rest of the
    // process.
    static const TrackData track = [] {
        TrackData out;
        // A fixed seed gives the same samples in every run, so the length of the exported text,
        // and with it the work, stays comparable between runs.
        QRandomGenerator random(1);
        const QDateTime start(QDate(2019, 5, 10), QTime(12, 34, 56, 200), Qt::UTC);
        for (int i = 0; i < 36000; ++i) {
            TrackSample s;
            // Steps of 100 ms make 10 Hz. The last offset is 100 * 35999 = 3,599,900 ms, which
            // fits an int, and puts the last sample at 13:34:56.100.
            s.time = start.addMSecs(100 * i);
            s.hasLatLon = true;
            s.lat = 47.39 + 0.01 * random.generateDouble();
            s.lon = 8.54 + 0.01 * random.generateDouble();
            s.hMSL = 4000 * random.generateDouble();
            double *fields[] = {&s.velN,
                                &s.velE,
                                &s.velD,
                                &s.hAcc,
                                &s.vAcc,
                                &s.sAcc,
                                &s.heading,
                                &s.cAcc,
                                &s.east,
                                &s.north,
                                &s.elevation,
                                &s.distance2D,
                                &s.distance3D,
                                &s.curvature,
                                &s.acceleration,
                                &s.accForward,
                                &s.accRight,
                                &s.accDown,
                                &s.accMagnitude,
                                &s.liftCoefficient,
                                &s.dragCoefficient,
                                &s.airVelE,
                                &s.airVelN,
                                &s.course,
                                &s.courseRate};
            // Values run from -100 up to just below 100, so the writers meet both signs and
            // varying digit counts.
            for (double *f : fields)
                *f = 200 * random.generateDouble() - 100;
            s.numSV = 6 + int(random.bounded(9));
            // Runs from -60 s at the first sample to 3539.9 s at the last, so the track has times
            // on both sides of zero.
            s.trackTime = 0.1 * i - 60;
            out.append(s);
        }
        return out;
    }();
    return track;
}

// The obvious track CSV writer, for comparison: a text stream and QString::number per field.
QByteArray naiveTrackCsv(const TrackData &track)
{
    QString text;
    QTextStream out(&text);
    out << "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
        << ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n";
    for (const TrackSample &s : track) {
        // Each row must match the 14 columns of the header. The double comma after cAcc leaves
        // gpsFix empty and keeps numSV in the last column.
        out << isoUtcText(s.time) << ',' << QString::number(s.lat, 'f', 7) << ','
            << QString::number(s.lon, 'f', 7) << ',' << QString::number(s.hMSL, 'f', 3) << ','
            << QString::number(s.velN, 'f', 2) << ',' << QString::number(s.velE, 'f', 2) << ','
            << QString::number(s.velD, 'f', 2) << ',' << QString::number(s.hAcc, 'f', 3) << ','
            << QString::number(s.vAcc, 'f', 3) << ',' << QString::number(s.sAcc, 'f', 2) << ','
            << QString::number(s.heading, 'f', 5) << ',' << QString::number(s.cAcc, 'f', 5) << ",," << s.numSV
            << '\n';
    }
    out.flush();
    return text.toUtf8();
}

void BM_TrackCsvNaive(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(naiveTrackCsv(hourAt10Hz()));
}
BENCHMARK(BM_TrackCsvNaive)->Unit(benchmark::kMillisecond);

void BM_TrackCsv(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(trackCsvText(hourAt10Hz(), WholeTrack));
}
BENCHMARK(BM_TrackCsv)->Unit(benchmark::kMillisecond);

void BM_Kml(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(kmlText(hourAt10Hz(), WholeTrack, QStringLiteral("flight")));
}
BENCHMARK(BM_Kml)->Unit(benchmark::kMillisecond);

// Arg: 1 = only Elevation shown (the first start), 23 = every plot value shown.
void BM_PlotCsv(benchmark::State &state)
{
    PlotValueSet values;
    // Sets the flag on every value, so visibility from construction doesn't matter: Arg(1) leaves
    // only index 0 visible.
    for (int i = 0; i < values.yAxisValues.size(); ++i)
        values.yAxisValues[i]->visible = i < state.range(0);
    // Built before the loop, so that only the writing is timed.
    const PlotExportColumns columns{values.xAxisValues.first(), values.yAxisValues, Metric};
    for (auto _ : state)
        benchmark::DoNotOptimize(plotCsvText(hourAt10Hz(), WholeTrack, columns));
}
BENCHMARK(BM_PlotCsv)->Arg(1)->Arg(23)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
