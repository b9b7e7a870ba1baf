#pragma once

#include <QValidator>

// A number field's check: a finite number, as QString::toDouble reads it, from `minimum` (or
// above it, when it is excluded) up to `maximum`. Other text is Intermediate, never Invalid,
// so typing is never blocked; the field only does not take it.
class NumberRangeValidator : public QValidator
{
    Q_OBJECT

public:
    enum LowerBound { IncludesMinimum, ExcludesMinimum };

    NumberRangeValidator(double minimum, LowerBound lowerBound, double maximum, QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;
    // "A number from 0 to 10", "A number above 0, at most 1000": for the field's tool tip.
    QString rangeText() const;

private:
    double m_minimum;
    LowerBound m_lowerBound;
    double m_maximum;
};
