/*
 * Converts numbers to and from edit text in the C locale, with a point as decimal sign whatever
 * the system's language.
 */
#include "scoring/scoringtext.h"

#include <QCoreApplication>
#include <QLocale>

#include <cmath>

QString generalText(double x)
{
    return QString::number(x, 'g', 6);
}

QString resultText(double x)
{
    return std::isfinite(x) ? generalText(x) : QCoreApplication::translate("ScoringForm", "n/a");
}

QString exactText(double x)
{
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

QString fixedText(double x, int decimals)
{
    return QString::number(x, 'f', decimals);
}

double editNumber(const QString &text)
{
    // "1,5" does not parse and gives 0.
    return text.trimmed().toDouble();
}
