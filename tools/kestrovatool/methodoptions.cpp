#include "tools/kestrovatool/methodoptions.h"

#include "tools/kestrovatool/toolnumber.h"

namespace {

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

const char *methodHelp(ScoreMethod method)
{
    switch (method) {
    case ScoreMethod::Ppc:
        return "  ppc          the vertical window from the first drop below the top to the first drop\n"
               "               below the bottom\n"
               "    --top M          window top (default 2500)\n"
               "    --bottom M       window bottom (default 1500)\n"
               "    --measure time|distance|speed\n"
               "                     what \"score\" holds (default time)\n";
    case ScoreMethod::Speed:
        return "  speed        the fastest descent over 3 seconds, from exit down to --from-exit below the\n"
               "               exit elevation or to --bottom, whichever comes first\n"
               "    --from-exit M    depth of the window below exit (default 2255.52, 7400 ft)\n"
               "    --bottom M       lowest height of the window (default 1706.88, 5600 ft)\n";
    case ScoreMethod::Performance:
        return "  performance  the flight between two moments\n"
               "    --start S        (default 0)\n"
               "    --end S          (default 0)\n";
    case ScoreMethod::Flare:
        return "  flare        the largest height gained in one climb after exit, above --bottom\n"
               "    --bottom M       (default 2000)\n";
    }
    return "";
}

} // namespace

bool takeMethodOption(ScoreParameters &p, const QStringList &args, int &index, QString &error)
{
    const QString option = args.at(index);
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

QString methodOptionsHelp(const QVector<ScoreMethod> &methods)
{
    QString text;
    for (ScoreMethod m : methods)
        text += QLatin1String(methodHelp(m));
    return text;
}
