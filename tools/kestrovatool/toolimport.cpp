/*
 * Imports the given files and folders into a logbook database and reports on them, results on
 * stdout and everything else on stderr. runImport reads its arguments, fills the gaps from the
 * viewer's stored settings, opens the store and then takes the paths in the order given. Both a
 * single file and the files of a folder end in report, which prints the outcome and says whether
 * it was a success. One failure does not stop the run; it is remembered in ok and becomes the exit
 * status.
 */
#include "app/settingskeys.h"
#include "logbook/filemessages.h"
#include "logbook/trackstore.h"
#include "tools/kestrovatool/toolcommand.h"

#include <QFileInfo>

namespace {

const char *const Usage =
    "Usage: kestrova-tool import [--base DIR] [--fresh] [--threads N] PATH...\n\n"
    "Imports track files, and folders of them (their *.csv files by name, then their\n"
    "subfolders, recursively), into the logbook under DIR, as the viewer does.\n\n"
    "  --base DIR  base folder of the logbook (default: the viewer's logbook folder\n"
    "              setting, else the documents folder)\n"
    "  --fresh     import files already in the logbook afresh, dropping their stored\n"
    "              values (the viewer's \"import from the selected file every time\")\n"
    "  --threads N threads reading and deriving the files of a folder ahead of the one\n"
    "              writing them (default 0: one per core; 1: one file after the other)\n\n"
    "Prints NAME<TAB>DESCRIPTION for every file in the logbook after its import (NAME is\n"
    "the track's 32-digit content hash). Every failure is one line on stderr, the title\n"
    "and text of the viewer's message after the file's name (a folder without a track\n"
    "file is a failure too); rows the reader skipped are counted in a warning\n"
    "line there. In every line a backslash, a line feed and a tab of a file name or\n"
    "description are written as \\\\, \\n and \\t, so one line is always one record.\n"
    "Files that are not regular files or are larger than 512 MB are refused.\n"
    "Exit status 1 if anything failed.\n";

// One record per line whatever a file name holds.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The backslash is escaped as well, or a name holding a backslash followed by the letter n
        // would look the same as one holding a line feed.
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else
            out += c;
    }
    return out;
}

constexpr int FilesPerCommit = 32;

void printMessages(const QVector<StoreMessage> &messages)
{
    // Both texts are filled in by one call, so a title that happens to contain %2 is printed as it
    // is.
    for (const StoreMessage &m : messages)
        toolErr(QStringLiteral("%1: %2\n").arg(escaped(m.title), escaped(m.text)));
}

// Prints the outcome of one file; true when it imported without a failure.
bool report(const ImportResult &result)
{
    // Goes by stored and not by ok(), so a file that reached the logbook is listed even if
    // something about it failed.
    if (result.stored)
        toolOut(QStringLiteral("%1\t%2\n").arg(result.trackName, escaped(result.description)));
    const QString skipped = skippedRowsSummary(result.read);
    if (!skipped.isEmpty())
        toolErr(QStringLiteral("Warning: %1: %2\n").arg(escaped(result.fileName), escaped(skipped)));
    printMessages(aboutFile(result.messages, result.fileName));
    // Skipped rows alone give a warning above but do not enter into this result.
    return result.ok();
}

int runImport(const QStringList &args)
{
    QString base;
    bool fresh = false;
    int threads = 0;
    QStringList paths;
    // Options and paths may be mixed. An option that takes a value is matched only if an argument
    // follows; as the last argument it falls through to the branch for unknown or incomplete
    // options. The argument after it is taken as the value even if it starts with dashes.
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Acts when the loop gets here, so a bad option further left is reported first.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            toolOut(QString::fromLatin1(Usage));
            return ToolOk;
        } else if (a == QLatin1String("--base") && i + 1 < args.size()) {
            base = args[++i];
        } else if (a == QLatin1String("--fresh")) {
            fresh = true;
        } else if (a == QLatin1String("--threads") && i + 1 < args.size()) {
            bool ok = false;
            // Text that is no number, an overflow and a negative count are all refused; 0 is
            // allowed.
            threads = args[++i].toInt(&ok);
            if (!ok || threads < 0) {
                toolErr(
                    QStringLiteral("kestrova-tool import: --threads expects a number of threads, not '%1'\n")
                        .arg(args[i]));
                return ToolUsage;
            }
        } else if (a.startsWith(QLatin1String("--"))) {
            toolErr(QStringLiteral("kestrova-tool import: unknown or incomplete option '%1'\n").arg(a));
            return ToolUsage;
        } else {
            paths.append(a);
        }
    }
    if (paths.isEmpty()) {
        toolErr(QString::fromLatin1(Usage));
        return ToolUsage;
    }

    QSettings settings = Settings::openStore();
    if (base.isEmpty())
        base = Settings::read(settings, Settings::DatabasePath, Settings::defaultDatabasePath()).toString();
    if (base.isEmpty()) // an empty folder stored is none, as in the viewer
        base = Settings::defaultDatabasePath();
    ImportOptions options;
    // --fresh only ever turns the use of stored values off. Without it the viewer's setting
    // decides.
    options.useDatabase = !fresh && Settings::read(settings, Settings::UseDatabase).toBool();
    options.pipeline = Settings::readPipelineSettings(settings);
    options.readers = threads;
    // No window shows the files one by one: a transaction takes several, which spares the
    // writer most of its waits for the disk.
    options.filesPerCommit = FilesPerCommit;

    TrackStore store;
    const StoreResult opened = store.openDatabase(base);
    // Printed before the test below, so the reason is shown when the store did not open.
    printMessages(opened.messages);
    if (!store.isOpen())
        return ToolFailed;

    // Starts from the opening's result: a store that opened but reported a failure is still used,
    // and the exit status is 1 whatever the files do.
    bool ok = opened.ok();
    for (const QString &path : paths) {
        if (QFileInfo(path).isDir()) {
            FolderImportHooks hooks;
            // The hooks hold references to settings and ok, which both live longer than the hooks
            // do.
            hooks.beforeFile = [&settings](int, int, const QString &fileName) {
                Settings::rememberImportedFile(settings, fileName);
                return true;
            };
            // report stands on the left so that it runs for each file. With ok first, the short
            // circuit would silence every file after the first failure.
            hooks.afterFile = [&ok](const ImportResult &r) { ok = report(r) && ok; };
            // The files report through afterFile; the returned list serves only to notice a folder
            // without any track file, which counts as a failure.
            if (store.importFolder(path, options, hooks).files.isEmpty()) {
                printMessages({noTrackFileIn(path)});
                ok = false;
            }
        } else {
            Settings::rememberImportedFile(settings, path);
            // Same order as in the hook above, for the same reason: the import itself would be
            // skipped otherwise.
            ok = report(store.importFile(path, options)) && ok;
        }
    }
    return ok ? ToolOk : ToolFailed;
}

const ToolCommandRegistration registration({"import", "import track files and folders into the logbook",
                                            &runImport});

} // namespace
