// The data plot's hot paths on one hour of a 10 Hz wingsuit recording with six values shown,
// offscreen: a cursor update from a mouse move, a wheel-zoom range change and a full rebuild.
// The full replot of the whole plot is the baseline the buffered cursor layer is measured
// against.
#include "app/mainwindow.h"
#include "bench/windowbench.h"
#include "plot/dataplot.h"
#include "plot/plotreadout.h"
#include "plot/readouttip.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWheelEvent>

#include <benchmark/benchmark.h>

namespace {

MainWindow *window = nullptr;

DataPlot *plot()
{
    return window->dataPlot();
}

QPoint plotPoint(double fraction)
{
    const QRect rect = plot()->axisRect()->rect();
    return QPoint(rect.left() + int(fraction * rect.width()), rect.center().y());
}

void moveMouse(const QPoint &pos)
{
    QMouseEvent event(QEvent::MouseMove, pos, plot()->mapToGlobal(pos), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(plot(), &event);
}

void wheel(const QPoint &pos, int delta)
{
    QWheelEvent event(QPointF(pos), QPointF(plot()->mapToGlobal(pos)), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(plot(), &event);
}

// A mouse move over the plot: mark, overlay rebuild, overlay-only replot, readout, and the
// repaint it schedules.
void BM_CursorUpdate(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        moveMouse(plotPoint(0.2 + 0.6 * (i++ % 97) / 97.0));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_CursorUpdate)->Unit(benchmark::kMillisecond);

// The same without the readout: the mark placed from elsewhere while the mouse is off the axis
// rectangle (as when a video drives the cursor).
void BM_MarkUpdate(benchmark::State &state)
{
    moveMouse(QPoint(plotPoint(0.5).x(), plot()->axisRect()->top() - 5));
    const double lower = window->viewLower();
    const double span = window->viewUpper() - lower;
    int i = 0;
    for (auto _ : state) {
        window->placeMark(lower + span * (0.2 + 0.6 * (i++ % 97) / 97.0));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_MarkUpdate)->Unit(benchmark::kMillisecond);

// A mouse move while measuring over most of the hour: the range readout's statistics run
// over every sample of the span.
void BM_MeasureDrag(benchmark::State &state)
{
    window->action(QStringLiteral("actionMeasure"))->trigger();
    const QPoint start = plotPoint(0.05);
    QMouseEvent press(QEvent::MouseButtonPress, start, plot()->mapToGlobal(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(plot(), &press);
    int i = 0;
    for (auto _ : state) {
        const QPoint pos = plotPoint(0.8 + 0.15 * (i++ % 97) / 97.0);
        QMouseEvent move(QEvent::MouseMove, pos, plot()->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(plot(), &move);
        QApplication::processEvents();
    }
    QMouseEvent release(QEvent::MouseButtonRelease, start, plot()->mapToGlobal(start), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot(), &release);
    window->action(QStringLiteral("actionPan"))->trigger();
}
BENCHMARK(BM_MeasureDrag)->Unit(benchmark::kMillisecond);

PlotReadoutValues readoutValues()
{
    return {plot()->xAxisValues(), plot()->yAxisValues(), plot()->xQuantity(),
            UnitSystem(window->unitSystem())};
}

// The readout alone: building its text.
void BM_CursorReadoutText(benchmark::State &state)
{
    const PlotReadoutValues values = readoutValues();
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cursorReadoutText(window->track(), values, -100 + (i++ % 97)));
}
BENCHMARK(BM_CursorReadoutText)->Unit(benchmark::kMillisecond);

// Showing a readout that changes on every call, with its repaint, through show(position, text).
template <typename Show> void showReadouts(benchmark::State &state, Show show)
{
    const PlotReadoutValues values = readoutValues();
    const QString texts[] = {cursorReadoutText(window->track(), values, -100),
                             cursorReadoutText(window->track(), values, 100)};
    const QPoint pos = plot()->mapToGlobal(plotPoint(0.5));
    int i = 0;
    for (auto _ : state) {
        show(pos, texts[i++ % 2]);
        QApplication::processEvents();
    }
}

// A tool tip label lays the same rich text out several times per change: the baseline for the
// plot's own readout window.
void BM_ToolTipShow(benchmark::State &state)
{
    showReadouts(state, [](const QPoint &pos, const QString &text) { QToolTip::showText(pos, text); });
    QToolTip::hideText();
}
BENCHMARK(BM_ToolTipShow)->Unit(benchmark::kMillisecond);

void BM_ReadoutTipShow(benchmark::State &state)
{
    ReadoutTip tip;
    showReadouts(state, [&tip](const QPoint &pos, const QString &text) { tip.showText(pos, text); });
}
BENCHMARK(BM_ReadoutTipShow)->Unit(benchmark::kMillisecond);

// The baseline: what every cursor update would cost if it replotted every layer.
void BM_FullReplot(benchmark::State &state)
{
    for (auto _ : state) {
        plot()->replot(QCustomPlot::rpImmediateRefresh);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_FullReplot)->Unit(benchmark::kMillisecond);

// One wheel notch, in and out in turn so the range stays put: range change, value-axis fit,
// full replot.
void BM_WheelZoom(benchmark::State &state)
{
    int i = 0;
    for (auto _ : state) {
        wheel(plotPoint(0.5), i++ % 2 ? -120 : 120);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WheelZoom)->Unit(benchmark::kMillisecond);

// A data change: every graph rebuilt from the whole track.
void BM_UpdatePlot(benchmark::State &state)
{
    for (auto _ : state) {
        plot()->updatePlot();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_UpdatePlot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareWindowBenchEnvironment(home.path());
    QApplication app(argc, argv);

    const QString trackFile = writeHourTrack(home.path());
    if (trackFile.isEmpty())
        return 1;
    MainWindow mainWindow;
    window = &mainWindow;
    mainWindow.resize(1280, 800);
    mainWindow.show();
    mainWindow.importFile(trackFile);
    // Elevation is shown at a first start; five more make six.
    for (const char *name : {"actionVerticalSpeed", "actionHorizontalSpeed", "actionTotalSpeed",
                             "actionDiveAngle", "actionGlideRatio"})
        mainWindow.action(QString::fromLatin1(name))->trigger();
    QApplication::processEvents();
    if (mainWindow.sampleCount() < 36000 || plot()->graphCount() < 6)
        return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
