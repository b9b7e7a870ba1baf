/*
 * Checks typed text against a numeric range and words that range for the user, with one flag
 * deciding in both whether the minimum itself is allowed.
 */
#include "app/numberrangevalidator.h"

#include <cmath>

NumberRangeValidator::NumberRangeValidator(double minimum, LowerBound lowerBound, double maximum,
                                           QObject *parent)
    : QValidator(parent), m_minimum(minimum), m_lowerBound(lowerBound), m_maximum(maximum)
{}

QValidator::State NumberRangeValidator::validate(QString &input, int &) const
{
    bool ok = false;
    const double value = input.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return Intermediate;
    // With a minimum of 0, the text 0 is Acceptable under IncludesMinimum and Intermediate under
    // ExcludesMinimum.
    const bool aboveMinimum = m_lowerBound == IncludesMinimum ? value >= m_minimum : value > m_minimum;
    return aboveMinimum && value <= m_maximum ? Acceptable : Intermediate;
}

QString NumberRangeValidator::rangeText() const
{
    const QString minimum = QString::number(m_minimum), maximum = QString::number(m_maximum);
    return m_lowerBound == IncludesMinimum ? tr("A number from %1 to %2").arg(minimum, maximum)
                                           : tr("A number above %1, at most %2").arg(minimum, maximum);
}
