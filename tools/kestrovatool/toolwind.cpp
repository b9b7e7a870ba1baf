/*
 * Implements the "wind" command, which turns one track file into a single JSON line holding a
 * fitted wind. Arguments become pipeline settings, one file name and an optional time range. The
 * file is read as a fresh import, a circle is fitted to the samples in the range, and speed and
 * direction are derived from the fitted vector. Every failure leaves early, so standard output
 * carries a result only after all steps have succeeded. A static registration object ties the
 * command name to its entry point.
 */
#include "tools/kestrovatool/toolcommand.h"

#include "tools/kestrovatool/freshimport.h"
#include "tools/kestrovatool/jsonobject.h"
#include "tools/kestrovatool/pipelineoptions.h"
#include "tools/kestrovatool/toolnumber.h"
#include "track/trackwind.h"
#include "views/windfit.h"

#include <limits>

namespace {

// The %1 is filled with the shared track options when the help is printed, so new text here must
// not contain another % followed by a digit.
const char *const Help =
    "Usage: kestrova-tool wind TRACK [--range LOWER,UPPER] [TRACK OPTIONS]\n"
    "\n"
    "Estimates the wind as the viewer's wind view does: a least-squares circle through the\n"
    "ground velocities (velE, velN) of the samples whose trackTime (seconds from exit) lies in\n"
    "LOWER..UPPER, both included; the whole track without --range. While the pilot turns at a\n"
    "steady airspeed those points lie on a circle around the wind, with the airspeed as radius.\n"
    "TRACK is read as a fresh import would read it (see 'kestrova-tool derive --help'); the\n"
    "track options are accepted as there, but the fit reads ground velocities, which they do\n"
    "not change.\n"
    "\n"
    "Options:\n"
    "  --range LOWER,UPPER      the stretch to fit, in seconds of trackTime\n"
    "%1"
    "  --help                   this text\n"
    "\n"
    "Output: one JSON object on one line, numbers with 17 significant digits:\n"
    "  {\"windEast\":m/s,\"windNorth\":m/s,\"aircraftSpeed\":m/s,\"speed\":m/s,\"direction\":deg}\n"
    "windEast and windNorth point where the air moves to; speed is their length and direction\n"
    "where the wind blows from, clockwise from north, 0..360, as the view shows them.\n"
    "A stretch whose points all lie on one line (so also one of fewer than three distinct\n"
    "points) gives a wind and an aircraft speed of 0.\n"
    "\n"
    "Exit status: 0 success, 1 the file could not be read, 2 usage error.\n";

int usageError(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool wind: %1\nSee 'kestrova-tool wind --help'.\n").arg(message));
    return ToolUsage;
}

int runWind(const QStringList &args)
{
    // Looked for before parsing, so --help works even beside arguments that would be usage errors.
    if (args.contains(QLatin1String("--help"))) {
        toolOut(QString::fromLatin1(Help).arg(pipelineOptionsHelp()));
        return ToolOk;
    }
    PipelineSettings settings;
    // Infinite bounds admit every sample time, which is how a missing --range selects the whole
    // track.
    double lower = -std::numeric_limits<double>::infinity();
    double upper = std::numeric_limits<double>::infinity();
    QStringList files;
    QString error;
    // Returns true only when it has consumed --range and its value. False with e untouched means
    // the argument is a different one; false with e set means --range itself was wrong.
    const auto takeRange = [&](const QStringList &a, int &index, QString &e) {
        if (a.at(index) != QLatin1String("--range"))
            return false;
        if (index + 1 >= a.size()) {
            e = QStringLiteral("--range needs a value");
            return false;
        }
        // Leaves index on the value, the last argument consumed.
        const QString value = a.at(++index);
        const QStringList parts = value.split(QLatin1Char(','));
        // "10,20.5" gives 10 and 20.5, while "10" and "1,2,3" fail on the number of parts.
        if (parts.size() != 2 || !parseFiniteReal(parts[0], lower) || !parseFiniteReal(parts[1], upper)) {
            e = QStringLiteral("--range expects LOWER,UPPER in seconds, not '%1'").arg(value);
            return false;
        }
        // Equal bounds pass: "30,30" selects just the samples at exactly 30 s.
        if (lower > upper) {
            e = QStringLiteral("--range: LOWER must not be above UPPER in '%1'").arg(value);
            return false;
        }
        return true;
    };
    if (!parseToolArguments(args, settings, files, takeRange, error))
        return usageError(error);
    if (files.size() != 1)
        return usageError(QStringLiteral("expected one TRACK file"));

    const FreshImport import = readFreshImport(files.first(), settings);
    if (!import.error.isEmpty()) {
        toolErr(QStringLiteral("kestrova-tool wind: %1\n").arg(import.error));
        return ToolFailed;
    }
    const WindFit fit = fitWindInRange(import.read.track, lower, upper);
    // Derived from the same fit that is printed, so speed and direction agree with windEast and
    // windNorth.
    const WindSummary summary = windSummary(WindVector{fit.east, fit.north});
    const QByteArray json = JsonObject()
                                .number("windEast", fit.east)
                                .number("windNorth", fit.north)
                                .number("aircraftSpeed", fit.speed)
                                .number("speed", summary.speed)
                                .number("direction", summary.direction)
                                .json();
    toolOut(json + '\n');
    return ToolOk;
}

} // namespace

// Constructed during static initialisation, so the command is registered without any call from
// main.
static const ToolCommandRegistration registration(
    {"wind", "estimate the wind from a track's ground velocities, as the wind view does", &runWind});
