#pragma once

#include <QString>

// The map page's text as loaded into the web view: the page resource with its placeholders
// replaced by the deployment's tile service. Each placeholder sits inside a double-quoted
// JavaScript string of the page, so the values go in escaped for one; a value can therefore
// never end the string or the script element.
namespace MapPageText {

constexpr const char *ApiKeyPlaceholder = "GOOGLE_MAPS_API_KEY";
constexpr const char *TileUrlPlaceholder = "MAP_TILE_URL_TEMPLATE";
constexpr const char *AttributionPlaceholder = "MAP_TILE_ATTRIBUTION";

// Used when the deployment names no tile service.
QString defaultTileUrl();
QString defaultAttribution();

// The tile service as the deployment configures it; an empty tileUrl means the default service.
struct TileService
{
    QString tileUrl;
    QString attribution;
    QString apiKey;
};

QString pageText(const QString &pageTemplate, const TileService &service);

// `text` escaped for the inside of a double-quoted JavaScript string in an HTML script element.
QString escapeForScriptString(const QString &text);

} // namespace MapPageText
