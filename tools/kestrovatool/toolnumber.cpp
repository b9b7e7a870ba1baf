#include "tools/kestrovatool/toolnumber.h"

#include <charconv>
#include <cmath>

void appendReal17(QByteArray &out, double value)
{
    // std::to_chars with a precision is specified to match printf, and is several times faster.
    char text[40];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17);
    out.append(text, int(r.ptr - text));
}

bool parseFiniteReal(const QString &text, double &value)
{
    bool ok = false;
    const double parsed = text.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
