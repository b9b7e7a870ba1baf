/*
 * Builds the plot's CSV in memory, a header of axis labels and then a row per sample inside the
 * range, and hands the finished bytes to writeExportFile in one piece.
 */
#include "plot/plotexport.h"

#include "plot/plotvalue.h"

QByteArray plotCsvText(const TrackData &track, const ExportRange &range, const PlotExportColumns &columns)
{
    // Filtered once, so that the header and the rows walk the same list and their columns line up.
    QVector<const PlotValue *> shown;
    for (const PlotValue *v : columns.yValues) {
        if (v->visible)
            shown.append(v);
    }
    const UnitSystem units = columns.units;

    QByteArray out = columns.xValue->axisLabel(units).toUtf8();
    for (const PlotValue *v : shown)
        out += ',' + v->axisLabel(units).toUtf8();
    out += '\n';
    for (const TrackSample &s : track) {
        if (!range.contains(s.trackTime))
            continue;
        // Six significant digits: 12345.678 becomes 12345.7.
        out += QByteArray::number(columns.xValue->displayValue(s, units), 'g', 6);
        for (const PlotValue *v : shown)
            appendFixed(out, ',', v->displayValue(s, units), 6);
        out += '\n';
    }
    return out;
}

ExportResult exportPlotCsv(const QString &fileName, const TrackData &track, const ExportRange &range,
                           const PlotExportColumns &columns)
{
    return writeExportFile(fileName, plotCsvText(track, range, columns));
}
