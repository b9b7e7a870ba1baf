/*
 * Builds the map page by filling a template's placeholders with the tile address, credit line and
 * key. Each value is escaped on the way in, so the template has to place them inside quoted script
 * strings.
 */
#include "views/mappagetext.h"

#include <QRegularExpression>

namespace MapPageText {

QString defaultTileUrl()
{
    return QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
}

QString defaultAttribution()
{
    return QStringLiteral(
        "&copy; <a href=\"https://www.openstreetmap.org/copyright\">OpenStreetMap</a> contributors");
}

QString escapeForScriptString(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            out += QLatin1Char('\\');
            out += c;
        } else if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029 || c == QLatin1Char('<') ||
                   c == QLatin1Char('>') || c == QLatin1Char('&')) {
            out += QStringLiteral("\\u%1").arg(u, 4, 16, QLatin1Char('0'));
        } else {
            out += c;
        }
    }
    return out;
}

QString pageText(const QString &pageTemplate, const TileService &service)
{
    // Without a tile address the service's own credit line is ignored too, while its key is still
    // filled in.
    const QString tileUrl = service.tileUrl.isEmpty() ? defaultTileUrl() : service.tileUrl;
    // A configured service brings its own credit line; the default one needs OpenStreetMap's.
    const QString attribution = service.tileUrl.isEmpty() ? defaultAttribution() : service.attribution;

    // One pass, so that a value containing a placeholder's name is not replaced again.
    static const QRegularExpression placeholders(QStringLiteral("%1|%2|%3")
                                                     .arg(QLatin1String(ApiKeyPlaceholder),
                                                          QLatin1String(TileUrlPlaceholder),
                                                          QLatin1String(AttributionPlaceholder)));
    QString out;
    out.reserve(pageTemplate.size() + 256);
    int from = 0;
    auto it = placeholders.globalMatch(pageTemplate);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // Copies the template text between the previous placeholder and this one unescaped.
        out += pageTemplate.midRef(from, match.capturedStart() - from);
        const QStringRef name = match.capturedRef();
        const QString &value = name == QLatin1String(ApiKeyPlaceholder)    ? service.apiKey
                               : name == QLatin1String(TileUrlPlaceholder) ? tileUrl
                                                                           : attribution;
        out += escapeForScriptString(value);
        from = match.capturedEnd();
    }
    // The rest after the last placeholder, or the whole template when it has none.
    out += pageTemplate.midRef(from);
    return out;
}

} // namespace MapPageText
