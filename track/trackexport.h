#pragma once

#include "track/unitsystem.h"
#include "track/tracksample.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <limits>

class PlotValue;

// The stretch of a track that the views show: the samples whose trackTime lies within
// [lower, upper], ends included, in track order.
struct ExportRange
{
    double lower;
    double upper;
    bool contains(double trackTime) const { return lower <= trackTime && trackTime <= upper; }
    // Every sample with a trackTime (not a NaN).
    static ExportRange wholeTrack()
    {
        return {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    }
};

// What the columns of a plot export are: the x-axis value (required), the plot's y values (only
// those with `visible` set are written, in list order), and the unit system of the numbers.
struct PlotExportColumns
{
    const PlotValue *xValue = nullptr;
    QVector<PlotValue *> yValues;
    UnitSystem units = Metric;
};

// The outcome of writing an export file; an empty error means it was written completely.
struct ExportResult
{
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// The file contents. The KML placemark is named `name`.
QByteArray kmlText(const TrackData &track, const ExportRange &range, const QString &name);
QByteArray plotCsvText(const TrackData &track, const ExportRange &range, const PlotExportColumns &columns);
QByteArray trackCsvText(const TrackData &track, const ExportRange &range);

// Replace fileName with the export. The KML placemark takes the file's name up to its first dot.
ExportResult exportKml(const QString &fileName, const TrackData &track, const ExportRange &range);
ExportResult exportPlotCsv(const QString &fileName, const TrackData &track, const ExportRange &range,
                           const PlotExportColumns &columns);
ExportResult exportTrackCsv(const QString &fileName, const TrackData &track, const ExportRange &range);
