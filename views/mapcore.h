#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

class MapView;

// The one object the map page sees, published to it as "core". The viewer drives the page by
// emitting the signals; the page reports pointer and viewport events through the slots, which
// hand them to the view. Positions are {"lat", "lng"} maps in degrees, paths lists of them.
class MapCore : public QObject
{
    Q_OBJECT
    // The tile service ({"url", "attribution", "apiKey"}), set before the page connects.
    Q_PROPERTY(QVariantMap tiles READ tiles CONSTANT)

public:
    explicit MapCore(MapView *view);

    QVariantMap tiles() const { return m_tiles; }
    void setTiles(const QVariantMap &tiles) { m_tiles = tiles; }

signals:
    void setData(const QVariantList &data);
    void setBounds(const QVariantMap &sw, const QVariantMap &ne);
    void setMark(const QVariantMap &latLng);
    void clearMark();
    void setMediaCursor(const QVariantMap &latLng);
    void clearMediaCursor();
    void clearAnnotations();
    void addPolyline(const QVariantList &data);
    void addPolygon(const QVariantList &data);
    void enableDrag();
    void disableDrag();

public slots:
    void message(const QString &text);
    void mouseDown(const QVariantMap &latLng);
    void mouseUp(const QVariantMap &latLng);
    void mouseOver(const QVariantMap &latLng);
    void mouseOut();
    void mouseMove(const QVariantMap &latLng);
    void boundsChanged(const QVariantMap &sw, const QVariantMap &ne);
    // The page has connected to every signal: from now on nothing sent to it is lost.
    void ready();

private:
    MapView *m_view;
    QVariantMap m_tiles;
};
