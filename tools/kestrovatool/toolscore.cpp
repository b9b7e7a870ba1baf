/*
 * Scores one track into a JSON object, or with --table many files into CSV rows. runScore reads
 * the method and the options, then either scores the single track itself or passes the paths to
 * runTable. There tableFiles expands folders into one flat list, and runInOrder scores its entries
 * on several threads while the calling thread prints the rows in list order. Both forms go through
 * readFreshImport and scoreFields, so a file is scored the same way in either.
 */
#include "tools/kestrovatool/toolcommand.h"

#include "logbook/trackfolder.h"
#include "tools/kestrovatool/freshimport.h"
#include "tools/kestrovatool/methodoptions.h"
#include "tools/kestrovatool/pipelineoptions.h"
#include "tools/kestrovatool/scorereport.h"
#include "tools/kestrovatool/toolnumber.h"
#include "tools/kestrovatool/toolparallel.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace {

// The JSON keys described here come from the scoring report's code, so a change of keys there
// needs one here. %1 and %2 are filled in a single arg() call in runScore.
const char *const Help =
    "Usage: kestrova-tool score METHOD TRACK [METHOD OPTIONS] [TRACK OPTIONS]\n"
    "       kestrova-tool score METHOD FILE|FOLDER... --table [--no-header] [METHOD OPTIONS]\n"
    "                                                 [TRACK OPTIONS]\n"
    "\n"
    "Scores a track as the viewer's scoring dock does, through the same searches. TRACK is\n"
    "read as a fresh import would read it (see 'kestrova-tool derive --help').\n"
    "\n"
    "Methods and their options (heights in metres above the ground, times in seconds from exit):\n"
    "%1"
    "\n"
    "Track options:\n"
    "%2"
    "\n"
    "Output: one JSON object on one line, keys in this order, numbers with 17 significant\n"
    "digits, null where a value does not exist (and for not-a-number or infinity):\n"
    "  {\"method\":\"ppc\",\"found\":bool,\"time\":s,\"distance\":m,\"speed\":m/s,\"score\":n,\n"
    "   \"top\":SAMPLE,\"bottom\":SAMPLE}\n"
    "  {\"method\":\"speed\",\"found\":bool,\"speed\":m/s,\"score\":n,\"start\":SAMPLE,\"end\":SAMPLE}\n"
    "  {\"method\":\"performance\",\"time\":s,\"verticalDistance\":m,\"horizontalDistance\":m,\n"
    "   \"start\":SAMPLE,\"end\":SAMPLE}\n"
    "  {\"method\":\"flare\",\"found\":bool,\"gain\":m,\"score\":n,\"low\":SAMPLE,\"high\":SAMPLE}\n"
    "  {\"method\":\"wows-speed\",\"result\":text,\"finish\":SAMPLE,\"bottomCrossing\":SAMPLE,\n"
    "   \"laneStart\":{\"lat\":deg,\"lon\":deg}}\n"
    "  {\"method\":\"wows-distance\",\"result\":text,\"distance\":m,\"bottomCrossing\":SAMPLE,\n"
    "   \"laneStart\":{\"lat\":deg,\"lon\":deg}}\n"
    "SAMPLE is {\"trackTime\":s,\"lat\":deg,\"lon\":deg,\"hMSL\":m,\"elevation\":m}, the (interpolated)\n"
    "sample the method names. \"score\" is what the optimiser maximises: the chosen measure for\n"
    "ppc, the speed for speed, the gain for flare, 0 when nothing was found. \"distance\" is\n"
    "geodesic, or planar in the air mass with --wind-adjust. On an empty track every value is\n"
    "null or false (and score 0).\n"
    "For the wide-open races \"result\" is the scoring form's text in metric units: the finish\n"
    "time hh:mm:ss.zzz or the distance in km with 3 decimals, or \"set exit\", \"set reference\",\n"
    "\"incomplete data\", \"did not finish\". \"finish\" is where the track crossed R's line (also\n"
    "when it sank below the bottom first), \"bottomCrossing\" where it sank below the bottom (null\n"
    "for \"set exit\" and \"set reference\"), \"distance\" how far along the lane from its start\n"
    "(negative behind it), \"laneStart\" the start, --lane-length from R along --bearing. In the\n"
    "table laneStart is one cell \"LAT,LON\".\n"
    "\n"
    "  --table      batch form: a CSV with a header line and one row per track file, in the\n"
    "               order given; a FOLDER stands for its *.csv files by name, then its\n"
    "               subfolders, recursively (as File > Import Folder takes them). Columns:\n"
    "               \"file\", every key above except \"method\" (a sample as its trackTime, null as\n"
    "               an empty cell), and \"error\": empty, or why the file could not be read.\n"
    "               A folder of the walk that cannot be listed gets a row with its error.\n"
    "               Files are scored in parallel on every CPU the process may use (taskset\n"
    "               limits them); rows keep the order of the files.\n"
    "  --no-header  with --table: leave out the header line, so that tables of several runs\n"
    "               join by plain concatenation\n"
    "  --help       this text\n"
    "\n"
    "Exit status: 0 the command ran (also when nothing was found), 1 a track could not be read\n"
    "(with --table: any of them; the other rows are still written), 2 usage error.\n";

