/*
 * Builds the tile settings for the map page, falling back to the default service's address and
 * credit.
 */
#include "views/maptileservice.h"

QString MapTileService::defaultTileUrl()
{
    return QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
}

QString MapTileService::defaultAttribution()
{
    return QStringLiteral(
        "&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors");
}

QVariantMap MapTileService::forPage() const
{
    // The address alone decides: without one, a configured attribution gives way too.
    const bool configured = !tileUrl.isEmpty();
    return {{QStringLiteral("url"), configured ? tileUrl : defaultTileUrl()},
            {QStringLiteral("attribution"), configured ? attribution : defaultAttribution()},
            {QStringLiteral("apiKey"), apiKey}};
}
