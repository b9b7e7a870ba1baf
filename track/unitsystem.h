#pragma once

// The unit system of everything the program displays or exports. All computation is in SI
// units; only display and export convert, by each plot value's factor.
enum UnitSystem { Metric = 0, Imperial = 1 };

// A unit system from its stored number: 1 is Imperial, every other number Metric, as the
// displays have always read them.
constexpr UnitSystem unitSystemFromNumber(int number)
{
    return number == Imperial ? Imperial : Metric;
}

// The display factors from SI units: metres to m or ft, m/s to km/h or mph.
constexpr double lengthFactor(UnitSystem system)
{
    return system == Metric ? 1 : 3.28084;
}

constexpr double speedFactor(UnitSystem system)
{
    return system == Metric ? 3.6 : 2.23694;
}

// Long distances (lane and window lengths) for display: metres to km or miles.
constexpr double displayLongDistance(double metres, UnitSystem system)
{
    return system == Metric ? metres / 1000 : metres * 3.28084 / 5280;
}

// The units those factors give, as the displays write them.
constexpr const char *lengthUnitText(UnitSystem system)
{
    return system == Metric ? "m" : "ft";
}

constexpr const char *speedUnitText(UnitSystem system)
{
    return system == Metric ? "km/h" : "mph";
}
