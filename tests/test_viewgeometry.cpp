// The computations behind the track views: the wind circle fit, the hover distance, the
// equal-aspect ranges, angle wrapping, the ortho camera, the drag polar, the nearest sample
// and the gates' positions.
#include "track/gateposition.h"
#include "track/nearestsample.h"
#include "track/aerodynamics.h"
#include "views/equalaspect.h"
#include "views/orthobasis.h"
#include "views/segmentdistance.h"
#include "views/viewangles.h"
#include "views/windfit.h"

#include <QtTest>

#include <cmath>

namespace {

// Builds a track in which only the velocities are set, x as east and y as north in m/s; the other
// fields keep the defaults of TrackSample. A fit that came to need times or positions as well
// would have to get them here.
TrackData velocities(const QVector<QPointF> &eastNorth)
{
    TrackData track;
    for (const QPointF &v : eastNorth) {
        TrackSample s;
        s.velE = v.x();
        s.velN = v.y();
        track.append(s);
    }
    return track;
}

// Points on a circle at the given angles (degrees), each moved radially by the matching noise.
QVector<QPointF> circlePoints(QPointF centre, double radius, const QVector<double> &angles,
                              const QVector<double> &noise = {})
{
    QVector<QPointF> points;
    for (int i = 0; i < angles.size(); ++i) {
        const double a = angles[i] * M_PI / 180;
        // Noise is matched by index, and angles beyond the end of the list get none, so the
        // default empty list gives an exact circle.
        const double r = radius + (i < noise.size() ? noise[i] : 0);
        points.append(centre + QPointF(r * std::cos(a), r * std::sin(a)));
    }
    return points;
}

// Angles in degrees from 0 in steps of 360 / n, without 360 itself, so the first point is not
// repeated: n = 36 gives 0, 10, ... 350. The 360.0 keeps the division out of integers, which
// matters for n = 7.
QVector<double> evenAngles(int n)
{
    QVector<double> angles;
    for (int i = 0; i < n; ++i)
        angles.append(360.0 * i / n);
    return angles;
}

// Builds a track in which only trackTime is set, in the order given; the nearest sample test
// passes ascending times.
TrackData timed(const QVector<double> &times)
{
    TrackData track;
    for (double t : times) {
        TrackSample s;
        s.trackTime = t;
        track.append(s);
    }
    return track;
}

} // namespace

// Qt Test runs each private slot, and a slot with a matching _data slot once for each row of that
// table. The class has no members and each test builds its own input, so tests can be added,
// removed or run singly without regard to order.
class TestViewGeometry : public QObject
{
    Q_OBJECT

private slots:
    void fitWindRecoversCircles_data();
    void fitWindRecoversCircles();
    void fitWindWorkedExample();
    void fitWindDegenerate_data();
    void fitWindDegenerate();
    void fitWindUsesOnlyTheGivenStretch();
    void segmentDistanceCases_data();
    void segmentDistanceCases();
    void polylineHover();
    void equalAspectKeepsMillimetresPerUnit_data();
    void equalAspectKeepsMillimetresPerUnit();
    void equalAspectWithoutExtent();
    void wrapAngleCases_data();
    void wrapAngleCases();
    void turnedPointKeepsDistance();
    void orthoBasisIsOrthonormalAndStartsAsMap();
    void orthoElevationIsClamped();
    void dragPolarDefaults();
    void polarThroughBestGlidePoint();
    void nearestSampleCases_data();
    void nearestSampleCases();
    void gatePositionIsAboveTheGround();
};

// Each row is a cloud of velocity vectors with the circle expected from it: the centre is the
// wind, the radius the airspeed. The tolerance is part of the row because exact points must come
// back almost to rounding, while noisy ones can only come close.
void TestViewGeometry::fitWindRecoversCircles_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("tolerance");

    // The first point, at angle 0, is (45, -3), and the one at 90 degrees is (5, 37).
    QTest::newRow("even") << circlePoints({5, -3}, 40, evenAngles(36)) << QPointF(5, -3) << 40.0 << 1e-9;
    QTest::newRow("half circle, uneven")
        << circlePoints({-12, 7}, 25, {0, 3, 10, 11, 40, 75, 76, 120, 170, 180}) << QPointF(-12, 7) << 25.0
        << 1e-9;
    // A real turn: a quarter of a circle, points bunched, velocities off by up to 0.3 m/s.
    QTest::newRow("quarter circle, noisy")
        << circlePoints({3, 4}, 45, {0, 5, 8, 20, 33, 41, 60, 62, 80, 90},
                        {0.3, -0.2, 0.1, -0.3, 0.2, 0.0, -0.1, 0.3, -0.25, 0.15})
        << QPointF(3, 4) << 45.0 << 1.0;
    // The centre is about 472 m/s from the origin but the radius only 30, so rounding of the large
    // coordinates weighs more, hence the wider tolerance.
    QTest::newRow("far from the origin")
        << circlePoints({400, -250}, 30, evenAngles(7)) << QPointF(400, -250) << 30.0 << 1e-7;
}

