#pragma once

#include <qcustomplot.h>

// A ticker whose labels never touch: it starts from the library's readable step and takes the
// next one of the 1-2-5 series until the widest label (or, on a vertical axis, the label
// height) fits between two ticks with a gap, for the axis's length in pixels and its tick label
// font. When thousands written as "20k" allow a finer step than the full digits, it writes them
// so. A label at an end of the axis that would stick out of the plot is left blank. Meant for plots with one
// axis rectangle that fills the plot.
class FittedTicker : public QCPAxisTicker
{
public:
    explicit FittedTicker(QCPAxis *axis);

    // Gives the axis a ticker of this kind.
    static void install(QCPAxis *axis);

    // The space in pixels that the label needs along the axis, with its gap to the next.
    static double labelExtent(const QCPAxis *axis, const QString &label);

    void generate(const QCPRange &range, const QLocale &locale, QChar formatChar, int precision,
                  QVector<double> &ticks, QVector<double> *subTicks, QVector<QString> *tickLabels) override;

protected:
    double getTickStep(const QCPRange &range) override;
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;

private:
    // The axis's length in pixels in the layout the coming replot will make.
    double axisLength() const;
    // Whether the labels of this step fit, written in full or shortened.
    bool fits(double step, const QCPRange &range, double length, bool shortened);
    QString label(double tick, const QLocale &locale, QChar formatChar, int precision, bool shortened);

    QCPAxis *m_axis;
    bool m_shortened = false;
};
