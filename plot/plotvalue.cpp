#include "plot/plotvalue.h"

#include "app/settingskeys.h"

#include <QCoreApplication>
#include <QSettings>

namespace {

const QString VisibleKey = QStringLiteral("visible");
const QString RgbaKey = QStringLiteral("rgba");
const QString MinimumKey = QStringLiteral("minimum");
const QString MaximumKey = QStringLiteral("maximum");
const QString UseMinimumKey = QStringLiteral("useMinimum");
const QString UseMaximumKey = QStringLiteral("useMaximum");

} // namespace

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
    const QString unitText = units(system);
    if (unitText.isEmpty())
        return title();
    return title() + tr(" (%1)").arg(unitText);
}

void PlotValue::loadSettings(const QSettings &store)
{
    const QString className = QString::fromLatin1(metaObject()->className());
    // The current fields are the defaults: a missing or unreadable key changes nothing.
    auto read = [&](const QString &name, QVariant::Type type, const QVariant &current) {
        return Settings::read(store, SettingKey{Settings::plotValueKey(className, name), type, current});
    };
    visible = read(VisibleKey, QVariant::Bool, visible).toBool();
    color.setRgba(read(RgbaKey, QVariant::UInt, color.rgba()).toUInt());
    minimum = read(MinimumKey, QVariant::Double, minimum).toDouble();
    maximum = read(MaximumKey, QVariant::Double, maximum).toDouble();
    useMinimum = read(UseMinimumKey, QVariant::Bool, useMinimum).toBool();
    useMaximum = read(UseMaximumKey, QVariant::Bool, useMaximum).toBool();
}

void PlotValue::saveSettings(QSettings &store) const
{
    const QString className = QString::fromLatin1(metaObject()->className());
    auto key = [&className](const QString &name) { return Settings::plotValueKey(className, name); };
    store.setValue(key(VisibleKey), visible);
    store.setValue(key(RgbaKey), uint(color.rgba()));
    store.setValue(key(MinimumKey), minimum);
    store.setValue(key(MaximumKey), maximum);
    store.setValue(key(UseMinimumKey), useMinimum);
    store.setValue(key(UseMaximumKey), useMaximum);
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
