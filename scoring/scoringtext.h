#pragma once

#include <QString>

// Numbers as the scoring forms show and read them.

// The general format with 6 significant digits and no trailing zeros ("1500", "35.2346").
QString generalText(double x);

// Fixed format with the given number of decimals.
QString fixedText(double x, int decimals);

// The number an edit holds; text that is not a number counts as 0.
double editNumber(const QString &text);
