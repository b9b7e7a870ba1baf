// The map view in the real web engine: the page from the resources, the bridge both ways, the
// thinning against the map's scale and the hover search, driven from the page side.
#include "app/mainwindow.h"
#include "logbooktesting.h"
#include "tests/pagescript.h"
#include "tests/testfiles.h"
#include "views/mapcore.h"
#include "views/mapgeometry.h"
#include "views/mapview.h"

#include <QDesktopServices>
#include <QDockWidget>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QtTest>

#include <cmath>

namespace {

constexpr int trackRows = 200;
constexpr double trackLat = 45.0;
constexpr double startLon = 7.0;
constexpr double lonStep = 0.0001; // degrees per second, about 7.9 m eastwards

// A walk due east at constant latitude, 1 Hz, on the ground: the path is one straight line,
// so pixel distances to its ends are pure horizontal offsets.
QByteArray eastwardTrack()
{
    QByteArray text = TrackFileHeader;
    const QDateTime start(QDate(2021, 6, 1), QTime(12, 0), Qt::UTC);
    for (int i = 0; i < trackRows; ++i)
        text += QStringLiteral("%1,%2,%3,500.0,0,7.86,0,2,3,0.5,90,1,3,9\n")
                    .arg(start.addSecs(i).toString(Qt::ISODateWithMs))
                    .arg(trackLat, 0, 'f', 7)
                    .arg(startLon + i * lonStep, 0, 'f', 7)
                    .toLatin1();
    return text;
}

} // namespace

class TestMapView : public QObject
{
    Q_OBJECT

public:
    // The web engine shares its GL contexts with the widgets; this must precede the application.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pageLoadsFromTheResourcesWithoutNetwork();
    void trackLoadedBeforeThePageIsReadyIsShown();
    void signalsReachThePage();
    void cursorAndMediaCursorFollowTheWindow();
    void pageEventsReachTheView();
    void pressBeforeAnyPointerPositionSendsNothing();
    void pressWithScoringHiddenNeverStartsDragging();
    void zoomingInSendsADenserPathAndPanningNone();
    void pathFollowsTheViewRange();
    void hoverPlacesTheMarkBelowEightPixels_data();
    void hoverPlacesTheMarkBelowEightPixels();
    void draggingIsOffWhileAMapModeIsActive();
    void creditLinkOpensOutsideAndKeepsTheMap();
    void pageMessageShowsAnInformationBox();
    void trackRefittedOnResizesUntilMoved();
    void creditLineLeavesTheScaleBarFree_data();
    void creditLineLeavesTheScaleBarFree();
    void longLegsFollowTheGeodesic();
    void firstStartShowsTheWholeSample();
    void deletingTheLoadedTrackClearsTheMarkers();
    void messagesWithoutAPositionAreDropped_data();
    void messagesWithoutAPositionAreDropped();

public slots:
    void openUrl(const QUrl &url) { m_opened.append(url); }

private:
    void loadTrack();
    QVariant js(const QString &script) { return evalJs(m_view->page(), script); }
    // Waits until the view holds the bounds the page shows: every bounds change it sent has
    // been handled.
    void waitForPageBounds();
    // Moves the mouse over sample `row` on the page and waits until that places the mark: the
    // page's earlier calls have been handled by then.
    void moveMarkThroughThePage(int row);
    // True when the map shows the whole track, fitted: at the largest zoom that holds its box.
    bool trackFitted();
    bool boxFitted(double south, double west, double north, double east);

    QTemporaryDir m_dir;
    QString m_trackPath;
    MainWindow *m_window = nullptr;
    MapView *m_view = nullptr;
    QList<QUrl> m_opened;
};

void TestMapView::waitForPageBounds()
{
    QTRY_COMPARE(m_view->bounds().swLat, js(QStringLiteral("map.getBounds().getSouth()")).toDouble());
    QTRY_COMPARE(m_view->bounds().swLng, js(QStringLiteral("map.getBounds().getWest()")).toDouble());
    QTRY_COMPARE(m_view->bounds().neLat, js(QStringLiteral("map.getBounds().getNorth()")).toDouble());
    QTRY_COMPARE(m_view->bounds().neLng, js(QStringLiteral("map.getBounds().getEast()")).toDouble());
}

