#include "tools/kestrovatool/toolcommand.h"

#include "tools/kestrovatool/freshimport.h"
#include "tools/kestrovatool/pipelineoptions.h"
#include "tools/kestrovatool/toolnumber.h"
#include "track/isotime.h"

#include <QDir>

#include <cmath>

namespace {

const char *const Help =
    "Usage: kestrova-tool derive TRACK [--wind E,N] [--wind-adjust] [--ground-reference auto|METRES]\n"
    "                            [--mass KG] [--area M2] [--count]\n"
    "\n"
    "Reads TRACK as a fresh import would (into an empty in-memory store: the ground from the\n"
    "reference option, the wind from --wind, course 0, the exit searched), runs the viewer's\n"
    "derived-quantity pipeline and prints every sample as CSV on stdout.\n"
    "\n"
    "Options:\n"
    "%1"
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
    "Exit status: 0 success, 1 the file could not be read or is no track log (its first line\n"
    "names none of the receiver's columns), 2 usage error.\n";

const char *const Header =
    "time,hasLatLon,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,numSV,trackTime,east,north,"
    "elevation,distance2D,distance3D,curvature,acceleration,accForward,accRight,accDown,accMagnitude,"
    "liftCoefficient,dragCoefficient,airVelE,airVelN,course,courseRate\n";

int usageError(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool derive: %1\nSee 'kestrova-tool derive --help'.\n").arg(message));
    return ToolUsage;
}

// "%.17g"; a not-a-number always as "nan".
void appendReal(QByteArray &out, double value)
{
    out.append(',');
    if (std::isnan(value))
        out.append("nan");
    else
        appendReal17(out, value);
}

void appendSample(QByteArray &out, const TrackSample &s)
{
    out.append(isoUtcText(s.time).toLatin1());
    out.append(s.hasLatLon ? ",1" : ",0");
    for (double v : {s.lat, s.lon, s.hMSL, s.velN, s.velE, s.velD, s.hAcc, s.vAcc, s.sAcc, s.heading, s.cAcc})
        appendReal(out, v);
    out.append(',').append(QByteArray::number(s.numSV));
    for (double v : {s.trackTime, s.east, s.north, s.elevation, s.distance2D, s.distance3D, s.curvature,
                     s.acceleration, s.accForward, s.accRight, s.accDown, s.accMagnitude, s.liftCoefficient,
                     s.dragCoefficient, s.airVelE, s.airVelN, s.course, s.courseRate})
        appendReal(out, v);
    out.append('\n');
}

int runDerive(const QStringList &args)
{
    if (args.contains(QLatin1String("--help"))) {
        toolOut(QString::fromLatin1(Help).arg(pipelineOptionsHelp()));
        return ToolOk;
    }
    PipelineSettings settings;
    bool countOnly = false;
    QStringList files;
    QString error;
    const auto takeCount = [&countOnly](const QStringList &args, int &index, QString &) {
        if (args.at(index) != QLatin1String("--count"))
            return false;
        countOnly = true;
        return true;
    };
    if (!parseToolArguments(args, settings, files, takeCount, error))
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
    if (countOnly) {
        toolOut(QByteArray::number(track.size()) + '\n');
        return ToolOk;
    }
    QByteArray out(Header);
    out.reserve(track.size() * 600 + out.size());
    for (const TrackSample &s : track)
        appendSample(out, s);
    toolOut(out);
    return ToolOk;
}

} // namespace

static const ToolCommandRegistration
    registration({"derive", "print every sample of a track with its derived quantities, as CSV", &runDerive});
