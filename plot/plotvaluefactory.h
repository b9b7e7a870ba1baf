#pragma once

#include <QString>
#include <QVector>

class PlotValue;

// New plot values with their built-in settings; the caller owns them.
// The three x-axis values: PlotTime, PlotDistance2D, PlotDistance3D.
QVector<PlotValue *> createXAxisValues();
// The 23 plottable values in y index order, PlotElevation first.
QVector<PlotValue *> createYAxisValues();

// A plottable value's action in the Left menu: the value's name (as plotValueName gives it),
// the action's text and tool tip (untranslated, context "MainWindow"; a null tool tip is Qt's
// default) and shortcut (null: none).
struct PlotValueMenuEntry
{
    const char *name;
    const char *text;
    const char *toolTip;
    const char *shortcut;
};
// One per plottable value, in y index order; made from the same list as createYAxisValues.
const QVector<PlotValueMenuEntry> &yAxisMenuEntries();

// The class name without its "Plot" prefix: "Elevation", "VerticalSpeed".
QString plotValueName(const PlotValue &value);
// The entry of values with that name (letter case ignored), or null.
PlotValue *findPlotValue(const QVector<PlotValue *> &values, const QString &name);

// All 26 values with their built-in settings, owned, for code that needs a plot's values
// without a plot (the command-line tool, tests).
struct PlotValueSet
{
    QVector<PlotValue *> xAxisValues = createXAxisValues();
    QVector<PlotValue *> yAxisValues = createYAxisValues();

    PlotValueSet() = default;
    PlotValueSet(const PlotValueSet &) = delete;
    PlotValueSet &operator=(const PlotValueSet &) = delete;
    ~PlotValueSet();
};