void TestMapView::moveMarkThroughThePage(int row)
{
    const TrackSample &s = m_window->sampleAt(row);
    js(QStringLiteral("map.fire('mousemove', {latlng: L.latLng(%1, %2)})")
           .arg(s.lat, 0, 'g', 17)
           .arg(s.lon, 0, 'g', 17));
    QTRY_VERIFY(m_window->hasMark() && m_window->markFinish() == s.trackTime);
}

void TestMapView::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_trackPath = m_dir.filePath(QStringLiteral("east.csv"));
    QFile file(m_trackPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(eastwardTrack());
}

void TestMapView::init()
{
    m_window = new MainWindow;
    m_window->resize(900, 700);
    m_window->show();
    m_view = m_window->findChild<MapView *>();
    QVERIFY(m_view);
    QVERIFY(m_view->isVisible());
}

void TestMapView::cleanup()
{
    delete m_window;
    m_window = nullptr;
    m_view = nullptr;
}

void TestMapView::loadTrack()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    QSignalSpy bounds(m_view->core(), &MapCore::setBounds);
    m_window->importFile(m_trackPath);
    QCOMPARE(m_window->sampleCount(), trackRows);
    QCOMPARE(bounds.count(), 1);
    // The logbook remembers the range a test before left; every test starts on the whole track.
    m_window->zoomToExtent();
    // The page fits the track's box and reports its bounds back.
    QTRY_VERIFY(m_view->bounds().swLng <= startLon &&
                m_view->bounds().neLng >= startLon + (trackRows - 1) * lonStep);
    QTRY_COMPARE(js(QStringLiteral("trackLine.getLatLngs().length > 1")).toBool(), true);
    // The window's layout settles after the first showing: wait until the view holds the page's
    // final box and size.
    const auto settled = [this] {
        const QVariantList page =
            js(QStringLiteral("var b = map.getBounds(), s = map.getSize();"
                              "[b.getSouth(), b.getWest(), b.getNorth(), b.getEast(), s.x, s.y]"))
                .toList();
        const MapBounds &b = m_view->bounds();
        return page.size() == 6 && page[0].toDouble() == b.swLat && page[1].toDouble() == b.swLng &&
               page[2].toDouble() == b.neLat && page[3].toDouble() == b.neLng &&
               page[4].toInt() == m_view->width() && page[5].toInt() == m_view->height();
    };
    QTRY_VERIFY(settled());
}

void TestMapView::pageLoadsFromTheResourcesWithoutNetwork()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    QCOMPARE(js(QStringLiteral("typeof L.map")).toString(), QStringLiteral("function"));
    // The start view, a scale bar, and the default tile service, without a key.
    QCOMPARE(js(QStringLiteral("map.getZoom()")).toInt(), 3);
    QCOMPARE(js(QStringLiteral("map.getCenter().lat")).toDouble(), 0.0);
    QCOMPARE(js(QStringLiteral("map.getCenter().lng")).toDouble(), -180.0);
    QCOMPARE(js(QStringLiteral("document.querySelectorAll('.leaflet-control-scale').length")).toInt(), 1);
    QCOMPARE(js(QStringLiteral("tileLayer._url")).toString(),
             QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
    QCOMPARE(js(QStringLiteral("tileLayer.options.apiKey")).toString(), QString());
    // The bounds the page reported at start are the map's.
    QCOMPARE(m_view->bounds().neLat, js(QStringLiteral("map.getBounds().getNorth()")).toDouble());
    QCOMPARE(m_view->bounds().swLng, js(QStringLiteral("map.getBounds().getWest()")).toDouble());
}

// The window imports a file named on the command line right after showing itself, long before
// the page has connected; what was sent then would otherwise be lost.
void TestMapView::trackLoadedBeforeThePageIsReadyIsShown()
{
    QVERIFY(!m_view->isPageReady());
    m_window->importFile(m_trackPath);
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    QTRY_COMPARE(js(QStringLiteral("trackLine.getLatLngs().length > 1")).toBool(), true);
    // The whole track in sight, also after the window's layout has settled.
    const QString wholeTrack = QStringLiteral("map.getBounds().pad(0.01).contains([[%1, %2], [%1, %3]])")
                                   .arg(trackLat)
                                   .arg(startLon)
                                   .arg(startLon + (trackRows - 1) * lonStep);
    QTRY_COMPARE(js(wholeTrack).toBool(), true);
    // Once the map has the view's size and the view the map's bounds, nothing moves any more.
    QTRY_COMPARE(js(QStringLiteral("map.getSize().x")).toInt(), m_view->width());
    QTRY_COMPARE(js(QStringLiteral("map.getSize().y")).toInt(), m_view->height());
    waitForPageBounds();
    QCOMPARE(js(wholeTrack).toBool(), true);
}

