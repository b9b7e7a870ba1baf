// The track views on one hour of a wingsuit recording at 10 Hz with the whole track in the view
// range, offscreen: a full redraw of each view, and a hover over the Top view (mark placement
// and the cursor redraw of every view listening). For scale: a plain QCustomPlot curve of the
// same 36 000 points replotted at the same size.
#include "app/mainwindow.h"
#include "bench/windowbench.h"

#include <QApplication>
#include <QDockWidget>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <qcustomplot.h>

#include <benchmark/benchmark.h>

namespace {

const QSize ViewSize(400, 400);

MainWindow *window = nullptr;

QCustomPlot *dockView(const char *name)
{
    auto *dock = window->findChild<QDockWidget *>(QLatin1String(name));
    return dock ? qobject_cast<QCustomPlot *>(dock->widget()) : nullptr;
}

void showDock(const char *name, bool shown)
{
    auto *dock = window->findChild<QDockWidget *>(QLatin1String(name));
    dock->setFloating(true);
    dock->setVisible(shown);
    dock->resize(ViewSize);
    QCoreApplication::processEvents();
}

const char *const allDocks[] = {"topView", "leftView", "frontView", "orthoView", "windView", "liftDragView"};

// All six, or as at first start: only the three projections. The map dock stays hidden: its
// web engine works in another process and would make every figure here depend on it.
void showDocks(bool all)
{
    for (int i = 0; i < 6; ++i)
        showDock(allDocks[i], all || i < 3);
    showDock("mapView", false);
}

void BM_plainCurveReplot(benchmark::State &state)
{
    QCustomPlot plot;
    plot.resize(ViewSize);
    QVector<double> t, x, y;
    for (int i = 0; i < window->sampleCount(); ++i) {
        const TrackSample &s = window->sampleAt(i);
        t.append(s.trackTime);
        x.append(s.east);
        y.append(s.north);
    }
    auto *curve = new QCPCurve(plot.xAxis, plot.yAxis);
    curve->setData(t, x, y, true);
    curve->rescaleAxes();
    for (auto _ : state)
        plot.replot();
    state.counters["points"] = window->sampleCount();
}

// A full redraw of one view, as updateView/updatePlot does it after a change of the data or
// the view range: only its dock is shown, and a resize event (to the size it has) asks it for
// the redraw without anything else in the window redrawing too.
void BM_fullRedraw(benchmark::State &state, int shownDock)
{
    for (int i = 0; i < 6; ++i)
        showDock(allDocks[i], i == shownDock);
    showDock("mapView", false);
    QCustomPlot *view = dockView(allDocks[shownDock]);
    for (auto _ : state) {
        QResizeEvent resize(view->size(), view->size());
        QApplication::sendEvent(view, &resize);
    }
    state.counters["points"] = view->plottable(0)->interface1D()->dataCount();
}

// Mouse moves between two points of the track in the Top view: every move places the mark
// somewhere else, which redraws the cursor in every visible view.
void BM_topViewHover(benchmark::State &state, bool allDocksShown)
{
    showDocks(allDocksShown);
    QCustomPlot *top = dockView("topView");
    QMetaObject::invokeMethod(top, "updateView", Qt::DirectConnection);
    auto *curve = qobject_cast<QCPCurve *>(top->plottable(0));
    QPoint positions[2];
    for (int k = 0; k < 2; ++k) {
        const auto it = curve->data()->at(curve->dataCount() * (k + 1) / 3);
        positions[k] =
            QPoint(qRound(top->xAxis->coordToPixel(it->key)), qRound(top->yAxis->coordToPixel(it->value)));
    }
    int k = 0;
    for (auto _ : state) {
        QMouseEvent move(QEvent::MouseMove, positions[k], top->mapToGlobal(positions[k]), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(top, &move);
        k = 1 - k;
    }
    state.counters["marked"] = window->hasMark();
}

BENCHMARK(BM_plainCurveReplot)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_fullRedraw, top, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_fullRedraw, side, 1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_fullRedraw, front, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_fullRedraw, ortho, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_fullRedraw, wind, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_fullRedraw, drag_polar, 5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_topViewHover, default_docks, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_topViewHover, all_views_shown, true)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareWindowBenchEnvironment(home.path());
    QApplication app(argc, argv);

    const QString path = writeHourTrack(home.path());
    if (path.isEmpty())
        return 1;

    MainWindow mainWindow;
    window = &mainWindow;
    mainWindow.show();
    mainWindow.importFile(path);
    if (mainWindow.sampleCount() == 0)
        return 1;
    mainWindow.zoomToExtent();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
