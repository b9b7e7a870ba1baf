/*
 * Checks the plot values of the x and y axes: their fixed properties, the quantities they compute
 * from a track sample, and how their settings are stored and read back. The set-based tests build
 * a fresh PlotValueSet, so changes made in one test cannot reach the next, and pick values from it
 * by position or by name. Methods ending in _data supply rows that Qt Test passes one at a time to
 * the method without that ending. The settings tests write ini files into a temporary directory of
 * their own, which keeps the user's configuration out of play.
 */
#include "app/settingskeys.h"
#include "plot/plotvaluefactory.h"
#include "plot/plotvalues.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Lets a TrackSample travel through a test data column: addColumn and QFETCH need its type
// registered with the meta-object system.
Q_DECLARE_METATYPE(TrackSample)

namespace {

// Velocities are in m/s and velD is positive downwards, so a climb has a negative velD. Fields not
// set here keep the defaults of TrackSample.
TrackSample motion(double airVelE, double airVelN, double velD)
{
    TrackSample s;
    s.airVelE = airVelE;
    s.airVelN = airVelN;
    s.velD = velD;
    // Ground-relative velocities that differ from the air-relative ones: the speeds must not use them.
    s.velE = 1000;
    s.velN = -1000;
    return s;
}

} // namespace

class TestPlotValues : public QObject
{
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void lookupByName();
    void values_data();
    void values();
    void settingsRoundTripKeepsEachValueApart();
    void partialSettingsKeepBuiltIns();
    void fixedLimitIsHeldInBaseUnits();
};

// Each row's tag is also the expected plot value name, and its index is the position in the x or y
// list. Reordering the lists or renaming a value therefore has to be matched here.
void TestPlotValues::table_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("metricUnits");
    QTest::addColumn<QString>("imperialUnits");
    QTest::addColumn<double>("metricFactor");
    QTest::addColumn<double>("imperialFactor");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("hasOptimal");
    QTest::addColumn<QString>("imperialLabel");

    const QString x = QStringLiteral("x"), y = QStringLiteral("y");
    // The typed parameters turn a literal 1 into a double and a Qt::GlobalColor into a QColor.
    // Without that, the << of a test row would be refused, because each item must have exactly the
    // type of its column.
    auto row = [](const char *name, const QString &list, int index, const char *title, const char *mu,
                  const char *iu, double mf, double imf, Qt::GlobalColor color, bool visible, bool optimal,
                  const char *label) {
        QTest::newRow(name) << list << index << QString::fromUtf8(title) << QString::fromUtf8(mu)
                            << QString::fromUtf8(iu) << mf << imf << QColor(color) << visible << optimal
                            << QString::fromUtf8(label);
    };
    // Factors from the base units m and m/s to the displayed ones: 10 m/s is 36 km/h or 22.3694
    // mph.
    const double ft = 3.28084, kmh = 3.6, mph = 2.23694;
    row("Time", x, 0, "Time", "s", "s", 1, 1, Qt::black, false, true, "Time (s)");
    row("Distance2D", x, 1, "Horizontal Distance", "m", "ft", 1, ft, Qt::black, false, true,
        "Horizontal Distance (ft)");
    row("Distance3D", x, 2, "Total Distance", "m", "ft", 1, ft, Qt::black, false, true,
        "Total Distance (ft)");
    row("Elevation", y, 0, "Elevation", "m", "ft", 1, ft, Qt::black, true, true, "Elevation (ft)");
    row("VerticalSpeed", y, 1, "Vertical Speed", "km/h", "mph", kmh, mph, Qt::green, false, true,
        "Vertical Speed (mph)");
    row("HorizontalSpeed", y, 2, "Horizontal Speed", "km/h", "mph", kmh, mph, Qt::red, false, true,
        "Horizontal Speed (mph)");
    row("TotalSpeed", y, 3, "Total Speed", "km/h", "mph", kmh, mph, Qt::blue, false, true,
        "Total Speed (mph)");
    row("DiveAngle", y, 4, "Dive Angle", "deg", "deg", 1, 1, Qt::magenta, false, true, "Dive Angle (deg)");
    row("Curvature", y, 5, "Dive Rate", "deg/s", "deg/s", 1, 1, Qt::darkYellow, false, true,
        "Dive Rate (deg/s)");
    // A value without units gets an axis label without parentheses: "Glide Ratio", not "Glide
    // Ratio ()".
    row("GlideRatio", y, 6, "Glide Ratio", "", "", 1, 1, Qt::darkCyan, false, true, "Glide Ratio");
    row("HorizontalAccuracy", y, 7, "Horizontal Accuracy", "m", "ft", 1, ft, Qt::darkRed, false, false,
        "Horizontal Accuracy (ft)");
    row("VerticalAccuracy", y, 8, "Vertical Accuracy", "m", "ft", 1, ft, Qt::darkGreen, false, false,
        "Vertical Accuracy (ft)");
    row("SpeedAccuracy", y, 9, "Speed Accuracy", "km/h", "mph", kmh, mph, Qt::darkBlue, false, false,
        "Speed Accuracy (mph)");
    row("NumberOfSatellites", y, 10, "Number of Satellites", "", "", 1, 1, Qt::darkMagenta, false, false,
        "Number of Satellites");
    row("Acceleration", y, 11, "Acceleration", "m/s^2", "m/s^2", 1, 1, Qt::darkRed, false, true,
        "Acceleration (m/s^2)");
    row("TotalEnergy", y, 12, "Total Energy", "J/kg", "J/kg", 1, 1, Qt::darkGreen, false, true,
        "Total Energy (J/kg)");
    row("EnergyRate", y, 13, "Energy Rate", "J/kg/s", "J/kg/s", 1, 1, Qt::darkBlue, false, true,
        "Energy Rate (J/kg/s)");
    row("Lift", y, 14, "Lift Coefficient", "", "", 1, 1, Qt::darkGreen, false, true, "Lift Coefficient");
    row("Drag", y, 15, "Drag Coefficient", "", "", 1, 1, Qt::darkBlue, false, true, "Drag Coefficient");
    row("Course", y, 16, "Course", "deg", "deg", 1, 1, Qt::cyan, false, false, "Course (deg)");
    row("CourseRate", y, 17, "Course Rate", "deg/s", "deg/s", 1, 1, Qt::darkCyan, false, false,
        "Course Rate (deg/s)");
    row("CourseAccuracy", y, 18, "Course Accuracy", "deg", "deg", 1, 1, Qt::darkYellow, false, false,
        "Course Accuracy (deg)");
    row("AccForward", y, 19, "Acceleration Forward", "m/s^2", "m/s^2", 1, 1, Qt::darkRed, false, true,
        "Acceleration Forward (m/s^2)");
    row("AccRight", y, 20, "Acceleration Right", "m/s^2", "m/s^2", 1, 1, Qt::darkGreen, false, true,
        "Acceleration Right (m/s^2)");
    row("AccDown", y, 21, "Acceleration Down", "m/s^2", "m/s^2", 1, 1, Qt::darkBlue, false, true,
        "Acceleration Down (m/s^2)");
    row("AccMagnitude", y, 22, "Acceleration Magnitude", "m/s^2", "m/s^2", 1, 1, Qt::gray, false, true,
        "Acceleration Magnitude (m/s^2)");
}

