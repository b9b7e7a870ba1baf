/*
 * Runs the optimise command, which searches for the flight from a track's exit that scores best
 * and writes it as CSV. runOptimise goes in a fixed order: options first, then the import, then
 * methodScoring, whose bottom goes into the search settings, then the search, and last the CSV and
 * one JSON line. The search reports through a callback that draws the bar and reads the
 * interrupted flag, which the SIGINT handler sets. A static registration at the end makes the
 * command known to the tool.
 */
#include "tools/kestrovatool/toolcommand.h"

#include "scoring/flaresearch.h"
#include "scoring/flightscorers.h"
#include "scoring/optimiser.h"
#include "tools/kestrovatool/freshimport.h"
#include "tools/kestrovatool/jsonobject.h"
#include "tools/kestrovatool/methodoptions.h"
#include "tools/kestrovatool/pipelineoptions.h"
#include "tools/kestrovatool/samplecsv.h"
#include "tools/kestrovatool/toolnumber.h"
#include "track/trackqueries.h"

#include <QFile>
#include <QSaveFile>
#include <QTime>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// runOptimise fills %1 with the methods' options and %2 with the track options in a single arg()
// call, so a %2 inside the first text would not be replaced.
const char *const Help =
    "Usage: kestrova-tool optimise METHOD TRACK OUT.csv [METHOD OPTIONS] [--seed N]\n"
    "                              [--simulation-time S] [--min-drag X] [--min-lift X]\n"
    "                              [--max-lift X] [--max-ld X] [--threads N] [TRACK OPTIONS]\n"
    "\n"
    "Searches the lift history that flies the method's best score from the exit of TRACK, as the\n"
    "viewer's Optimize button does, and writes the best flight's trajectory to OUT.csv. TRACK is\n"
    "read as a fresh import would read it (see 'kestrova-tool derive --help'). The flight ends at\n"
    "the method's bottom.\n"
    "\n"
    "Methods and their options (heights in metres above the ground):\n"
    "%1"
    "\n"
    "Search options:\n"
    "  --seed N                 seed of the search's random draws, 0 to 4294967295 (default: the\n"
    "                           milliseconds of the current time, 0 to 999, as the viewer does)\n"
    "  --simulation-time S      seconds of flight searched, above 2 and at most 10000 (default 120)\n"
    "  --min-drag X             zero-lift drag coefficient (default 0.05)\n"
    "  --min-lift X             lowest lift coefficient (default 0)\n"
    "  --max-lift X             highest lift coefficient (default 0.5)\n"
    "  --max-ld X               best lift-to-drag ratio (default 3)\n"
    "  --threads N              candidates scored at once, 1 to 1024 (default: one per CPU)\n"
    "\n"
    "Track options (--mass and --area are also the pilot's in the flight model):\n"
    "%2"
    "  --help                   this text\n"
    "\n"
    "Output: OUT.csv in derive's CSV format, row 0 the exit sample, then one row per 0.25 s step\n"
    "(no time, no latitude and longitude: an empty time field and hasLatLon 0); and on stdout one\n"
    "JSON line {\"method\":NAME,\"score\":n,\"samples\":n,\"seed\":n}: the method's score of the\n"
    "written trajectory, its rows and the seed used. The same seed and inputs give the same\n"
    "bytes whatever --threads. A progress bar goes to stderr when it is a terminal. Ctrl-C stops\n"
    "the search and still writes the best flight found so far (a second Ctrl-C quits at once).\n"
    "\n"
    "Exit status: 0 success (also after Ctrl-C), 1 TRACK could not be read, has no samples, or\n"
    "OUT.csv could not be written, 2 usage error (a simulation time of 2 s or less among them).\n";

int usageError(const QString &message)
{
    toolErr(
        QStringLiteral("kestrova-tool optimise: %1\nSee 'kestrova-tool optimise --help'.\n").arg(message));
    return ToolUsage;
}

// For a command line that was in order but could not be carried out: no pointer to the help, and a
// different exit status from usageError.
int failure(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool optimise: %1\n").arg(message));
    return ToolFailed;
}

struct OptimiseOptions
{
    ScoreParameters parameters;
    OptimiserSettings search;
    // Kept apart from the seed itself because 0 is a seed the user may choose, so no value of the
    // seed can mean "not given".
    bool seedGiven = false;
};

