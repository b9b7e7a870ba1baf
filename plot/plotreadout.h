#pragma once

#include "track/unitsystem.h"
#include "track/tracksample.h"

#include <QString>
#include <QVector>

class PlotValue;
class SpanSummaries;

// What the readouts read: the data plot's x and y values, its current x quantity and the
// unit system. The values are not owned.
struct PlotReadoutValues
{
    QVector<PlotValue *> xValues; // Time, Horizontal Distance, Total Distance
    QVector<PlotValue *> yValues; // the 23 plottable values; the visible ones get rows
    int xQuantity = 0;
    UnitSystem system = Metric;

    const PlotValue &currentXValue() const { return *xValues.at(xQuantity); }
};

// Minimum, time-weighted average and maximum of one value over a span of the x axis.
struct SpanStatistics
{
    double minimum = 0;
    double average = 0;
    double maximum = 0;
};

// The statistics of value between x positions a and b (in either order): the trapezoid mean
// over trackTime of the chain from the sample at the lower end through every fix strictly
// inside the span to the sample at the upper end. When the chain covers no time (both ends
// clamped to the same end of the track) the average is the mean of the two end values.
// The track must not be empty. With summaries of the track, whole blocks of fixes inside the
// span are taken from them: the same minimum and maximum, and an average that differs only by
// the rounding of its sums.
SpanStatistics spanStatistics(const TrackData &track, const PlotReadoutValues &values, const PlotValue &value,
                              double a, double b, SpanSummaries *summaries = nullptr);

// The rich-text table for the sample at x: its UTC time, position, the x quantities and every
// visible value. Empty for an empty track.
QString cursorReadoutText(const TrackData &track, const PlotReadoutValues &values, double x);

// The rich-text table for a measured span from a (where the gesture started) to b (where the
// mouse is): the values at b, their change from a, and the span statistics of every visible
// value (from summaries of the track when given). Empty for an empty track.
QString rangeReadoutText(const TrackData &track, const PlotReadoutValues &values, double a, double b,
                         SpanSummaries *summaries = nullptr);
