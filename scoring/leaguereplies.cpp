/*
 * Turns raw answer bytes into lines, a place name or a track identifier, with no network access
 * and no state between calls. The two result structs carry either a value or a translated error
 * text, while the line list has no way to report an error.
 */
#include "scoring/leaguereplies.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QStringList parseLineList(const QByteArray &body)
{
    // The whole body: the QByteArray overload would stop at a NUL byte.
    QStringList lines = QString::fromUtf8(body.constData(), body.size()).split(QLatin1Char('\n'));
    // The last line loses a trailing carriage return too. "a\r\nb\n" gives "a", "b" and an empty
    // line, and an empty body gives one empty line.
    for (QString &line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    return lines;
}

PlaceNameResult parsePlaceName(const QByteArray &body)
{
    PlaceNameResult result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = QCoreApplication::translate("LeagueReplies", "The place lookup's answer is not JSON.");
        return result;
    }
    // A wrong type converts to an empty array, object or string, and at(0) of an empty array is
    // undefined, so the chain needs no checks between steps.
    const QJsonArray places = document.object().value(QLatin1String("geonames")).toArray();
    result.name = places.at(0).toObject().value(QLatin1String("name")).toString();
    return result;
}

TrackIdResult parseTrackId(const QByteArray &body)
{
    const QByteArray id = body.trimmed();
    // The length is measured after trimming; a blank inside the identifier still fails the
    // character test below.
    bool plain = !id.isEmpty() && id.size() <= 64;
    for (const char c : id)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '_');
    TrackIdResult result;
    if (plain)
        result.trackId = QString::fromLatin1(id);
    else
        result.error = QCoreApplication::translate(
            "LeagueReplies", "The league server did not answer with a track identifier, so the "
                             "track's page cannot be opened. The track may or may not have been "
                             "submitted.");
    return result;
}