void TestMapView::signalsReachThePage()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    MapCore *core = m_view->core();
    const QVariantList path{latLngMap(10, 20), latLngMap(10.5, 20.5), latLngMap(11, 20)};

    emit core->setData(path);
    QTRY_COMPARE(
        js(QStringLiteral("JSON.stringify(trackLine.getLatLngs().map(p => [p.lat, p.lng]))")).toString(),
        QStringLiteral("[[10,20],[10.5,20.5],[11,20]]"));

    emit core->setBounds(latLngMap(-33.9, 151.1), latLngMap(-33.8, 151.3));
    // Within the pixel rounding of the map's origin.
    QTRY_COMPARE(
        js(QStringLiteral("map.getBounds().pad(0.01).contains([[-33.9, 151.1], [-33.8, 151.3]])")).toBool(),
        true);
    QVERIFY(js(QStringLiteral("map.getZoom()")).toInt() > 8);

    emit core->setMark(latLngMap(-33.85, 151.2));
    QTRY_COMPARE(js(QStringLiteral("map.hasLayer(markMarker) && markMarker.getLatLng().lng")).toDouble(),
                 151.2);
    emit core->clearMark();
    QTRY_COMPARE(js(QStringLiteral("map.hasLayer(markMarker)")).toBool(), false);

    emit core->setMediaCursor(latLngMap(-33.86, 151.25));
    QTRY_COMPARE(
        js(QStringLiteral("map.hasLayer(mediaCursorMarker) && mediaCursorMarker.getLatLng().lat")).toDouble(),
        -33.86);
    emit core->clearMediaCursor();
    QTRY_COMPARE(js(QStringLiteral("map.hasLayer(mediaCursorMarker)")).toBool(), false);

    emit core->addPolyline(path);
    emit core->addPolygon(path);
    QTRY_COMPARE(js(QStringLiteral("annotations.filter(a => map.hasLayer(a)).length")).toInt(), 2);
    emit core->clearAnnotations();
    QTRY_COMPARE(js(QStringLiteral("annotations.length")).toInt(), 0);
    QCOMPARE(js(QStringLiteral("document.querySelectorAll('.leaflet-overlay-pane path').length")).toInt(), 1);

    emit core->disableDrag();
    QTRY_COMPARE(js(QStringLiteral("map.dragging.enabled()")).toBool(), false);
    emit core->enableDrag();
    QTRY_COMPARE(js(QStringLiteral("map.dragging.enabled()")).toBool(), true);
}

void TestMapView::cursorAndMediaCursorFollowTheWindow()
{
    loadTrack();
    const double t0 = m_window->sampleAt(0).trackTime;

    // A measured span shows its second end.
    m_window->placeMarkSpan(t0 + 150, t0 + 20);
    QTRY_COMPARE(js(QStringLiteral("map.hasLayer(markMarker)")).toBool(), true);
    QCOMPARE(js(QStringLiteral("markMarker.getLatLng().lng")).toDouble(),
             m_window->sampleAtTime(t0 + 20).lon);
    m_window->clearMark();
    QTRY_COMPARE(js(QStringLiteral("map.hasLayer(markMarker)")).toBool(), false);

    // The media cursor shows while a media view is visible.
    QWidget mediaView;
    m_window->setMediaTime(t0 + 100);
    QCOMPARE(js(QStringLiteral("map.hasLayer(mediaCursorMarker)")).toBool(), false);
    m_window->registerMediaView(&mediaView);
    QTRY_COMPARE(js(QStringLiteral("map.hasLayer(mediaCursorMarker)")).toBool(), true);
    QCOMPARE(js(QStringLiteral("mediaCursorMarker.getLatLng().lng")).toDouble(),
             m_window->sampleAtTime(t0 + 100).lon);
    m_window->unregisterMediaView(&mediaView);
    QTRY_COMPARE(js(QStringLiteral("map.hasLayer(mediaCursorMarker)")).toBool(), false);
}

