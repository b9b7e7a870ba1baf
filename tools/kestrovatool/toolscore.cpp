#include "tools/kestrovatool/toolcommand.h"

#include "logbook/trackfolder.h"
#include "tools/kestrovatool/freshimport.h"
#include "tools/kestrovatool/pipelineoptions.h"
#include "tools/kestrovatool/scorereport.h"
#include "tools/kestrovatool/toolnumber.h"
#include "tools/kestrovatool/toolparallel.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <vector>

namespace {

const char *const Help =
    "Usage: kestrova-tool score METHOD TRACK [METHOD OPTIONS] [TRACK OPTIONS]\n"
    "       kestrova-tool score METHOD FILE|FOLDER... --table [--no-header] [METHOD OPTIONS]\n"
    "                                                 [TRACK OPTIONS]\n"
    "\n"
    "Scores a track as the viewer's scoring dock does, through the same searches. TRACK is\n"
    "read as a fresh import would read it (see 'kestrova-tool derive --help').\n"
    "\n"
    "Methods and their options (heights in metres above the ground, times in seconds from exit):\n"
    "  ppc          the vertical window from the first drop below the top to the first drop\n"
    "               below the bottom\n"
    "    --top M          window top (default 2500)\n"
    "    --bottom M       window bottom (default 1500)\n"
    "    --measure time|distance|speed\n"
    "                     what \"score\" holds (default time)\n"
    "  speed        the fastest descent over 3 seconds, from exit down to --from-exit below the\n"
    "               exit elevation or to --bottom, whichever comes first\n"
    "    --from-exit M    depth of the window below exit (default 2255.52, 7400 ft)\n"
    "    --bottom M       lowest height of the window (default 1706.88, 5600 ft)\n"
    "  performance  the flight between two moments\n"
    "    --start S        (default 0)\n"
    "    --end S          (default 0)\n"
    "  flare        the largest height gained in one climb after exit, above --bottom\n"
    "    --bottom M       (default 2000)\n"
    "\n"
    "Track options:\n"
    "%1"
    "\n"
    "Output: one JSON object on one line, keys in this order, numbers with 17 significant\n"
    "digits, null where a value does not exist (and for not-a-number or infinity):\n"
    "  {\"method\":\"ppc\",\"found\":bool,\"time\":s,\"distance\":m,\"speed\":m/s,\"score\":n,\n"
    "   \"top\":SAMPLE,\"bottom\":SAMPLE}\n"
    "  {\"method\":\"speed\",\"found\":bool,\"speed\":m/s,\"score\":n,\"start\":SAMPLE,\"end\":SAMPLE}\n"
    "  {\"method\":\"performance\",\"time\":s,\"verticalDistance\":m,\"horizontalDistance\":m,\n"
    "   \"start\":SAMPLE,\"end\":SAMPLE}\n"
    "  {\"method\":\"flare\",\"found\":bool,\"gain\":m,\"score\":n,\"low\":SAMPLE,\"high\":SAMPLE}\n"
    "SAMPLE is {\"trackTime\":s,\"lat\":deg,\"lon\":deg,\"hMSL\":m,\"elevation\":m}, the (interpolated)\n"
    "sample the method names. \"score\" is what the optimiser maximises: the chosen measure for\n"
    "ppc, the speed for speed, the gain for flare, 0 when nothing was found. \"distance\" is\n"
    "geodesic, or planar in the air mass with --wind-adjust. On an empty track every value is\n"
    "null or false (and score 0).\n"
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

int usageError(const QString &message)
{
    toolErr(QStringLiteral("kestrova-tool score: %1\nSee 'kestrova-tool score --help'.\n").arg(message));
    return ToolUsage;
}

// A CSV cell, quoted when it holds a separator, a quote or a line end.
QByteArray csvCell(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    if (utf8.contains(',') || utf8.contains('"') || utf8.contains('\n') || utf8.contains('\r'))
        utf8 = '"' + utf8.replace('"', "\"\"") + '"';
    return utf8;
}

// The method's own options, into parameters.
struct ScoreOptions
{
    ScoreParameters parameters;
    bool table = false;
    bool noHeader = false;
};

// The real-valued option of the method by that name, or null.
double *realOption(ScoreParameters &p, const QString &option)
{
    const auto is = [&option](const char *name) { return option == QLatin1String(name); };
    switch (p.method) {
    case ScoreMethod::Ppc:
        return is("--top") ? &p.window.top : is("--bottom") ? &p.window.bottom : nullptr;
    case ScoreMethod::Speed:
        return is("--from-exit") ? &p.speed.fromExit : is("--bottom") ? &p.speed.bottom : nullptr;
    case ScoreMethod::Performance:
        return is("--start") ? &p.times.start : is("--end") ? &p.times.end : nullptr;
    case ScoreMethod::Flare:
        return is("--bottom") ? &p.flareBottom : nullptr;
    }
    return nullptr;
}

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
    ScoreParameters &p = options.parameters;
    const bool measure = p.method == ScoreMethod::Ppc && option == QLatin1String("--measure");
    double *target = realOption(p, option);
    if (!measure && !target) {
        error = QStringLiteral("unknown option '%1' for %2").arg(option, scoreMethodName(p.method));
        return false;
    }
    if (index + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(option);
        return false;
    }
    const QString value = args.at(++index);
    if (measure) {
        if (value == QLatin1String("time"))
            p.measure = WindowMeasure::Time;
        else if (value == QLatin1String("distance"))
            p.measure = WindowMeasure::Distance;
        else if (value == QLatin1String("speed"))
            p.measure = WindowMeasure::Speed;
        else
            error = QStringLiteral("--measure expects time, distance or speed, not '%1'").arg(value);
    } else if (!parseFiniteReal(value, *target)) {
        error = QStringLiteral("%1 expects a number, not '%2'").arg(option, value);
    }
    return error.isEmpty();
}

