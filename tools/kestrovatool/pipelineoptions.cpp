/*
 * Sorts a subcommand's arguments into pipeline settings, positional arguments and the subcommand's
 * own options. parseToolArguments walks the list once and offers each argument to
 * takePipelineOption first, then to the callback if it starts with "--". Both may move the shared
 * index onto a value they consume, and the first failure ends the walk.
 */
#include "tools/kestrovatool/pipelineoptions.h"

#include "tools/kestrovatool/toolnumber.h"

PipelineOption takePipelineOption(const QStringList &args, int &index, PipelineSettings &settings,
                                  QString &error)
{
    const QString &option = args.at(index);
    if (option == QLatin1String("--wind-adjust")) {
        settings.windAdjustment = true;
        return PipelineOption::Taken;
    }
    const bool takesValue = option == QLatin1String("--wind") ||
                            option == QLatin1String("--ground-reference") ||
                            option == QLatin1String("--mass") || option == QLatin1String("--area");
    // Returned before index, settings or error is touched, so the caller can offer the same
    // argument elsewhere.
    if (!takesValue)
        return PipelineOption::NotOne;
    if (index + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(option);
        return PipelineOption::Invalid;
    }
    const QString value = args.at(++index);
    // Returns Invalid as well as setting the message, so each branch can fail in one statement.
    auto invalid = [&](const char *expected) {
        error = QStringLiteral("%1 expects %2, not '%3'").arg(option, QLatin1String(expected), value);
        return PipelineOption::Invalid;
    };
    if (option == QLatin1String("--wind")) {
        // East comes first: "3,-2" sets windE to 3 and windN to -2.
        const QStringList parts = value.split(QLatin1Char(','));
        if (parts.size() != 2 || !parseFiniteReal(parts[0], settings.windE) ||
            !parseFiniteReal(parts[1], settings.windN))
            return invalid("E,N in m/s");
    } else if (option == QLatin1String("--ground-reference")) {
        // groundReference 0 takes the ground from the track, 1 uses fixedReference; "auto" leaves
        // fixedReference as it was.
        if (value == QLatin1String("auto")) {
            settings.groundReference = 0;
        } else if (parseFiniteReal(value, settings.fixedReference)) {
            settings.groundReference = 1;
        } else {
            return invalid("auto or an elevation in metres");
        }
    } else if (option == QLatin1String("--mass")) {
        // The parse has to come first, because the comparison reads the mass it has just stored; 0
        // parses but is refused.
        if (!parseFiniteReal(value, settings.mass) || settings.mass <= 0)
            return invalid("a mass in kg above 0");
    } else if (!parseFiniteReal(value, settings.planformArea) || settings.planformArea <= 0) {
        // Only --area can get here, as takesValue let just four names through.
        return invalid("an area in m^2 above 0");
    }
    return PipelineOption::Taken;
}

bool parseToolArguments(const QStringList &args, PipelineSettings &settings, QStringList &positional,
                        const OwnOption &takeOwn, QString &error)
{
    for (int i = 0; i < args.size(); ++i) {
        // Pipeline options win: a subcommand's own option of the same name would never reach
        // takeOwn.
        const PipelineOption option = takePipelineOption(args, i, settings, error);
        if (option == PipelineOption::Invalid)
            return false;
        if (option == PipelineOption::Taken)
            continue;
        const QString argument = args.at(i);
        // A single dash does not make an option here, so "-5" is positional.
        if (!argument.startsWith(QLatin1String("--"))) {
            positional.append(argument);
        } else if (!takeOwn(args, i, error)) {
            // A message from takeOwn is kept; an empty one means that it did not know the option.
            if (error.isEmpty())
                error = QStringLiteral("unknown option '%1'").arg(argument);
            return false;
        }
    }
    return true;
}

QString pipelineOptionsHelp()
{
    return QStringLiteral(
        "  --wind E,N               default wind in m/s, east and north components (default 0,0)\n"
        "  --wind-adjust            compute positions and headings in the air mass\n"
        "  --ground-reference auto|METRES\n"
        "                           ground from the track (default), or a fixed elevation in metres\n"
        "  --mass KG                pilot mass (default 70)\n"
        "  --area M2                planform area (default 2)\n");
}