// Fits the whole track and checks wind and airspeed against the row. The comparisons are written
// as "less than the tolerance" so that a NaN fails them too; on failure the fitted value is
// printed.
void TestViewGeometry::fitWindRecoversCircles()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(QPointF, centre);
    QFETCH(double, radius);
    QFETCH(double, tolerance);
    const TrackData track = velocities(points);
    const WindFit fit = fitWind(track, 0, track.size());
    QVERIFY2(std::fabs(fit.east - centre.x()) < tolerance, qPrintable(QString::number(fit.east)));
    QVERIFY2(std::fabs(fit.north - centre.y()) < tolerance, qPrintable(QString::number(fit.north)));
    QVERIFY2(std::fabs(fit.speed - radius) < tolerance, qPrintable(QString::number(fit.speed)));
}

void TestViewGeometry::fitWindWorkedExample()
{
    // Wind (5, -3) m/s, airspeed 40 m/s: 20.9914 km/h from 300.964 deg, 144 km/h through the air.
    const TrackData track = velocities(circlePoints({5, -3}, 40, evenAngles(20)));
    const WindFit fit = fitWind(track, 0, track.size());
    QCOMPARE(QString::number(std::hypot(fit.east, fit.north) * 3.6), QStringLiteral("20.9914"));
    // Both components are negated because a wind is named after where it comes from, and east goes
    // first in atan2 to measure clockwise from north. Here atan2(-5, 3) is -59.036 degrees, and
    // adding 360 gives 300.964. QString::number keeps six significant digits, so that is the
    // precision compared.
    double from = std::atan2(-fit.east, -fit.north) * 180 / 3.14159265359;
    if (from < 0)
        from += 360;
    QCOMPARE(QString::number(from), QStringLiteral("300.964"));
    QCOMPARE(QString::number(fit.speed * 3.6), QStringLiteral("144"));
}

// Velocities that determine no circle: too few points, points that coincide, and points on a line,
// including a vertical one whose east values are all the same.
void TestViewGeometry::fitWindDegenerate_data()
{
    QTest::addColumn<QVector<QPointF>>("points");
    QTest::newRow("no points") << QVector<QPointF>{};
    QTest::newRow("one point") << QVector<QPointF>{{12, -4}};
    QTest::newRow("all equal") << QVector<QPointF>(8, QPointF(20, 15));
    QTest::newRow("collinear") << QVector<QPointF>{{1, 2}, {2, 4}, {3, 6}, {4, 8}};
    QTest::newRow("vertical line") << QVector<QPointF>{{7, 1}, {7, 5}, {7, -3}};
    // Steady acceleration along a heading: on a line, but not exactly in binary; without care
    // the fit divides by a rounding error and reports a made-up wind (here about 35, -10 m/s).
    QVector<QPointF> heading;
    // North is 0.713 times the gain in east, less 11.1: i = 1 gives (30.437, -11.002319). The
    // rounding of each product moves the points slightly off the line.
    for (int i = 0; i < 50; ++i)
        heading.append(QPointF(0.137 * i + 30.3, 0.713 * 0.137 * i - 11.1));
    QTest::newRow("collinear, inexact") << heading;
}

// All zeros is the answer for "no fit". QCOMPARE compares doubles relative to their size, so
// against 0.0 only an exact zero passes, not a merely tiny wind.
void TestViewGeometry::fitWindDegenerate()
{
    QFETCH(QVector<QPointF>, points);
    const TrackData track = velocities(points);
    const WindFit fit = fitWind(track, 0, track.size());
    QCOMPARE(fit.east, 0.0);
    QCOMPARE(fit.north, 0.0);
    QCOMPARE(fit.speed, 0.0);
}

