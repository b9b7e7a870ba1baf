#pragma once

#include <QString>

// Numbers as the scoring forms show and read them.

// Results: the general format with 6 significant digits and no trailing zeros ("20", "144.27").
QString generalText(double x);

// A result that may not exist as a number (a speed over no time): "n/a" unless it is finite.
QString resultText(double x);

// Parameters the user typed: the shortest text that reads back as the same number ("1500",
// "2500.125"), so that showing a value and applying the edit again keeps it.
QString exactText(double x);

// Fixed format with the given number of decimals.
QString fixedText(double x, int decimals);

// The number an edit holds; text that is not a number counts as 0.
double editNumber(const QString &text);
