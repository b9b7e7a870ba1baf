// The logbook view over 10 000 rows: a rebuild (updateView, what every change of the logbook
// costs) with the dock hidden and shown, the column sizing it ends with, the first fill of an empty table,
// and a keystroke in the search box. The logbook is generated at run time in a temporary base folder; the
// settings go to a private configuration folder so that the user's own are never touched.
#include "app/mainwindow.h"
#include "logbook/logbookview.h"
#include "logbookrows.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QLineEdit>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int LogbookRows = 10000;

struct Viewer
{
    QTemporaryDir base;
    std::unique_ptr<MainWindow> window;
    LogbookView *view = nullptr;
    QLineEdit *search = nullptr;
    QTableWidget *table = nullptr;

    Viewer()
    {
        QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
        settings.setValue(QStringLiteral("mainWindow/databasePath"), base.path());
        settings.sync();
        window = std::make_unique<MainWindow>();
        insertLogbookRows(window->trackStore(), LogbookRows);
        view = window->findChild<LogbookView *>();
        search = view->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
        table = view->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    }

    // Only the logbook dock: the others (the map's web engine above all) would time themselves.
    void setShown(bool shown)
    {
        for (QDockWidget *dock : window->findChildren<QDockWidget *>())
            dock->setVisible(dock->objectName() == QLatin1String("logbookView"));
        window->action(QStringLiteral("actionShowLogbookView"))->setChecked(shown);
        window->setVisible(shown);
        QApplication::processEvents();
    }
};

Viewer &viewer()
{
    static Viewer v;
    return v;
}

// A rebuild of a filled table: what every change of the logbook costs.
void BM_UpdateView(benchmark::State &state)
{
    Viewer &v = viewer();
    v.setShown(state.range(0) != 0);
    v.search->clear();
    v.view->updateView();
    for (auto _ : state) {
        v.view->updateView();
        // What the user waits for: the rebuild and the repaint that follows it.
        QApplication::processEvents();
    }
    state.counters["rows"] = v.table->rowCount();
    state.SetItemsProcessed(state.iterations() * v.table->rowCount());
}
BENCHMARK(BM_UpdateView)->ArgName("shown")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The part of every rebuild that sizes the columns to their contents: what it adds to
// BM_UpdateView above.
void BM_FitColumns(benchmark::State &state)
{
    Viewer &v = viewer();
    v.setShown(true);
    v.search->clear();
    v.view->updateView();
    for (auto _ : state)
        v.view->fitColumns();
    state.counters["rows"] = v.table->rowCount();
}
BENCHMARK(BM_FitColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first fill, into an empty table (at start, or after a search that found nothing):
// every cell is made.
void BM_FirstFill(benchmark::State &state)
{
    Viewer &v = viewer();
    v.setShown(true);
    v.search->clear();
    for (auto _ : state) {
        state.PauseTiming();
        v.table->setRowCount(0);
        QApplication::processEvents();
        state.ResumeTiming();
        v.view->updateView();
        QApplication::processEvents();
    }
    state.counters["rows"] = v.table->rowCount();
}
BENCHMARK(BM_FirstFill)->Unit(benchmark::kMillisecond)->UseRealTime();

// One keystroke per iteration, typing and deleting the last letter in turn: the first text
// matches every row, the second a few hundred, the third about a tenth, the fourth every
// row and a third in turn.
void BM_SearchKeystroke(benchmark::State &state, const char *shorter, const char *longer)
{
    Viewer &v = viewer();
    v.setShown(true);
    v.search->setText(QString::fromUtf8(shorter));
    QApplication::processEvents();
    bool typed = false;
    int rows = 0;
    for (auto _ : state) {
        typed = !typed;
        v.search->setText(QString::fromUtf8(typed ? longer : shorter));
        QApplication::processEvents();
        rows += v.table->rowCount();
    }
    state.counters["rows_mean"] = benchmark::Counter(rows, benchmark::Counter::kAvgIterations);
    v.search->clear();
}
BENCHMARK_CAPTURE(BM_SearchKeystroke, every_row, "jum", "jump")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_SearchKeystroke, few_rows, "jump 99", "jump 999")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_SearchKeystroke, tenth, "jump 1", "jump 12")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// Typing a digit after "jump " (whose empty second word matches every row) and deleting it
// again: every row, then about a third, then every row again.
BENCHMARK_CAPTURE(BM_SearchKeystroke, every_row_and_back, "jump ", "jump 9")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Private settings and the offscreen platform unless the caller chose one.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", QDir(config.path()).filePath(QStringLiteral("config")).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    viewer().window.reset();
    return 0;
}
