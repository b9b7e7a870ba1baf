#include "tools/kestrovatool/toolcommand.h"

#include "track/isotime.h"
#include "track/pipelinesettings.h"
#include "track/trackloader.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QFile>

#include <cmath>
#include <cstdio>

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
    "  --wind E,N                  wind towards the east and the north, m/s (default 0,0)\n"
    "  --wind-adjust               positions, headings and speeds relative to the air mass\n"
    "  --ground-reference auto|M   ground at the landing place (auto, the default) or at M metres\n"
    "                              above mean sea level\n"
    "  --mass KG                   pilot's mass for the lift and drag coefficients (default 70)\n"
    "  --area M2                   planform area for the lift and drag coefficients (default 2)\n"
    "  --count                     print only the number of samples\n"
    "  --help                      this text\n"
    "\n"
    "Output: a header line of the 32 sample fields in this order:\n"
    "  time,hasLatLon,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,numSV,trackTime,east,\n"
    "  north,elevation,distance2D,distance3D,curvature,acceleration,accForward,accRight,accDown,\n"
    "  accMagnitude,liftCoefficient,dragCoefficient,airVelE,airVelN,course,courseRate\n"
    "then one line per sample: time as UTC ISO 8601 with milliseconds and a trailing Z (empty when\n"
    "the time is invalid), hasLatLon as 0 or 1, numSV as an integer, every other field as C's\n"
    "\"%.17g\" (not-a-number as nan whatever its sign, infinities as inf and -inf). Lines end in LF.\n"
    "\n"
    "Exit status: 0 success, 1 the file could not be read, 2 usage error.\n";

const char *const Header =
    "time,hasLatLon,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,numSV,trackTime,east,north,"
    "elevation,distance2D,distance3D,curvature,acceleration,accForward,accRight,accDown,accMagnitude,"
    "liftCoefficient,dragCoefficient,airVelE,airVelN,course,courseRate\n";

int usageError(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool derive: %1\nSee 'kestrova-tool derive --help'.\n").arg(message));
    return ToolUsage;
}

bool parseNumber(const QString &text, double &value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

void appendReal(QByteArray &out, double value)
{
    char text[40];
    int length = 0;
    if (std::isnan(value))
        length = std::snprintf(text, sizeof text, "nan");
    else
        length = std::snprintf(text, sizeof text, "%.17g", value);
    out.append(',').append(text, length);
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

void writeOut(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

int runDerive(const QStringList &args)
{
    QCommandLineParser parser;
    const QCommandLineOption help(QStringLiteral("help"));
    const QCommandLineOption wind(QStringLiteral("wind"), QString(), QStringLiteral("E,N"));
    const QCommandLineOption windAdjust(QStringLiteral("wind-adjust"));
    const QCommandLineOption groundReference(QStringLiteral("ground-reference"), QString(),
                                             QStringLiteral("auto|METRES"));
    const QCommandLineOption mass(QStringLiteral("mass"), QString(), QStringLiteral("KG"));
    const QCommandLineOption area(QStringLiteral("area"), QString(), QStringLiteral("M2"));
    const QCommandLineOption count(QStringLiteral("count"));
    parser.addOptions({help, wind, windAdjust, groundReference, mass, area, count});
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(QStringList{QStringLiteral("derive")} + args))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        toolOut(QString::fromUtf8(Help));
        return ToolOk;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() != 1)
        return usageError(QStringLiteral("expected one TRACK file"));

    PipelineSettings settings;
    if (parser.isSet(wind)) {
        const QStringList parts = parser.value(wind).split(QLatin1Char(','));
        if (parts.size() != 2 || !parseNumber(parts[0], settings.windE) ||
            !parseNumber(parts[1], settings.windN))
            return usageError(QStringLiteral("--wind takes E,N in m/s, for example --wind 2.5,-1"));
    }
    settings.windAdjustment = parser.isSet(windAdjust);
    if (parser.isSet(groundReference) && parser.value(groundReference) != QLatin1String("auto")) {
        if (!parseNumber(parser.value(groundReference), settings.fixedReference))
            return usageError(QStringLiteral("--ground-reference takes auto or a height in metres"));
        settings.groundReference = 1;
    }
    if (parser.isSet(mass) && !parseNumber(parser.value(mass), settings.mass))
        return usageError(QStringLiteral("--mass takes a number of kilograms"));
    if (parser.isSet(area) && !parseNumber(parser.value(area), settings.planformArea))
        return usageError(QStringLiteral("--area takes a number of square metres"));

    QFile file(files.first());
    if (!file.open(QIODevice::ReadOnly)) {
        toolErr(QStringLiteral("kestrova-tool derive: cannot read %1: %2\n")
                    .arg(files.first(), file.errorString()));
        return ToolFailed;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        toolErr(QStringLiteral("kestrova-tool derive: cannot read %1: %2\n")
                    .arg(files.first(), file.errorString()));
        return ToolFailed;
    }

    // A fresh import: named by its content, nothing stored before, store on.
    const QString trackName =
        QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    MemoryTrackValueStore values;
    const TrackData track = readTrack(bytes, trackName, true, values, settings).track;

    if (parser.isSet(count)) {
        writeOut(QByteArray::number(track.size()) + '\n');
        return ToolOk;
    }
    QByteArray out(Header);
    out.reserve(track.size() * 600 + out.size());
    for (const TrackSample &s : track)
        appendSample(out, s);
    writeOut(out);
    return ToolOk;
}

} // namespace

static const ToolCommandRegistration
    registration({"derive", "print every sample of a track with its derived quantities, as CSV", &runDerive});
