/*
 * Formats track samples as CSV rows in a caller's buffer. writeSampleCsv passes its buffer on each
 * time it reaches a megabyte, and sampleCsv joins those pieces again, so both yield the same
 * bytes.
 */
#include "tools/kestrovatool/samplecsv.h"

#include "tools/kestrovatool/toolnumber.h"
#include "track/isotime.h"

#include <cmath>

// The names must stay in the order in which appendSampleCsv writes the values; nothing compares
// the two at run time.
const char *const SampleCsvHeader =
    "time,hasLatLon,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,numSV,trackTime,east,north,"
    "elevation,distance2D,distance3D,curvature,acceleration,accForward,accRight,accDown,accMagnitude,"
    "liftCoefficient,dragCoefficient,airVelE,airVelN,course,courseRate\n";

namespace {

void appendReal(QByteArray &out, double value)
{
    // The separator goes before the value, which works because a row opens with the time, even an
    // empty one.
    out.append(',');
    if (std::isnan(value))
        out.append("nan");
    else
        appendReal17(out, value);
}

} // namespace

void appendSampleCsv(QByteArray &out, const TrackSample &s)
{
    out.append(isoUtcText(s.time).toLatin1());
    out.append(s.hasLatLon ? ",1" : ",0");
    for (double v : {s.lat, s.lon, s.hMSL, s.velN, s.velE, s.velD, s.hAcc, s.vAcc, s.sAcc, s.heading, s.cAcc})
        appendReal(out, v);
    out.append(',').append(QByteArray::number(s.numSV));
    for (double v : {s.trackTime, s.east, s.north, s.elevation, s.distance2D, s.distance3D, s.curvature,
                     s.acceleration, s.accForward, s.accRight, s.accDown, s.accMagnitude, s.liftCoefficient,
                     s.dragCoefficient, s.airVelE, s.airVelN, s.course, s.courseRate})
        appendReal(out, v);
    out.append('\n');
}

void writeSampleCsv(const TrackData &track, const std::function<void(const QByteArray &)> &write)
{
    constexpr int pieceSize = 1 << 20;
    QByteArray out(SampleCsvHeader);
    out.reserve(pieceSize + 1024);
    for (const TrackSample &s : track) {
        appendSampleCsv(out, s);
        // Tested after a whole row, so a piece ends at a line end and can pass pieceSize by part
        // of a row; the reserve leaves spare bytes for that.
        if (out.size() >= pieceSize) {
            write(out);
            out.resize(0);
        }
    }
    // The remainder: just the header for an empty track, an empty piece when the last row has just
    // been handed over.
    write(out);
}

QByteArray sampleCsv(const TrackData &track)
{
    QByteArray all;
    writeSampleCsv(track, [&all](const QByteArray &piece) { all.append(piece); });
    return all;
}
