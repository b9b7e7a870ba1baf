// Logbook figures: importing a folder of five-minute tracks (tracks per second), and the
// logbook view's query over 10 000 rows. Inputs are generated at run time.
#include "logbook/trackstore.h"
#include "logbookrows.h"
#include "tools/trackgen/trackgenerator.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int FolderTracks = 500;
constexpr int LogbookRows = 10000;

// Five minutes of a wingsuit recording at 5 Hz, a different one for each seed.
QByteArray fiveMinuteTrack(int seed)
{
    TrackGenOptions options;
    options.durationSeconds = 5 * 60;
    options.seed = quint64(seed) + 1;
    options.startTime = options.startTime.addSecs(seed * 600);
    return generateTrackCsv(options);
}

struct Folder
{
    QTemporaryDir dir;
    qint64 bytes = 0;
    Folder()
    {
        for (int i = 0; i < FolderTracks; ++i) {
            QFile f(dir.filePath(QStringLiteral("in/%1.csv").arg(i, 4, 10, QLatin1Char('0'))));
            QDir().mkpath(QFileInfo(f).absolutePath());
            const QByteArray csv = fiveMinuteTrack(i);
            if (f.open(QIODevice::WriteOnly))
                f.write(csv);
            bytes += csv.size();
        }
    }
    QString input() const { return dir.filePath(QStringLiteral("in")); }
};

Folder &folder()
{
    static Folder f;
    return f;
}

// The floor under any import: reading every file and hashing it.
void BM_ReadAndHashFolder(benchmark::State &state)
{
    const QStringList files = QDir(folder().input()).entryList({QStringLiteral("*.csv")}, QDir::Files);
    for (auto _ : state) {
        for (const QString &name : files) {
            QFile f(QDir(folder().input()).filePath(name));
            f.open(QIODevice::ReadOnly);
            benchmark::DoNotOptimize(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5));
        }
    }
    state.SetItemsProcessed(state.iterations() * files.size());
    state.SetBytesProcessed(state.iterations() * folder().bytes);
}
BENCHMARK(BM_ReadAndHashFolder)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every track new: copy, row, references and metadata, one transaction per file. The argument
// is the number of reader threads ahead of the writer; 1, every file in turn, is the baseline.
void BM_ImportFolder(benchmark::State &state)
{
    ImportOptions options;
    options.readers = int(state.range(0));
    int failures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto base = std::make_unique<QTemporaryDir>();
        auto store = std::make_unique<TrackStore>();
        store->openDatabase(base->path());
        state.ResumeTiming();
        const FolderImportResult result = store->importFolder(folder().input(), options);
        failures += result.ok() ? 0 : 1;
        benchmark::DoNotOptimize(result.files.size());
        state.PauseTiming();
        store.reset();
        base.reset();
        state.ResumeTiming();
    }
    state.counters["failed_runs"] = failures;
    state.SetItemsProcessed(state.iterations() * FolderTracks);
    state.SetBytesProcessed(state.iterations() * folder().bytes);
}
BENCHMARK(BM_ImportFolder)
    ->ArgName("readers")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The same folder again into a logbook that holds it: only the lookups and the reading.
void BM_ReimportFolder(benchmark::State &state)
{
    QTemporaryDir base;
    TrackStore store;
    store.openDatabase(base.path());
    store.importFolder(folder().input(), ImportOptions());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.importFolder(folder().input(), ImportOptions()).files.size());
    state.SetItemsProcessed(state.iterations() * FolderTracks);
}
BENCHMARK(BM_ReimportFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

struct Logbook
{
    QTemporaryDir base;
    TrackStore store;
    Logbook()
    {
        store.openDatabase(base.path());
        insertLogbookRows(store, LogbookRows);
    }
};

Logbook &logbook()
{
    static Logbook l;
    return l;
}

void BM_FindTracks(benchmark::State &state, const char *text)
{
    const QString search = QString::fromUtf8(text);
    int rows = 0;
    for (auto _ : state) {
        const TrackRows found = logbook().store.findTracks(search);
        rows = found.rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}
BENCHMARK_CAPTURE(BM_FindTracks, all_10000_rows, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindTracks, one_word, "dropzone")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindTracks, two_words_few_rows, "jump 99")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
