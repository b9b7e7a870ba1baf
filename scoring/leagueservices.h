#pragma once

#include <QString>
#include <QUrl>

// Where the league client sends its requests, checked once before anything is sent. The
// addresses and the account come from whoever deploys the viewer and are never shown.
struct LeagueServices
{
    QUrl league;            // https; its path ends in '/', the requests' paths are relative to it
    QUrl lookup;            // http or https with a path ending in '/'; empty: no place lookup
    QString lookupAccount;  // the lookup service's account name
    QString caCertificates; // PEM file of CA certificates trusted besides the system's; may be empty
};

struct LeagueServicesResult
{
    LeagueServices services;
    QString error;             // not empty when the league cannot be used; nothing may then be sent
    bool unconfigured = false; // the error is that no league address is set at all
};

// The league address must be an https address; the lookup address, when set, an http or
// https address. Surrounding blanks are ignored.
LeagueServicesResult leagueServices(const QString &leagueUrl, const QString &lookupUrl,
                                    const QString &lookupAccount, const QString &caCertificates);