// Real pointer events on the map element: the map turns them into positions, the page sends
// them over the bridge and the view runs its hover search with them.
void TestMapView::pageEventsReachTheView()
{
    loadTrack();
    const QString dispatch = QStringLiteral(
        "(function (type, lat, lng, related) {"
        "  var p = map.latLngToContainerPoint([lat, lng]);"
        "  var r = map.getContainer().getBoundingClientRect();"
        "  map.getContainer().dispatchEvent(new MouseEvent(type, {bubbles: true, clientX: r.left + p.x,"
        "      clientY: r.top + p.y, relatedTarget: related ? document.body : null}));"
        "})");
    const int middle = trackRows / 2;
    const TrackSample &s = m_window->sampleAt(middle);

    js(dispatch +
       QStringLiteral("('mouseover', %1, %2, true)").arg(s.lat, 0, 'g', 17).arg(s.lon, 0, 'g', 17));
    QTRY_VERIFY(m_window->hasMark());
    // Within a pixel of the sample: at this zoom a second of walking is several pixels.
    const double secondsPerPixel =
        1 / (lonStep / ((m_view->bounds().neLng - m_view->bounds().swLng) / m_view->width()));
    QVERIFY(std::abs(m_window->markFinish() - s.trackTime) <= secondsPerPixel);

    js(QStringLiteral("map.getContainer().dispatchEvent(new MouseEvent('mouseout', {bubbles: true}))"));
    QTRY_VERIFY(!m_window->hasMark());

    const TrackSample &later = m_window->sampleAt(middle + 40);
    js(dispatch +
       QStringLiteral("('mousemove', %1, %2, false)").arg(later.lat, 0, 'g', 17).arg(later.lon, 0, 'g', 17));
    QTRY_VERIFY(m_window->hasMark());
    QVERIFY(std::abs(m_window->markFinish() - later.trackTime) <= secondsPerPixel);

    // Far from the path the mark goes.
    js(dispatch + QStringLiteral("('mousemove', %1, %2, false)")
                      .arg(later.lat + 0.05, 0, 'g', 17)
                      .arg(later.lon, 0, 'g', 17));
    QTRY_VERIFY(!m_window->hasMark());

    // A zoom by the page reaches boundsChanged: the view's box is the page's.
    js(QStringLiteral("map.setZoom(map.getZoom() + 1)"));
    QTRY_COMPARE(m_view->bounds().neLng, js(QStringLiteral("map.getBounds().getEast()")).toDouble());
    QCOMPARE(m_view->bounds().swLat, js(QStringLiteral("map.getBounds().getSouth()")).toDouble());
}

void TestMapView::pressBeforeAnyPointerPositionSendsNothing()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    // Record what the page sends, then pass it on.
    js(QStringLiteral(
        "var sent = []; ['mouseDown', 'mouseUp'].forEach(function (name) {"
        "  var slot = core[name]; core[name] = function (p) { sent.push([name, p]); slot(p); }; });"));
    js(QStringLiteral("document.body.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));"
                      "document.body.dispatchEvent(new MouseEvent('mouseup', {bubbles: true}));"));
    QCOMPARE(js(QStringLiteral("sent.length")).toInt(), 0);

    // After the pointer was over the map, presses and releases anywhere carry its last position.
    js(QStringLiteral("map.fire('mousemove', {latlng: L.latLng(12.5, -7.25)});"
                      "document.body.dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));"
                      "document.body.dispatchEvent(new MouseEvent('mouseup', {bubbles: true}));"));
    QCOMPARE(
        js(QStringLiteral("JSON.stringify(sent)")).toString(),
        QStringLiteral(
            "[[\"mouseDown\",{\"lat\":12.5,\"lng\":-7.25}],[\"mouseUp\",{\"lat\":12.5,\"lng\":-7.25}]]"));
}