// Shown when the method is missing or unknown. What is accepted is decided by scoreMethodFromName,
// so a new method has to be added here by hand.
const QString MethodList = QStringLiteral("ppc, speed, performance, flare, wows-speed or wows-distance");

int usageError(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool score: %1\nSee 'kestrova-tool score --help'.\n").arg(message));
    return ToolUsage;
}

// The method's own options, into parameters.
struct ScoreOptions
{
    ScoreParameters parameters;
    bool table = false;
    bool noHeader = false;
};

// --table and --no-header have no value, so index stays on them. Anything else goes to the
// method's parser, which gets index by reference to step over a value.
bool takeScoreOption(ScoreOptions &options, const QStringList &args, int &index, QString &error)
{
    const QString option = args.at(index);
    if (option == QLatin1String("--table")) {
        options.table = true;
        return true;
    }
    if (option == QLatin1String("--no-header")) {
        options.noHeader = true;
        return true;
    }
    return takeMethodOption(options.parameters, args, index, error);
}

// One row of the table to come: a file to score, or a folder whose error is already known and
// which is not read.
struct TableFile
{
    QString path;    // to read
    QString display; // in the "file" column: as given, or the folder as given plus the path in it
    QString error;   // set for a folder of the walk that cannot be listed: its row says so
};

// Turns the paths into rows in the order given. A path that is not a folder, even one that does
// not exist, becomes a file row as it stands, so the import reports what is wrong with it in that
// row.
QVector<TableFile> tableFiles(const QStringList &paths)
{
    QVector<TableFile> files;
    for (const QString &path : paths) {
        if (!QFileInfo(path).isDir()) {
            files.append({path, path, QString()});
            continue;
        }
        const QDir folder(path);
        // Shows a file the way the user named its folder: for the path "logs/" and a file x.csv in
        // its subfolder a, the result is "logs/a/x.csv". cleanPath removes the doubled slash.
        const auto shown = [&](const QString &file) {
            return QDir::cleanPath(path + QLatin1Char('/') + folder.relativeFilePath(file));
        };
        // Files that cannot be listed must not vanish from the table without a word.
        QVector<QPair<int, QString>> unreadable;
        // The position says before which entry of found the unreadable folder belongs, so its row
        // can stand where its files would have been.
        const QStringList found = trackFilesInFolder(path, [&](const QString &f, int position) {
            unreadable.append({position, f});
        });
        // Merges the two lists and runs one step past the last file, so that a folder noted at the
        // very end still gets its row. With two files and folders at positions 0 and 2, the rows
        // are folder, file, file, folder. Positions must not decrease, because u only moves
        // forward.
        for (int i = 0, u = 0; i <= found.size(); ++i) {
            for (; u < unreadable.size() && unreadable[u].first == i; ++u) {
                const QString f = unreadable[u].second;
                files.append({f, shown(f), QStringLiteral("cannot read the folder %1").arg(f)});
            }
            if (i < found.size())
                files.append({found[i], shown(found[i]), QString()});
        }
    }
    return files;
}

