#include "scoring/scoringtext.h"

QString generalText(double x)
{
    return QString::number(x, 'g', 6);
}

QString fixedText(double x, int decimals)
{
    return QString::number(x, 'f', decimals);
}

double editNumber(const QString &text)
{
    return text.trimmed().toDouble();
}
