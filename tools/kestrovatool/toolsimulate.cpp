/*
 * Renders the receiver's audio for a track into a WAV file. runSimulate parses the command line,
 * imports the track, checks both configuration files and builds the device configuration before it
 * opens the output, because opening empties a file already there. renderSimulation then writes
 * into the open file and, on a terminal, reports through drawProgress. What is merely passed over
 * gives a warning; a refused input or a failed write ends the run.
 */
#include "simulation/deviceconfig.h"
#include "simulation/rendersimulation.h"
#include "simulation/simulationsources.h"
#include "tools/kestrovatool/freshimport.h"
#include "tools/kestrovatool/toolcommand.h"
#include "track/inputfile.h"
#include "track/pipelinesettings.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <unistd.h>

namespace {

const char *const Usage =
    "Usage: kestrova-tool simulate TRACK OUT.wav [OPTIONS]\n"
    "\n"
    "Renders what the receiver would have sounded during TRACK - tones, beeps, alarms and\n"
    "spoken values, from its configuration files - into OUT.wav (8-bit mono, 31 250 samples/s),\n"
    "as the viewer's Simulation view does. TRACK is read as the viewer imports it, without wind\n"
    "adjustment.\n"
    "\n"
    "Options:\n"
    "  --config ROOT         the root configuration file (default: the receiver's defaults)\n"
    "  --selected SELECTED   a configuration read over the root one; alarms that switch\n"
    "                        configuration look for their files in its folder\n"
    "  --audio-folder DIR    take the speech clips from DIR (default: the built-in clips)\n"
    "\n"
    "A missing configuration file or clip is passed over, as the receiver does; so is a clip that\n"
    "is not a regular file or is larger than 16 MB, with a warning. TRACK (larger than 512 MB),\n"
    "ROOT and SELECTED (larger than 1 MB) are refused when they are not regular files or too large.\n"
    "Exit status: 0 written, 1 TRACK unreadable or refused, a configuration refused or OUT not\n"
    "written, 2 usage error.\n";

// An empty option path means the option was not given, and the checks further down pass it without
// a word.
struct SimulateRequest
{
    QString trackPath;
    QString outPath;
    QString rootConfig;
    QString selectedConfig;
    QString audioFolder;
};

int usageError(const QString &message)
{
    toolErr(
        QStringLiteral("kestrova-tool simulate: %1\nSee 'kestrova-tool simulate --help'.\n").arg(message));
    return ToolUsage;
}

int failure(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool simulate: %1\n").arg(message));
    return ToolFailed;
}

// Fills request from the arguments; false with error set on a usage mistake. TRACK and OUT.wav may
// stand anywhere among the options, and of a repeated option the last value holds.
bool parse(const QStringList &args, SimulateRequest &request, QString &error)
{
    QStringList positional;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString *target = nullptr;
        if (arg == QLatin1String("--config"))
            target = &request.rootConfig;
        else if (arg == QLatin1String("--selected"))
            target = &request.selectedConfig;
        else if (arg == QLatin1String("--audio-folder"))
            target = &request.audioFolder;
        // The argument after an option is taken as its value whatever it looks like, so "--config
        // --selected" names a file called "--selected".
        if (target) {
            if (i + 1 >= args.size()) {
                error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            *target = args.at(++i);
        } else if (arg.startsWith(QLatin1String("--"))) {
            error = QStringLiteral("unknown option '%1'").arg(arg);
            return false;
        } else {
            positional.append(arg);
        }
    }
    if (positional.size() != 2) {
        error = QStringLiteral("expected TRACK and OUT.wav");
        return false;
    }
    request.trackPath = positional.at(0);
    request.outPath = positional.at(1);
    return true;
}

// A configuration file that cannot be read is passed over, as the receiver does without one;
// one that is there but is no file to read (a pipe, a device, far too large) is refused.
bool checkConfiguration(const QString &path, QString &error)
{
    if (path.isEmpty())
        return true;
    // Opened only to learn whether and why it cannot be read. The file closes on return, and
    // loadDeviceConfig later gets just the path.
    QFile file(path);
    const QString reason = InputFile::open(file, DeviceConfig::maxFileBytes);
    // A refusal comes with a reason too, so it has to be told apart before the test below, which
    // would only warn.
    if (InputFile::isRefusal(reason)) {
        error = QStringLiteral("cannot read configuration %1: %2").arg(path, reason);
        return false;
    }
    if (!reason.isEmpty())
        toolErr(QStringLiteral("kestrova-tool simulate: warning: cannot read configuration %1; passed over\n")
                    .arg(path));
    return true;
}

// The configuration the Simulation view builds from its settings, with a word on what is passed over.
DeviceConfig deviceConfig(const SimulateRequest &request)
{
    // Only a warning: the rendering goes on with the folder as given.
    if (!request.audioFolder.isEmpty() && !QFileInfo(request.audioFolder).isDir())
        toolErr(QStringLiteral("kestrova-tool simulate: warning: %1 is not a folder; no clips will play\n")
                    .arg(request.audioFolder));
    // The paths are matched by position: root, selected, audio folder.
    return loadDeviceConfig({request.rootConfig, request.selectedConfig, request.audioFolder});
}

// Redraws the bar in place by going back to the start of the line. percent must lie in 0 to 100,
// as the rest of the width is filled with spaces. It returns true each time, since this command
// has no way to cancel.
bool drawProgress(int percent)
{
    const int width = 40;
    // Rounds down: 50 percent fills 20 cells and 99 percent 39, so the bar is full only at 100.
    const int filled = percent * width / 100;
    // The temporary byte arrays live until the whole call has ended, so their constData() pointers
    // hold while it prints.
    std::fprintf(stderr, "\r[%s%s] %3d%%", QByteArray(filled, '#').constData(),
                 QByteArray(width - filled, ' ').constData(), percent);
    std::fflush(stderr);
    return true;
}

int runSimulate(const QStringList &args)
{
    if (args.contains(QLatin1String("--help"))) {
        toolOut(QString::fromLatin1(Usage));
        return ToolOk;
    }
    SimulateRequest request;
    QString error;
    if (!parse(args, request, error))
        return usageError(error);

    PipelineSettings settings;
    // Set outright because this command has no option for it and its help promises a track without
    // wind adjustment.
    settings.windAdjustment = false;
    const FreshImport fresh = readFreshImport(request.trackPath, settings);
    if (!fresh.error.isEmpty())
        return failure(fresh.error);
    const TrackReadResult &read = fresh.read;
    // A file can be read without error and still hold no samples, which leaves nothing to render.
    if (read.track.isEmpty())
        return failure(QStringLiteral("no samples in %1").arg(request.trackPath));

    // An option that was not given passes as an empty path.
    for (const QString &path : {request.rootConfig, request.selectedConfig}) {
        if (!checkConfiguration(path, error))
            return failure(error);
    }
    const DeviceConfig config = deviceConfig(request);
    QFile out(request.outPath);
    // Truncating empties an earlier file at once, so the steps that can refuse the input have to
    // stay above.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return failure(QStringLiteral("cannot write %1: %2").arg(request.outPath, out.errorString()));

    // With stderr redirected, the renderer gets an empty callback, so no bar ends up in a log.
    const bool terminal = isatty(fileno(stderr)) != 0;
    const SimulationRenderResult result = renderSimulation(
        read.track, config, out, terminal ? SimulationProgress(drawProgress) : SimulationProgress());
    // The bar ends without a line break, and the warnings below would otherwise run on behind it.
    if (terminal)
        std::fputc('\n', stderr);
    // Printed before the result is judged, so they also appear when the rendering failed and may
    // help to explain it.
    for (const QString &warning : result.warnings)
        toolErr(QStringLiteral("kestrova-tool simulate: warning: passed over %1\n").arg(warning));
    // QFile buffers what is written, so a full disk may show up only here. Checked before close()
    // so that it still gives the failure status.
    if (result.ok && !out.flush())
        return failure(QStringLiteral("cannot write %1: %2").arg(request.outPath, out.errorString()));
    out.close();
    if (!result.ok)
        return failure(QStringLiteral("%1 (%2)").arg(result.error, request.outPath));
    return ToolOk;
}

} // namespace

// Registers the command during static initialisation, so nothing else in this code has to call
// runSimulate.
static const ToolCommandRegistration
    registration({"simulate", "render the receiver's audio for a track as a WAV file", &runSimulate});