void TestMapView::pressWithScoringHiddenNeverStartsDragging()
{
    loadTrack();
    const TrackSample &s = m_window->sampleAt(trackRows / 2);
    m_window->setMapMode(MainWindow::MapPickPoint);
    m_window->placeMark(s.trackTime);
    QSignalSpy modes(m_window, &MainWindow::mapModeChanged);

    js(QStringLiteral("map.fire('mousemove', {latlng: L.latLng(%1, %2)});"
                      "map.getContainer().dispatchEvent(new MouseEvent('mousedown', {bubbles: true}));")
           .arg(s.lat, 0, 'g', 17)
           .arg(s.lon, 0, 'g', 17));
    // The page's calls arrive in order: once a later move has placed the mark, the press has
    // been handled. (Moving while pressed would drag, if anything did.)
    moveMarkThroughThePage(trackRows / 2 + 1);
    QVERIFY(!m_view->dragging());
    js(QStringLiteral("map.getContainer().dispatchEvent(new MouseEvent('mouseup', {bubbles: true}))"));
    moveMarkThroughThePage(trackRows / 2 + 2);
    // A release without dragging does nothing: the mode stays.
    QCOMPARE(m_window->mapMode(), MainWindow::MapPickPoint);
    QCOMPARE(modes.count(), 0);
}

void TestMapView::zoomingInSendsADenserPathAndPanningNone()
{
    loadTrack();
    QSignalSpy paths(m_view->core(), &MapCore::setData);
    // Out to a zoom where the path is thinned: a second of walking is below a pixel there.
    js(QStringLiteral("map.setZoom(12)"));
    QTRY_VERIFY(!paths.isEmpty());
    QTRY_COMPARE(js(QStringLiteral("map.getZoom()")).toInt(), 12);
    waitForPageBounds(); // the path for the last scale has been sent
    const int coarse = paths.last().first().toList().size();
    QVERIFY(coarse < trackRows);
    // At most one point per pixel of the map's scale, up to the first one.
    const double pathMetres = m_window->sampleAt(trackRows - 1).distance2D - m_window->sampleAt(0).distance2D;
    QVERIFY(coarse <= pathMetres / m_view->metersPerPixel() + 1);

    paths.clear();
    js(QStringLiteral("map.setZoom(14)"));
    QTRY_VERIFY(!paths.isEmpty());
    QVERIFY(paths.last().first().toList().size() > coarse);

    paths.clear();
    const MapBounds before = m_view->bounds();
    js(QStringLiteral("map.panBy([120, 0], {animate: false})"));
    QTRY_VERIFY(m_view->bounds().swLng != before.swLng);
    waitForPageBounds(); // every bounds change of the pan has been handled
    QCOMPARE(paths.count(), 0);
}

void TestMapView::pathFollowsTheViewRange()
{
    loadTrack();
    const double t0 = m_window->sampleAt(0).trackTime;
    QSignalSpy paths(m_view->core(), &MapCore::setData);
    m_window->setViewRange(t0 + 50, t0 + 60, true);
    QCOMPARE(paths.count(), 1);
    const QVariantList path = paths.last().first().toList();
    QVERIFY(!path.isEmpty());
    for (const QVariant &p : path) {
        const double lng = p.toMap().value(QStringLiteral("lng")).toDouble();
        QVERIFY(lng >= m_window->sampleAtTime(t0 + 50).lon - 1e-9);
        QVERIFY(lng <= m_window->sampleAtTime(t0 + 60).lon + 1e-9);
    }
    QTRY_COMPARE(js(QStringLiteral("trackLine.getLatLngs().length")).toInt(), path.size());
}

void TestMapView::hoverPlacesTheMarkBelowEightPixels_data()
{
    QTest::addColumn<double>("pixels");
    QTest::addColumn<bool>("placed");
    QTest::newRow("7.9 pixels") << 7.9 << true;
    QTest::newRow("8 pixels") << 8.0 << false;
}

// The pointer east of the path's eastern end, at its latitude: the distance is the offset.
void TestMapView::hoverPlacesTheMarkBelowEightPixels()
{
    QFETCH(double, pixels);
    QFETCH(bool, placed);
    loadTrack();
    const MapBounds b = m_view->bounds();
    const TrackSample &end = m_window->sampleAt(trackRows - 1);
    const double endX = pixelX(b, m_view->width(), end.lon);
    double lng = end.lon + pixels * (b.neLng - b.swLng) / m_view->width();
    // Exactly the offset as the view measures it, whatever the rounding of the line above.
    while (pixelX(b, m_view->width(), lng) - endX < pixels)
        lng = std::nextafter(lng, 180.0);

    m_window->placeMark(m_window->sampleAt(0).trackTime);
    const QString move = QStringLiteral("map.fire('mousemove', {latlng: L.latLng(%1, %2)})")
                             .arg(end.lat, 0, 'g', 17)
                             .arg(lng, 0, 'g', 17);
    if (placed) {
        m_window->clearMark();
        js(move);
        QTRY_VERIFY(m_window->hasMark());
        QCOMPARE(m_window->markFinish(), end.trackTime);
    } else {
        js(move);
        QTRY_VERIFY(!m_window->hasMark());
    }
}

