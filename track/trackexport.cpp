/*
 * Builds each export completely in memory and only then hands the bytes to one shared writer, so
 * both formats report failure the same way. Both walk the track in order and skip samples whose
 * trackTime lies outside the range; an empty selection still gives the surrounding KML or the CSV
 * header lines. Numbers are formatted independently of the locale, so a comma can separate fields.
 */
#include "track/trackexport.h"

#include "track/isotime.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace {

QByteArray fixed(double x, int decimals)
{
    return QByteArray::number(x, 'f', decimals);
}

// Into [0, 360). fmod keeps any magnitude exact and cannot loop; adding 0 turns -0 into 0.
double wrappedHeading(double heading)
{
    double h = std::fmod(heading, 360.0);
    // fmod keeps the sign of its first argument: -90 is still -90 here and becomes 270, while 725
    // is already 5.
    if (h < 0)
        h += 360;
    if (h >= 360) // a tiny negative remainder rounds up to 360
        h -= 360;
    return h + 0.0;
}

} // namespace

// Without the temporaries of operator+.
void appendFixed(QByteArray &out, char separator, double x, int decimals)
{
    out.append(separator);
    out.append(fixed(x, decimals));
}

ExportResult writeExportFile(const QString &fileName, const QByteArray &bytes)
{
    // The steps below stop at the first failure; without a successful commit() the old file stays
    // as it was.
    QSaveFile file(fileName);
    // QSaveFile replaces the old file only once everything is on disk, so a full disk
    // cannot leave half an export behind a success.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return {QCoreApplication::translate("TrackExport", "Cannot write %1: %2")
                    .arg(fileName, file.errorString())};
    return {};
}

QByteArray kmlText(const TrackData &track, const ExportRange &range, const QString &name)
{
    QByteArray out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n";
    out += "  <Placemark>\n";
    // A raw & or < in the name would break the XML.
    out += "    <name>" + name.toHtmlEscaped().toUtf8() + "</name>\n";
    out += "    <LineString>\n";
    out += "      <altitudeMode>absolute</altitudeMode>\n";
    out += "      <coordinates>\n";
    QByteArray coordinates;
    for (const TrackSample &s : track) {
        if (!range.contains(s.trackTime))
            continue;
        coordinates += coordinates.isEmpty() ? "        " : " ";
        // KML wants longitude before latitude, the reverse of the CSV columns; the seventh decimal
        // of a degree is about a centimetre.
        coordinates += fixed(s.lon, 7);
        appendFixed(coordinates, ',', s.lat, 7);
        appendFixed(coordinates, ',', s.hMSL, 3);
    }
    if (!coordinates.isEmpty())
        out += coordinates + '\n';
    out += "      </coordinates>\n";
    out += "    </LineString>\n";
    out += "  </Placemark>\n";
    out += "</kml>\n";
    return out;
}

QByteArray trackCsvText(const TrackData &track, const ExportRange &range)
{
    QByteArray out = "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
                     ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n";
    for (const TrackSample &s : track) {
        if (!range.contains(s.trackTime))
            continue;
        // An invalid time gives an empty first field, so the other columns keep their places.
        out += isoUtcText(s.time).toLatin1();
        appendFixed(out, ',', s.lat, 7);
        appendFixed(out, ',', s.lon, 7);
        appendFixed(out, ',', s.hMSL, 3);
        appendFixed(out, ',', s.velN, 2);
        appendFixed(out, ',', s.velE, 2);
        appendFixed(out, ',', s.velD, 2);
        appendFixed(out, ',', s.hAcc, 3);
        appendFixed(out, ',', s.vAcc, 3);
        appendFixed(out, ',', s.sAcc, 2);
        appendFixed(out, ',', wrappedHeading(s.heading), 5);
        appendFixed(out, ',', s.cAcc, 5);
        // Two commas leave gpsFix empty and keep numSV in the fourteenth column.
        out += ",,";
        out += QByteArray::number(s.numSV);
        out += '\n';
    }
    return out;
}

ExportResult exportKml(const QString &fileName, const TrackData &track, const ExportRange &range)
{
    // baseName() stops at the first dot, so "jump.2.kml" gives the name "jump".
    return writeExportFile(fileName, kmlText(track, range, QFileInfo(fileName).baseName()));
}

ExportResult exportTrackCsv(const QString &fileName, const TrackData &track, const ExportRange &range)
{
    return writeExportFile(fileName, trackCsvText(track, range));
}
