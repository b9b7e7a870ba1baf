// The lines the scoring methods draw on the map: geodesic points between vertices and the
// outline of a lane.
#include "scoring/geodesicpoints.h"
#include "scoring/laneoutline.h"
#include "views/mapgeometry.h"

#include <GeographicLib/Geodesic.hpp>
#include <QtTest>

#include <cmath>

namespace {

double lat(const QVariant &p)
{
    return p.toMap().value(QStringLiteral("lat")).toDouble();
}

double lng(const QVariant &p)
{
    return p.toMap().value(QStringLiteral("lng")).toDouble();
}

double distance(const QVariant &a, const QVariant &b)
{
    double s = 0;
    GeographicLib::Geodesic::WGS84().Inverse(lat(a), lng(a), lat(b), lng(b), s);
    return s;
}

// The geodesic's azimuth from a to b, at a (leaving) or at b (arriving).
double azimuth(const QVariant &a, const QVariant &b, bool arriving = false)
{
    double s = 0, azi1 = 0, azi2 = 0;
    GeographicLib::Geodesic::WGS84().Inverse(lat(a), lng(a), lat(b), lng(b), s, azi1, azi2);
    return arriving ? azi2 : azi1;
}

} // namespace

class TestScoringGeometry : public QObject
{
    Q_OBJECT

private slots:
    void geodesicPoints_data();
    void geodesicPoints();
    void polylineKeepsItsVertices();
    void laneOutline_data();
    void laneOutline();
};

void TestScoringGeometry::geodesicPoints_data()
{
    QTest::addColumn<QVariantMap>("p1");
    QTest::addColumn<QVariantMap>("p2");
    QTest::addColumn<double>("tolerance");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    // Closer than a pixel of the map: straight enough.
    QTest::newRow("close vertices") << latLngMap(51.05, -114.07) << latLngMap(51.05001, -114.06999) << 2.0
                                    << 0 << 0;
    // The equator is a geodesic and a straight line in latitude and longitude alike.
    QTest::newRow("along the equator") << latLngMap(0, 10) << latLngMap(0, 40) << 0.01 << 0 << 0;
    // A long lane on a map zoomed in: split to the depth limit, never further.
    QTest::newRow("long line zoomed in")
        << latLngMap(51.05, -114.07) << latLngMap(35, -80) << 0.05 << 255 << 255;
    QTest::newRow("no tolerance") << latLngMap(10, 10) << latLngMap(11, 12) << 0.0 << 255 << 255;
    QTest::newRow("a few pixels of error") << latLngMap(60, 0) << latLngMap(60, 20) << 500.0 << 3 << 254;
    // Positions that are no numbers give no geodesic: nothing to add, and no endless splitting.
    QTest::newRow("not a number") << latLngMap(qQNaN(), 0) << latLngMap(10, 10) << 1.0 << 0 << 0;
}

void TestScoringGeometry::geodesicPoints()
{
    QFETCH(QVariantMap, p1);
    QFETCH(QVariantMap, p2);
    QFETCH(double, tolerance);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QVariantList points;
    appendGeodesicPoints(points, p1, p2, tolerance);
    QVERIFY2(points.size() >= minimum && points.size() <= maximum,
             qPrintable(QString::number(points.size())));
    if (points.isEmpty())
        return;
    // On the geodesic, in order from p1 to p2.
    const double whole = distance(p1, p2);
    double last = 0;
    for (const QVariant &p : points) {
        const double fromStart = distance(p1, p);
        QVERIFY(std::abs(fromStart + distance(p, p2) - whole) < 1e-6 * whole);
        QVERIFY(fromStart > last);
        last = fromStart;
    }
    // Every straight piece left strays from the geodesic by no more than the tolerance, unless
    // the depth limit stopped the splitting.
    if (points.size() < 255) {
        QVariantList line = QVariantList{p1} + points + QVariantList{p2};
        for (int i = 1; i < line.size(); ++i) {
            QVariantList again;
            appendGeodesicPoints(again, line[i - 1].toMap(), line[i].toMap(), tolerance);
            QVERIFY(again.isEmpty());
        }
    }
}

void TestScoringGeometry::polylineKeepsItsVertices()
{
    const QVariantList vertices{latLngMap(50, 0), latLngMap(50, 10), latLngMap(55, 10)};
    const QVariantList line = geodesicPolyline(vertices, 1000);
    QVERIFY(line.size() > vertices.size());
    QCOMPARE(line.first(), vertices[0]);
    QCOMPARE(line.last(), vertices[2]);
    QVERIFY(line.contains(vertices[1]));
    QCOMPARE(geodesicPolyline({vertices[0]}, 1), QVariantList{vertices[0]});
    QVERIFY(geodesicPolyline({}, 1).isEmpty());
}

void TestScoringGeometry::laneOutline_data()
{
    QTest::addColumn<QVariantList>("centre");
    QTest::newRow("two vertices northwards") << QVariantList{latLngMap(0, 10), latLngMap(0.1, 10)};
    QTest::newRow("a bent line") << QVariantList{latLngMap(51, -114), latLngMap(51.05, -114),
                                                 latLngMap(51.1, -113.9)};
    QTest::newRow("a geodesic polyline")
        << geodesicPolyline({latLngMap(51.05, -114.07), latLngMap(50, -112)}, 50);
}

// Each vertex moved by the half width to the right of the line's direction there, then to the
// left in reverse order.
void TestScoringGeometry::laneOutline()
{
    QFETCH(QVariantList, centre);
    const double halfWidth = 300;
    const QVariantList outline = ::laneOutline(centre, halfWidth);
    const int n = centre.size();
    QCOMPARE(outline.size(), 2 * n);
    for (int i = 0; i < n; ++i) {
        const QVariant &right = outline[i];
        const QVariant &left = outline[2 * n - 1 - i];
        QVERIFY(std::abs(distance(centre[i], right) - halfWidth) < 1e-6);
        QVERIFY(std::abs(distance(centre[i], left) - halfWidth) < 1e-6);
        // At the last vertex, the direction arriving there.
        const double along =
            i < n - 1 ? azimuth(centre[i], centre[i + 1]) : azimuth(centre[i - 1], centre[i], true);
        const double toRight = std::remainder(azimuth(centre[i], right) - along, 360);
        const double toLeft = std::remainder(azimuth(centre[i], left) - along, 360);
        QVERIFY2(std::abs(toRight - 90) < 1e-6, qPrintable(QString::number(toRight)));
        QVERIFY2(std::abs(toLeft + 90) < 1e-6, qPrintable(QString::number(toLeft)));
    }
    QVERIFY(::laneOutline(centre.mid(0, 1), halfWidth).isEmpty());
    QVERIFY(::laneOutline({}, halfWidth).isEmpty());
}

QTEST_APPLESS_MAIN(TestScoringGeometry)
#include "test_scoringgeometry.moc"
