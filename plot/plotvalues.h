/*
 * Defines one small class per quantity, each binding a built-in colour, a title, unit texts, a
 * number of decimals and the computation from a TrackSample. Plain fields are returned inline;
 * derived quantities are computed in the .cpp file. Callers work through PlotValue, whose
 * displayValue multiplies value() by factor(), so the unit text of a class must fit the factor it
 * inherits. Each class needs Q_OBJECT: without it className() would report the nearest base that
 * has it, and values would share a settings group, a lookup name and a translation context.
 */
#pragma once

#include "plot/plotvalue.h"

// The 26 plot values: three x-axis quantities (time, horizontal and total distance) and the
// 23 quantities plottable on value axes, in the index order of the data plot's lists.
// "h" is the horizontal air-relative speed, "v" the total air-relative speed.

class PlotTime : public PlotValue
{
    Q_OBJECT

public:
    PlotTime() : PlotValue(false, Qt::black) {}
    // Three decimals keep the milliseconds: 12.3456 s reads 12.346.
    int decimals() const override { return 3; }
    QString title() const override { return tr("Time"); }
    QString units(UnitSystem) const override { return tr("s"); }
    double value(const TrackSample &sample) const override { return sample.trackTime; }
    bool hasOptimal() const override { return true; }
};

// Unit text, factor and the single decimal come from PlotLengthValue, so distance2D must be in the
// base unit that lengthFactor converts from.
class PlotDistance2D : public PlotLengthValue
{
    Q_OBJECT

public:
    PlotDistance2D() : PlotLengthValue(false, Qt::black) {}
    QString title() const override { return tr("Horizontal Distance"); }
    double value(const TrackSample &sample) const override { return sample.distance2D; }
    bool hasOptimal() const override { return true; }
};

// Differs from PlotDistance2D in its title and in the field it reads; the unit handling is the
// same.
class PlotDistance3D : public PlotLengthValue
{
    Q_OBJECT

public:
    PlotDistance3D() : PlotLengthValue(false, Qt::black) {}
    QString title() const override { return tr("Total Distance"); }
    double value(const TrackSample &sample) const override { return sample.distance3D; }
    bool hasOptimal() const override { return true; }
};

// The plottable values, y index 0..22.

class PlotElevation : public PlotLengthValue
{
    Q_OBJECT

public:
    // The one class that passes true: at first start elevation is the only visible value.
    PlotElevation() : PlotLengthValue(true, Qt::black) {}
    QString title() const override { return tr("Elevation"); }
    double value(const TrackSample &sample) const override { return sample.elevation; }
    bool hasOptimal() const override { return true; }
};

class PlotVerticalSpeed : public PlotSpeedValue
{
    Q_OBJECT

public:
    PlotVerticalSpeed() : PlotSpeedValue(false, Qt::green) {}
    QString title() const override { return tr("Vertical Speed"); }
    // velD passes through with its sign, so a reversal of the vertical direction shows as a change
    // of sign.
    double value(const TrackSample &sample) const override { return sample.velD; }
    bool hasOptimal() const override { return true; }
};

// Calculated from the sample at each call instead of being read from a field, so there is no
// stored result to keep up to date.
class PlotHorizontalSpeed : public PlotSpeedValue
{
    Q_OBJECT

public:
    PlotHorizontalSpeed() : PlotSpeedValue(false, Qt::red) {}
    QString title() const override { return tr("Horizontal Speed"); }
    double value(const TrackSample &sample) const override;
    bool hasOptimal() const override { return true; }
};

// Calculated at each call like the horizontal speed, and scaled by the same speedFactor, so the
// two curves are comparable.
class PlotTotalSpeed : public PlotSpeedValue
{
    Q_OBJECT

public:
    PlotTotalSpeed() : PlotSpeedValue(false, Qt::blue) {}
    QString title() const override { return tr("Total Speed"); }
    double value(const TrackSample &sample) const override;
    bool hasOptimal() const override { return true; }
};

// Derives from PlotValue directly, so factor() stays 1 and diveAngle has to return degrees
// already.
class PlotDiveAngle : public PlotValue
{
    Q_OBJECT

public:
    PlotDiveAngle() : PlotValue(false, Qt::magenta) {}
    int decimals() const override { return 1; }
    QString title() const override { return tr("Dive Angle"); }
    QString units(UnitSystem) const override { return tr("deg"); }
    double value(const TrackSample &sample) const override;
    bool hasOptimal() const override { return true; }
};