void TestPlotValues::table()
{
    QFETCH(QString, list);
    QFETCH(int, index);
    const PlotValueSet all;
    const QVector<PlotValue *> &values = list == QLatin1String("x") ? all.xAxisValues : all.yAxisValues;
    // The counts match the rows above, 3 for x and 23 for y, so a value added without a row fails
    // here. QCOMPARE leaves the method on a mismatch, which also keeps at(index) below within
    // bounds.
    QCOMPARE(all.xAxisValues.size(), 3);
    QCOMPARE(all.yAxisValues.size(), 23);
    const PlotValue &v = *values.at(index);

    QCOMPARE(plotValueName(v), QString::fromLatin1(QTest::currentDataTag()));
    QTEST(v.title(), "title");
    QTEST(v.units(Metric), "metricUnits");
    QTEST(v.units(Imperial), "imperialUnits");
    QTEST(v.factor(Metric), "metricFactor");
    QTEST(v.factor(Imperial), "imperialFactor");
    QTEST(v.color, "color");
    // In a fresh set the current colour and the one to reset to are equal; they may part only once
    // the user or the settings change color.
    QTEST(v.defaultColor, "color");
    QTEST(v.visible, "visible");
    QTEST(v.hasOptimal(), "hasOptimal");
    QTEST(v.axisLabel(Imperial), "imperialLabel");
    QCOMPARE(v.minimum, 0.0);
    QCOMPARE(v.maximum, 1.0);
    QVERIFY(!v.useMinimum && !v.useMaximum && !v.axis);
}

