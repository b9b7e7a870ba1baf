// The map's pure parts: scale, path thinning, hover geometry and the page's text.
#include "views/mapgeometry.h"
#include "views/maptileservice.h"

#include <QPointF>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Checks the map's calculations on small hand-made tracks, with no window or web page involved.
// Two helpers turn plain numbers into TrackData, one from path lengths and one from points.
// Table-driven tests then compare scale, thinning and pointer-hit results with values worked out
// by hand. For hits, points and pointer are written in pixels and turned into degrees by the same
// two functions, so a row's expected distance can be read straight off its pixel numbers. The
// remaining tests compare the maps handed to the page entry by entry.
const double notANumber = std::numeric_limits<double>::quiet_NaN();
// The distance a row expects when no segment can be hit; it is paired with a time of 0.
const double none = 1.7976931348623157e308;

// Samples with the given horizontal path lengths; trackTime = index.
TrackData trackOfDistances(const QVector<double> &distances)
{
    TrackData track;
    for (int i = 0; i < distances.size(); ++i) {
        TrackSample s;
        s.trackTime = i;
        s.distance2D = distances[i];
        track.append(s);
    }
    return track;
}

// Samples at (lng, lat) points; trackTime = 10, 20, 30, ...
TrackData trackOfPoints(const QVector<QPointF> &points)
{
    TrackData track;
    for (int i = 0; i < points.size(); ++i) {
        TrackSample s;
        s.lon = points[i].x();
        s.lat = points[i].y();
        // Times start at 10, not 0, so the 0 expected without a hit cannot be mistaken for a
        // sample's time.
        s.trackTime = 10.0 * (i + 1);
        track.append(s);
    }
    return track;
}

// 256 x 256 pixels over one degree each way: 1/256 degree per pixel, exact in binary, so the
// distances below come out exactly.
const MapBounds unitBounds{45, 7, 46, 8};
// Serves as both width and height. It must stay a power of two, or the pixel steps are no longer
// exact in binary.
constexpr int side = 256;

double lngAt(double x)
{
    return 7 + x / side;
}

// Pixel y grows downwards from the north edge while latitude grows upwards, hence the subtraction:
// y 0 is 46 and y 128 is 45.5.
double latAt(double y)
{
    return 46 - y / side;
}

} // namespace

// Qt Test runs the private slots in the order declared, and calls a test once for each row of the
// slot with the same name plus _data.
class TestMapGeometry : public QObject
{
    Q_OBJECT

private slots:
    void metresPerPixel_data();
    void metresPerPixel();
    void thinning_data();
    void thinning();
    void pathAsBridgeMaps();
    void nearestPoint_data();
    void nearestPoint();
    void tileServiceForThePage();
};

void TestMapGeometry::metresPerPixel_data()
{
    QTest::addColumn<double>("swLat");
    QTest::addColumn<double>("neLat");
    QTest::addColumn<int>("height");
    QTest::addColumn<double>("expected");
    // 4.0075e7 / 360 is about 111319 m for one degree of latitude; over 100 pixels that makes
    // about 1113.2 m per pixel.
    QTest::newRow("one degree over 100 px") << 45.0 << 46.0 << 100 << 4.0075e7 / 360 / 100;
    QTest::newRow("longitude plays no part") << -0.5 << 0.5 << 200 << 4.0075e7 / 360 / 200;
    QTest::newRow("before the page reported") << 0.0 << 0.0 << 175 << 0.0;
    // A height of 0 has to give 0, not the infinity that dividing by it would produce.
    QTest::newRow("view without height") << 45.0 << 46.0 << 0 << 0.0;
}

void TestMapGeometry::metresPerPixel()
{
    QFETCH(double, swLat);
    QFETCH(double, neLat);
    QFETCH(int, height);
    QFETCH(double, expected);
    // The longitudes run backwards, from 100 to -100, so a result that depended on them would miss
    // the expected value.
    QCOMPARE(metersPerPixel(MapBounds{swLat, 100, neLat, -100}, height), expected);
}