// Takes the option at index and, if it has a value, leaves index on that value so that the
// caller's loop goes on behind it. The result is read off error, so error must come in empty.
bool takeOptimiseOption(OptimiseOptions &options, const QStringList &args, int &index, QString &error)
{
    const QString option = args.at(index);
    AeroParameters &aero = options.search.aero;
    // The setting a real-valued option fills, or null for any other option, so that these options
    // share one parse further down.
    double *real = option == QLatin1String("--simulation-time") ? &options.search.simulationTime
                   : option == QLatin1String("--min-drag")      ? &aero.minDrag
                   : option == QLatin1String("--min-lift")      ? &aero.minLift
                   : option == QLatin1String("--max-lift")      ? &aero.maxLift
                   : option == QLatin1String("--max-ld")        ? &aero.maxLD
                                                                : nullptr;
    const bool seed = option == QLatin1String("--seed");
    const bool threads = option == QLatin1String("--threads");
    // Not a search option: the method's parser gets it with index still on the option name.
    if (!real && !seed && !threads)
        return takeMethodOption(options.parameters, args, index, error);
    if (index + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(option);
        return false;
    }
    const QString value = args.at(++index);
    bool ok = false;
    if (seed) {
        // A number past 32 bits, such as 4294967296, clears ok and ends in the error below.
        options.search.seed = value.toUInt(&ok);
        options.seedGiven = ok;
        if (!ok)
            error = QStringLiteral("--seed expects a whole number from 0 to 4294967295, not '%1'").arg(value);
    } else if (threads) {
        options.search.threads = value.toInt(&ok);
        if (!ok || options.search.threads < 1 || options.search.threads > 1024)
            error = QStringLiteral("--threads expects a whole number from 1 to 1024, not '%1'").arg(value);
    } else if (!parseFiniteReal(value, *real)) {
        error = QStringLiteral("%1 expects a number, not '%2'").arg(option, value);
    }
    return error.isEmpty();
}

// The method's compact scorer, its score of a trajectory (the one the viewer's method gives) and
// the bottom its flights end at.
struct MethodScoring
{
    FlightScorer scorer;
    std::function<double(const TrackData &)> trackScore;
    double bottom = 0;
};

// Builds the scorer that steers the search and the one that scores the finished trajectory from
// the same parameters, so both measure the same thing. The lambdas capture by copy, which copies p
// and exit themselves although they are references here, so the result may outlive both.
MethodScoring methodScoring(const ScoreParameters &p, const TrackSample &exit)
{
    switch (p.method) {
    case ScoreMethod::Speed:
        return {speedFlightScorer(exit, p.speed),
                [=](const TrackData &t) { return bestSpeedInterval(t, exit, p.speed).speed; },
                p.speed.bottom};
    case ScoreMethod::Flare:
        return {flareFlightScorer(p.flareBottom),
                [=](const TrackData &t) { return findFlare(t, p.flareBottom).gain; }, p.flareBottom};
    default: // Ppc; the command takes no other method
        break;
    }
    return {windowFlightScorer(p.window, p.measure, p.windAdjustment),
            [=](const TrackData &t) {
                return windowScore(locateWindow(t, p.window), p.measure, p.windAdjustment);
            },
            p.window.bottom};
}

// Written by the signal handler and read by the progress callback. A lock-free atomic may be
// shared that way, a plain bool may not.
std::atomic<bool> interrupted{false};

// Does no more than set the flag. The search is told at its next progress call, so the best flight
// so far can still be written.
void onInterrupt(int)
{
    interrupted = true;
    // A second Ctrl-C ends the process the usual way.
    std::signal(SIGINT, SIG_DFL);
}

// A bar of 40 cells and the percentage, redrawn in place on a terminal.
class ProgressBar
{
public:
    // Asked once: with stderr redirected to a file, neither the bar nor its line end is written.
    ProgressBar() : m_shown(isatty(STDERR_FILENO)) {}
    ~ProgressBar() { finish(); }

    void show(int value)
    {
        // Widened to 64 bits before multiplying, since value * 100 could overflow an int. Value
        // must lie in 0 to OptimiserWork; half of it gives 50.
        const int percent = int(qint64(value) * 100 / OptimiserWork);
        // Redraws only when the whole percentage changes, however often the search reports.
        if (!m_shown || percent == m_percent)
            return;
        m_percent = percent;
        // Rounds down: 99 percent gives 39 cells, so the bar is full only at 100.
        const int cells = percent * 40 / 100;
        const QByteArray bar = QByteArray(cells, '#') + QByteArray(40 - cells, '.');
        std::fprintf(stderr, "\roptimising [%s] %3d%%", bar.constData(), percent);
        std::fflush(stderr);
    }
    void finish()
    {
        if (m_shown && m_percent >= 0)
            std::fputs("\n", stderr);
        // Makes a second call do nothing, so the destructor prints no extra line end after
        // runOptimise has called finish itself.
        m_percent = -1;
    }

private:
    bool m_shown;
    // -1 means nothing is drawn, so a first report of 0 percent still counts as a change and
    // finish knows whether there is a line to end.
    int m_percent = -1;
};

