#pragma once

#include <QColor>

// Text colours that stay readable on a given background: the plot values' colours (pure
// green, yellow, cyan among them) are chosen for lines on white, not for text on a tool tip.

// The contrast ratio of two colours as the web's accessibility guidelines define it, from 1
// (the same luminance) to 21 (black on white).
double contrastRatio(const QColor &a, const QColor &b);

// The colour, darkened (on a light background) or lightened (on a dark one) in steps of its
// lightness, keeping its hue, until it has at least the given contrast with background; the
// colour itself when it has that already.
QColor readableColor(const QColor &color, const QColor &background, double minimumContrast = 4.5);
