#pragma once

#include "track/tracksample.h"

#include <QByteArray>
#include <QString>

#include <limits>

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

// The outcome of writing an export file; an empty error means it was written completely.
struct ExportResult
{
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// For the writers of export files: a separator and x in fixed-point notation appended to out.
void appendFixed(QByteArray &out, char separator, double x, int decimals);
// Replaces fileName with bytes, or leaves the old file when it cannot write them all.
ExportResult writeExportFile(const QString &fileName, const QByteArray &bytes);

// The file contents. The KML placemark is named `name`.
QByteArray kmlText(const TrackData &track, const ExportRange &range, const QString &name);
QByteArray trackCsvText(const TrackData &track, const ExportRange &range);

// Replace fileName with the export. The KML placemark takes the file's name up to its first dot.
ExportResult exportKml(const QString &fileName, const TrackData &track, const ExportRange &range);
ExportResult exportTrackCsv(const QString &fileName, const TrackData &track, const ExportRange &range);