// The title says "Dive Rate", but settings and lookup go by the class name: the group is named
// after PlotCurvature and findPlotValue knows the value as "Curvature".
class PlotCurvature : public PlotValue
{
    Q_OBJECT

public:
    PlotCurvature() : PlotValue(false, Qt::darkYellow) {}
    QString title() const override { return tr("Dive Rate"); }
    QString units(UnitSystem) const override { return tr("deg/s"); }
    double value(const TrackSample &sample) const override { return sample.curvature; }
    bool hasOptimal() const override { return true; }
};

class PlotGlideRatio : public PlotValue
{
    Q_OBJECT

public:
    PlotGlideRatio() : PlotValue(false, Qt::darkCyan) {}
    QString title() const override { return tr("Glide Ratio"); }
    // A ratio has no unit; the empty text makes axisLabel show the title alone.
    QString units(UnitSystem) const override { return QString(); }
    double value(const TrackSample &sample) const override;
    bool hasOptimal() const override { return true; }
};

// hasOptimal is not overridden, so it stays false, as it does for the other accuracy values.
class PlotHorizontalAccuracy : public PlotLengthValue
{
    Q_OBJECT

public:
    PlotHorizontalAccuracy() : PlotLengthValue(false, Qt::darkRed) {}
    QString title() const override { return tr("Horizontal Accuracy"); }
    double value(const TrackSample &sample) const override { return sample.hAcc; }
};

// Scaled by lengthFactor like the elevation, so both read in the same unit.
class PlotVerticalAccuracy : public PlotLengthValue
{
    Q_OBJECT

public:
    PlotVerticalAccuracy() : PlotLengthValue(false, Qt::darkGreen) {}
    QString title() const override { return tr("Vertical Accuracy"); }
    double value(const TrackSample &sample) const override { return sample.vAcc; }
};

// A speed as far as units go: sAcc gets speedFactor and reads in km/h or mph, like the speeds it
// belongs to.
class PlotSpeedAccuracy : public PlotSpeedValue
{
    Q_OBJECT

public:
    PlotSpeedAccuracy() : PlotSpeedValue(false, Qt::darkBlue) {}
    QString title() const override { return tr("Speed Accuracy"); }
    double value(const TrackSample &sample) const override { return sample.sAcc; }
};

class PlotNumberOfSatellites : public PlotValue
{
    Q_OBJECT

public:
    PlotNumberOfSatellites() : PlotValue(false, Qt::darkMagenta) {}
    // A count needs no decimals: 12 reads "12", where the default of two would give "12.00".
    int decimals() const override { return 0; }
    QString title() const override { return tr("Number of Satellites"); }
    QString units(UnitSystem) const override { return QString(); }
    double value(const TrackSample &sample) const override { return double(sample.numSV); }
};

class PlotAcceleration : public PlotValue
{
    Q_OBJECT

public:
    PlotAcceleration() : PlotValue(false, Qt::darkRed) {}
    QString title() const override { return tr("Acceleration"); }
    // The same text in both unit systems, which is right because the inherited factor is 1. A text
    // in feet would need a factor() override to go with it.
    QString units(UnitSystem) const override { return tr("m/s^2"); }
    double value(const TrackSample &sample) const override { return sample.acceleration; }
    bool hasOptimal() const override { return true; }
};

class PlotTotalEnergy : public PlotValue
{
    Q_OBJECT

public:
    PlotTotalEnergy() : PlotValue(false, Qt::darkGreen) {}
    // Whole joules per kilogram: 2345.67 reads 2346.
    int decimals() const override { return 0; }
    QString title() const override { return tr("Total Energy"); }
    QString units(UnitSystem) const override { return tr("J/kg"); }
    double value(const TrackSample &sample) const override;
    bool hasOptimal() const override { return true; }
};

// A rate of change of energy, hence the unit of PlotTotalEnergy per second; it keeps one decimal
// where the energy itself has none.
class PlotEnergyRate : public PlotValue
{
    Q_OBJECT

public:
    PlotEnergyRate() : PlotValue(false, Qt::darkBlue) {}
    int decimals() const override { return 1; }
    QString title() const override { return tr("Energy Rate"); }
    QString units(UnitSystem) const override { return tr("J/kg/s"); }
    double value(const TrackSample &sample) const override;
    bool hasOptimal() const override { return true; }
};