int runTable(const ScoreOptions &options, const PipelineSettings &settings, const QStringList &paths)
{
    // Const so that operator[] on the worker threads only reads; on a non-const QVector it may
    // detach, which is no concurrent read.
    const QVector<TableFile> files = tableFiles(paths);
    const QStringList keys = scoreKeys(options.parameters.method);
    if (!options.noHeader)
        toolOut("file," + keys.join(QLatin1Char(',')).toLatin1() + ",error\n");
    // One comma fewer than there are keys, because score adds one on either side. With 3 keys a
    // failed row reads "name,,,,error": four commas, as many as in the header.
    const QByteArray emptyCells(keys.size() - 1, ',');

    // One slot per file, sized before the threads start and never resized, so each worker writes
    // its own slot without a lock. runInOrder calls write(i) only after score(i) has finished.
    std::vector<QByteArray> rows(size_t(files.size()));
    std::vector<QString> errors(size_t(files.size()));
    // Runs on several threads at once, so it prints nothing and leaves its row and its error for
    // write.
    const auto score = [&](int i) {
        FreshImport import;
        import.error = files[i].error;
        // A folder that could not be listed arrives with its error set and skips the import.
        if (import.error.isEmpty())
            import = readFreshImport(files[i].path, settings);
        QByteArray row = csvCell(files[i].display) + ',';
        if (import.error.isEmpty()) {
            // The comma before the line end leaves the error column empty.
            row += scoreCells(scoreFields(import.read.track, options.parameters)) + ",\n";
        } else {
            row += emptyCells + ',' + csvCell(import.error) + '\n';
            errors[size_t(i)] = import.error;
        }
        rows[size_t(i)] = row;
    };
    bool failed = false;
    // Runs on the calling thread in file order, so failed needs no lock and the messages on stderr
    // keep the order of the rows.
    const auto write = [&](int i) {
        if (!errors[size_t(i)].isEmpty()) {
            toolErr(QStringLiteral("kestrova-tool score: %1\n").arg(errors[size_t(i)]));
            failed = true;
        }
        toolOut(rows[size_t(i)]);
        // Lets a reader at the other end of a pipe see each row as soon as its turn has come.
        std::fflush(stdout);
        // The row is printed, so a long batch need not keep its text until the end.
        rows[size_t(i)].clear();
    };
    // With no files, such as for an empty folder, this returns at once: the table is just its
    // header and the status is success.
    runInOrder(files.size(), usableCpuCount(), score, write);
    return failed ? ToolFailed : ToolOk;
}

int runScore(const QStringList &args)
{
    if (args.contains(QLatin1String("--help"))) {
        toolOut(
            QString::fromLatin1(Help).arg(methodOptionsHelp({ScoreMethod::Ppc, ScoreMethod::Speed, ScoreMethod::Performance, ScoreMethod::Flare,
                               ScoreMethod::WideOpenSpeed, ScoreMethod::WideOpenDistance}),
                                          pipelineOptionsHelp()));
        return ToolOk;
    }
    if (args.isEmpty())
        return usageError(QStringLiteral("expected a METHOD: %1").arg(MethodList));
    ScoreOptions options;
    // The method is set before the options are parsed, since the method's options go into the same
    // parameters.
    if (!scoreMethodFromName(args.first(), &options.parameters.method))
        return usageError(QStringLiteral("unknown method '%1'; expected %2").arg(args.first(), MethodList));

    PipelineSettings settings;
    QStringList paths;
    QString error;
    const auto takeOwn = [&options](const QStringList &a, int &index, QString &e) {
        return takeScoreOption(options, a, index, e);
    };
    if (!parseToolArguments(args.mid(1), settings, paths, takeOwn, error))
        return usageError(error);
    // The shared parser puts wind adjustment with the track settings, but the scoring needs it as
    // well.
    options.parameters.windAdjustment = settings.windAdjustment;
    // Checked after all options are read, so that --no-header may also come before --table.
    if (options.noHeader && !options.table)
        return usageError(QStringLiteral("--no-header goes with --table"));
    if (options.table) {
        if (paths.isEmpty())
            return usageError(QStringLiteral("expected at least one FILE or FOLDER"));
        return runTable(options, settings, paths);
    }
    if (paths.size() != 1)
        return usageError(QStringLiteral("expected one TRACK file (or --table for several)"));

    // An unreadable track gives only a message on stderr and no JSON. An empty one is no error
    // here: it is scored like any other and yields the nulls the help describes.
    const FreshImport import = readFreshImport(paths.first(), settings);
    if (!import.error.isEmpty()) {
        toolErr(QStringLiteral("kestrova-tool score: %1\n").arg(import.error));
        return ToolFailed;
    }
    const ScoreParameters &p = options.parameters;
    toolOut(scoreJson(p.method, scoreFields(import.read.track, p)) + '\n');
    return ToolOk;
}

} // namespace

static const ToolCommandRegistration
    registration({"score", "score a track, or a batch of them, by a competition discipline", &runScore});
