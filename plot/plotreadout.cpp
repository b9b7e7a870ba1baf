/*
 * Turns an x position, or a span between two, into the HTML that the plot's readout shows. Both
 * text builders sample the track at the given x, write the time in UTC and format their value rows
 * through the same rounding helper. The range text also asks spanStatistics for the extremes and
 * average of each visible y value. That function walks the fixes between the two ends, taking
 * whole blocks from the caller's SpanSummaries when the span is long enough.
 */
#include "plot/plotreadout.h"

#include "plot/plotvalue.h"
#include "plot/spansummaries.h"
#include "plot/xaxissampling.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Rounded to the value's decimals, without trailing zeros: "790", "12.4", "0" (also for
// -0.04 at one decimal).
QString number(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // At one decimal, 12.44 is scaled to 124.4, rounded to 124 and divided back to 12.4.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (!std::isfinite(rounded)) // too large to scale: has no finer digits anyway
        rounded = value;
    // Negative zero compares equal to zero, so this replaces it; otherwise the text would keep a
    // minus, which signedChange would take for a real decrease.
    if (rounded == 0)
        rounded = 0; // no "-0"
    QString text = QString::number(rounded, 'f', decimals);
    // Only digits after a decimal point may be trimmed: with no decimals, "790" would shrink to
    // "79". With one, "790.0" loses its zero, then the point stops the loop and is dropped itself.
    if (decimals > 0) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

struct SampleTime
{
    QString date;
    QString timeOfDay;
    QString milliseconds;
};

// Milliseconds are padded to three digits because the callers put them right after a point: 7 ms
// must read ".007", not ".7".
SampleTime sampleTime(const TrackSample &sample)
{
    // QTime::toString with a format writes the system locale's digits; the C locale's are ours.
    const QDateTime utc = sample.time.toUTC();
    return {utc.date().toString(Qt::ISODate), QLocale::c().toString(utc.time(), QStringLiteral("HH:mm:ss")),
            QStringLiteral("%1").arg(utc.time().msec(), 3, 10, QLatin1Char('0'))};
}

// The x quantities that get a row: time and horizontal distance always, total distance
// only while it is the x axis.
QVector<const PlotValue *> xRows(const PlotReadoutValues &values)
{
    // Needs at least two x values in the list, and a third when xQuantity is 2.
    QVector<const PlotValue *> rows{values.xValues.at(0), values.xValues.at(1)};
    if (values.xQuantity == 2)
        rows.append(values.xValues.at(2));
    return rows;
}

// "+" for a change of zero or more; a negative change carries its own minus.
QString signedChange(double change, int decimals)
{
    // The sign is taken from the rounded text, not from the number: a change of -0.04 at one
    // decimal reads "+0".
    const QString text = number(change, decimals);
    return (text.startsWith(QLatin1Char('-')) ? QString() : QStringLiteral("+")) + text;
}

} // namespace

// The average is weighted by time, by the trapezoid rule, whatever quantity the x axis shows.
// Values 10, 20 and 20 at 0, 1 and 4 seconds give an area of 15 + 60 = 75 over 4 seconds, so
// 18.75, where a plain mean would give 16.7.
SpanStatistics spanStatistics(const TrackData &track, const PlotReadoutValues &values, const PlotValue &value,
                              double a, double b, SpanSummaries *summaries)
{
    const PlotValue &xValue = values.currentXValue();
    // The ends come in either order, since a drag may run leftwards.
    const double lo = std::min(a, b);
    const double hi = std::max(a, b);
    const TrackSample p = sampleAtX(track, xValue, values.system, lo);
    const TrackSample q = sampleAtX(track, xValue, values.system, hi);
    const int i0 = indexAfterX(track, xValue, values.system, lo);
    const int i1 = indexBeforeX(track, xValue, values.system, hi);

    double area = 0;
    double weight = 0;
    SpanStatistics result;
    // Points at the last sample of the chain, so whatever is passed to extend must outlive the
    // next call; a temporary would leave it dangling.
    const TrackSample *previous = &p;
    double previousValue = value.displayValue(p, values.system);
    result.minimum = result.maximum = previousValue;
    auto extend = [&](const TrackSample &next) {
        const double nextValue = value.displayValue(next, values.system);
        const double dt = std::abs(next.trackTime - previous->trackTime);
        area += (previousValue + nextValue) / 2 * dt;
        weight += dt;
        result.minimum = std::min(result.minimum, nextValue);
        result.maximum = std::max(result.maximum, nextValue);
        previous = &next;
        previousValue = nextValue;
    };
    // More than two blocks' length guarantees one whole block inside the span wherever i0 falls;
    // for shorter spans, or without summaries, every fix is walked.
    const QVector<SpanSummaries::Block> *blocks =
        summaries && i1 - i0 > 2 * SpanSummaries::BlockSize ? &summaries->blocks(track, value, values.system)
                                                            : nullptr;
    const int size = SpanSummaries::BlockSize;
    for (int i = i0; i <= i1; ++i) {
        // The step into fix i is added before any block is taken, as a block's area starts at its
        // own first fix. If blocks held 100 fixes, a span from 30 to 350 would walk 30 to 100,
        // take two blocks up to 300, then walk 301 to 350.
        extend(track[i]);
        // From the start of a block lying wholly inside the chain: its trapezoids at once, up
        // to the first fix of the next block.
        while (blocks && i % size == 0 && i + size <= i1) {
            const SpanSummaries::Block &block = blocks->at(i / size);
            area += block.area;
            weight += block.weight;
            // A block whose minimum is NaN has no extremes to offer, but its area and weight still
            // count.
            if (!std::isnan(block.minimum)) {
                result.minimum = std::min(result.minimum, block.minimum);
                result.maximum = std::max(result.maximum, block.maximum);
            }
            // Lands on the first fix of the next block, where the block's last trapezoid ended.
            // Its value is compared here because the for loop steps past it without calling
            // extend.
            i += size;
            previous = &track[i];
            previousValue = value.displayValue(*previous, values.system);
            result.minimum = std::min(result.minimum, previousValue);
            result.maximum = std::max(result.maximum, previousValue);
        }
    }
    // Closes the chain at the far end. With no fix between the ends, this is the only trapezoid,
    // straight from p to q.
    extend(q);
    // No time passes when both ends coincide; the mean of the end values then avoids dividing zero
    // by zero.
    result.average = weight > 0
                         ? area / weight
                         : (value.displayValue(p, values.system) + value.displayValue(q, values.system)) / 2;
    return result;
}

