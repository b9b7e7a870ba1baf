/*
 * Hands one file name to a running viewer, or with --check reports by exit status whether one
 * seems to run. runSend walks the arguments itself and leaves the hand-off and the waiting to
 * sendHandoffName. --help and --check act as soon as the loop reaches them, so later arguments are
 * not looked at, while a mistake before them is reported first.
 */
#include "app/handoffblock.h"
#include "app/handoffsegment.h"
#include "app/handoffsender.h"
#include "tools/kestrovatool/toolcommand.h"

#include <QFileInfo>

namespace {

// Integer division: a limit that is not a multiple of 1000 ms would be rounded down here and in
// the help.
constexpr int defaultTimeoutSeconds = Handoff::sendTimeoutMs / 1000;

void printHelp()
{
    toolOut(
        QStringLiteral("Usage: kestrova-tool send [--timeout SECONDS] FILE\n"
                       "       kestrova-tool send --check\n\n"
                       "Hands FILE (as an absolute path) to the running viewer, which imports it.\n"
                       "Waits until a viewer has taken the name, at most SECONDS in all (default %1);\n"
                       "exits with status 1 when none did. The hand-off is the user's own: its block and\n"
                       "semaphores are keyed in XDG_RUNTIME_DIR (or a private folder in the temporary\n"
                       "folder), and any of them that another user made or may use is refused.\n\n"
                       "--check hands nothing over: it exits with status 1 when clearly no viewer runs\n"
                       "(no process is attached to the hand-off block), and with 0 otherwise.\n")
            .arg(defaultTimeoutSeconds));
}

int usage(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool send: %1\nUsage: kestrova-tool send [--timeout SECONDS] FILE\n")
                .arg(message));
    return ToolUsage;
}

int runSend(const QStringList &args)
{
    double timeoutSeconds = defaultTimeoutSeconds;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            printHelp();
            return ToolOk;
        }
        // Only a count of exactly 0 means no viewer; any other answer gives success, hence the
        // help's "clearly".
        if (arg == QLatin1String("--check"))
            return HandoffSegment::attachedProcesses() == 0 ? ToolFailed : ToolOk;
        if (arg == QLatin1String("--timeout")) {
            bool ok = false;
            // A missing value leaves ok false and ends in the same message as a bad one.
            timeoutSeconds = i + 1 < args.size() ? args.at(++i).toDouble(&ok) : 0;
            if (!ok || !(timeoutSeconds > 0) || timeoutSeconds > 3600)
                return usage(QStringLiteral("--timeout needs a number of seconds between 0 and 3600"));
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option '%1'").arg(arg));
        } else {
            files.append(arg);
        }
    }
    if (files.size() != 1)
        return usage(QStringLiteral("expected one FILE"));
    // An empty argument would otherwise resolve to the current folder.
    if (files.first().isEmpty())
        return usage(QStringLiteral("the file name is empty"));

    // The viewer may run in another folder, where a relative name would mean a different file.
    const QString path = QFileInfo(files.first()).absoluteFilePath();
    const HandoffSendResult result = sendHandoffName(path, int(timeoutSeconds * 1000));
    if (!result.ok)
        toolErr(QStringLiteral("kestrova-tool send: %1\n").arg(result.error));
    return result.ok ? ToolOk : ToolFailed;
}

} // namespace

static const ToolCommandRegistration registration({"send", "hand a track file to the running viewer",
                                                   &runSend});