void TestPlotValues::lookupByName()
{
    const PlotValueSet all;
    QCOMPARE(findPlotValue(all.yAxisValues, QStringLiteral("VerticalSpeed")), all.yAxisValues.at(1));
    // The lower-case spelling must find Elevation too: the lookup ignores case. Results are
    // compared as pointers, so it must be the very object in the list, not an equal one.
    QCOMPARE(findPlotValue(all.yAxisValues, QStringLiteral("elevation")), all.yAxisValues.at(0));
    QCOMPARE(findPlotValue(all.xAxisValues, QStringLiteral("Distance3D")), all.xAxisValues.at(2));
    // Only the name without the prefix matches, and each list holds its own values.
    QVERIFY(!findPlotValue(all.yAxisValues, QStringLiteral("PlotElevation")));
    QVERIFY(!findPlotValue(all.yAxisValues, QStringLiteral("Time")));
    QVERIFY(!findPlotValue(all.yAxisValues, QString()));
}

void TestPlotValues::values_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TrackSample>("sample");
    QTest::addColumn<double>("metric");
    QTest::addColumn<double>("imperial");

    const QString glide = QStringLiteral("GlideRatio"), dive = QStringLiteral("DiveAngle");
    // The ratio is horizontal air speed over velD. Here velD is 0, and the value must be 0 rather
    // than the infinity a plain division gives.
    QTest::newRow("glide ratio of level flight is 0") << glide << motion(30, 0, 0) << 0.0 << 0.0;
    QTest::newRow("glide ratio while climbing is negative") << glide << motion(0, 20, -5) << -4.0 << -4.0;
    // sqrt(30^2 + 40^2) = 50, and 50 / 25 = 2. With the ground velocities set in motion() the
    // result would be far larger.
    QTest::newRow("glide ratio from air speed") << glide << motion(30, 40, 25) << 2.0 << 2.0;
    // No horizontal speed at all: the angle must come out as 90 degrees without a division by that
    // zero.
    QTest::newRow("dive angle straight down") << dive << motion(0, 0, 10) << 90.0 << 90.0;
    QTest::newRow("dive angle climbing") << dive << motion(10, 0, -10) << -45.0 << -45.0;
    // sqrt(3^2 + 4^2) = 5 m/s, which is 18 km/h. The large velD of 50 would show if the vertical
    // part slipped in.
    QTest::newRow("horizontal speed")
        << QStringLiteral("HorizontalSpeed") << motion(3, 4, 50) << 18.0 << 5 * 2.23694;
    // All three components count: sqrt(3^2 + 4^2 + 12^2) = 13 m/s.
    QTest::newRow("total speed") << QStringLiteral("TotalSpeed") << motion(3, 4, 12) << 13 * 3.6
                                 << 13 * 2.23694;
    QTest::newRow("vertical speed") << QStringLiteral("VerticalSpeed") << motion(30, 0, 10) << 36.0
                                    << 22.3694;

    // Energy per kilogram is g * elevation + v^2 / 2: 9.80665 * 100 + 10^2 / 2 = 1030.665.
    TrackSample energy = motion(6, 8, 0);
    energy.elevation = 100;
    QTest::newRow("total energy") << QStringLiteral("TotalEnergy") << energy << 1030.665 << 1030.665;
    // The rate is speed times acceleration minus g times velD: 10 * 2 - 9.80665 * 10 = -78.0665.
    // It is negative because the fall loses more energy than the acceleration adds.
    TrackSample rate = motion(0, 0, 10);
    rate.acceleration = 2;
    QTest::newRow("energy rate") << QStringLiteral("EnergyRate") << rate << -78.0665 << -78.0665;

    TrackSample fix;
    fix.numSV = 7;
    fix.elevation = 100;
    fix.trackTime = 12.5;
    QTest::newRow("satellites") << QStringLiteral("NumberOfSatellites") << fix << 7.0 << 7.0;
    QTest::newRow("elevation") << QStringLiteral("Elevation") << fix << 100.0 << 328.084;
    QTest::newRow("time") << QStringLiteral("Time") << fix << 12.5 << 12.5;
}

void TestPlotValues::values()
{
    QFETCH(QString, name);
    QFETCH(TrackSample, sample);
    const PlotValueSet all;
    // The joined list is a temporary, but it holds only pointers; the plot value found belongs to
    // `all` and outlives it.
    const PlotValue *v = findPlotValue(all.yAxisValues + all.xAxisValues, name);
    QVERIFY(v);
    QTEST(v->displayValue(sample, Metric), "metric");
    QTEST(v->displayValue(sample, Imperial), "imperial");
    // Checks the base value before any unit factor, so that no infinity or NaN gets through, for
    // instance from the division in level flight.
    QVERIFY(qIsFinite(v->value(sample)));
}

