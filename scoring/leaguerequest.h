#pragma once

#include "scoring/leagueservices.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

// One request of the league client as plain values: what is sent, byte for byte, before any
// network code sees it.
struct LeagueRequest
{
    enum class Method { Get, Post };

    Method method = Method::Get;
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers; // in the order they are set
    QByteArray body;                              // Post only
};

// The list of pilots, one "Name, CCC" per line.
LeagueRequest namesRequest(const LeagueServices &services);
// The list of wingsuits, one per line.
LeagueRequest wingsuitsRequest(const LeagueServices &services);
// The nearest named place to a position (degrees), from the place lookup. Needs a lookup address.
LeagueRequest placeRequest(const LeagueServices &services, double lat, double lon);
// The submission; `form` is the url-encoded form body (uploadFormBody).
LeagueRequest uploadRequest(const LeagueServices &services, const QByteArray &form);

// The league's page of a submitted track. The identifier is a query value, percent-encoded;
// an empty URL unless the result is an http or https address.
QUrl resultPageUrl(const LeagueServices &services, const QString &trackId);