void TestViewGeometry::fitWindUsesOnlyTheGivenStretch()
{
    // A circle between straight runs; indices outside the track are clamped.
    QVector<QPointF> points(5, QPointF(50, 50));
    // The circle fills indices 5 to 16, so first is 5 and last is 17. The end is exclusive: sample
    // 17 already belongs to the second straight run and would pull the fit off the circle.
    const int first = points.size();
    points += circlePoints({2, 1}, 30, evenAngles(12));
    const int last = points.size();
    points += QVector<QPointF>(5, QPointF(-60, 10));
    const TrackData track = velocities(points);
    const WindFit fit = fitWind(track, first, last);
    QVERIFY(std::fabs(fit.east - 2) < 1e-9 && std::fabs(fit.north - 1) < 1e-9 &&
            std::fabs(fit.speed - 30) < 1e-9);
    // The track has 22 samples, so this asks for -5 to 27 and must give the same as 0 to 22.
    const WindFit clamped = fitWind(track, -5, track.size() + 5);
    const WindFit whole = fitWind(track, 0, track.size());
    QCOMPARE(clamped.east, whole.east);
    QCOMPARE(clamped.speed, whole.speed);
    // A start behind the end counts as an empty stretch and gives the zero fit.
    QCOMPARE(fitWind(track, 8, 3).speed, 0.0);
}

// The fraction tells where on the segment the nearest point lies, 0 at a and 1 at b. For p = (4,
// 3) the foot is (4, 0): distance 3, fraction 4 / 10. Points past an end are measured to that end,
// as (-3, 4) is to a: the root of 9 + 16 is 5.
void TestViewGeometry::segmentDistanceCases_data()
{
    QTest::addColumn<QPointF>("a");
    QTest::addColumn<QPointF>("b");
    QTest::addColumn<QPointF>("p");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("fraction");
    QTest::newRow("above the middle") << QPointF(0, 0) << QPointF(10, 0) << QPointF(4, 3) << 3.0 << 0.4;
    QTest::newRow("on the segment") << QPointF(0, 0) << QPointF(10, 10) << QPointF(5, 5) << 0.0 << 0.5;
    QTest::newRow("before a") << QPointF(0, 0) << QPointF(10, 0) << QPointF(-3, 4) << 5.0 << 0.0;
    QTest::newRow("beyond b") << QPointF(0, 0) << QPointF(10, 0) << QPointF(13, -4) << 5.0 << 1.0;
    // With a equal to b the squared length is 0, so a plain projection would divide by zero; the
    // distance to the point is expected, with fraction 0.
    QTest::newRow("point segment") << QPointF(2, 2) << QPointF(2, 2) << QPointF(5, 6) << 5.0 << 0.0;
    QTest::newRow("at b") << QPointF(1, 1) << QPointF(1, 9) << QPointF(1, 9) << 0.0 << 1.0;
}

void TestViewGeometry::segmentDistanceCases()
{
    QFETCH(QPointF, a);
    QFETCH(QPointF, b);
    QFETCH(QPointF, p);
    QFETCH(double, distance);
    QFETCH(double, fraction);
    const SegmentDistance d = segmentDistance(a, b, p);
    QVERIFY(std::fabs(d.distance - distance) < 1e-5);
    QVERIFY(std::fabs(d.fraction - fraction) < 1e-6);
}

void TestViewGeometry::polylineHover()
{
    // An L-shaped path: 0 -> (100, 0) -> (100, 100), parameters 10, 20, 40.
    const QVector<QPointF> points{{0, 0}, {100, 0}, {100, 100}};
    const QVector<double> parameters{10, 20, 40};

    // The point is 7 pixels from the first segment and a quarter along it, so the parameter is 10
    // + 0.25 * (20 - 10) = 12.5.
    PolylineHit hit = nearestOnPolyline(points, parameters, {25, 7}, 8);
    QVERIFY(hit.found);
    QCOMPARE(hit.parameter, 12.5);
    // Here it is 7 pixels beside the second segment, halfway up: 20 + 0.5 * (40 - 20) = 30.
    hit = nearestOnPolyline(points, parameters, {107, 50}, 8);
    QVERIFY(hit.found);
    QCOMPARE(hit.parameter, 30.0);
    // The corner is as near to both segments: the earlier one wins.
    hit = nearestOnPolyline(points, parameters, {105, -5}, 8);
    QVERIFY(hit.found);
    QCOMPARE(hit.parameter, 20.0);
    // 8 pixels is not closer than the tolerance.
    QVERIFY(!nearestOnPolyline(points, parameters, {50, 8}, 8).found);
    QVERIFY(!nearestOnPolyline(points, parameters, {50, -9}, 8).found);
    // One point: no segment, never a hit.
    QVERIFY(!nearestOnPolyline({{5, 5}}, {1}, {5, 5}, 8).found);
    QVERIFY(!nearestOnPolyline({}, {}, {5, 5}, 8).found);
}