class PlotLift : public PlotValue
{
    Q_OBJECT

public:
    PlotLift() : PlotValue(false, Qt::darkGreen) {}
    // With the default two decimals 0.118 and 0.123 would both read 0.12; three keep them apart.
    int decimals() const override { return 3; }
    QString title() const override { return tr("Lift Coefficient"); }
    QString units(UnitSystem) const override { return QString(); }
    double value(const TrackSample &sample) const override { return sample.liftCoefficient; }
    bool hasOptimal() const override { return true; }
};

class PlotDrag : public PlotValue
{
    Q_OBJECT

public:
    PlotDrag() : PlotValue(false, Qt::darkBlue) {}
    // The same precision as PlotLift, so the two coefficients can be read side by side.
    int decimals() const override { return 3; }
    QString title() const override { return tr("Drag Coefficient"); }
    QString units(UnitSystem) const override { return QString(); }
    double value(const TrackSample &sample) const override { return sample.dragCoefficient; }
    bool hasOptimal() const override { return true; }
};

// An angle in degrees with one decimal like the dive angle, but without the hasOptimal override,
// so that stays false.
class PlotCourse : public PlotValue
{
    Q_OBJECT

public:
    PlotCourse() : PlotValue(false, Qt::cyan) {}
    int decimals() const override { return 1; }
    QString title() const override { return tr("Course"); }
    QString units(UnitSystem) const override { return tr("deg"); }
    double value(const TrackSample &sample) const override { return sample.course; }
};

class PlotCourseRate : public PlotValue
{
    Q_OBJECT

public:
    PlotCourseRate() : PlotValue(false, Qt::darkCyan) {}
    int decimals() const override { return 1; }
    QString title() const override { return tr("Course Rate"); }
    QString units(UnitSystem) const override { return tr("deg/s"); }
    double value(const TrackSample &sample) const override { return sample.courseRate; }
};

// Measured in degrees, unlike the horizontal and vertical accuracy, so it cannot build on
// PlotLengthValue and gives its own unit and decimals.
class PlotCourseAccuracy : public PlotValue
{
    Q_OBJECT

public:
    PlotCourseAccuracy() : PlotValue(false, Qt::darkYellow) {}
    int decimals() const override { return 1; }
    QString title() const override { return tr("Course Accuracy"); }
    QString units(UnitSystem) const override { return tr("deg"); }
    double value(const TrackSample &sample) const override { return sample.cAcc; }
};

class PlotAccForward : public PlotValue
{
    Q_OBJECT

public:
    // Dark red is also the built-in colour of PlotAcceleration and PlotHorizontalAccuracy. The
    // built-in colours are not unique, so code must not identify a value by its colour.
    PlotAccForward() : PlotValue(false, Qt::darkRed) {}
    QString title() const override { return tr("Acceleration Forward"); }
    QString units(UnitSystem) const override { return tr("m/s^2"); }
    double value(const TrackSample &sample) const override { return sample.accForward; }
    bool hasOptimal() const override { return true; }
};

class PlotAccRight : public PlotValue
{
    Q_OBJECT

public:
    PlotAccRight() : PlotValue(false, Qt::darkGreen) {}
    QString title() const override { return tr("Acceleration Right"); }
    QString units(UnitSystem) const override { return tr("m/s^2"); }
    // The sign of accRight is kept; an absolute value here would lose the direction.
    double value(const TrackSample &sample) const override { return sample.accRight; }
    bool hasOptimal() const override { return true; }
};

// Follows the pattern of the forward and right components: fixed metric unit, the default two
// decimals, sign untouched.
class PlotAccDown : public PlotValue
{
    Q_OBJECT

public:
    PlotAccDown() : PlotValue(false, Qt::darkBlue) {}
    QString title() const override { return tr("Acceleration Down"); }
    QString units(UnitSystem) const override { return tr("m/s^2"); }
    double value(const TrackSample &sample) const override { return sample.accDown; }
    bool hasOptimal() const override { return true; }
};

class PlotAccMagnitude : public PlotValue
{
    Q_OBJECT

public:
    PlotAccMagnitude() : PlotValue(false, Qt::gray) {}
    QString title() const override { return tr("Acceleration Magnitude"); }
    QString units(UnitSystem) const override { return tr("m/s^2"); }
    // Read from its own field, not computed from the three components above, so whoever fills the
    // sample has to set it along with them.
    double value(const TrackSample &sample) const override { return sample.accMagnitude; }
    bool hasOptimal() const override { return true; }
};
