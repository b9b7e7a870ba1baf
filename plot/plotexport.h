#pragma once

#include "track/trackexport.h"
#include "track/unitsystem.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class PlotValue;

// What the columns of a plot export are: the x-axis value (required), the plot's y values (only
// those with `visible` set are written, in list order), and the unit system of the numbers.
struct PlotExportColumns
{
    const PlotValue *xValue = nullptr;
    QVector<PlotValue *> yValues;
    UnitSystem units = Metric;
};

// The plot CSV: a header of axis labels, then one line per sample in the range of the values
// as the plot shows them, in display units.
QByteArray plotCsvText(const TrackData &track, const ExportRange &range, const PlotExportColumns &columns);

// Replaces fileName with the plot CSV.
ExportResult exportPlotCsv(const QString &fileName, const TrackData &track, const ExportRange &range,
                           const PlotExportColumns &columns);