void TestPlotValues::settingsRoundTripKeepsEachValueApart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Viewer.conf"));
    {
        // This scope destroys the first QSettings, which writes its changes to the file, before
        // another one opens the same path.
        const PlotValueSet all;
        QSettings store(path, QSettings::IniFormat);
        for (int i = 0; i < all.yAxisValues.size(); ++i) {
            PlotValue *v = all.yAxisValues[i];
            v->visible = i % 2 == 1;
            // The low byte carries the index, so values that shared a key would be noticed. The
            // alpha of 0x80 shows that transparency is stored as well.
            v->color = QColor::fromRgba(0x80102000u + uint(i));
            v->minimum = -i;
            v->maximum = 1000.5 + i;
            // The flags go through three states by i % 3: only the minimum, only the maximum,
            // neither. Swapped or merged keys would break the pattern.
            v->useMinimum = i % 3 == 0;
            v->useMaximum = i % 3 == 1;
            Settings::savePlotValue(store, *v);
        }
    }
    QSettings store(path, QSettings::IniFormat);
    // The raw keys are pinned because existing configuration files depend on them. They use the
    // name with the Plot prefix, unlike findPlotValue. AccMagnitude has index 22, hence 1000.5 +
    // 22 = 1022.5.
    QCOMPARE(store.value(QStringLiteral("plotValue/PlotElevation/rgba")).toUInt(), 0x80102000u);
    QCOMPARE(store.value(QStringLiteral("plotValue/PlotAccMagnitude/maximum")).toDouble(), 1022.5);

    // A second set starts from the built-in values, so what the loop finds can only have come from
    // the store.
    const PlotValueSet fresh;
    for (int i = 0; i < fresh.yAxisValues.size(); ++i) {
        PlotValue *v = fresh.yAxisValues[i];
        Settings::loadPlotValue(store, *v);
        QCOMPARE(v->visible, i % 2 == 1);
        QCOMPARE(v->color.rgba(), 0x80102000u + uint(i));
        QCOMPARE(v->defaultColor, fresh.yAxisValues[i]->defaultColor);
        QCOMPARE(v->minimum, double(-i));
        QCOMPARE(v->maximum, 1000.5 + i);
        QCOMPARE(v->useMinimum, i % 3 == 0);
        QCOMPARE(v->useMaximum, i % 3 == 1);
    }
    // The defaults button still has the built-in colour to go back to.
    QCOMPARE(fresh.yAxisValues[1]->defaultColor, QColor(Qt::green));
}

// Keys missing from the store must leave the matching fields alone. Only the colour is stored
// here, so the colour changes while the limits, the flags and defaultColor stay built in.
void TestPlotValues::partialSettingsKeepBuiltIns()
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("Viewer.conf")), QSettings::IniFormat);
    // The top byte is the alpha: 0xff makes the colour opaque, equal to the three-part QColor
    // expected below.
    store.setValue(QStringLiteral("plotValue/PlotVerticalSpeed/rgba"), 0xff123456u);
    PlotVerticalSpeed v;
    Settings::loadPlotValue(store, v);
    QCOMPARE(v.color, QColor(0x12, 0x34, 0x56));
    QCOMPARE(v.defaultColor, QColor(Qt::green));
    QVERIFY(!v.visible && !v.useMinimum && !v.useMaximum);
    QCOMPARE(v.minimum, 0.0);
    QCOMPARE(v.maximum, 1.0);

    // An empty store changes nothing, including a choice made before reading.
    PlotElevation e;
    // Elevation is visible by default, so false differs from the built-in value. Loading that fell
    // back on the default instead of the current value would turn it on again.
    e.visible = false;
    QSettings empty(dir.filePath(QStringLiteral("Empty.conf")), QSettings::IniFormat);
    Settings::loadPlotValue(empty, e);
    QVERIFY(!e.visible);
    QCOMPARE(e.color, QColor(Qt::black));
}

// A stored limit is in the base unit whatever units are displayed: 100 means 100 m, shown as 100 m
// or 328.084 ft. Only the factor changes with the unit system, so switching units must not rewrite
// the limit.
void TestPlotValues::fixedLimitIsHeldInBaseUnits()
{
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("Viewer.conf")), QSettings::IniFormat);
    store.setValue(QStringLiteral("plotValue/PlotElevation/minimum"), 100);
    store.setValue(QStringLiteral("plotValue/PlotElevation/useMinimum"), true);
    PlotElevation e;
    Settings::loadPlotValue(store, e);
    QVERIFY(e.useMinimum);
    QCOMPARE(e.minimum * e.factor(Metric), 100.0);
    QCOMPARE(e.minimum * e.factor(Imperial), 328.084);
}

// A QCoreApplication is enough, as the test uses QColor but no window. The moc include that
// follows is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestPlotValues)
#include "test_plotvalues.moc"
