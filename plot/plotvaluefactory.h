#pragma once

#include <QString>
#include <QVector>

class PlotValue;

// New plot values with their built-in settings; the caller owns them.
// The three x-axis values: PlotTime, PlotDistance2D, PlotDistance3D.
QVector<PlotValue *> createXAxisValues();
// The 23 plottable values in y index order, PlotElevation first.
QVector<PlotValue *> createYAxisValues();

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
