// The cursor and range readouts: their rich text, and the span statistics behind them.
#include "plot/plotreadout.h"
#include "plot/plotvalue.h"
#include "plot/plotvaluefactory.h"
#include "plot/spansummaries.h"

#include <QtTest>

namespace {

// Fills in only the time, track time and elevation; callers set whatever else their case reads.
// The Z at the end of the text makes the time UTC, and text that does not parse gives an invalid
// QDateTime, not an error.
TrackSample fix(const char *isoTime, double trackTime, double elevation)
{
    TrackSample s;
    s.time = QDateTime::fromString(QString::fromLatin1(isoTime), Qt::ISODateWithMs);
    s.trackTime = trackTime;
    s.elevation = elevation;
    return s;
}

// Two fixes 12.4 s apart; the first at 12:00:00.005 UTC.
TrackData twoFixes()
{
    TrackSample a = fix("2019-05-10T12:00:00.005Z", 0, 800);
    a.lat = 51.0500001;
    a.lon = 7.25;
    a.hMSL = 1234.5;
    // 10 m/s, which the cursor readout shows as 36 km/h or 22.4 mph.
    a.velD = 10;
    TrackSample b = fix("2019-05-10T12:00:12.405Z", 12.4, 790);
    b.lat = 51.0600001;
    b.lon = 7.26;
    b.hMSL = 1224.5;
    b.velD = 10;
    // The two distances differ so that a mix-up shows: 10 m reads as 32.8 ft and 12 m as 39.4 ft.
    b.distance2D = 10;
    b.distance3D = 12;
    return {a, b};
}

// Elevation 10, 10, 10, 40 at 1 s steps, with uneven horizontal distances 0, 1, 2, 10.
TrackData fourFixes()
{
    TrackData track;
    // The three intervals have mean elevations 10, 10 and 25, so the average over time is 45 / 3 =
    // 15.
    const double elevations[] = {10, 10, 10, 40};
    // Weighted by distance the average would be (10 + 10 + 25 * 8) / 10 = 22, so a result of 15 on
    // a distance axis proves the weighting is by time.
    const double distances[] = {0, 1, 2, 10};
    for (int i = 0; i < 4; ++i) {
        TrackSample s = fix("2019-05-10T12:00:00.000Z", i, elevations[i]);
        s.time = s.time.addSecs(i);
        s.distance2D = s.distance3D = distances[i];
        track.append(s);
    }
    return track;
}

// A thousand fixes at uneven steps, elevation and vertical speed wandering, with a stretch of
// NaN elevations (a block's first fixes among them) and a lone one.
TrackData thousandFixes()
{
    TrackData track;
    double t = 0;
    for (int i = 0; i < 1000; ++i) {
        TrackSample s = fix("2019-05-10T12:00:00.000Z", t, 2000 - i + 30 * std::sin(i * 0.07));
        // The time of day follows the track time, cut to whole milliseconds.
        s.time = s.time.addMSecs(qint64(t * 1000));
        // The block cases below put first fixes at multiples of 64 (320 m is fix 64, 3200 m is fix
        // 640), so fix 384 in this stretch begins a block. Fix 700 stands alone between valid
        // neighbours.
        if ((i >= 380 && i < 390) || i == 700)
            s.elevation = std::numeric_limits<double>::quiet_NaN();
        s.velD = 50 + 10 * std::cos(i * 0.05);
        // At 5 m per fix a distance divided by 5 is the fix's index; the last fix is at 4995 m.
        s.distance2D = s.distance3D = i * 5.0;
        track.append(s);
        // The steps cycle through 0.1, 0.15 and 0.2 s, so a mean over samples would differ from
        // the mean over time.
        t += 0.1 + 0.05 * (i % 3);
    }
    return track;
}

// NaN never equals itself, so two NaN results need their own test. Other numbers must match
// exactly, without a tolerance.
bool sameNumber(double a, double b)
{
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

// Checks the readout texts and the span statistics against hand-worked values, and the statistics
// taken through summaries against those taken without them. Every test starts from the settings
// init() makes: time axis, metric units and elevation as the only visible value. Tests then change
// the unit system, axis or visible values in m_values and pass it with a small made-up track to
// the free functions under test. Data functions supply the rows for the tests whose names they
// share.
class TestPlotReadout : public QObject
{
    Q_OBJECT

public:
    // The readouts write their digits as the exports do, whatever the user's locale: every case
    // runs in one whose digits are not 0-9 (the times of day once came out in them).
    static void initMain() { qputenv("LC_ALL", "ar_EG.UTF-8"); }

private slots:
    void init();
    void cleanup();

    void cursorReadout_data();
    void cursorReadout();
    void rangeReadoutGoesFromPressToMouse();
    void rangeReadoutAcrossMidnightNamesBothDates();
    void emptyTrackGivesNoText();
    void valuesShowTheirPrecision_data();
    void valuesShowTheirPrecision();
    void spanStatistics_data();
    void spanStatistics();
    void summariesGiveTheSameStatistics_data();
    void summariesGiveTheSameStatistics();

private:
    // The lists hold plain pointers that this class owns: init() creates the values and cleanup()
    // deletes them, so changes made by one test or data row do not reach the next.
    PlotReadoutValues m_values;
};

void TestPlotReadout::init()
{
    m_values = {createXAxisValues(), createYAxisValues(), 0, Metric};
    // Hiding everything first makes the rows in the expected texts independent of which values are
    // visible by default.
    for (PlotValue *value : qAsConst(m_values.yValues))
        value->visible = false;
    m_values.yValues[0]->visible = true; // Elevation, black
}

void TestPlotReadout::cleanup()
{
    // Deletes the objects but leaves their pointers in the lists, which must not be used again
    // until init() has replaced them.
    qDeleteAll(m_values.xValues);
    qDeleteAll(m_values.yValues);
}

void TestPlotReadout::cursorReadout_data()
{
    QTest::addColumn<int>("system");
    QTest::addColumn<int>("xQuantity");
    // The position is in the unit the axis shows, not in metres: the last fix, at 12 m, is reached
    // with 12 * 3.28084, about 39.37 ft.
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("expected");

    // %1 takes the date and time, %2 the latitude, longitude and height as one text. The value
    // rows go into the second table, which the head leaves open, so each case has to close it.
    const QString head = QStringLiteral("<table width='300'>"
                                        "<tr style='color:black;'><td align='center'><u>%1 UTC</u></td></tr>"
                                        "<tr style='color:black;'><td align='center'><u>(%2 m)</u></td></tr>"
                                        "</table><table width='300'>");
    auto row = [](const char *color, const char *label, const char *value) {
        return QStringLiteral("<tr style='color:%1;'><td>%2</td><td>%3</td></tr>")
            .arg(QLatin1String(color), QLatin1String(label), QLatin1String(value));
    };

    // The milliseconds keep their leading zeros; latitude and longitude have seven decimals.
    QTest::newRow("metric, time axis, first fix")
        << int(Metric) << 0 << 0.0
        << head.arg(QStringLiteral("2019-05-10 12:00:00.005"),
                    QStringLiteral("51.0500001 deg, 7.2500000 deg, 1234.500")) +
               row("black", "Time (s)", "0") + row("black", "Horizontal Distance (m)", "0") +
               row("#000000", "Elevation (m)", "800") + row("#00ff00", "Vertical Speed (km/h)", "36") +
               QStringLiteral("</table>");
    // The height stays in metres in the imperial system; total distance only on its own axis.
    QTest::newRow("imperial, total distance axis, last fix")
        << int(Imperial) << 2 << 12 * 3.28084
        << head.arg(QStringLiteral("2019-05-10 12:00:12.405"),
                    QStringLiteral("51.0600001 deg, 7.2600000 deg, 1224.500")) +
               row("black", "Time (s)", "12.4") + row("black", "Horizontal Distance (ft)", "32.8") +
               row("black", "Total Distance (ft)", "39.4") + row("#000000", "Elevation (ft)", "2591.9") +
               row("#00ff00", "Vertical Speed (mph)", "22.4") + QStringLiteral("</table>");
}

void TestPlotReadout::cursorReadout()
{
    QFETCH(int, system);
    QFETCH(int, xQuantity);
    QFETCH(double, x);
    QFETCH(QString, expected);
    // The system travels through the test data as an int, since a column's type must be known to
    // Qt's meta-type system; here it becomes the enum again.
    m_values.system = UnitSystem(system);
    m_values.xQuantity = xQuantity;
    // The expected texts have a vertical speed row, and init() has hidden that value.
    m_values.yValues[1]->visible = true;
    // The whole text is compared, so the order of the rows and the markup count as well as the
    // numbers.
    QCOMPARE(cursorReadoutText(twoFixes(), m_values, x), expected);
}

void TestPlotReadout::rangeReadoutGoesFromPressToMouse()
{
    // Values are those at the mouse, the second position, and changes are mouse minus press: 790 -
    // 800 = -10. The elevation falls evenly, so its average is the midpoint, 795. Both fixes are
    // on one day, so the date is written only once. The time and distance rows have no statistics
    // cell.
    const QString forward = QStringLiteral(
        "<p style='color:black;' align='center'><u>2019-05-10 12:00:00.005 to 12:00:12.405 UTC</u></p>"
        "<table width='400'><tr style='color:black;'><td></td><td><u>Value</u></td><td><u>Change</u></td>"
        "<td><u>Min/Avg/Max</u></td></tr>"
        "<tr style='color:black;'><td>Time (s)</td><td>12.4</td><td>(+12.4)</td></tr>"
        "<tr style='color:black;'><td>Horizontal Distance (m)</td><td>10</td><td>(+10)</td></tr>"
        "<tr style='color:#000000;'><td>Elevation "
        "(m)</td><td>790</td><td>(-10)</td><td>[790/795/800]</td></tr>"
        "</table>");
    QCOMPARE(rangeReadoutText(twoFixes(), m_values, 0, 12.4), forward);

    // Dragged from right to left: values where the mouse is, changes negative without a plus,
    // the same statistics.
    const QString backward = rangeReadoutText(twoFixes(), m_values, 12.4, 0);
    QVERIFY2(backward.contains(QStringLiteral("<u>2019-05-10 12:00:12.405 to 12:00:00.005 UTC</u>")),
             qPrintable(backward));
    // The mouse is now at the first fix, so time reads 0 with the change 0 - 12.4, and elevation
    // reads 800 with 800 - 790 = +10. Minimum, average and maximum do not depend on the direction.
    QVERIFY(backward.contains(QStringLiteral("<td>Time (s)</td><td>0</td><td>(-12.4)</td>")));
    QVERIFY(backward.contains(
        QStringLiteral("<td>Elevation (m)</td><td>800</td><td>(+10)</td><td>[790/795/800]</td>")));
}

void TestPlotReadout::rangeReadoutAcrossMidnightNamesBothDates()
{
    // Only 0.75 s apart, yet on different days: it is the change of date, not the length of the
    // span, that brings in the second date.
    const TrackData track{fix("2019-05-10T23:59:59.500Z", 0, 100), fix("2019-05-11T00:00:00.250Z", 0.75, 90)};
    const QString text = rangeReadoutText(track, m_values, 0, 0.75);
    QVERIFY2(
        text.startsWith(QStringLiteral("<p style='color:black;' align='center'><u>2019-05-10 23:59:59.500 to "
                                       "2019-05-11 00:00:00.250 UTC</u></p>")),
        qPrintable(text));
}

void TestPlotReadout::emptyTrackGivesNoText()
{
    // With no fix to take values from, the result is an empty string, not a table without rows.
    QVERIFY(cursorReadoutText(TrackData(), m_values, 0).isEmpty());
    QVERIFY(rangeReadoutText(TrackData(), m_values, 0, 1).isEmpty());
}

void TestPlotReadout::valuesShowTheirPrecision_data()
{
    QTest::addColumn<double>("elevation"); // of the second fix; the first is at 0
    QTest::addColumn<double>("trackTime"); // of the second fix
    QTest::addColumn<QString>("timeRow");
    QTest::addColumn<QString>("elevationRow");
    // What is left of a fix after the ground is set at it.
    QTest::newRow("rounding noise") << 6.11934e-14 << 0.2 << "<td>0.2</td><td>(+0.2)</td>"
                                    << "<td>0</td><td>(+0)</td><td>[0/0/0]</td>";
    // 0.1 + 0.2 is slightly more than 0.3 as a double and must still read as 0.3. The tiny
    // negative elevation must read as 0 with a plus, not as -0.
    QTest::newRow("noise below zero") << -3e-15 << 0.1 + 0.2 << "<td>0.3</td><td>(+0.3)</td>"
                                      << "<td>0</td><td>(+0)</td><td>[0/0/0]</td>";
    // Time shows up to three decimals, elevation one: -1234.56 becomes -1234.6, and the average,
    // half of it, -617.28, becomes -617.3. The maximum is the 0 of the first fix.
    QTest::newRow("rounded at a decimal") << -1234.56 << 1.0005 << "<td>1.001</td><td>(+1.001)</td>"
                                          << "<td>-1234.6</td><td>(-1234.6)</td><td>[-1234.6/-617.3/0]</td>";
}

void TestPlotReadout::valuesShowTheirPrecision()
{
    QFETCH(double, elevation);
    QFETCH(double, trackTime);
    QFETCH(QString, timeRow);
    QFETCH(QString, elevationRow);
    const TrackData track{fix("2019-05-10T12:00:00.000Z", 0, 0),
                          fix("2019-05-10T12:00:01.000Z", trackTime, elevation)};
    // The span ends at the second fix, so its values are the ones shown, and the changes equal
    // them because the first fix is at 0.
    const QString range = rangeReadoutText(track, m_values, 0, trackTime);
    QVERIFY2(range.contains(QStringLiteral("<td>Time (s)</td>") + timeRow), qPrintable(range));
    QVERIFY2(range.contains(QStringLiteral("<td>Elevation (m)</td>") + elevationRow), qPrintable(range));
    const QString cursor = cursorReadoutText(track, m_values, trackTime);
    // The cursor readout must round as the range readout does. section() keeps the text before the
    // first closing tag and mid(4) drops the four characters of the opening one, which leaves just
    // the value, such as -1234.6.
    QVERIFY2(cursor.contains(QStringLiteral("<td>Elevation (m)</td><td>") +
                             elevationRow.section(QLatin1String("</td>"), 0, 0).mid(4) +
                             QStringLiteral("</td>")),
             qPrintable(cursor));
}

void TestPlotReadout::spanStatistics_data()
{
    QTest::addColumn<int>("xQuantity");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("minimum");
    QTest::addColumn<double>("average");
    QTest::addColumn<double>("maximum");

    // The trapezoid mean over time, not the sample mean 17.5.
    QTest::newRow("first to last fix") << 0 << 0.0 << 3.0 << 10.0 << 15.0 << 40.0;
    // Swapped ends must give the same result, as a span can be dragged either way.
    QTest::newRow("last to first fix") << 0 << 3.0 << 0.0 << 10.0 << 15.0 << 40.0;
    // Partial intervals at both ends count: (5 + 10 + 8.75) / 2.
    QTest::newRow("partial ends") << 0 << 0.5 << 2.5 << 10.0 << 11.875 << 25.0;
    // No fix lies inside this span, so all three numbers come from interpolating between 10 at 2 s
    // and 40 at 3 s: 17.5 at 2.25 s, 32.5 at 2.75 s and 25 halfway.
    QTest::newRow("between two fixes") << 0 << 2.25 << 2.75 << 17.5 << 25.0 << 32.5;
    // Both ends clamp to the last fix and the span has no duration; the average must be the value
    // there, not zero divided by zero.
    QTest::newRow("beyond the last fix") << 0 << 5.0 << 9.0 << 40.0 << 40.0 << 40.0;
    QTest::newRow("before the first fix") << 0 << -5.0 << -1.0 << 10.0 << 10.0 << 10.0;
    // The upper end clamps to the last fix, which adds no time: 16.25 / 0.5.
    QTest::newRow("over the track's end") << 0 << 2.5 << 9.0 << 25.0 << 32.5 << 40.0;
    // On a distance axis the average is still over time.
    QTest::newRow("distance axis") << 1 << 0.0 << 10.0 << 10.0 << 15.0 << 40.0;
}

void TestPlotReadout::spanStatistics()
{
    QFETCH(int, xQuantity);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, minimum);
    QFETCH(double, average);
    QFETCH(double, maximum);
    m_values.xQuantity = xQuantity;
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    const SpanStatistics stats = ::spanStatistics(fourFixes(), m_values, *m_values.yValues[0], a, b);
    QCOMPARE(stats.minimum, minimum);
    QCOMPARE(stats.average, average);
    QCOMPARE(stats.maximum, maximum);
}

void TestPlotReadout::summariesGiveTheSameStatistics_data()
{
    QTest::addColumn<double>("a"); // distance along the track, 5 m per fix
    QTest::addColumn<double>("b");
    // Both ends lie outside the track, which runs from 0 to 4995 m, so they have to clamp.
    QTest::newRow("whole track") << -10.0 << 6000.0;
    QTest::newRow("whole track, backwards") << 6000.0 << -10.0;
    QTest::newRow("from a block's first fix") << 320.0 << 4000.0;
    // Starts between fixes 360 and 361 and ends between 703 and 704, so both ends are
    // interpolated, and the NaN stretch and the lone NaN lie inside.
    QTest::newRow("between fixes, across the NaN stretch") << 1802.5 << 3517.5;
    QTest::newRow("ending at a block's first fix") << 100.0 << 3200.0;
    // Starts just before fix 128 and ends at fix 260, so the blocks from 128 and from 192 are both
    // wholly inside.
    QTest::newRow("just over two blocks") << 638.0 << 1300.0;
    // Runs from fix 128 to fix 254, one short of the second block's last fix, 255, so that block
    // is not covered whole.
    QTest::newRow("within two blocks") << 640.0 << 1270.0;
    // 3500 m is fix 700, so the value at the span's very start is NaN.
    QTest::newRow("from the lone NaN") << 3500.0 << 4990.0;
}

void TestPlotReadout::summariesGiveTheSameStatistics()
{
    QFETCH(double, a);
    QFETCH(double, b);
    const TrackData track = thousandFixes();
    m_values.xQuantity = 1;
    // One object serves both values and, further down, a second track, so it must keep their sums
    // apart.
    SpanSummaries summaries;
    for (PlotValue *value : {m_values.yValues[0], m_values.yValues[1]}) {
        const SpanStatistics plain = ::spanStatistics(track, m_values, *value, a, b);
        const SpanStatistics summed = ::spanStatistics(track, m_values, *value, a, b, &summaries);
        // Minimum and maximum are picked from the same values either way and must match exactly.
        // Averages may differ by rounding, as sums by block add up in another order.
        QVERIFY(sameNumber(summed.minimum, plain.minimum));
        QVERIFY(sameNumber(summed.maximum, plain.maximum));
        // sameNumber() comes first because a comparison with NaN is false, so two NaN averages
        // would fail the tolerance.
        QVERIFY(sameNumber(summed.average, plain.average) ||
                qAbs(summed.average - plain.average) <= 1e-12 * qAbs(plain.average));
    }
    QCOMPARE(rangeReadoutText(track, m_values, a, b, &summaries), rangeReadoutText(track, m_values, a, b));

    // Another track in the same place is summed afresh.
    TrackData shifted = track;
    // Raises each valid elevation by 1000 and leaves the NaN ones NaN, so a maximum taken from
    // sums kept for the first track would come out 1000 too low.
    for (TrackSample &s : shifted)
        s.elevation += 1000;
    QCOMPARE(::spanStatistics(shifted, m_values, *m_values.yValues[0], a, b, &summaries).maximum,
             ::spanStatistics(shifted, m_values, *m_values.yValues[0], a, b).maximum);
}

// The macro calls initMain() before it creates the application object, so LC_ALL is set before Qt
// reads the locale. A core application without a GUI is enough, as these tests handle only text
// and numbers.
QTEST_GUILESS_MAIN(TestPlotReadout)
#include "test_plotreadout.moc"
