/*
 * Implements the shared part of the plot values: defaults that subclasses override, label
 * building, and copying the display choices out to and back from PlotValueSettings. The settings
 * name and the translation context of the unit texts both come from the run-time class name, so
 * renaming a subclass changes both.
 */
#include "plot/plotvalue.h"

#include <QCoreApplication>

PlotValue::PlotValue(bool visibleAtFirstStart, const QColor &builtInColor)
    : visible(visibleAtFirstStart), color(builtInColor), defaultColor(builtInColor)
{}

double PlotValue::factor(UnitSystem) const
{
    return 1;
}

bool PlotValue::hasOptimal() const
{
    return false;
}

QString PlotValue::axisLabel(UnitSystem system) const
{
    // An empty unit text gives the bare title instead of empty parentheses; "m" gives "Elevation
    // (m)".
    const QString unitText = units(system);
    if (unitText.isEmpty())
        return title();
    return title() + tr(" (%1)").arg(unitText);
}

QString PlotValue::settingsName() const
{
    return QString::fromLatin1(metaObject()->className());
}

PlotValueSettings PlotValue::settings() const
{
    return {visible, color.rgba(), minimum, maximum, useMinimum, useMaximum};
}

void PlotValue::applySettings(const PlotValueSettings &settings)
{
    visible = settings.visible;
    // rgba() and setRgba() both carry alpha, so a translucent colour survives the round trip.
    color.setRgba(settings.rgba);
    minimum = settings.minimum;
    maximum = settings.maximum;
    useMinimum = settings.useMinimum;
    useMaximum = settings.useMaximum;
}

QString PlotValue::translatedUnit(const char *text) const
{
    return QCoreApplication::translate(metaObject()->className(), text);
}

QString PlotLengthValue::units(UnitSystem system) const
{
    return system == Metric ? translatedUnit(QT_TR_NOOP("m")) : translatedUnit(QT_TR_NOOP("ft"));
}

double PlotLengthValue::factor(UnitSystem system) const
{
    return lengthFactor(system);
}

QString PlotSpeedValue::units(UnitSystem system) const
{
    return system == Metric ? translatedUnit(QT_TR_NOOP("km/h")) : translatedUnit(QT_TR_NOOP("mph"));
}

double PlotSpeedValue::factor(UnitSystem system) const
{
    return speedFactor(system);
}
