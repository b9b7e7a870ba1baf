/*
 * Reads one track through the import pipeline and prints its samples, or just their number, on
 * stdout. runDerive first settles the arguments, leaving the shared pipeline options to
 * parseToolArguments and taking --count and --threads in a callback, and only then reads the file.
 * Wrong arguments end with ToolUsage, a file that cannot be used as a track with ToolFailed, and
 * in both cases nothing has been written to stdout.
 */
#include "tools/kestrovatool/toolcommand.h"

#include "tools/kestrovatool/freshimport.h"
#include "tools/kestrovatool/pipelineoptions.h"
#include "tools/kestrovatool/samplecsv.h"
#include "track/inputfile.h"

#include <QDir>

namespace {

// %1 takes the pipeline options and %2 the size limit. The "%.17g" further down survives
// QString::arg because no digit follows its percent sign.
const char *const Help =
    "Usage: kestrova-tool derive TRACK [--wind E,N] [--wind-adjust] [--ground-reference auto|METRES]\n"
    "                            [--mass KG] [--area M2] [--threads N] [--count]\n"
    "\n"
    "Reads TRACK as a fresh import would (into an empty in-memory store: the ground from the\n"
    "reference option, the wind from --wind, course 0, the exit searched), runs the viewer's\n"
    "derived-quantity pipeline and prints every sample as CSV on stdout.\n"
    "\n"
    "Options:\n"
    "%1"
    "  --threads N              threads for the reading and the per-sample steps (default 0: one\n"
    "                           per core); every count prints the same bytes\n"
    "  --count                  print only the number of samples\n"
    "  --help                   this text\n"
    "\n"
    "Output: a header line of the 32 sample fields in this order:\n"
    "  time,hasLatLon,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,numSV,trackTime,east,\n"
    "  north,elevation,distance2D,distance3D,curvature,acceleration,accForward,accRight,accDown,\n"
    "  accMagnitude,liftCoefficient,dragCoefficient,airVelE,airVelN,course,courseRate\n"
    "then one line per sample: time as UTC ISO 8601 with milliseconds and a trailing Z (empty when\n"
    "the time is invalid), hasLatLon as 0 or 1, numSV as an integer, every other field as C's\n"
    "\"%.17g\" (not-a-number as nan whatever its sign, infinities as inf and -inf). Lines end in LF.\n"
    "\n"
    "A file that is not a regular file, or is larger than %2 MB, is refused before it is read.\n"
    "Exit status: 0 success, 1 the file could not be read, was refused or is no track log (its\n"
    "first line names none of the receiver's columns), 2 usage error.\n";

int usageError(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool derive: %1\nSee 'kestrova-tool derive --help'.\n").arg(message));
    return ToolUsage;
}

int runDerive(const QStringList &args)
{
    // Looked for before any parsing, so --help works next to arguments that would otherwise be
    // refused.
    if (args.contains(QLatin1String("--help"))) {
        // The shift turns bytes into megabytes: 536870912 would print as 512.
        toolOut(QString::fromLatin1(Help).arg(pipelineOptionsHelp()).arg(InputFile::maxTrackBytes >> 20));
        return ToolOk;
    }
    PipelineSettings settings;
    bool countOnly = false;
    QStringList files;
    QString error;
    // Called with index at an argument. It returns true when it has taken the option; false with
    // error untouched means the option is not one of its own, false with error set means a bad
    // value.
    const auto takeOwn = [&countOnly, &settings](const QStringList &args, int &index, QString &error) {
        if (args.at(index) == QLatin1String("--count")) {
            countOnly = true;
            return true;
        }
        if (args.at(index) != QLatin1String("--threads"))
            return false;
        bool ok = false;
        // With --threads as the last argument ok stays false, so a missing value gets the same
        // message as one that is no number. 0 passes, a negative number does not.
        const int threads = index + 1 < args.size() ? args.at(index + 1).toInt(&ok) : 0;
        if (!ok || threads < 0) {
            error = QStringLiteral("--threads expects a number of threads (0: one per core)");
            return false;
        }
        settings.threads = threads;
        // Leaves index on the value, not after it: for "--threads 4" at positions 0 and 1 it ends
        // at 1.
        ++index;
        return true;
    };
    if (!parseToolArguments(args, settings, files, takeOwn, error))
        return usageError(error);
    if (files.size() != 1)
        return usageError(QStringLiteral("expected one TRACK file"));

    const FreshImport import = readFreshImport(files.first(), settings);
    if (!import.error.isEmpty()) {
        toolErr(QStringLiteral("kestrova-tool derive: %1\n").arg(import.error));
        return ToolFailed;
    }
    // As the import refuses it: a file that names none of the receiver's columns is no track.
    if (!import.trackHeader) {
        toolErr(QStringLiteral("kestrova-tool derive: Couldn't read file %1\n")
                    .arg(QDir::toNativeSeparators(files.first())));
        return ToolFailed;
    }
    const TrackData &track = import.read.track;
    // The file has been read and derived in full by now, so --count saves only the formatting and
    // writing of the rows.
    if (countOnly) {
        toolOut(QByteArray::number(track.size()) + '\n');
        return ToolOk;
    }
    // Each piece goes out as it is filled, so the text of a long track is never held as a whole.
    writeSampleCsv(track, [](const QByteArray &piece) { toolOut(piece); });
    return ToolOk;
}

} // namespace

static const ToolCommandRegistration
    registration({"derive", "print every sample of a track with its derived quantities, as CSV", &runDerive});