// The first row traced: 300 pixels of 0.25 mm make 75 mm on both axes. The width needs 400 * 1.2 =
// 480 units there and the height only 60, so x decides the scale and y is widened to 480 units
// too. In the "unequal pixels" row the axes are 80 and 90 mm long, so x decides again and y gets
// 135 units.
void TestViewGeometry::equalAspectKeepsMillimetresPerUnit_data()
{
    QTest::addColumn<QRectF>("box"); // x, y, width, height in plot units
    QTest::addColumn<QSize>("rect"); // axis rectangle, pixels
    QTest::addColumn<double>("mmX");
    QTest::addColumn<double>("mmY");
    QTest::newRow("wide box, square rect") << QRectF(-100, 0, 400, 50) << QSize(300, 300) << 0.25 << 0.25;
    QTest::newRow("tall box, wide rect") << QRectF(10, -500, 20, 1000) << QSize(600, 200) << 0.25 << 0.25;
    QTest::newRow("unequal pixels") << QRectF(0, 0, 100, 100) << QSize(400, 300) << 0.2 << 0.3;
    QTest::newRow("flat box") << QRectF(5, 7, 80, 0) << QSize(150, 170) << 0.26 << 0.26;
}

void TestViewGeometry::equalAspectKeepsMillimetresPerUnit()
{
    QFETCH(QRectF, box);
    QFETCH(QSize, rect);
    QFETCH(double, mmX);
    QFETCH(double, mmY);
    // QRectF calls its smaller y the top, so top() is the lower bound here although the plot's y
    // axis points up.
    const AxisRanges r = equalAspectRanges(box.left(), box.right(), box.top(), box.bottom(), rect.width(),
                                           rect.height(), mmX, mmY);
    const double mmPerUnitX = rect.width() * mmX / (r.xUpper - r.xLower);
    const double mmPerUnitY = rect.height() * mmY / (r.yUpper - r.yLower);
    QVERIFY(std::fabs(mmPerUnitX / mmPerUnitY - 1) < 1e-12);
    // Centred, everything inside, and the tighter axis has exactly the 20 % margin.
    QCOMPARE((r.xLower + r.xUpper) / 2, box.center().x());
    QCOMPARE((r.yLower + r.yUpper) / 2, box.center().y());
    QVERIFY(r.xLower <= box.left() && r.xUpper >= box.right());
    QVERIFY(r.yLower <= box.top() && r.yUpper >= box.bottom());
    const double marginX = (r.xUpper - r.xLower) / box.width();
    // A flat box has no height to divide by; the huge value keeps its y axis out of the minimum
    // below, so that x is taken as the tighter axis.
    const double marginY = box.height() > 0 ? (r.yUpper - r.yLower) / box.height() : 1e300;
    QVERIFY(std::fabs(std::min(marginX, marginY) - 1.2) < 1e-12);
}

void TestViewGeometry::equalAspectWithoutExtent()
{
    // A single point: some room around it instead of an empty range.
    AxisRanges r = equalAspectRanges(3, 3, -2, -2, 200, 100, 0.25, 0.25);
    QVERIFY(r.xUpper > r.xLower && r.yUpper > r.yLower);
    QCOMPARE((r.xLower + r.xUpper) / 2, 3.0);
    QCOMPARE((r.yLower + r.yUpper) / 2, -2.0);
    // A widget not laid out yet: the box itself, still with a size.
    r = equalAspectRanges(0, 10, 0, 0, 0, 0, 0, 0);
    QVERIFY(r.xUpper > r.xLower && r.yUpper > r.yLower);
}

