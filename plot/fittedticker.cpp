#include "plot/fittedticker.h"

#include <QFontMetricsF>

#include <cmath>

namespace {

// The smallest step of the 1-2-5 series greater than step.
double nextStep(double step)
{
    const double magnitude = std::pow(10.0, std::floor(std::log10(step)));
    for (double mantissa : {1.0, 2.0, 5.0, 10.0, 20.0})
        if (mantissa * magnitude > step * (1 + 1e-9))
            return mantissa * magnitude;
    return 10 * step;
}

} // namespace

FittedTicker::FittedTicker(QCPAxis *axis) : m_axis(axis) {}

void FittedTicker::install(QCPAxis *axis)
{
    axis->setTicker(QSharedPointer<FittedTicker>::create(axis));
}

double FittedTicker::labelExtent(const QCPAxis *axis, const QString &label)
{
    const QFontMetricsF metrics(axis->tickLabelFont());
    const double gap = metrics.horizontalAdvance(QLatin1Char('0'));
    if (axis->orientation() == Qt::Horizontal)
        return metrics.horizontalAdvance(label) + 1.5 * gap;
    return metrics.height() + gap;
}

double FittedTicker::axisLength() const
{
    // The axis rectangle still has the size of the last layout, which a resize has not
    // redone yet; the plot's viewport has the new size, and the margins change little.
    const QCPAxisRect *rect = m_axis->axisRect();
    const QRect viewport = m_axis->parentPlot()->viewport();
    if (m_axis->orientation() == Qt::Horizontal)
        return rect->width() + viewport.width() - rect->outerRect().width();
    return rect->height() + viewport.height() - rect->outerRect().height();
}

QString FittedTicker::label(double tick, const QLocale &locale, QChar formatChar, int precision,
                            bool shortened)
{
    if (shortened && tick != 0)
        return locale.toString(tick / 1000, 'g', 6) + QLatin1Char('k');
    return QCPAxisTicker::getTickLabel(tick, locale, formatChar, precision);
}

bool FittedTicker::fits(double step, const QCPRange &range, double length, bool shortened)
{
    const double pixelsPerStep = step / range.size() * length;
    const QLocale locale = m_axis->parentPlot()->locale();
    QString format = m_axis->numberFormat();
    const QChar formatChar = format.isEmpty() ? QLatin1Char('g') : format.at(0);
    QVector<double> ticks = createTickVector(step, range);
    trimTicks(range, ticks, false);
    for (double tick : qAsConst(ticks)) {
        const QString text = label(tick, locale, formatChar, m_axis->numberPrecision(), shortened);
        if (labelExtent(m_axis, text) > pixelsPerStep)
            return false;
    }
    return true;
}

double FittedTicker::getTickStep(const QCPRange &range)
{
    m_shortened = false;
    const double base = QCPAxisTicker::getTickStep(range);
    const double length = axisLength();
    if (!(range.size() > 0) || !std::isfinite(range.size()) || !(length > 0) || !(base > 0) ||
        !std::isfinite(base))
        return base;
    // Steps large enough for a single label always exist; the bound only stops a runaway.
    double plain = base;
    for (int i = 0; i < 60 && !fits(plain, range, length, false); ++i)
        plain = nextStep(plain);
    if (range.upper - range.lower < 1e3 || std::max(std::fabs(range.lower), std::fabs(range.upper)) < 1e4)
        return plain;
    // Below steps of a hundred, "1.2345k" says no less than the full number.
    double shortened = std::max(base, 100.0);
    for (int i = 0; i < 60 && shortened < plain && !fits(shortened, range, length, true); ++i)
        shortened = nextStep(shortened);
    if (shortened < plain) {
        m_shortened = true;
        return shortened;
    }
    return plain;
}

QString FittedTicker::getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision)
{
    return label(tick, locale, formatChar, precision, m_shortened);
}

void FittedTicker::generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                            QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels)
{
    QCPAxisTicker::generate(range, locale, formatChar, precision, ticks, subTicks, tickLabels);
    const double length = axisLength();
    if (!tickLabels || tickLabels->size() != ticks.size() || !(range.size() > 0) || !(length > 0))
        return;
    // The margins beside the axis keep their size when the plot is resized: the axis starts
    // where it did, and its far end follows the viewport.
    const QFontMetricsF metrics(m_axis->tickLabelFont());
    const QCPAxisRect *rect = m_axis->axisRect();
    const QRect viewport = m_axis->parentPlot()->viewport();
    const bool horizontal = m_axis->orientation() == Qt::Horizontal;
    const bool reversed = m_axis->rangeReversed();
    for (int i = 0; i < ticks.size(); ++i) {
        double f = (ticks[i] - range.lower) / range.size();
        if (reversed != !horizontal)
            f = 1 - f;
        const double p = (horizontal ? rect->left() : rect->top()) + f * length;
        const double half =
            (horizontal ? metrics.horizontalAdvance(tickLabels->at(i)) : metrics.height()) / 2;
        const double low = horizontal ? viewport.left() : viewport.top();
        const double high =
            horizontal ? viewport.left() + viewport.width() : viewport.top() + viewport.height();
        if (p - half < low || p + half > high)
            (*tickLabels)[i].clear();
    }
}
