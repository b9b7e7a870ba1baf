/*
 * Parses and describes the options that belong to one scoring method. The method already set in
 * the parameters decides which names are valid: realOption maps a name to the field it fills,
 * while --measure and --reference are handled apart because their values are not a single number.
 * The help text is a separate table by method, so a new option has to be added both there and in
 * the parsing.
 */
#include "tools/kestrovatool/methodoptions.h"

#include "tools/kestrovatool/toolnumber.h"

namespace {

// The real-valued option of the method by that name, or null.
double *realOption(ScoreParameters &p, const QString &option)
{
    const auto is = [&option](const char *name) { return option == QLatin1String(name); };
    // The same name can lead to different fields: --bottom is window.bottom for Ppc but
    // flareBottom for Flare. A name that belongs to another method gives null, which the caller
    // reports as unknown.
    switch (p.method) {
    case ScoreMethod::Ppc:
        return is("--top") ? &p.window.top : is("--bottom") ? &p.window.bottom : nullptr;
    case ScoreMethod::Speed:
        return is("--from-exit") ? &p.speed.fromExit : is("--bottom") ? &p.speed.bottom : nullptr;
    case ScoreMethod::Performance:
        return is("--start") ? &p.times.start : is("--end") ? &p.times.end : nullptr;
    case ScoreMethod::Flare:
        return is("--bottom") ? &p.flareBottom : nullptr;
    case ScoreMethod::WideOpenSpeed:
    case ScoreMethod::WideOpenDistance: {
        // Both races take the same option names but keep separate lanes, so a value given for one
        // leaves the other as it was.
        WideOpenLane &lane = p.method == ScoreMethod::WideOpenSpeed ? p.wideOpenSpeed : p.wideOpenDistance;
        return is("--bearing")       ? &lane.bearing
               : is("--bottom")      ? &lane.bottom
               : is("--lane-width")  ? &lane.laneWidth
               : is("--lane-length") ? &lane.laneLength
                                     : nullptr;
    }
    }
    // Reached only for a method value that no case names, since every case returns.
    return nullptr;
}

// --reference LAT,LON of the wide-open races.
bool takeReference(ScoreParameters &p, const QString &value, QString &error)
{
    WideOpenLane &lane = p.method == ScoreMethod::WideOpenSpeed ? p.wideOpenSpeed : p.wideOpenDistance;
    const QStringList parts = value.split(QLatin1Char(','));
    // The count is tested first so that both indexes exist: "51.05" splits into one part and is
    // refused before parts[1] is touched. Latitude comes before longitude.
    if (parts.size() != 2 || !parseFiniteReal(parts[0], lane.endLatitude) ||
        !parseFiniteReal(parts[1], lane.endLongitude)) {
        error = QStringLiteral("--reference expects LAT,LON in degrees, not '%1'").arg(value);
        return false;
    }
    return true;
}

// The defaults are written out in these texts and not read from ScoreParameters, so a changed
// default must be changed here as well.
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
        // The metre defaults are the feet times 0.3048: 7400 ft gives 2255.52 and 5600 ft gives
        // 1706.88.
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
    case ScoreMethod::WideOpenSpeed:
        // 4500 / 3.280839895 comes to about 1371.6 m.
        return "  wows-speed   the time of day (UTC) at which the pilot crosses the line across the lane\n"
               "               at its end R, before sinking below --bottom\n"
               "    --reference LAT,LON  R, degrees (default 51.05,-114.0667)\n"
               "    --bearing DEG    azimuth at R towards the lane's start (default 0)\n"
               "    --bottom M       (default 4500 ft: 4500 / 3.280839895)\n"
               "    --lane-width M   (default 500)\n"
               "    --lane-length M  from the start to R (default 10000)\n";
    case ScoreMethod::WideOpenDistance:
        // 6000 / 3.280839895 comes to about 1828.8 m.
        return "  wows-distance  how far along the lane the pilot got when he first sank below --bottom\n"
               "    the options of wows-speed; --bottom defaults to 6000 ft\n"
               "                     (6000 / 3.280839895)\n";
    }
    return "";
}

} // namespace

bool takeMethodOption(ScoreParameters &p, const QStringList &args, int &index, QString &error)
{
    const QString option = args.at(index);
    const bool measure = p.method == ScoreMethod::Ppc && option == QLatin1String("--measure");
    const bool reference =
        (p.method == ScoreMethod::WideOpenSpeed || p.method == ScoreMethod::WideOpenDistance) &&
        option == QLatin1String("--reference");
    // Points into p itself, so a successful parse below stores the value without a second lookup
    // by name.
    double *target = realOption(p, option);
    // Tested before the missing value, so an unknown option at the end of the arguments is
    // reported as unknown and not as lacking a value.
    if (!measure && !reference && !target) {
        error = QStringLiteral("unknown option '%1' for %2").arg(option, scoreMethodName(p.method));
        return false;
    }
    if (index + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(option);
        return false;
    }
    // index stops on the value, not after it; a caller's loop increment then reaches the next
    // argument. With "--top 3000" at 0 and 1, index leaves as 1.
    const QString value = args.at(++index);
    if (reference) {
        // The result can be dropped because a failure also fills error, which the final return
        // tests.
        takeReference(p, value, error);
    } else if (measure) {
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
    // error doubles as the success flag, so it must be empty on entry: an old message would make a
    // good value count as a failure.
    return error.isEmpty();
}

// The texts follow the order of the list, and an empty list gives an empty string.
QString methodOptionsHelp(const QVector<ScoreMethod> &methods)
{
    QString text;
    for (ScoreMethod m : methods)
        text += QLatin1String(methodHelp(m));
    return text;
}