// Angles are in radians, and the expected values use the same rounded 2 pi throughout. For 1e300
// that matters: a period differing in its last digits would leave an unrelated remainder. Infinity
// and NaN have no direction and are expected as 0.
void TestViewGeometry::wrapAngleCases_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("wrapped");
    QTest::newRow("inside") << 1.0 << 1.0;
    QTest::newRow("past +pi") << 3.3 << 3.3 - 6.28318530718;
    QTest::newRow("past -pi") << -3.3 << -3.3 + 6.28318530718;
    QTest::newRow("several turns") << 4 * 6.28318530718 + 0.5 << 0.5;
    QTest::newRow("huge") << 1e300 << std::remainder(1e300, 6.28318530718);
    QTest::newRow("infinite") << qInf() << 0.0;
    QTest::newRow("nan") << qQNaN() << 0.0;
}

void TestViewGeometry::wrapAngleCases()
{
    QFETCH(double, angle);
    QFETCH(double, wrapped);
    const double r = wrapAngle(angle);
    // The bound is pi rounded up, so a result of exactly pi passes; a NaN fails both comparisons.
    QVERIFY(r >= -3.14159265359 && r <= 3.14159265359);
    QVERIFY2(std::fabs(r - wrapped) < 1e-9, qPrintable(QString::number(r)));
}

void TestViewGeometry::turnedPointKeepsDistance()
{
    // Turning by +90 degrees brings north onto the u axis; the distance never changes.
    const TurnedPoint p = turnedPoint(0, 10, M_PI / 2);
    QVERIFY(std::fabs(p.u - 10) < 1e-9 && std::fabs(p.w) < 1e-9);
    for (double theta : {-3.0, -1.0, 0.3, 2.5}) {
        // The point (3, -4) is 5 from the origin, so whatever the angle, u and w must have that
        // length.
        const TurnedPoint q = turnedPoint(3, -4, theta);
        QVERIFY(std::fabs(std::hypot(q.u, q.w) - 5) < 1e-12);
    }
}

void TestViewGeometry::orthoBasisIsOrthonormalAndStartsAsMap()
{
    // At the starting azimuth and the highest elevation the camera looks straight down: east to
    // the right, north up, the eye above.
    const OrthoBasis start = orthoBasis(OrthoInitialAzimuth, OrthoMaxElevation);
    QVERIFY((start.right - QVector3D(1, 0, 0)).length() < 1e-6f);
    QVERIFY((start.up - QVector3D(0, 1, 0)).length() < 1e-6f);
    QVERIFY((start.eye - QVector3D(0, 0, 1)).length() < 1e-6f);
    for (double phi : {-3.0, -1.0, 0.0, 2.0}) {
        // A psi of 0 looks from the horizon, and 1.2 radians is still short of vertical. The
        // tolerances are no finer than 1e-6 because QVector3D stores floats.
        for (double psi : {0.0, 0.4, 1.2}) {
            const OrthoBasis b = orthoBasis(phi, psi);
            QVERIFY(std::fabs(b.right.length() - 1) < 1e-6f && std::fabs(b.up.length() - 1) < 1e-6f);
            QVERIFY(std::fabs(QVector3D::dotProduct(b.right, b.up)) < 1e-6f);
            QVERIFY(std::fabs(QVector3D::dotProduct(b.right, b.eye)) < 1e-6f);
            // The right vector depends on the azimuth alone and has no vertical part, so tilting
            // the camera never rolls the picture.
            QVERIFY((b.right - QVector3D(-std::sin(phi), std::cos(phi), 0)).length() < 1e-6f);
            const QVector3D p = b.project(QVector3D(0, 0, 1));
            QVERIFY(std::fabs(p.y() - std::cos(psi)) < 1e-6f); // up stays up on screen
        }
    }
}

// Elevations are kept between the horizon and OrthoMaxElevation, and those inside pass unchanged.
// NaN must be turned into a usable value as well, the highest elevation.
void TestViewGeometry::orthoElevationIsClamped()
{
    QCOMPARE(clampOrthoElevation(2.0), OrthoMaxElevation);
    QCOMPARE(clampOrthoElevation(-0.5), 0.0);
    QCOMPARE(clampOrthoElevation(0.7), 0.7);
    QCOMPARE(clampOrthoElevation(qQNaN()), OrthoMaxElevation);
}