QString cursorReadoutText(const TrackData &track, const PlotReadoutValues &values, double x)
{
    if (track.isEmpty())
        return QString();
    const TrackSample s = sampleAtX(track, values.currentXValue(), values.system, x);
    const SampleTime t = sampleTime(s);

    QString text = QStringLiteral("<table width='300'>");
    text += QStringLiteral("<tr style='color:black;'><td align='center'><u>%1 %2.%3 UTC</u></td></tr>")
                .arg(t.date, t.timeOfDay, t.milliseconds);
    // The height stays in metres whatever unit system the rows below use.
    text +=
        QStringLiteral("<tr style='color:black;'><td align='center'><u>(%1 deg, %2 deg, %3 m)</u></td></tr>")
            .arg(QString::number(s.lat, 'f', 7), QString::number(s.lon, 'f', 7),
                 QString::number(s.hMSL, 'f', 3));
    text += QStringLiteral("</table><table width='300'>");
    for (const PlotValue *xValue : xRows(values))
        text += QStringLiteral("<tr style='color:black;'><td>%1</td><td>%2</td></tr>")
                    .arg(xValue->axisLabel(values.system),
                         number(xValue->displayValue(s, values.system), xValue->decimals()));
    for (const PlotValue *yValue : values.yValues) {
        if (!yValue->visible)
            continue;
        // Passing all strings to one arg call fills the markers in a single pass, so a percent
        // sign in a label is not taken for a marker.
        text += QStringLiteral("<tr style='color:%3;'><td>%1</td><td>%2</td></tr>")
                    .arg(yValue->axisLabel(values.system),
                         number(yValue->displayValue(s, values.system), yValue->decimals()),
                         yValue->color.name());
    }
    text += QStringLiteral("</table>");
    return text;
}

// Unlike the statistics, the Value and Change columns depend on the order of a and b: Value is the
// one at b, Change is b minus a. With 50 at a and 42 at b the row reads "42" and "(-8)"; swapped
// ends give "50" and "(+8)".
QString rangeReadoutText(const TrackData &track, const PlotReadoutValues &values, double a, double b,
                         SpanSummaries *summaries)
{
    if (track.isEmpty())
        return QString();
    const PlotValue &xValue = values.currentXValue();
    const TrackSample s1 = sampleAtX(track, xValue, values.system, a);
    const TrackSample s2 = sampleAtX(track, xValue, values.system, b);
    const SampleTime t1 = sampleTime(s1);
    const SampleTime t2 = sampleTime(s2);

    QString text;
    // The second date is written only when the span crosses midnight UTC.
    if (t1.date == t2.date)
        text = QStringLiteral("<p style='color:black;' align='center'><u>%1 %2.%3 to %4.%5 UTC</u></p>")
                   .arg(t1.date, t1.timeOfDay, t1.milliseconds, t2.timeOfDay, t2.milliseconds);
    else
        text = QStringLiteral("<p style='color:black;' align='center'><u>%1 %2.%3 to %4 %5.%6 UTC</u></p>")
                   .arg(t1.date, t1.timeOfDay, t1.milliseconds, t2.date, t2.timeOfDay, t2.milliseconds);
    text += QStringLiteral("<table width='400'>");
    text += QStringLiteral("<tr style='color:black;'><td></td><td><u>Value</u></td><td><u>Change</u></td>"
                           "<td><u>Min/Avg/Max</u></td></tr>");
    for (const PlotValue *x : xRows(values)) {
        const double v1 = x->displayValue(s1, values.system);
        const double v2 = x->displayValue(s2, values.system);
        text += QStringLiteral("<tr style='color:black;'><td>%1</td><td>%2</td><td>(%3)</td></tr>")
                    .arg(x->axisLabel(values.system), number(v2, x->decimals()),
                         signedChange(v2 - v1, x->decimals()));
    }
    for (const PlotValue *y : values.yValues) {
        if (!y->visible)
            continue;
        const double v1 = y->displayValue(s1, values.system);
        const double v2 = y->displayValue(s2, values.system);
        // The same summaries serve every y value and later calls; the caller owns them and must
        // clear them when they no longer match the track.
        const SpanStatistics stats = spanStatistics(track, values, *y, a, b, summaries);
        text += QStringLiteral(
                    "<tr style='color:%1;'><td>%2</td><td>%3</td><td>(%4)</td><td>[%5/%6/%7]</td></tr>")
                    .arg(y->color.name(), y->axisLabel(values.system), number(v2, y->decimals()),
                         signedChange(v2 - v1, y->decimals()), number(stats.minimum, y->decimals()),
                         number(stats.average, y->decimals()), number(stats.maximum, y->decimals()));
    }
    text += QStringLiteral("</table>");
    return text;
}
