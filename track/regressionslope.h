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

// The slopes at every index of quantities sampled at the same times. The sums over the times
// are made once for all of them. Same arithmetic, same numbers as regressionSlope, to the last
// bit, on any number of threads (as PipelineSettings::threads reads it); the pipeline's
// per-sample loops use it.
class RegressionWindows
{
public:
    explicit RegressionWindows(const QVector<double> &times, int threads = 1);

    // One value per time.
    QVector<double> slopes(const QVector<double> &values) const;

private:
    QVector<double> m_times;
    QVector<double> m_sumT;        // sum of t over the window of each index
    QVector<double> m_count;       // samples in the window
    QVector<double> m_denominator; // sum t^2 - (sum t)^2 / count
    int m_threads = 1;
};

// The slope at every index of values against times (one of each per sample, equally many).
QVector<double> regressionSlopes(const QVector<double> &times, const QVector<double> &values);