void TestViewGeometry::dragPolarDefaults()
{
    // minDrag 0.05, maxLD 3: through (0.05, 0) and (0.1, 0.3); best glide (0.1, 0.3), slope 3.
    const DragPolar p = dragPolar(0.05, 3);
    QVERIFY(std::fabs(p.k - 0.5555555555) < 1e-9);
    QVERIFY(std::fabs(p.bestGlideLift - 0.3) < 1e-12);
    QVERIFY(std::fabs(p.bestGlideDrag() - 0.1) < 1e-12);
    QCOMPARE(p.dragAt(0), 0.05);
    QVERIFY(std::fabs(p.bestGlideLift / p.bestGlideDrag() - 3) < 1e-12);
    // No polar without a glide ratio or a minimum drag.
    QCOMPARE(dragPolar(0, 3).k, 0.0);
    QCOMPARE(dragPolar(0.05, qInf()).k, 0.0);
}

void TestViewGeometry::polarThroughBestGlidePoint()
{
    // The arguments are drag and lift of the best glide point. The minimum drag is half of 0.2 and
    // the ratio is 0.5 / 0.2 = 2.5; feeding both to dragPolar must lead back to the same point,
    // which ties the two functions together.
    PolarParameters p = polarThroughBestGlide(0.2, 0.5);
    QVERIFY(std::fabs(p.minDrag - 0.1) < 1e-12);
    QVERIFY(std::fabs(p.maxLD - 2.5) < 1e-12);
    const DragPolar polar = dragPolar(p.minDrag, p.maxLD);
    QVERIFY(std::fabs(polar.bestGlideDrag() - 0.2) < 1e-12 && std::fabs(polar.bestGlideLift - 0.5) < 1e-12);
    // Left of the origin the minimum drag is negative and the glide ratio still |L| / |D|.
    p = polarThroughBestGlide(-0.2, 0.5);
    QVERIFY(std::fabs(p.minDrag + 0.1) < 1e-12 && std::fabs(p.maxLD - 2.5) < 1e-12);
}

void TestViewGeometry::nearestSampleCases_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("index");
    // Samples at 0, 1, 3.
    QTest::newRow("before the first") << -5.0 << 0;
    QTest::newRow("at a sample") << 1.0 << 1;
    // 1.9 is 0.9 after the sample at 1 and 1.1 before the one at 3; at 2.0 both are 1 away, which
    // makes the tie of the next row.
    QTest::newRow("nearer the earlier") << 1.9 << 1;
    QTest::newRow("tie takes the earlier") << 2.0 << 1;
    QTest::newRow("nearer the later") << 2.1 << 2;
    QTest::newRow("after the last") << 9.0 << 2;
}

void TestViewGeometry::nearestSampleCases()
{
    QFETCH(double, t);
    QFETCH(int, index);
    QCOMPARE(nearestSampleIndex(timed({0, 1, 3}), t), index);
    // An empty track has no nearest sample, so callers have to expect -1 before they use the
    // index.
    QCOMPARE(nearestSampleIndex(TrackData(), t), -1);
}

void TestViewGeometry::gatePositionIsAboveTheGround()
{
    TrackSample exitSample;
    exitSample.hasLatLon = true;
    exitSample.lat = 47;
    exitSample.lon = 8;
    exitSample.hMSL = 4400;
    exitSample.elevation = 4000; // ground at 400 m MSL
    TrackSample gate;
    gate.hasLatLon = true;
    gate.lat = 47.01; // about 1.1 km north
    gate.lon = 8;
    gate.hMSL = 2400;
    // The ground height comes from the exit sample, 4400 - 4000 = 400 m, and the gate's height is
    // taken above it: 2400 - 400 = 2000. The gate's own elevation is not set here. With equal
    // longitudes the east offset is 0.
    const GatePosition g = gatePosition(exitSample, gate);
    QVERIFY(std::fabs(g.east) < 1e-6);
    QVERIFY(std::fabs(g.north - 1111.8) < 1);
    QCOMPARE(g.height, 2000.0);
}

// Runs the tests without creating an application object, so they need no display; a test that used
// widgets would need QTEST_MAIN instead. The moc include after it is required because the Q_OBJECT
// class is defined in this source file.
QTEST_APPLESS_MAIN(TestViewGeometry)
#include "test_viewgeometry.moc"