void TestMapView::draggingIsOffWhileAMapModeIsActive()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    m_window->setMapMode(MainWindow::MapPickDirection);
    QTRY_COMPARE(js(QStringLiteral("map.dragging.enabled()")).toBool(), false);
    QSignalSpy enabled(m_view->core(), &MapCore::enableDrag);
    m_window->setMapMode(MainWindow::MapPickPoint);
    QCOMPARE(enabled.count(), 0); // the page is told at once or not at all
    QCOMPARE(js(QStringLiteral("map.dragging.enabled()")).toBool(), false);
    m_window->setMapMode(MainWindow::MapIdle);
    QTRY_COMPARE(js(QStringLiteral("map.dragging.enabled()")).toBool(), true);
}

// Following the tile service's credit link inside the view would replace the map with a web site.
void TestMapView::creditLinkOpensOutsideAndKeepsTheMap()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    QSignalSpy loads(m_view->page(), &QWebEnginePage::loadStarted);
    QSignalSpy loaded(m_view->page(), &QWebEnginePage::loadFinished);
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    js(QStringLiteral(
        "document.querySelector('.leaflet-control-attribution a[href*=\"openstreetmap\"]').click()"));
    QTRY_COMPARE(m_opened.size(), 1);
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QCOMPARE(m_opened.first().host(), QStringLiteral("www.openstreetmap.org"));
    // Whatever the click started has ended (a refused navigation ends at once), and the map is
    // still the page.
    QTRY_COMPARE(loaded.count(), loads.count());
    QCOMPARE(js(QStringLiteral("typeof map.getZoom")).toString(), QStringLiteral("function"));
}

void TestMapView::pageMessageShowsAnInformationBox()
{
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    // The box is modal: it is found and closed from inside its own event loop.
    QString title, text;
    QWidget *parent = nullptr;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (box && box->isVisible()) {
                title = box->windowTitle();
                text = box->text();
                parent = box->parentWidget();
                box->accept();
            }
        }
    });
    closer.start(20);
    js(QStringLiteral("core.message('Tiles are slow today')"));
    QTRY_COMPARE(title, QStringLiteral("Message"));
    QCOMPARE(text, QStringLiteral("Tiles are slow today"));
    QCOMPARE(parent, m_view);
}

bool TestMapView::trackFitted()
{
    return boxFitted(trackLat, startLon, trackLat, startLon + (trackRows - 1) * lonStep);
}

bool TestMapView::boxFitted(double south, double west, double north, double east)
{
    // Clear of the edges by 5 pixels at least, at the largest zoom that the fit's padding allows.
    const QString script = QStringLiteral(
        "map.invalidateSize({pan: false});"
        "var box = L.latLngBounds([[%1, %2], [%3, %4]]), size = map.getSize(), m = 5;"
        "var sw = map.latLngToContainerPoint(box.getSouthWest()), ne = "
        "map.latLngToContainerPoint(box.getNorthEast());"
        "sw.x >= m && ne.x <= size.x - m && ne.y >= m && sw.y <= size.y - m &&"
        " map.getZoom() == map.getBoundsZoom(box, false, L.point(2 * fitPadding, 2 * fitPadding))");
    return js(script.arg(south, 0, 'f', 7).arg(west, 0, 'f', 7).arg(north, 0, 'f', 7).arg(east, 0, 'f', 7))
        .toBool();
}

