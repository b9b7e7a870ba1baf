#include "track/textnumber.h"

#include <QString>

#include <charconv>
#include <cmath>

namespace {

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Longer texts are rare and go to Qt, which keeps the fast path's digit handling simple.
constexpr int maxFastLength = 40;

double qtTextToDouble(const char *text, int length)
{
    bool ok = false;
    const double value = QString::fromUtf8(text, length).toDouble(&ok);
    return ok ? value : 0.0;
}

// Plain decimal syntax: [+-]? digits [. digits] [(e|E) [+-]? digits], with at least one
// mantissa digit. Every such text Qt accepts too, with the correctly rounded value that
// std::from_chars also gives. Sets nonZeroDigit when the mantissa has a digit other than 0.
bool isPlainDecimal(const char *p, const char *end, bool &nonZeroDigit)
{
    if (p < end && (*p == '+' || *p == '-'))
        ++p;
    int digits = 0;
    nonZeroDigit = false;
    for (; p < end && isDigit(*p); ++p, ++digits)
        nonZeroDigit |= *p != '0';
    if (p < end && *p == '.') {
        for (++p; p < end && isDigit(*p); ++p, ++digits)
            nonZeroDigit |= *p != '0';
    }
    if (digits == 0)
        return false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-'))
            ++p;
        const char *exponent = p;
        while (p < end && isDigit(*p))
            ++p;
        if (p == exponent)
            return false;
    }
    return p == end;
}

} // namespace

double textToDouble(const char *text, int length)
{
    if (length <= 0)
        return 0.0;
    const char *end = text + length;
    bool nonZeroDigit = false;
    if (length > maxFastLength || !isPlainDecimal(text, end, nonZeroDigit))
        return qtTextToDouble(text, length);

    // from_chars takes a leading minus but no plus.
    const char *start = *text == '+' ? text + 1 : text;
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(start, end, value);
    if (result.ec != std::errc() || result.ptr != end || std::isinf(value) || (value == 0.0 && nonZeroDigit))
        return qtTextToDouble(text, length); // overflow, underflow: Qt's rules decide
    return value;
}
