#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// Synthetic recordings in the receiver's CSV layout, for the bundled sample tracks, test
// fixtures and benchmarks. A point mass (gravity, drag, lift with a glide ratio) is integrated
// in small steps; positions are the integral of the velocities on the WGS84 ellipsoid, so that
// positions, velocities and heights agree with each other the way a real receiver's do.
// Everything is deterministic: the same options give the same bytes.

enum class TrackKind { Wingsuit, Belly, Ground };

struct TrackGenOptions
{
    TrackKind kind = TrackKind::Wingsuit;
    double rateHz = 5; // fixes per second
    // Length of the recording in seconds. 0 gives the kind's natural length. A longer recording
    // waits longer on the ground before boarding; a shorter one is cut off at that length.
    // At most a day and a million rows.
    double durationSeconds = 0;
    quint64 seed = 1;
    QDateTime startTime = QDateTime(QDate(2019, 5, 10), QTime(12, 34, 56, 200), Qt::UTC);
    double latitude = 47.3921540; // airfield, degrees
    double longitude = 8.5428630;
    double groundElevation = 412; // m above mean sea level
    double windSpeed = 6;         // m/s at 3000 m above the ground, weaker below
    double windFrom = 250;        // degrees, direction the wind blows from
};

// One written fix: the receiver's columns in the file's order.
struct TrackGenRow
{
    qint64 msecsSinceEpoch = 0;
    double lat = 0, lon = 0, hMSL = 0;
    double velN = 0, velE = 0, velD = 0;
    double hAcc = 0, vAcc = 0, sAcc = 0;
    double heading = 0, cAcc = 0;
    int gpsFix = 3;
    int numSV = 0;
};

// The generated rows and where the flight's events fell (row indices, -1 when the recording
// has no such event or was cut off before it).
struct GeneratedTrack
{
    QVector<TrackGenRow> rows;
    int exitRow = -1;       // first fix after leaving the aircraft
    int deploymentRow = -1; // first fix after the parachute started to open
    int landingRow = -1;    // first fix on the ground after the flight
    QString error;          // not empty when the options were unusable; rows are then empty
};

GeneratedTrack generateTrack(const TrackGenOptions &options);

// The receiver's file: header line, units line, one line per row (LF line ends).
QByteArray formatTrackCsv(const QVector<TrackGenRow> &rows);

// generateTrack + formatTrackCsv; empty when the options were unusable.
QByteArray generateTrackCsv(const TrackGenOptions &options);

// The count rows whose middle is the exit (fewer when the track is shorter); empty when the
// track has no exit.
QVector<TrackGenRow> exitExcerpt(const GeneratedTrack &track, int count);

// One hour of a wingsuit recording at 10 Hz (36 000 rows, about 4 MB), for tests and
// benchmarks that need a large file; generate it at run time, never commit it.
TrackGenOptions largeTrackOptions();

// "wingsuit", "belly", "ground"; false for any other text.
bool trackKindFromName(const QString &name, TrackKind *kind);