void TestMapView::trackRefittedOnResizesUntilMoved()
{
    loadTrack();
    QVERIFY(trackFitted());
    // A larger window, a larger dock: fitted again, closer in.
    const int zoom = js(QStringLiteral("map.getZoom()")).toInt();
    auto *dock = qobject_cast<QDockWidget *>(m_view->parentWidget());
    QVERIFY(dock);
    m_window->resizeDocks({dock}, {700}, Qt::Horizontal);
    m_window->resize(1600, 1000);
    QTRY_VERIFY(js(QStringLiteral("map.getZoom()")).toInt() > zoom);
    QTRY_VERIFY(trackFitted());

    // Once the user has moved the map, a resize leaves it where it is.
    js(QStringLiteral("map.panBy([80, 0], {animate: false})"));
    const double centre = js(QStringLiteral("map.getCenter().lng")).toDouble();
    m_window->resize(900, 700);
    QTRY_VERIFY(js(QStringLiteral("map.getSize().x")).toInt() < 600);
    QTest::qWait(300);
    QCOMPARE(js(QStringLiteral("map.getZoom()")).toInt() > zoom, true);
    QVERIFY(std::abs(js(QStringLiteral("map.getCenter().lng")).toDouble() - centre) < 0.05);
}

void TestMapView::creditLineLeavesTheScaleBarFree_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("80 px") << 80;
    QTest::newRow("150 px") << 150;
    QTest::newRow("300 px") << 300;
    QTest::newRow("600 px") << 600;
}

void TestMapView::creditLineLeavesTheScaleBarFree()
{
    QFETCH(int, width);
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    auto *dock = qobject_cast<QDockWidget *>(m_view->parentWidget());
    dock->setFloating(true);
    dock->resize(width, 250);
    QTRY_VERIFY(std::abs(js(QStringLiteral("map.getSize().x")).toInt() - m_view->width()) == 0 &&
                m_view->width() <= width);
    const QVariantList rects =
        js(QStringLiteral(
               "[document.querySelector('.leaflet-control-attribution'),"
               " document.querySelector('.leaflet-control-scale')].map(function (e) {"
               "  var r = e.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; })"))
            .toList();
    QCOMPARE(rects.size(), 2);
    const auto rect = [&rects](int i) {
        const QVariantList r = rects[i].toList();
        return QRectF(QPointF(r[0].toDouble(), r[1].toDouble()), QPointF(r[2].toDouble(), r[3].toDouble()));
    };
    QVERIFY2(!rect(0).intersects(rect(1)), qPrintable(QStringLiteral("credit %1,%2 %3x%4; scale %5,%6 %7x%8")
                                                          .arg(rect(0).x())
                                                          .arg(rect(0).y())
                                                          .arg(rect(0).width())
                                                          .arg(rect(0).height())
                                                          .arg(rect(1).x())
                                                          .arg(rect(1).y())
                                                          .arg(rect(1).width())
                                                          .arg(rect(1).height())));
    // Both inside the map.
    const QRectF page(0, 0, m_view->width(), m_view->height());
    QVERIFY(page.contains(rect(1)));
    QVERIFY(rect(0).right() <= page.right() && rect(0).bottom() <= page.bottom());
}

