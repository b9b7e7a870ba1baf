/*
 * Turns one navigation quantity into a phrase of one-character tokens in a SpeechBuffer.
 * composePhrase picks the value by the entry's mode, scales it, and writes it either as decimal
 * text or as number words, followed by an optional unit or direction token. The text path expects
 * hundredths, the word path whole numbers, so each mode must scale its value to suit the path it
 * takes.
 */
#include "simulation/speechphrase.h"

#include <algorithm>
#include <cstdlib>

namespace {

char digit(qint64 d)
{
    return char('0' + d);
}

// Appends nothing for 0, so a zero remainder stays silent (3 000 is "3k") and appendNumberWords
// must handle a plain 0 itself. The thousands recurse: 21 305 gives "x21" for 21, then "k", then
// "3h5".
void appendPositiveWords(qint64 n, SpeechBuffer &out)
{
    if (n >= 1000) {
        appendPositiveWords(n / 1000, out);
        out.append('k');
        n %= 1000;
    }
    if (n >= 100) {
        out.append(digit(n / 100));
        out.append('h');
        n %= 100;
    }
    if (n >= 20) {
        out.append('x');
        out.append(digit(n / 10));
        if (n % 10 != 0)
            out.append(digit(n % 10));
    } else if (n >= 10) {
        out.append('t');
        out.append(digit(n - 10));
    } else if (n >= 1) {
        out.append(digit(n));
    }
}

// Recursing before appending puts the leading digit first; 0 still yields one "0".
void appendDigits(qint64 n, SpeechBuffer &out)
{
    if (n >= 10)
        appendDigits(n / 10, out);
    out.append(digit(n % 10));
}

// "-", the whole part, "." and as many of the two hundredths digits as `decimals` asks.
void appendNumberText(qint64 hundredths, int decimals, SpeechBuffer &out)
{
    // The sign comes from the undivided value, so -5 hundredths reads "-0.05" although its whole
    // part is 0.
    if (hundredths < 0)
        out.append('-');
    const qint64 magnitude = std::abs(hundredths);
    appendDigits(magnitude / 100, out);
    decimals = std::clamp(decimals, 0, 2);
    if (decimals == 0)
        return;
    out.append('.');
    // Further digits are cut off, not rounded: 1299 with one decimal reads "12.9". A caller that
    // wants rounding adds it beforehand.
    out.append(digit(magnitude % 100 / 10));
    if (decimals == 2)
        out.append(digit(magnitude % 10));
}

// Speed units: 0 km/h, 1 mph, 2 knots, anything else m/s.
qint64 speedHundredths(qint32 speed, quint8 units, qint32 divisor)
{
    // u is the divisor scaled by the unit's size in m/s, in 1/65536: 18204 is 1/3.6. With divisor
    // 1024, a speed of 1000 (10 m/s) in km/h gives u = 284 and 1024000 / 284 = 3605, or 36.05. The
    // divisor must be at least 4, or u can become 0.
    qint64 u = divisor;
    switch (units) {
    case 0:
        u = qint64(divisor) * 18204 / 65536;
        break;
    case 1:
        u = qint64(divisor) * 29297 / 65536;
        break;
    case 2:
        u = qint64(divisor) * 33713 / 65536;
        break;
    default:
        break;
    }
    return qint64(speed) * 1024 / u;
}

// Hundredths of a kilometre, statute mile (1609 m) or nautical mile (1852 m), truncated; other
// units return the metres unchanged.
qint64 distanceHundredths(qint32 metres, quint8 units)
{
    switch (units) {
    case 0:
        return metres / 10;
    case 1:
        return qint64(metres) * 100 / 1609;
    case 2:
        return qint64(metres) * 100 / 1852;
    default:
        return metres;
    }
}

char distanceUnitToken(quint8 units)
{
    switch (units) {
    case 0:
        return 'K';
    case 1:
        return 'i';
    case 2:
        return 'n';
    default:
        return 0;
    }
}

char directionToken(qint32 err)
{
    return err < 0 ? 'l' : err > 0 ? 'r' : 0;
}

} // namespace

void appendNumberWords(qint64 n, SpeechBuffer &out)
{
    if (n == 0) {
        out.append('0');
        return;
    }
    if (n < 0) {
        out.append('-');
        n = -n;
    }
    appendPositiveWords(n, out);
}

bool composePhrase(const SpeechEntry &entry, int entryCount, const NavSolution &nav,
                   const SolutionTerms &terms, const DeviceConfig &config, SpeechBuffer &out)
{
    out.clear();
    qint64 value = 0;
    int decimals = entry.decimals;
    char unit = 0;
    bool words = false;
    switch (entry.mode) {
    case 0:
        value = speedHundredths(nav.gSpeed, entry.units, terms.divisor);
        break;
    case 1:
        value = speedHundredths(nav.velD, entry.units, terms.divisor);
        break;
    case 4:
        value = speedHundredths(nav.speed3D, entry.units, terms.divisor);
        break;
    case 2:
        if (nav.velD == 0)
            return false;
        // Scaled by 100 before dividing to keep two decimals: 3000 over 1200 gives 250, read as
        // 2.50.
        value = qint32(qint64(nav.gSpeed) * 100 / nav.velD);
        break;
    case 3:
        if (nav.gSpeed == 0)
            return false;
        value = qint32(qint64(nav.velD) * 100 / nav.gSpeed);
        break;
    case 11:
        value = diveAngle(nav, 100);
        break;
    case 5:
        if (beyondNavigationRange(terms, config) || belowNavigationEnd(nav, config))
            return false;
        // The side is spoken by the token after the number, so the number loses its sign: an error
        // of -15 gives "15l", and 0 has no direction.
        value = qint64(std::abs(terms.navError)) * 100;
        decimals = 0;
        unit = directionToken(terms.navError);
        break;
    case 7:
        if (belowNavigationEnd(nav, config))
            return false;
        value = qint64(std::abs(terms.fixedError)) * 100;
        decimals = 0;
        unit = directionToken(terms.fixedError);
        break;
    case 6:
        // Adding 5 hundredths makes the later cut to one decimal round: 2 350 m is 235, becomes
        // 240 and reads "2.4".
        value = distanceHundredths(terms.distance, entry.units) + 5;
        decimals = 1;
        unit = distanceUnitToken(entry.units);
        break;
    case 12: {
        // The step is kept in the decimals field; a step of 0 has no callout value.
        const qint64 step = entry.decimals;
        if (step == 0)
            return false;
        const qint64 u = entry.units != 0 ? 3048 : 10000;
        const qint64 above = qint64(nav.hMSL) - config.dzElevation;
        // Rounds the height above dzElevation to a multiple of the step by adding half a step
        // before the division. In metres with step 50, a height of 1 234 000 mm gives (12 340 000
        // + 250 000) / 500 000 = 25, so 1 250 is spoken.
        value = step * ((10 * above + u * step / 2) / (u * step));
        unit = entry.units != 0 ? 'f' : 'm';
        words = true;
        break;
    }
    default:
        return false;
    }

    if (entryCount > 1) {
        out.append('>');
        // The mode is sent as a raw byte, raised by one so that mode 0 is not mistaken for the 0
        // that take() returns at the end.
        out.append(char(entry.mode + 1));
    }
    if (words)
        appendNumberWords(value, out);
    else
        appendNumberText(value, decimals, out);
    if (unit != 0)
        out.append(unit);
    return true;
}
