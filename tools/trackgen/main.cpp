// kestrova-trackgen: writes a synthetic recording in the receiver's CSV layout.
#include "tools/trackgen/trackgenerator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace {

// Process exit statuses. Usage covers options that cannot be accepted, Failed covers work that
// could not be completed with valid ones.
enum Status { Ok = 0, Failed = 1, Usage = 2 };

// Hands the status back so that callers can report and leave main in one return statement.
int fail(int status, const QString &message)
{
    std::fprintf(stderr, "kestrova-trackgen: %s\n", qPrintable(message));
    return status;
}

// An option that was not given counts as success and leaves *value alone, so defaults and the
// --large settings survive. False means the text was not a number.
bool readNumber(const QCommandLineParser &parser, const QString &name, double *value)
{
    if (!parser.isSet(name))
        return true;
    bool ok = false;
    *value = parser.value(name).toDouble(&ok);
    return ok;
}

// Succeeds only if every byte was accepted and the final flush or commit worked, so a full disk is
// reported as a failure.
bool write(const QString &fileName, const QByteArray &data)
{
    // Without --output the parser returns an empty value, which selects standard output just as
    // "-" does.
    if (fileName.isEmpty() || fileName == QLatin1String("-")) {
        QFile out;
        return out.open(stdout, QIODevice::WriteOnly) && out.write(data) == data.size() && out.flush();
    }
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failed
    // write leaves an existing file as it was.
    QSaveFile out(fileName);
    return out.open(QIODevice::WriteOnly) && out.write(data) == data.size() && out.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kestrova-trackgen"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Writes a synthetic track in the receiver's CSV layout (to standard output unless --output is "
        "given). The same options always give the same bytes.\n"
        "Exit status: 0 success, 1 the work failed, 2 usage error."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("kind"), QStringLiteral("wingsuit (default), belly or ground."),
         QStringLiteral("kind")},
        {QStringLiteral("rate"), QStringLiteral("Fixes per second (default 5)."), QStringLiteral("hz")},
        {QStringLiteral("duration"),
         QStringLiteral(
             "Length of the recording in seconds; 0 (default) gives the kind's natural length. A longer "
             "recording waits longer on the ground before boarding, a shorter one is cut off."),
         QStringLiteral("seconds")},
        {QStringLiteral("seed"), QStringLiteral("Seed of the noise and of the walks (default 1)."),
         QStringLiteral("n")},
        {QStringLiteral("start"),
         QStringLiteral("Time of the first fix, ISO 8601 with a zone (default 2019-05-10T12:34:56.200Z)."),
         QStringLiteral("time")},
        {QStringLiteral("large"),
         QStringLiteral("One hour of a wingsuit recording at 10 Hz (36 000 rows); other options given "
                        "override its settings.")},
        {QStringLiteral("exit-excerpt"), QStringLiteral("Write only this many rows, centred on the exit."),
         QStringLiteral("rows")},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("Write to this file instead."),
         QStringLiteral("file")},
    });
    // parse() reports errors back, whereas process() would end the program itself with its own
    // exit status. The help option therefore has to be handled by hand below.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(Usage, parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all"))) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return Ok;
    }
    if (!parser.positionalArguments().isEmpty())
        return fail(Usage,
                    QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first()));

    // The base settings must be chosen first, because the options read below overwrite single
    // fields of them: --large --rate 5 keeps the large settings apart from the rate.
    TrackGenOptions options = parser.isSet(QStringLiteral("large")) ? largeTrackOptions() : TrackGenOptions();
    if (parser.isSet(QStringLiteral("kind")) &&
        !trackKindFromName(parser.value(QStringLiteral("kind")), &options.kind))
        return fail(Usage, QStringLiteral("unknown kind %1 (wingsuit, belly or ground)")
                               .arg(parser.value(QStringLiteral("kind"))));
    if (!readNumber(parser, QStringLiteral("rate"), &options.rateHz) ||
        !readNumber(parser, QStringLiteral("duration"), &options.durationSeconds))
        return fail(Usage, QStringLiteral("--rate and --duration take numbers"));
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        options.seed = parser.value(QStringLiteral("seed")).toULongLong(&ok);
        if (!ok)
            return fail(Usage, QStringLiteral("--seed takes a whole number"));
    }
    if (parser.isSet(QStringLiteral("start"))) {
        const QDateTime start =
            QDateTime::fromString(parser.value(QStringLiteral("start")), Qt::ISODateWithMs);
        // A time without a zone is parsed as local time and refused, since the output would then
        // depend on the machine's time zone. With an offset, 12:34:56.200+02:00 becomes
        // 10:34:56.200Z.
        if (!start.isValid() || start.timeSpec() == Qt::LocalTime)
            return fail(Usage, QStringLiteral("--start takes an ISO 8601 date-time with a zone, like "
                                              "2019-05-10T12:34:56.200Z"));
        options.startTime = start.toUTC();
    }
    // 0 means no excerpt; it cannot be confused with a request, as --exit-excerpt refuses values
    // below 1.
    int excerptRows = 0;
    if (parser.isSet(QStringLiteral("exit-excerpt"))) {
        bool ok = false;
        excerptRows = parser.value(QStringLiteral("exit-excerpt")).toInt(&ok);
        if (!ok || excerptRows < 1)
            return fail(Usage, QStringLiteral("--exit-excerpt takes a positive number of rows"));
    }

    // The excerpt size is not passed on, so the whole recording is generated first and the excerpt
    // is then taken from it.
    GeneratedTrack track = generateTrack(options);
    // Reported as a usage error because the options are the generator's only input.
    if (!track.error.isEmpty())
        return fail(Usage, track.error);
    if (excerptRows > 0) {
        // A negative exitRow marks a recording without an exit, which leaves nothing to centre the
        // excerpt on. Nothing has been written at this point.
        if (track.exitRow < 0)
            return fail(Failed, QStringLiteral("this recording has no exit to take an excerpt around"));
        track.rows = exitExcerpt(track, excerptRows);
    }
    if (!write(parser.value(QStringLiteral("output")), formatTrackCsv(track.rows)))
        return fail(Failed, QStringLiteral("cannot write %1").arg(parser.value(QStringLiteral("output"))));
    return Ok;
}
