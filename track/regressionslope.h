#pragma once

#include "track/tracksample.h"

#include <QVector>

#include <functional>

// The one differentiator of the program: the least-squares slope of a per-sample quantity
// against trackTime over the window max(0, i - 4) .. min(n - 1, i + 4), that is nine samples,
// fewer at the ends. With m samples, t = trackTime and v = the quantity:
//   slope = (sum t*v - sum v * sum t / m) / (sum t^2 - (sum t)^2 / m)
// No guard: a window of one sample, or of samples at one instant, gives a not-a-number.
// i must be a valid index.
double regressionSlope(const TrackData &track, int i,
                       const std::function<double(const TrackSample &)> &quantity);

// The slope at every index of values against times (one of each per sample, equally many).
// Same arithmetic, same numbers as regressionSlope; the pipeline's per-sample loops use it.
QVector<double> regressionSlopes(const QVector<double> &times, const QVector<double> &values);
