#pragma once

#include "track/unitsystem.h"
#include "track/tracksample.h"

#include <QColor>
#include <QObject>
#include <QString>

class QCPAxis;

// The user's display choices of one plot value, as they are kept between runs.
struct PlotValueSettings
{
    bool visible = false;
    QRgb rgba = 0;
    double minimum = 0.0; // base units
    double maximum = 1.0; // base units
    bool useMinimum = false;
    bool useMaximum = false;
};

// One quantity that can be drawn against the data plot's x axis, read out at the cursor and
// exported. Subclasses give the title, unit texts, factor and the computation from a sample;
// this class carries the user's display choices, which the caller keeps in the group
// "plotValue/<settingsName()>" of the settings store.
class PlotValue : public QObject
{
    Q_OBJECT

public:
    bool visible;
    QColor color;
    QColor defaultColor;
    double minimum = 0.0; // base units
    double maximum = 1.0; // base units
    bool useMinimum = false;
    bool useMaximum = false;
    QCPAxis *axis = nullptr; // not owned; set by the data plot at its last rebuild

    virtual QString title() const = 0;
    virtual QString units(UnitSystem system) const = 0;
    virtual double value(const TrackSample &sample) const = 0;
    virtual double factor(UnitSystem system) const;
    virtual bool hasOptimal() const;
    // The decimals a readout shows of the display value: what the receiver measures, or a
    // derived value is good for. Finer digits are rounding noise (a ground set at a fix
    // leaves that fix at 6e-14 m).
    virtual int decimals() const { return 2; }

    // The title, followed by the unit text in parentheses when there is one.
    QString axisLabel(UnitSystem system) const;

    // value(sample) in display units.
    double displayValue(const TrackSample &sample, UnitSystem system) const
    {
        return value(sample) * factor(system);
    }

    // The class name from the meta-object, which names the value's settings group.
    QString settingsName() const;
    PlotValueSettings settings() const;
    void applySettings(const PlotValueSettings &settings);

protected:
    PlotValue(bool visibleAtFirstStart, const QColor &builtInColor);

    // A unit text in the most derived class's own translation context.
    QString translatedUnit(const char *text) const;
};

// Lengths: metres, or feet.
class PlotLengthValue : public PlotValue
{
public:
    QString units(UnitSystem system) const override;
    double factor(UnitSystem system) const override;
    int decimals() const override { return 1; }

protected:
    using PlotValue::PlotValue;
};

// Speeds: kilometres per hour, or miles per hour.
class PlotSpeedValue : public PlotValue
{
public:
    QString units(UnitSystem system) const override;
    double factor(UnitSystem system) const override;
    int decimals() const override { return 1; }

protected:
    using PlotValue::PlotValue;
};