// Fixes far apart, as a receiver that lost its signal on a long flight records them: the
// path between them bends north with the geodesic instead of following the parallel.
void TestMapView::longLegsFollowTheGeodesic()
{
    QByteArray text = "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
                      ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n";
    const QDateTime start(QDate(2021, 6, 1), QTime(12, 0), Qt::UTC);
    for (int i = 0; i < 3; ++i)
        text += QStringLiteral("%1,60.0,%2,500.0,0,7.86,0,2,3,0.5,90,1,3,9\n")
                    .arg(start.addSecs(i).toString(Qt::ISODateWithMs))
                    .arg(5 + 10 * i)
                    .toLatin1();
    const QString path = m_dir.filePath(QStringLiteral("legs.csv"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    QSignalSpy paths(m_view->core(), &MapCore::setData);
    m_window->importFile(path);
    m_window->zoomToExtent();
    QTRY_VERIFY(!paths.isEmpty() && paths.last().first().toList().size() > 3);
    const QVariantList points = paths.last().first().toList();
    QCOMPARE(points.first().toMap(), latLngMap(60, 5));
    QCOMPARE(points.last().toMap(), latLngMap(60, 25));
    QVERIFY(points.contains(latLngMap(60, 15)));
    // Halfway along each leg the geodesic runs about 10 km north of the parallel.
    double northmost = 0;
    for (const QVariant &p : points)
        northmost = std::max(northmost, latOf(p.toMap()));
    QVERIFY2(northmost > 60.07 && northmost < 60.12, qPrintable(QString::number(northmost)));
    QTRY_COMPARE(js(QStringLiteral("trackLine.getLatLngs().length")).toInt(), points.size());
}

// The sample track at the first-start size, imported before the page is ready, as a file
// named on the command line is.
void TestMapView::firstStartShowsTheWholeSample()
{
    m_window->resize(600, 450);
    m_window->importFile(QStringLiteral(KV_SOURCE_DIR "/resources/samples/wingsuit.csv"));
    m_window->zoomToExtent();
    QTRY_VERIFY_WITH_TIMEOUT(m_view->isPageReady(), 20000);
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (int i = 0; i < m_window->sampleCount(); ++i) {
        const TrackSample &s = m_window->sampleAt(i);
        minLat = std::min(minLat, s.lat);
        maxLat = std::max(maxLat, s.lat);
        minLon = std::min(minLon, s.lon);
        maxLon = std::max(maxLon, s.lon);
    }
    QTRY_COMPARE(js(QStringLiteral("map.getSize().x")).toInt(), m_view->width());
    QTRY_COMPARE(js(QStringLiteral("map.getSize().y")).toInt(), m_view->height());
    QTRY_VERIFY(boxFitted(minLat, minLon, maxLat, maxLon));
    QTest::qWait(500);
    QVERIFY(boxFitted(minLat, minLon, maxLat, maxLon));
}

// The fault: after the loaded track was deleted the map went on showing its cursor-mark and
// media-cursor markers.
void TestMapView::deletingTheLoadedTrackClearsTheMarkers()
{
    loadTrack();
    QWidget mediaView;
    m_window->registerMediaView(&mediaView);
    m_window->setMediaTime(m_window->sampleAt(10).trackTime);
    m_window->placeMark(m_window->sampleAt(20).trackTime);
    QTRY_COMPARE(js(QStringLiteral("map.hasLayer(markMarker) && map.hasLayer(mediaCursorMarker)")).toBool(),
                 true);

    BoxAnswerer yes(QMessageBox::Yes);
    m_window->setSelectedTracks({m_window->currentTrackName()});
    m_window->deleteSelectedTracks();
    QCOMPARE(m_window->sampleCount(), 0);
    QTRY_COMPARE(js(QStringLiteral("map.hasLayer(markMarker) || map.hasLayer(mediaCursorMarker)")).toBool(),
                 false);
    QCOMPARE(js(QStringLiteral("trackLine.getLatLngs().length")).toInt(), 0);
    m_window->unregisterMediaView(&mediaView);
}

// The fault: a message whose position was missing or no number was read as (0, 0), and
// bounds without corners as a box of zero size.
void TestMapView::messagesWithoutAPositionAreDropped_data()
{
    QTest::addColumn<QString>("call"); // as the page would make it
    QTest::newRow("move without lat") << "core.mouseMove({lng: 7.01})";
    QTest::newRow("move with a text") << "core.mouseMove({lat: '45', lng: 7.01})";
    QTest::newRow("over with nothing") << "core.mouseOver({})";
    QTest::newRow("bounds without corners") << "core.boundsChanged({}, {})";
    QTest::newRow("bounds with one corner") << "core.boundsChanged({lat: 44, lng: 6}, {lat: 46})";
    QTest::newRow("bounds not numbers") << "core.boundsChanged({lat: 'a', lng: 6}, {lat: 46, lng: null})";
}

void TestMapView::messagesWithoutAPositionAreDropped()
{
    QFETCH(QString, call);
    loadTrack();
    const MapBounds bounds = m_view->bounds();
    const TrackSample &s = m_window->sampleAt(trackRows / 2);
    m_window->placeMark(s.trackTime);
    QSignalSpy cursor(m_window, &MainWindow::cursorChanged);
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^map page: .* dropped$")));
    js(call);
    // The page's call has arrived once a later one has.
    js(QStringLiteral("core.mouseOut()"));
    QTRY_COMPARE(cursor.count(), 1); // from mouseOut, and from nothing before it
    const MapBounds after = m_view->bounds();
    QCOMPARE(after.swLat, bounds.swLat);
    QCOMPARE(after.swLng, bounds.swLng);
    QCOMPARE(after.neLat, bounds.neLat);
    QCOMPARE(after.neLng, bounds.neLng);
}

QTEST_MAIN(TestMapView)
#include "test_mapview.moc"
