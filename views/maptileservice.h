#pragma once

#include <QString>
#include <QVariantMap>

// The tile service of the map page, as the deployment configures it. It reaches the page over
// the channel (MapCore's `tiles`), never in the page's text: a page set as text has that text
// for its address, and the service's key must not be in it.
struct MapTileService
{
    QString tileUrl;     // XYZ template; empty: the default service
    QString attribution; // the service's credit line, of which the page keeps text and plain links
    QString apiKey;

    // Used when the deployment names no tile service.
    static QString defaultTileUrl();
    static QString defaultAttribution();

    // {"url", "attribution", "apiKey"} as the page takes them. A configured service brings its
    // own credit line; the default one gets OpenStreetMap's.
    QVariantMap forPage() const;
};
