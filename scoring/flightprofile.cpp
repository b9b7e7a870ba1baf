/*
 * Thins a track to points at least a second apart, written as parallel JSON arrays, and finds the
 * time that stands for the exit. Both functions clamp the index from indexBefore to 0, so a track
 * that starts late begins at its first fix. An empty track gives seven empty arrays or an invalid
 * QDateTime.
 */
#include "scoring/flightprofile.h"

#include "track/trackqueries.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

QByteArray flightProfileJson(const TrackData &track)
{
    QJsonArray distances, hSpeeds, vSpeeds, altitudes, longitudes, latitudes, times;
    if (!track.isEmpty()) {
        const int first = std::max(indexBefore(track, -10), 0);
        const int landing = landingIndex(track);
        double reference = track[first].trackTime;
        for (int i = first + 1; i < landing; ++i) {
            const TrackSample &s = track[i];
            // Written as a negation so that a NaN trackTime is skipped too and never becomes the
            // reference.
            if (!(s.trackTime >= reference + 1))
                continue;
            distances.append(s.distance2D);
            hSpeeds.append(std::sqrt(s.velN * s.velN + s.velE * s.velE));
            vSpeeds.append(s.velD);
            altitudes.append(s.elevation);
            longitudes.append(s.lon);
            latitudes.append(s.lat);
            times.append(s.trackTime);
            // Spacing counts from the point just taken, not from a fixed grid: fixes 0.4 s apart
            // give points 1.2 s apart.
            reference = s.trackTime;
        }
    }
    const QJsonObject profile{{QStringLiteral("distances"), distances},
                              {QStringLiteral("hSpeeds"), hSpeeds},
                              {QStringLiteral("vSpeeds"), vSpeeds},
                              {QStringLiteral("altitudes"), altitudes},
                              {QStringLiteral("longitudes"), longitudes},
                              {QStringLiteral("latitudes"), latitudes},
                              {QStringLiteral("times"), times}};
    return QJsonDocument(profile).toJson(QJsonDocument::Compact);
}

QDateTime exitTimestamp(const TrackData &track)
{
    if (track.isEmpty())
        return QDateTime();
    return track[std::max(indexBefore(track, 0), 0)].time;
}
