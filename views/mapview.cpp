#include "views/mapview.h"

#include "app/deploymentconfig.h"
#include "app/mainwindow.h"
#include "scoring/geodesicpoints.h"
#include "views/mapcore.h"
#include "views/mapengine.h"
#include "views/maptileservice.h"
#include "views/mapwebpage.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEngineProfile>

#include <algorithm>

// The page and Leaflet live in a static library's resources, which the linker keeps only when
// something asks for them by name (and Q_INIT_RESOURCE must not sit inside a namespace).
static void initMapResources()
{
    Q_INIT_RESOURCE(mapview);
}

namespace {

// Pointer closer to the path than this, in pixels, puts the cursor mark on it.
constexpr double hoverRadius = 8;

// The position of a message from the page; a message without one is dropped, with a line
// for whoever debugs the page.
std::optional<LatLng> positionOf(const char *message, const QVariantMap &latLng)
{
    const std::optional<LatLng> p = latLngOf(latLng);
    if (!p)
        qDebug("map page: %s without a valid position dropped", message);
    return p;
}

} // namespace

MapView::MapView(QWidget *parent)
    : QWebEngineView(parent), m_channel(new QWebChannel(this)), m_core(new MapCore(this))
{
    setContextMenuPolicy(Qt::NoContextMenu);
    m_channel->registerObject(QStringLiteral("core"), m_core);
}

MapView::~MapView()
{
    // The page goes before its profile.
    if (m_profile)
        delete page();
    delete m_core;
}

void MapView::showEvent(QShowEvent *event)
{
    // The web engine starts with the first showing of the map, not with the window: a map that
    // is never shown costs no engine process, and the page gets the state when it is ready.
    if (!m_profile)
        startPage();
    QWebEngineView::showEvent(event);
}

void MapView::startPage()
{
    initMapResources();
    MapEngine::chooseRendering();
    // Off the record: the map keeps no cache or cookies on disk.
    m_profile = new QWebEngineProfile(this);
    setPage(new MapWebPage(m_profile, this));
    page()->setWebChannel(m_channel);
    // The tile service goes over the channel: the page's text is its address, and the key must
    // not be in that.
    const DeploymentConfig &config = DeploymentConfig::current();
    m_core->setTiles(
        MapTileService{config.mapTileUrl, config.mapTileAttribution, config.mapApiKey}.forPage());
    QFile file(QStringLiteral(":/html/mapview.html"));
    if (file.open(QIODevice::ReadOnly))
        setHtml(QString::fromUtf8(file.readAll()), QUrl());
}

double MapView::metersPerPixel() const
{
    return ::metersPerPixel(m_bounds, height());
}

bool MapView::hasTrack() const
{
    return m_mainWindow && m_mainWindow->sampleCount() > 0;
}

void MapView::initView()
{
    if (!hasTrack())
        return;
    const TrackData &track = m_mainWindow->track();
    double minLat = track[0].lat, maxLat = minLat, minLon = track[0].lon, maxLon = minLon;
    for (const TrackSample &s : track) {
        minLat = std::min(minLat, s.lat);
        maxLat = std::max(maxLat, s.lat);
        minLon = std::min(minLon, s.lon);
        maxLon = std::max(maxLon, s.lon);
    }
    emit m_core->setBounds(latLngMap(minLat, minLon), latLngMap(maxLat, maxLon));
}

void MapView::updateView()
{
    if (!m_mainWindow)
        return;
    const TrackData &track = m_mainWindow->track();
    const double scale = metersPerPixel();
    const QVector<int> kept =
        thinnedPathIndices(track, scale, m_mainWindow->viewLower(), m_mainWindow->viewUpper());
    // The page draws straight lines between the points; long legs follow the geodesic to
    // within a pixel. A map without a scale (not on screen) gets the samples alone.
    const QVariantList path = latLngList(track, kept);
    emit m_core->setData(scale > 0 ? geodesicPolyline(path, scale) : path);
    updateCursor();
    emit m_core->clearAnnotations();
    m_mainWindow->prepareScoringMap(this);
}

void MapView::updateCursor()
{
    if (!m_mainWindow)
        return;
    // Without a track (the loaded one deleted, say) no marker has a place.
    if (!hasTrack()) {
        emit m_core->clearMark();
        emit m_core->clearMediaCursor();
        return;
    }
    if (m_mainWindow->hasMark()) {
        const TrackSample s = m_mainWindow->sampleAtTime(m_mainWindow->markFinish());
        emit m_core->setMark(latLngMap(s.lat, s.lon));
    } else {
        emit m_core->clearMark();
    }
    if (m_mainWindow->mediaCursorActive()) {
        const TrackSample s = m_mainWindow->sampleAtTime(m_mainWindow->mediaTime());
        emit m_core->setMediaCursor(latLngMap(s.lat, s.lon));
    } else {
        emit m_core->clearMediaCursor();
    }
}

void MapView::updateMapMode()
{
    if (!m_mainWindow)
        return;
    if (m_mainWindow->mapMode() == MainWindow::MapIdle)
        emit m_core->enableDrag();
    else
        emit m_core->disableDrag();
}

void MapView::mouseDown(const QVariantMap &latLng)
{
    if (!m_mainWindow)
        return;
    const std::optional<LatLng> p = positionOf("mouseDown", latLng);
    if (p && m_mainWindow->offerMapPosition(p->lat, p->lng)) {
        m_mainWindow->clearMark();
        m_dragging = true;
    }
}

void MapView::mouseUp(const QVariantMap &latLng)
{
    if (!m_mainWindow || !m_dragging)
        return;
    // The drag ends even without a position to hover at.
    if (const std::optional<LatLng> p = positionOf("mouseUp", latLng))
        hover(*p);
    m_mainWindow->setMapMode(MainWindow::MapIdle);
    m_dragging = false;
}

void MapView::mouseOver(const QVariantMap &latLng)
{
    mouseMove(latLng);
}

void MapView::mouseOut()
{
    if (m_mainWindow)
        m_mainWindow->clearMark();
}

void MapView::mouseMove(const QVariantMap &latLng)
{
    if (!m_mainWindow)
        return;
    const std::optional<LatLng> p = positionOf("mouseMove", latLng);
    if (!p)
        return;
    if (m_dragging)
        m_mainWindow->offerMapPosition(p->lat, p->lng);
    else
        hover(*p);
}

void MapView::boundsChanged(const QVariantMap &sw, const QVariantMap &ne)
{
    const std::optional<MapBounds> bounds = mapBoundsOf(sw, ne);
    if (!bounds) {
        qDebug("map page: boundsChanged without two valid corners dropped");
        return;
    }
    const double before = metersPerPixel();
    m_bounds = *bounds;
    const double after = metersPerPixel();
    // A scale that is not a number compares unequal, so it redraws too.
    if (before != after)
        updateView();
}

void MapView::pageLoaded()
{
    m_pageReady = true;
    initView();
    updateView();
    updateMapMode();
    emit pageReady();
}

void MapView::hover(const LatLng &latLng)
{
    const PathHit hit = nearestPathPoint(m_mainWindow->track(), m_bounds, width(), height(), latLng.lat,
                                         latLng.lng, m_mainWindow->viewLower(), m_mainWindow->viewUpper());
    if (hit.distance < hoverRadius)
        m_mainWindow->placeMark(hit.time);
    else
        m_mainWindow->clearMark();
}
