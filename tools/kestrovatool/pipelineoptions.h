#pragma once

#include "track/pipelinesettings.h"
#include "track/tracksample.h"

#include <QCommandLineOption>
#include <QString>

class QCommandLineParser;

// The options that set up the derived-quantity pipeline, the same for every subcommand that
// reads a track for use: --wind E,N, --wind-adjust, --ground-reference auto|METRES,
// --mass KG, --area M2.
class PipelineOptions
{
public:
    PipelineOptions();

    void addTo(QCommandLineParser &parser) const;
    // The settings the parsed options give, the defaults for those not given. False, with a
    // usage message in error, when a value does not parse.
    bool read(const QCommandLineParser &parser, PipelineSettings &settings, QString &error) const;

    // The lines that describe the options in a --help text, descriptions at column 31.
    static QString help();

private:
    QCommandLineOption m_wind;
    QCommandLineOption m_windAdjust;
    QCommandLineOption m_groundReference;
    QCommandLineOption m_mass;
    QCommandLineOption m_area;
};

// A track file read as a fresh import does it: named by the MD5 digest of its content, into an
// empty in-memory store with storing on, through the viewer's reader and pipeline.
struct ToolTrack
{
    TrackData track;
    QString error; // the file could not be read
};
ToolTrack readTrackFile(const QString &path, const PipelineSettings &settings);
