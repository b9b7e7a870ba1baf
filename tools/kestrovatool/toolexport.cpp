#include "plot/plotvalue.h"
#include "plot/plotvaluefactory.h"
#include "tools/kestrovatool/pipelineoptions.h"
#include "tools/kestrovatool/toolcommand.h"
#include "track/trackexport.h"
#include "track/trackloader.h"
#include "track/trackvaluestore.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const char *const Usage =
    "Usage: kestrova-tool export kml|plot|track TRACK OUT [OPTIONS]\n"
    "\n"
    "Reads TRACK as the viewer imports it and writes OUT as the viewer's File > Export writes it\n"
    "for the given view range: 'kml' the flight path, 'plot' a CSV of the shown plot values,\n"
    "'track' a track file in the receiver's format.\n"
    "\n"
    "Options:\n"
    "  --range LOWER,UPPER      view range in seconds from the exit, ends included\n"
    "                           (default: the whole track)\n"
    "  --x time|distance2d|distance3d\n"
    "                           x-axis quantity of a plot export (default time)\n"
    "  --values NAME,...        plot values shown in a plot export, in the plot's order whatever\n"
    "                           the order given (default: those shown at the viewer's first\n"
    "                           start); NAME is one of\n"
    "%1"
    "  --units metric|imperial  unit system of a plot export (default metric)\n"
    "%2"
    "\n"
    "Exit status: 0 written, 1 TRACK unreadable or OUT not written, 2 usage error.\n";

struct ExportRequest
{
    QString kind;
    QString trackPath;
    QString outPath;
    ExportRange range{-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    const PlotValue *xValue = nullptr;
    UnitSystem units = Metric;
    PipelineSettings settings;
};

QString valueNames(const QVector<PlotValue *> &values)
{
    QStringList names;
    for (const PlotValue *v : values)
        names.append(plotValueName(*v));
    return names.join(QLatin1String(", "));
}

// The value names for the help text, indented and wrapped.
QString wrappedValueNames(const QVector<PlotValue *> &values)
{
    const QString indent(27, QLatin1Char(' '));
    QString text, line = indent;
    for (int i = 0; i < values.size(); ++i) {
        const QString item =
            plotValueName(*values[i]) + (i + 1 < values.size() ? QStringLiteral(",") : QString());
        if (line.size() > indent.size() && line.size() + 1 + item.size() > 96) {
            text += line + QLatin1Char('\n');
            line = indent;
        } else if (line.size() > indent.size()) {
            line += QLatin1Char(' ');
        }
        line += item;
    }
    return text + line + QLatin1Char('\n');
}

int usageError(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool export: %1\nSee 'kestrova-tool export --help'.\n").arg(message));
    return ToolUsage;
}

// Parses one of the export's own options at args[index]; false with error set when invalid.
bool takeExportOption(const QStringList &args, int &index, ExportRequest &request, PlotValueSet &values,
                      QString &error)
{
    const QString &option = args.at(index);
    if (index + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(option);
        return false;
    }
    const QString value = args.at(++index);
    if (option == QLatin1String("--range")) {
        const QStringList parts = value.split(QLatin1Char(','));
        bool okLower = false, okUpper = false;
        const double a = parts.value(0).toDouble(&okLower);
        const double b = parts.value(1).toDouble(&okUpper);
        if (parts.size() != 2 || !okLower || !okUpper || std::isnan(a) || std::isnan(b)) {
            error = QStringLiteral("--range expects LOWER,UPPER in seconds, not '%1'").arg(value);
            return false;
        }
        // The viewer orders the ends of a view range the same way.
        request.range = {std::min(a, b), std::max(a, b)};
    } else if (option == QLatin1String("--x")) {
        request.xValue = findPlotValue(values.xAxisValues, value);
        if (!request.xValue) {
            error = QStringLiteral("--x expects time, distance2d or distance3d, not '%1'").arg(value);
            return false;
        }
    } else if (option == QLatin1String("--values")) {
        for (PlotValue *v : values.yAxisValues)
            v->visible = false;
        for (const QString &name : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            PlotValue *v = findPlotValue(values.yAxisValues, name.trimmed());
            if (!v) {
                error = QStringLiteral("unknown plot value '%1'; one of %2")
                            .arg(name, valueNames(values.yAxisValues));
                return false;
            }
            v->visible = true;
        }
    } else if (option == QLatin1String("--units")) {
        if (value == QLatin1String("metric")) {
            request.units = Metric;
        } else if (value == QLatin1String("imperial")) {
            request.units = Imperial;
        } else {
            error = QStringLiteral("--units expects metric or imperial, not '%1'").arg(value);
            return false;
        }
    } else {
        error = QStringLiteral("unknown option '%1'").arg(option);
        return false;
    }
    return true;
}

// The track's name in the logbook: the MD5 digest of the file's content.
QString trackName(QFile &file)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(&file);
    file.seek(0);
    return QString::fromLatin1(hash.result().toHex());
}

ExportResult writeExport(const ExportRequest &request, const TrackData &track, const PlotValueSet &values)
{
    if (request.kind == QLatin1String("kml"))
        return exportKml(request.outPath, track, request.range);
    if (request.kind == QLatin1String("track"))
        return exportTrackCsv(request.outPath, track, request.range);
    return exportPlotCsv(request.outPath, track, request.range,
                         {request.xValue, values.yAxisValues, request.units});
}

int runExport(const QStringList &args)
{
    PlotValueSet values;
    if (args.contains(QLatin1String("--help"))) {
        toolOut(QString::fromLatin1(Usage).arg(wrappedValueNames(values.yAxisValues), pipelineOptionsHelp()));
        return ToolOk;
    }

    ExportRequest request;
    request.xValue = values.xAxisValues.first();
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        QString error;
        const PipelineOption pipeline = takePipelineOption(args, i, request.settings, error);
        if (pipeline == PipelineOption::Invalid)
            return usageError(error);
        if (pipeline == PipelineOption::Taken)
            continue;
        if (!args.at(i).startsWith(QLatin1String("--"))) {
            positional.append(args.at(i));
        } else if (!takeExportOption(args, i, request, values, error)) {
            return usageError(error);
        }
    }
    if (positional.size() != 3)
        return usageError(QStringLiteral("expected kml|plot|track, TRACK and OUT"));
    request.kind = positional.at(0);
    request.trackPath = positional.at(1);
    request.outPath = positional.at(2);
    if (request.kind != QLatin1String("kml") && request.kind != QLatin1String("plot") &&
        request.kind != QLatin1String("track"))
        return usageError(QStringLiteral("unknown export '%1'; one of kml, plot, track").arg(request.kind));

    QFile file(request.trackPath);
    if (!file.open(QIODevice::ReadOnly)) {
        toolErr(QStringLiteral("kestrova-tool export: cannot read %1: %2\n")
                    .arg(request.trackPath, file.errorString()));
        return ToolFailed;
    }
    MemoryTrackValueStore store;
    const TrackReadResult read = readTrack(file, trackName(file), true, store, request.settings);
    if (read.track.isEmpty()) {
        toolErr(QStringLiteral("kestrova-tool export: no samples in %1\n").arg(request.trackPath));
        return ToolFailed;
    }
    const ExportResult result = writeExport(request, read.track, values);
    if (!result.ok()) {
        toolErr(QStringLiteral("kestrova-tool export: %1\n").arg(result.error));
        return ToolFailed;
    }
    return ToolOk;
}

} // namespace

static const ToolCommandRegistration registration({"export", "write a KML, plot CSV or track CSV export",
                                                   &runExport});
