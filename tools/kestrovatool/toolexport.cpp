/*
 * Writes one of three exports of a track to a file, for a view described on the command line
 * instead of in the window. runExport owns the set of plot values; the options change it in place
 * by setting the visible flags and by choosing an x value from it, and the plot export then reads
 * both. Arguments are checked completely before the track is read, so a usage error costs no
 * import and leaves OUT alone.
 */
#include "plot/plotexport.h"
#include "plot/plotvalue.h"
#include "plot/plotvaluefactory.h"
#include "tools/kestrovatool/freshimport.h"
#include "tools/kestrovatool/pipelineoptions.h"
#include "tools/kestrovatool/toolcommand.h"
#include "track/trackexport.h"

#include <algorithm>
#include <cmath>

namespace {

const char *const Help =
    "Usage: kestrova-tool export kml|plot|track TRACK OUT [--range LOWER,UPPER]\n"
    "                            [--x time|distance2d|distance3d] [--values NAME,...]\n"
    "                            [--units metric|imperial] [--wind E,N] [--wind-adjust]\n"
    "                            [--ground-reference auto|METRES] [--mass KG] [--area M2]\n"
    "\n"
    "Reads TRACK as a fresh import would and writes OUT as the viewer's File menu exports it for\n"
    "the given view: 'kml' the flight path as a KML line string, 'plot' a CSV of the shown plot\n"
    "values against the x-axis quantity, 'track' a track file in the receiver's CSV format.\n"
    "Only the samples inside the view range are written, ends included.\n"
    "\n"
    "Options:\n"
    "  --range LOWER,UPPER      view range in seconds from the exit (default: the whole track)\n"
    "  --x time|distance2d|distance3d\n"
    "                           x-axis quantity of a plot export (default time)\n"
    "  --values NAME,...        plot values shown in a plot export, written in the plot's order\n"
    "                           (default: those shown at the viewer's first start); NAME is one of\n"
    "%1"
    "  --units metric|imperial  unit system of a plot export (default metric)\n"
    "%2"
    "  --help                   this text\n"
    "\n"
    "Exit status: 0 written, 1 TRACK could not be read or OUT not written, 2 usage error.\n";

// Where the descriptions start in Help: "  --units metric|imperial  " is 27 characters long.
const int HelpColumn = 27;

// The value names for the help text, indented and wrapped.
QString wrappedValueNames(const QVector<PlotValue *> &values)
{
    const QString indent(HelpColumn, QLatin1Char(' '));
    QString text, line = indent;
    for (int i = 0; i < values.size(); ++i) {
        const QString item =
            plotValueName(*values[i]) + (i + 1 < values.size() ? QStringLiteral(",") : QString());
        // The 1 is the blank before the item. At 85 characters a 10-character item still fits,
        // giving 96; at 86 it moves to a new line. An item too long for any line is placed on a
        // fresh one, because a line holding only the indent is never broken.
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

int workError(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool export: %1\n").arg(message));
    return ToolFailed;
}

// LOWER,UPPER in either order, as the viewer orders the ends of a view range.
bool parseRange(const QString &text, ExportRange &range)
{
    // Exactly two parts are wanted, so "0,60," with its empty third part is refused, as are
    // numbers written with a decimal comma.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return false;
    bool okLower = false, okUpper = false;
    const double a = parts[0].toDouble(&okLower);
    const double b = parts[1].toDouble(&okUpper);
    // A not-a-number is refused because it has no order, which would make min and max meaningless.
    // Infinities pass, so a range can be open at an end.
    if (!okLower || !okUpper || std::isnan(a) || std::isnan(b))
        return false;
    // Both "0,60" and "60,0" give 0 to 60.
    range = {std::min(a, b), std::max(a, b)};
    return true;
}

// Shows exactly the named y values; false with error set for an unknown name.
bool showValues(const QString &names, const QVector<PlotValue *> &values, QString &error)
{
    // Clears the flags first, or the values shown by default would stay in the export beside the
    // named ones. A list without any name therefore shows none.
    for (PlotValue *v : values)
        v->visible = false;
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Trimmed so that a quoted list may have blanks after its commas.
        PlotValue *v = findPlotValue(values, name.trimmed());
        if (!v) {
            error = QStringLiteral("unknown plot value '%1'; see the list in --help").arg(name);
            return false;
        }
        v->visible = true;
    }
    return true;
}

// The export's choices; the defaults are a fresh viewer's.
struct ExportView
{
    ExportRange range = ExportRange::wholeTrack();
    // Borrowed from the caller's PlotValueSet, which has to outlive the view.
    const PlotValue *xValue = nullptr;
    UnitSystem units = Metric;
};

// Takes the export's own option at args[index] and its value; false with error set when the
// option is unknown or its value does not parse.
bool takeExportOption(const QStringList &args, int &index, ExportView &view, PlotValueSet &values,
                      QString &error)
{
    const QString option = args.at(index);
    const bool known = option == QLatin1String("--range") || option == QLatin1String("--x") ||
                       option == QLatin1String("--values") || option == QLatin1String("--units");
    // Returns with index and error as they were, which sets an option that is not the export's own
    // apart from one with a bad value.
    if (!known)
        return false;
    if (index + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(option);
        return false;
    }
    // Moves index onto the value before it is judged, so the caller goes on after it.
    const QString value = args.at(++index);
    if (option == QLatin1String("--range")) {
        if (!parseRange(value, view.range))
            error = QStringLiteral("--range takes LOWER,UPPER in seconds, for example --range 0,60");
    } else if (option == QLatin1String("--x")) {
        // The assignment is intended: it stores the lookup and tests it. A failed lookup leaves a
        // null pointer, but it also sets error, so the function returns false.
        if (!(view.xValue = findPlotValue(values.xAxisValues, value)))
            error = QStringLiteral("--x takes time, distance2d or distance3d");
    } else if (option == QLatin1String("--values")) {
        // The result is not needed here, as a failure shows in error, which the return below
        // tests.
        showValues(value, values.yAxisValues, error);
    } else if (value == QLatin1String("imperial")) {
        view.units = Imperial;
    } else if (value == QLatin1String("metric")) {
        view.units = Metric;
    } else {
        error = QStringLiteral("--units takes metric or imperial");
    }
    // Decides for all the branches above, so error has to be empty when the function is called.
    return error.isEmpty();
}

int runExport(const QStringList &args)
{
    // Built ahead of the help test because the help text lists the names of its values.
    PlotValueSet values;
    if (args.contains(QLatin1String("--help"))) {
        // Both texts go in with one call to arg, so a percent sign in the first is not taken as a
        // marker for the second.
        toolOut(QString::fromLatin1(Help).arg(wrappedValueNames(values.yAxisValues), pipelineOptionsHelp()));
        return ToolOk;
    }
    ExportView view;
    // Set before parsing, so a plot export without --x has an x value.
    view.xValue = values.xAxisValues.first();
    PipelineSettings settings;
    QStringList positional;
    QString error;
    const auto takeOwn = [&view, &values](const QStringList &args, int &index, QString &error) {
        return takeExportOption(args, index, view, values, error);
    };
    if (!parseToolArguments(args, settings, positional, takeOwn, error))
        return usageError(error);
    if (positional.size() != 3)
        return usageError(QStringLiteral("expected kml|plot|track, TRACK and OUT"));
    const QString kind = positional[0], trackPath = positional[1], outPath = positional[2];
    // Checked before the read, so a mistyped kind is a usage error at once and not after a long
    // import.
    if (kind != QLatin1String("kml") && kind != QLatin1String("plot") && kind != QLatin1String("track"))
        return usageError(QStringLiteral("unknown export '%1'; one of kml, plot, track").arg(kind));

    const FreshImport import = readFreshImport(trackPath, settings);
    if (!import.error.isEmpty())
        return workError(import.error);
    const TrackData &track = import.read.track;
    ExportResult result;
    // The writers get the whole track together with the range; no samples are dropped here. The x
    // value, the visible flags and the units matter to the plot export only.
    if (kind == QLatin1String("kml"))
        result = exportKml(outPath, track, view.range);
    else if (kind == QLatin1String("track"))
        result = exportTrackCsv(outPath, track, view.range);
    else
        result = exportPlotCsv(outPath, track, view.range, {view.xValue, values.yAxisValues, view.units});
    if (!result.ok())
        return workError(result.error);
    return ToolOk;
}

} // namespace

static const ToolCommandRegistration
    registration({"export", "write the KML, plot CSV or track CSV export of a track", &runExport});