void TestMapGeometry::thinning_data()
{
    QTest::addColumn<QVector<double>>("distances");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<QVector<int>>("kept");

    QTest::newRow("empty track") << QVector<double>{} << 5.0 << 0.0 << 10.0 << QVector<int>{};
    QTest::newRow("zero scale keeps every sample")
        << QVector<double>{0, 0, 1, 1} << 0.0 << 0.0 << 10.0 << QVector<int>{0, 1, 2, 3};
    // The step to 5 equals the scale and is kept; 9 is only 4 further and is dropped; 10 is
    // measured from 5, not from 9, and is kept.
    QTest::newRow("a step of exactly the scale is kept")
        << QVector<double>{0, 5, 9, 10} << 5.0 << 0.0 << 10.0 << QVector<int>{0, 1, 3};
    QTest::newRow("steps measured from the last kept sample")
        << QVector<double>{0, 2, 4, 6, 8, 10} << 3.0 << 0.0 << 10.0 << QVector<int>{0, 2, 4};
    // Sample 2 is kept as the reference though outside the range: 3 is then only 3 m on.
    QTest::newRow("reference outside the range")
        << QVector<double>{0, 3, 6, 9, 12} << 5.0 << 3.0 << 4.0 << QVector<int>{4};
    QTest::newRow("range ends are inclusive")
        << QVector<double>{0, 10, 20, 30, 40} << 1.0 << 1.0 << 3.0 << QVector<int>{1, 2, 3};
    QTest::newRow("first sample outside the range")
        << QVector<double>{0, 10, 20} << 1.0 << 0.5 << 9.0 << QVector<int>{1, 2};
    // A comparison with NaN is false, so the step into sample 2 does not count as too short.
    // Sample 2 then becomes the reference, which makes the step to sample 3 NaN as well, and that
    // one is kept too.
    QTest::newRow("a step that is not a number is taken")
        << QVector<double>{0, 1, notANumber, 2} << 5.0 << 0.0 << 10.0 << QVector<int>{0, 2, 3};
    QTest::newRow("scale larger than the path")
        << QVector<double>{0, 1, 2} << 100.0 << 0.0 << 10.0 << QVector<int>{0};
}

// Each sample's time is its index, so the lower and upper limits can be read as sample numbers.
void TestMapGeometry::thinning()
{
    QFETCH(QVector<double>, distances);
    QFETCH(double, scale);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(QVector<int>, kept);
    QCOMPARE(thinnedPathIndices(trackOfDistances(distances), scale, lower, upper), kept);
}

void TestMapGeometry::pathAsBridgeMaps()
{
    const TrackData track = trackOfPoints({{7.25, 45.5}, {7.5, 45.75}, {7.75, 46}});
    // The index list decides both choice and order: sample 2 comes out before sample 0, and sample
    // 1 is left out.
    const QVariantList list = latLngList(track, {2, 0});
    QCOMPARE(list.size(), 2);
    const QVariantMap first = list[0].toMap();
    QCOMPARE(first.keys(), (QStringList{QStringLiteral("lat"), QStringLiteral("lng")}));
    QCOMPARE(first.value(QStringLiteral("lat")).toDouble(), 46.0);
    QCOMPARE(first.value(QStringLiteral("lng")).toDouble(), 7.75);
    QCOMPARE(list[1].toMap().value(QStringLiteral("lng")).toDouble(), 7.25);
}

