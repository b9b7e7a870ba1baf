#include "plot/plotvaluefactory.h"

#include "plot/plotvalues.h"

QVector<PlotValue *> createXAxisValues()
{
    return {new PlotTime, new PlotDistance2D, new PlotDistance3D};
}

QVector<PlotValue *> createYAxisValues()
{
    return {new PlotElevation,
            new PlotVerticalSpeed,
            new PlotHorizontalSpeed,
            new PlotTotalSpeed,
            new PlotDiveAngle,
            new PlotCurvature,
            new PlotGlideRatio,
            new PlotHorizontalAccuracy,
            new PlotVerticalAccuracy,
            new PlotSpeedAccuracy,
            new PlotNumberOfSatellites,
            new PlotAcceleration,
            new PlotTotalEnergy,
            new PlotEnergyRate,
            new PlotLift,
            new PlotDrag,
            new PlotCourse,
            new PlotCourseRate,
            new PlotCourseAccuracy,
            new PlotAccForward,
            new PlotAccRight,
            new PlotAccDown,
            new PlotAccMagnitude};
}

QString plotValueName(const PlotValue &value)
{
    const QString className = QString::fromLatin1(value.metaObject()->className());
    return className.startsWith(QLatin1String("Plot")) ? className.mid(4) : className;
}

PlotValue *findPlotValue(const QVector<PlotValue *> &values, const QString &name)
{
    for (PlotValue *value : values) {
        if (plotValueName(*value).compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return nullptr;
}

PlotValueSet::~PlotValueSet()
{
    qDeleteAll(xAxisValues);
    qDeleteAll(yAxisValues);
}
