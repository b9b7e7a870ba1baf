#include "track/trackreader.h"

#include "track/csvlines.h"
#include "track/inputfile.h"
#include "track/isotime.h"
#include "track/textnumber.h"
#include "track/trackqueries.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// The columns the reader takes; every other column of the file is ignored.
enum Field { Time, Lat, Lon, HMSL, VelN, VelE, VelD, HAcc, VAcc, SAcc, NumSV, FieldCount };

const std::string_view fieldNames[FieldCount] = {"time", "lat",  "lon",  "hMSL", "velN", "velE",
                                                 "velD", "hAcc", "vAcc", "sAcc", "numSV"};

// Past this many, skipped rows are only counted: a damaged file would otherwise bury the
// caller in texts nobody reads.
constexpr int maxRowWarnings = 100;

struct ColumnMap
{
    int column[FieldCount] = {}; // a name the header lacks reads column 0
    int fieldsNeeded = 1;        // highest mapped column + 1
};

// Names compare exactly: no trimming, case matters; a later duplicate wins.
ColumnMap columnMap(const std::vector<CsvField> &header)
{
    ColumnMap map;
    for (int i = 0; i < int(header.size()); ++i) {
        const std::string_view name(header[i].data, size_t(header[i].size));
        for (int f = 0; f < FieldCount; ++f) {
            if (name == fieldNames[f])
                map.column[f] = i;
        }
    }
    for (int f = 0; f < FieldCount; ++f)
        map.fieldsNeeded = std::max(map.fieldsNeeded, map.column[f] + 1);
    return map;
}

// Truncation towards zero; NaN gives 0 and values beyond the integer range the nearest end,
// where a plain cast would be undefined.
qint32 truncateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (value >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    return qint32(value);
}

TrackSample sampleFromFields(const std::vector<CsvField> &fields, const ColumnMap &map)
{
    const auto number = [&](Field f) {
        const CsvField &field = fields[size_t(map.column[f])];
        return textToDouble(field.data, field.size);
    };
    TrackSample sample;
    const CsvField &time = fields[size_t(map.column[Time])];
    sample.time = parseIsoDateTime(time.data, time.size);
    sample.hasLatLon = true;
    sample.lat = number(Lat);
    sample.lon = number(Lon);
    sample.hMSL = number(HMSL);
    sample.velN = number(VelN);
    sample.velE = number(VelE);
    sample.velD = number(VelD);
    sample.hAcc = number(HAcc);
    sample.vAcc = number(VAcc);
    sample.sAcc = number(SAcc);
    sample.numSV = truncateToInt(number(NumSV));
    return sample;
}

QString skippedRowWarning(const CsvLines &lines, int fieldCount, int fieldsNeeded)
{
    if (lines.lineSize() == 0)
        return QStringLiteral("line %1: blank line skipped").arg(lines.lineNumber());
    return QStringLiteral("line %1: %2 fields where %3 are needed; row skipped")
        .arg(lines.lineNumber())
        .arg(fieldCount)
        .arg(fieldsNeeded);
}

void setTrackTimes(TrackData &track)
{
    if (track.isEmpty())
        return;
    const qint64 first = sampleMsecs(track.first());
    for (TrackSample &sample : track)
        sample.trackTime = double(sampleMsecs(sample) - first) / 1000.0;
}

// Growing the track as rows come costs more than the whole parse of a row; one line is one
// row at most. Very short lines are no receiver rows, so garbage cannot reserve much.
int expectedRows(const QByteArray &bytes, qint64 dataLines)
{
    constexpr int shortestLikelyRow = 32;
    return int(std::min<qint64>(dataLines, bytes.size() / shortestLikelyRow));
}

} // namespace

TrackReadResult readTrackSamples(const QByteArray &bytes)
{
    TrackReadResult result;
    CsvLines lines(bytes);
    std::vector<CsvField> fields;
    if (!lines.next())
        return result;
    lines.split(fields);
    const ColumnMap map = columnMap(fields);
    if (!lines.next()) // the units line
        return result;

    // Counted before a sample is made: a file of millions of short lines must not take the
    // memory of millions of samples first.
    const qint64 dataLines = CsvLines::count(bytes) - 2;
    if (dataLines > maxTrackSamples) {
        result.error = QStringLiteral("too many rows (more than %1)").arg(maxTrackSamples);
        return result;
    }
    result.track.reserve(expectedRows(bytes, dataLines));
    while (lines.next()) {
        // A blank line holds no row, even where every field would come from column 0.
        const int fieldCount = lines.lineSize() == 0 ? 0 : lines.split(fields, map.fieldsNeeded);
        if (fieldCount < map.fieldsNeeded) {
            if (result.skippedRows++ < maxRowWarnings)
                result.warnings << skippedRowWarning(lines, fieldCount, map.fieldsNeeded);
            continue;
        }
        result.track.append(sampleFromFields(fields, map));
    }
    if (result.skippedRows > maxRowWarnings)
        result.warnings << QStringLiteral("%1 more rows skipped").arg(result.skippedRows - maxRowWarnings);
    setTrackTimes(result.track);
    return result;
}

TrackReadResult readTrackSamples(QIODevice &device)
{
    const InputFile::Contents contents = InputFile::readRest(device, InputFile::maxTrackBytes);
    if (!contents.ok()) {
        TrackReadResult refused;
        refused.error = contents.error;
        return refused;
    }
    return readTrackSamples(contents.bytes);
}

QString skippedRowsSummary(const TrackReadResult &result)
{
    if (result.skippedRows == 0)
        return QString();
    QString text = result.skippedRows == 1 ? QStringLiteral("1 row skipped")
                                           : QStringLiteral("%1 rows skipped").arg(result.skippedRows);
    if (!result.warnings.isEmpty())
        text += QStringLiteral(" (first: %1)").arg(result.warnings.first());
    return text;
}

bool hasTrackHeader(const QByteArray &bytes)
{
    CsvLines lines(bytes);
    if (!lines.next())
        return true;
    std::vector<CsvField> header;
    lines.split(header);
    for (const CsvField &field : header) {
        const std::string_view name(field.data, size_t(field.size));
        if (std::find(std::begin(fieldNames), std::end(fieldNames), name) != std::end(fieldNames))
            return true;
    }
    return false;
}
