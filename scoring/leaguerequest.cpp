/*
 * Composes the league client's requests and the result page address from the configured services,
 * without sending anything. The GET builders and the upload share getRequest for the address and
 * common headers; the place lookup then adds a query, and the upload switches the method and adds
 * a body.
 */
#include "scoring/leaguerequest.h"

#include "scoring/leaguenumber.h"

namespace {

LeagueRequest getRequest(const QUrl &base, const QString &path)
{
    LeagueRequest request;
    // Resolving replaces whatever follows the last '/' of the base path: "/a/" gives
    // "/a/getnames.php", but "/a" would give "/getnames.php".
    request.url = base.resolved(QUrl(path));
    request.headers = {{"User-Agent", "Kestrova Viewer"}, {"Charset", "utf8"}};
    return request;
}

// QUrlQuery leaves '+' as it is, which a server reads as a blank: encode each value ourselves.
QByteArray queryItem(const char *key, const QString &value)
{
    // "a+b c" becomes "a%2Bb%20c". The key is copied as it is, so it must need no encoding.
    return QByteArray(key) + '=' + QUrl::toPercentEncoding(value);
}

} // namespace

LeagueRequest namesRequest(const LeagueServices &services)
{
    return getRequest(services.league, QStringLiteral("getnames.php"));
}

LeagueRequest wingsuitsRequest(const LeagueServices &services)
{
    return getRequest(services.league, QStringLiteral("getsuits.php"));
}

LeagueRequest placeRequest(const LeagueServices &services, double lat, double lon)
{
    LeagueRequest request = getRequest(services.lookup, QStringLiteral("findNearbyPlaceNameJSON"));
    const QByteArray query = queryItem("lat", leagueNumber(lat)) + '&' + queryItem("lng", leagueNumber(lon)) +
                             '&' + queryItem("username", services.lookupAccount);
    // The query is already encoded, so it is set as a finished string.
    request.url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return request;
}

LeagueRequest uploadRequest(const LeagueServices &services, const QByteArray &form)
{
    LeagueRequest request = getRequest(services.league, QStringLiteral("uploadtrack-db.php"));
    request.method = LeagueRequest::Method::Post;
    request.headers.append(
        qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    // The form goes out unchanged; its encoding must already match the Content-Type above.
    request.body = form;
    return request;
}

QUrl resultPageUrl(const LeagueServices &services, const QString &trackId)
{
    // The league's page address, "&" included, as the league serves it.
    QUrl url = services.league.resolved(QUrl(QStringLiteral("showTrack.php&")));
    url.setQuery(QString::fromLatin1(queryItem("track", trackId)), QUrl::StrictMode);
    // A relative address has no scheme, so an empty league address ends here as well.
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
}
