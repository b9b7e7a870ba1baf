#pragma once

#include "views/mapgeometry.h"

#include <QVariantMap>
#include <QWebEngineView>

class MainWindow;
class MapCore;
class QWebChannel;
class QWebEngineProfile;

// The loaded track on a web map: the path inside the view range thinned to the map's scale,
// the cursor mark, the media cursor and the scoring method's annotations. The page
// (":/html/mapview.html") is driven through the MapCore signals and reports the pointer and
// its bounds through the MapCore slots, which land in the slots below.
class MapView : public QWebEngineView
{
    Q_OBJECT

public:
    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    void setMainWindow(MainWindow *mainWindow) { m_mainWindow = mainWindow; }
    QSize sizeHint() const override { return QSize(175, 175); }

    // For the scoring methods: the scale to size annotations by, and the signals that add them.
    double metersPerPixel() const;
    MapCore *core() const { return m_core; }

    const MapBounds &bounds() const { return m_bounds; }
    bool dragging() const { return m_dragging; }
    // True once the page has connected to the bridge.
    bool isPageReady() const { return m_pageReady; }

signals:
    void pageReady();

public slots:
    void initView();
    void updateView();
    void updateCursor();
    void updateMapMode();

    void mouseDown(const QVariantMap &latLng);
    void mouseUp(const QVariantMap &latLng);
    void mouseOver(const QVariantMap &latLng);
    void mouseOut();
    void mouseMove(const QVariantMap &latLng);
    void boundsChanged(const QVariantMap &sw, const QVariantMap &ne);

    // The page has connected: it gets the whole current state, since whatever was emitted
    // before it listened is lost.
    void pageLoaded();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void startPage();
    void hover(const LatLng &latLng);
    bool hasTrack() const;

    MainWindow *m_mainWindow = nullptr;
    bool m_dragging = false;
    bool m_pageReady = false;
    QWebEngineProfile *m_profile = nullptr; // with the page, at the first showing
    QWebChannel *m_channel;
    MapCore *m_core;
    MapBounds m_bounds;
};
