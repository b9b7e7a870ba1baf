/*
 * Creates the plot values and describes their menu entries. The y values and the menu entries are
 * both produced by walking one static table in the same order, so an index into one list fits the
 * other and a new row extends both. Values can also be looked up by a name derived from their
 * class name. The objects are made without a parent: the caller deletes them, or PlotValueSet does
 * so in its destructor.
 */
#include "plot/plotvaluefactory.h"

#include "plot/plotvalues.h"

QVector<PlotValue *> createXAxisValues()
{
    return {new PlotTime, new PlotDistance2D, new PlotDistance3D};
}

namespace {

// Marks the text for extraction in the "MainWindow" context but leaves it untranslated; whoever
// shows it must translate it in that context.
#define TR(text) QT_TRANSLATE_NOOP("MainWindow", text)

// Gives every class a plain function of one common type, so that the table can hold constructors
// as pointers.
template <typename Value> PlotValue *create()
{
    return new Value;
}

// The plottable values in y index order with the Left menu's action for each: the one list
// the plot's values and the menu are both made from.
struct YAxisValue
{
    PlotValue *(*create)();
    PlotValueMenuEntry menu;
};

// The row order is the y index, so moving a row renumbers its neighbours. The name in each row
// must equal the class name without "Plot", or the menu entry and findPlotValue disagree.
const YAxisValue yAxisValues[] = {
    {create<PlotElevation>, {"Elevation", TR("&Elevation"), nullptr, "E"}},
    {create<PlotVerticalSpeed>, {"VerticalSpeed", TR("&Vertical Speed"), nullptr, "V"}},
    {create<PlotHorizontalSpeed>, {"HorizontalSpeed", TR("&Horizontal Speed"), nullptr, "H"}},
    {create<PlotTotalSpeed>, {"TotalSpeed", TR("Total &Speed"), nullptr, "S"}},
    {create<PlotDiveAngle>, {"DiveAngle", TR("&Dive Angle"), nullptr, "A"}},
    {create<PlotCurvature>, {"Curvature", TR("Dive &Rate"), nullptr, "R"}},
    {create<PlotGlideRatio>, {"GlideRatio", TR("&Glide Ratio"), nullptr, "G"}},
    {create<PlotHorizontalAccuracy>, {"HorizontalAccuracy", TR("Horizontal Accuracy"), nullptr, "Shift+H"}},
    {create<PlotVerticalAccuracy>, {"VerticalAccuracy", TR("Vertical Accuracy"), nullptr, "Shift+V"}},
    {create<PlotSpeedAccuracy>, {"SpeedAccuracy", TR("Speed Accuracy"), nullptr, "Shift+S"}},
    {create<PlotNumberOfSatellites>,
     {"NumberOfSatellites", TR("&Number Of Satellites"), TR("Number Of Satellites"), "Shift+N"}},
    {create<PlotAcceleration>, {"Acceleration", TR("Acceleration"), nullptr, "Shift+A"}},
    {create<PlotTotalEnergy>, {"TotalEnergy", TR("Total Energy"), nullptr, "Shift+E"}},
    {create<PlotEnergyRate>, {"EnergyRate", TR("Energy Rate"), nullptr, "Shift+R"}},
    {create<PlotLift>, {"Lift", TR("Lift Coefficient"), nullptr, "L"}},
    {create<PlotDrag>, {"Drag", TR("Drag Coefficient"), nullptr, "D"}},
    {create<PlotCourse>, {"Course", TR("Course"), nullptr, "C"}},
    {create<PlotCourseRate>, {"CourseRate", TR("Course Rate"), nullptr, "Shift+C"}},
    {create<PlotCourseAccuracy>, {"CourseAccuracy", TR("Course Accuracy"), nullptr, nullptr}},
    {create<PlotAccForward>, {"AccForward", TR("Acceleration Forward"), nullptr, nullptr}},
    {create<PlotAccRight>, {"AccRight", TR("Acceleration Right"), nullptr, nullptr}},
    {create<PlotAccDown>, {"AccDown", TR("Acceleration Down"), nullptr, nullptr}},
    {create<PlotAccMagnitude>,
     {"AccMagnitude", TR("Acceleration Magnitude"), TR("Acceleration Magnitude"), nullptr}},
};

} // namespace

QVector<PlotValue *> createYAxisValues()
{
    QVector<PlotValue *> values;
    for (const YAxisValue &v : yAxisValues)
        values.append(v.create());
    return values;
}

const QVector<PlotValueMenuEntry> &yAxisMenuEntries()
{
    // Built once, at the first call, so the returned reference stays valid afterwards.
    static const QVector<PlotValueMenuEntry> entries = [] {
        QVector<PlotValueMenuEntry> list;
        for (const YAxisValue &v : yAxisValues)
            list.append(v.menu);
        return list;
    }();
    return entries;
}

QString plotValueName(const PlotValue &value)
{
    // PlotTotalSpeed becomes "TotalSpeed"; a class name without the prefix is returned whole.
    const QString className = QString::fromLatin1(value.metaObject()->className());
    return className.startsWith(QLatin1String("Plot")) ? className.mid(4) : className;
}

PlotValue *findPlotValue(const QVector<PlotValue *> &values, const QString &name)
{
    for (PlotValue *value : values) {
        // The first match wins; "totalspeed" finds PlotTotalSpeed.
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