void TestMapGeometry::nearestPoint_data()
{
    QTest::addColumn<QVector<QPointF>>("points"); // (lng, lat)
    QTest::addColumn<double>("pointerX");
    QTest::addColumn<double>("pointerY");
    QTest::addColumn<double>("lower");
    QTest::addColumn<double>("upper");
    QTest::addColumn<double>("distance");
    QTest::addColumn<double>("time");

    // One horizontal segment from x 64 to x 128 at y 128, times 10 to 20.
    const QVector<QPointF> segment{{lngAt(64), latAt(128)}, {lngAt(128), latAt(128)}};
    // Halfway along: (96 - 64) / 64 is 0.5, which puts the time midway between 10 and 20.
    QTest::newRow("on the segment") << segment << 96.0 << 128.0 << 0.0 << 100.0 << 0.0 << 15.0;
    QTest::newRow("8 px above its middle") << segment << 96.0 << 120.0 << 0.0 << 100.0 << 8.0 << 15.0;
    QTest::newRow("7.9 px past its end") << segment << 135.9 << 128.0 << 0.0 << 100.0 << 135.9 - 128 << 20.0;
    // The nearest point is held at the segment's end, so the time stays 20; running on along the
    // line would give 21.25.
    QTest::newRow("8 px past its end") << segment << 136.0 << 128.0 << 0.0 << 100.0 << 8.0 << 20.0;
    QTest::newRow("before its start") << segment << 60.0 << 131.0 << 0.0 << 100.0 << 5.0 << 10.0;
    // Both ends must lie within the time range. The end at time 20 is beyond 19, so the whole
    // segment is passed over although the pointer is on it.
    QTest::newRow("one end outside the range") << segment << 96.0 << 128.0 << 0.0 << 19.0 << none << 0.0;
    QTest::newRow("range ends are inclusive") << segment << 96.0 << 128.0 << 10.0 << 20.0 << 0.0 << 15.0;
    QTest::newRow("one sample") << QVector<QPointF>{{lngAt(64), latAt(128)}} << 64.0 << 128.0 << 0.0 << 100.0
                                << none << 0.0;
    // A segment without length must not lead to a division by zero. The pointer is 3 px across and
    // 4 px down, so 5 px away, and the start's time is taken.
    QTest::newRow("standing still") << QVector<QPointF>{{lngAt(64), latAt(128)}, {lngAt(64), latAt(128)}}
                                    << 67.0 << 132.0 << 0.0 << 100.0 << 5.0 << 10.0;
    // Out and back over the same line: the first segment wins a tie.
    QTest::newRow("tie goes to the earlier segment")
        << QVector<QPointF>{{lngAt(64), latAt(128)}, {lngAt(128), latAt(128)}, {lngAt(64), latAt(128)}}
        << 96.0 << 128.0 << 0.0 << 100.0 << 0.0 << 15.0;
    QTest::newRow("the nearer of two segments")
        << QVector<QPointF>{{lngAt(0), latAt(0)}, {lngAt(10), latAt(0)}, {lngAt(200), latAt(200)}} << 200.0
        << 210.0 << 0.0 << 100.0 << 10.0 << 30.0;
}

void TestMapGeometry::nearestPoint()
{
    QFETCH(QVector<QPointF>, points);
    QFETCH(double, pointerX);
    QFETCH(double, pointerY);
    QFETCH(double, lower);
    QFETCH(double, upper);
    QFETCH(double, distance);
    QFETCH(double, time);
    const PathHit hit = nearestPathPoint(trackOfPoints(points), unitBounds, side, side, latAt(pointerY),
                                         lngAt(pointerX), lower, upper);
    // QCOMPARE allows doubles a small relative difference, which shrinks to nothing when 0 is
    // expected; those rows rely on the exact pixel grid.
    QCOMPARE(hit.distance, distance);
    QCOMPARE(hit.time, time);
}

void TestMapGeometry::tileServiceForThePage()
{
    // No service configured: the default one with OpenStreetMap's credit line.
    QCOMPARE(MapTileService().forPage(),
             (QVariantMap{{QStringLiteral("url"), MapTileService::defaultTileUrl()},
                          {QStringLiteral("attribution"), MapTileService::defaultAttribution()},
                          {QStringLiteral("apiKey"), QString()}}));
    // A configured service brings its own credit line, none unless given; the values go as they are.
    const MapTileService configured{QStringLiteral("https://tiles.example/{z}/{x}/{y}.png?key={apiKey}"),
                                    QString(), QStringLiteral("k\"</script>")};
    // The {apiKey} placeholder is still unfilled in the address, and the key travels in its own
    // entry with its quote and script tag unescaped.
    QCOMPARE(configured.forPage(), (QVariantMap{{QStringLiteral("url"), configured.tileUrl},
                                                {QStringLiteral("attribution"), QString()},
                                                {QStringLiteral("apiKey"), configured.apiKey}}));
}

// This main creates only a QCoreApplication, so a test that needs widgets or a window cannot be
// added here without changing it.
QTEST_GUILESS_MAIN(TestMapGeometry)
#include "test_mapgeometry.moc"