int runOptimise(const QStringList &args)
{
    // Looked for anywhere and before the method is checked, so that help also answers an otherwise
    // wrong command line.
    if (args.contains(QLatin1String("--help"))) {
        toolOut(QString::fromLatin1(Help).arg(
            methodOptionsHelp({ScoreMethod::Ppc, ScoreMethod::Speed, ScoreMethod::Flare}),
            pipelineOptionsHelp()));
        return ToolOk;
    }
    OptimiseOptions options;
    if (args.isEmpty())
        return usageError(QStringLiteral("expected a METHOD: ppc, speed or flare"));
    ScoreParameters &p = options.parameters;
    // scoreMethodFromName also knows methods that cannot be optimised here, such as performance,
    // so a known name is not enough.
    if (!scoreMethodFromName(args.first(), &p.method) ||
        (p.method != ScoreMethod::Ppc && p.method != ScoreMethod::Speed && p.method != ScoreMethod::Flare))
        return usageError(
            QStringLiteral("unknown method '%1'; expected ppc, speed or flare").arg(args.first()));

    PipelineSettings settings;
    QStringList paths;
    QString error;
    const auto takeOwn = [&options](const QStringList &a, int &index, QString &e) {
        return takeOptimiseOption(options, a, index, e);
    };
    if (!parseToolArguments(args.mid(1), settings, paths, takeOwn, error))
        return usageError(error);
    if (paths.size() != 2)
        return usageError(QStringLiteral("expected a TRACK file and an OUT.csv"));
    // Checked before the track is read, so that a simulation time that is too short ends as a
    // usage error and not as a failed run.
    const ProfileLayout layout = profileLayout(options.search.simulationTime);
    if (!layout.error.isEmpty())
        return usageError(layout.error);
    // These three are track options and arrive in settings. The scoring and the flight model need
    // them too, so they are copied once parsing is over.
    p.windAdjustment = settings.windAdjustment;
    options.search.aero.mass = settings.mass;
    options.search.aero.planformArea = settings.planformArea;
    // msec() gives 0 to 999. The seed drawn here is printed in the JSON line, so the run can be
    // repeated with --seed.
    if (!options.seedGiven)
        options.search.seed = quint32(QTime::currentTime().msec());

    const FreshImport import = readFreshImport(paths[0], settings);
    if (!import.error.isEmpty())
        return failure(import.error);
    const TrackData &track = import.read.track;
    // Must come before sampleAtTime, as an empty track has no exit to start from.
    if (track.isEmpty())
        return failure(QStringLiteral("%1 has no samples").arg(paths[0]));

    // Track time counts from the exit, so the sample at 0 is the state the searched flight starts
    // in.
    const TrackSample exit = sampleAtTime(track, 0);
    const MethodScoring scoring = methodScoring(p, exit);
    options.search.bottom = scoring.bottom;

    // Cleared before the handler is installed; the other way round, a Ctrl-C arriving in between
    // would be lost.
    interrupted = false;
    const auto previous = std::signal(SIGINT, onInterrupt);
    ProgressBar bar;
    const OptimiserResult result =
        optimiseFlight(exit, options.search, scoring.scorer, [&](const OptimiserProgress &pr) {
            bar.show(pr.value);
            return !interrupted;
        });
    // Ends the bar's line before any message below goes to the same terminal.
    bar.finish();
    // The search is over, so Ctrl-C gets back the handling it had before.
    std::signal(SIGINT, previous);
    if (!result.error.isEmpty())
        return failure(result.error);
    // A Ctrl-C before the first scored flight leaves nothing to write, so OUT.csv is not touched.
    if (!result.found)
        return failure(QStringLiteral("the search stopped before any flight was scored"));
    if (result.cancelled)
        toolErr(QStringLiteral("kestrova-tool optimise: stopped; writing the best flight found so far\n"));

    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed write
    // leaves an earlier OUT.csv as it was.
    QSaveFile out(paths[1]);
    if (!out.open(QIODevice::WriteOnly) || out.write(sampleCsv(result.trajectory)) < 0 || !out.commit())
        return failure(QStringLiteral("cannot write %1: %2").arg(paths[1], out.errorString()));

    // The score is worked out afresh from the written trajectory with trackScore, not taken over
    // from the search's compact scorer.
    JsonObject json;
    json.text("method", scoreMethodName(p.method))
        .number("score", scoring.trackScore(result.trajectory))
        .number("samples", result.trajectory.size())
        .number("seed", options.search.seed);
    toolOut(QString::fromLatin1(json.json() + '\n'));
    return ToolOk;
}

} // namespace

// Constructed during static initialisation, before main runs, so the command is registered by the
// time arguments are looked at.
static const ToolCommandRegistration registration(
    {"optimise", "search the best flight from a track's exit for a scoring method", &runOptimise});
