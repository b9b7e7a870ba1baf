#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// What a submission tells the league about one scored jump.
struct UploadForm
{
    QString name;
    QString countryCode;
    QString place;
    double qne = 0;           // m above mean sea level, the fixed ground reference
    QString equipment;        // the wingsuit; "n/a" for speed skydiving
    QString type;             // "WS" or "SS"
    QDateTime timestamp;      // the last fix before the exit
    double windowBegin = 0;   // m, elevation where the scored interval begins
    double windowEnd = 0;     // m, elevation where it ends
    double windDirection = 0; // deg the wind blows from
    double windSpeed = 0;     // m/s
    double time = 0;          // s of the interval
    double distance = 0;      // m of horizontal distance in it
    QByteArray profile;       // flightProfileJson
};

// The url-encoded body, in the order the league reads it: texts percent-encoded as UTF-8,
// numbers by leagueNumber, the profile last and as it is.
QByteArray uploadFormBody(const UploadForm &form);
