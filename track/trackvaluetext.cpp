/*
 * Turns numbers into fixed-point text for the store and reads such text back.
 */
#include "track/trackvaluetext.h"

QString fixedPointText(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

double storedNumber(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}