struct TableFile
{
    QString path;    // to read
    QString display; // in the "file" column: as given, or the folder as given plus the path in it
    QString error;   // set for a folder of the walk that cannot be listed: its row says so
};

QVector<TableFile> tableFiles(const QStringList &paths)
{
    QVector<TableFile> files;
    for (const QString &path : paths) {
        if (!QFileInfo(path).isDir()) {
            files.append({path, path, QString()});
            continue;
        }
        const QDir folder(path);
        const auto shown = [&](const QString &file) {
            return QDir::cleanPath(path + QLatin1Char('/') + folder.relativeFilePath(file));
        };
        // Files that cannot be listed must not vanish from the table without a word.
        QVector<QPair<int, QString>> unreadable;
        const QStringList found = trackFilesInFolder(path, [&](const QString &f, int position) {
            unreadable.append({position, f});
        });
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
    const QVector<TableFile> files = tableFiles(paths);
    const QStringList keys = scoreKeys(options.parameters.method);
    if (!options.noHeader)
        toolOut("file," + keys.join(QLatin1Char(',')).toLatin1() + ",error\n");
    const QByteArray emptyCells(keys.size() - 1, ',');

    std::vector<QByteArray> rows(size_t(files.size()));
    std::vector<QString> errors(size_t(files.size()));
    const auto score = [&](int i) {
        FreshImport import;
        import.error = files[i].error;
        if (import.error.isEmpty())
            import = readFreshImport(files[i].path, settings);
        QByteArray row = csvCell(files[i].display) + ',';
        if (import.error.isEmpty()) {
            row += scoreCells(scoreFields(import.read.track, options.parameters)) + ",\n";
        } else {
            row += emptyCells + ',' + csvCell(import.error) + '\n';
            errors[size_t(i)] = import.error;
        }
        rows[size_t(i)] = row;
    };
    bool failed = false;
    const auto write = [&](int i) {
        if (!errors[size_t(i)].isEmpty()) {
            toolErr(QStringLiteral("kestrova-tool score: %1\n").arg(errors[size_t(i)]));
            failed = true;
        }
        toolOut(rows[size_t(i)]);
        std::fflush(stdout);
        rows[size_t(i)].clear();
    };
    runInOrder(files.size(), usableCpuCount(), score, write);
    return failed ? ToolFailed : ToolOk;
}

int runScore(const QStringList &args)
{
    if (args.contains(QLatin1String("--help"))) {
        toolOut(QString::fromLatin1(Help).arg(pipelineOptionsHelp()));
        return ToolOk;
    }
    if (args.isEmpty())
        return usageError(QStringLiteral("expected a METHOD: ppc, speed, performance or flare"));
    ScoreOptions options;
    if (!scoreMethodFromName(args.first(), &options.parameters.method))
        return usageError(QStringLiteral("unknown method '%1'; expected ppc, speed, performance or flare")
                              .arg(args.first()));

    PipelineSettings settings;
    QStringList paths;
    QString error;
    const auto takeOwn = [&options](const QStringList &a, int &index, QString &e) {
        return takeScoreOption(options, a, index, e);
    };
    if (!parseToolArguments(args.mid(1), settings, paths, takeOwn, error))
        return usageError(error);
    options.parameters.windAdjustment = settings.windAdjustment;
    if (options.noHeader && !options.table)
        return usageError(QStringLiteral("--no-header goes with --table"));
    if (options.table) {
        if (paths.isEmpty())
            return usageError(QStringLiteral("expected at least one FILE or FOLDER"));
        return runTable(options, settings, paths);
    }
    if (paths.size() != 1)
        return usageError(QStringLiteral("expected one TRACK file (or --table for several)"));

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
