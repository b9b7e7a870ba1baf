#include "track/trackreader.h"

#include "track/csvlines.h"
#include "track/inputfile.h"
#include "track/isotime.h"
#include "track/parallelchunks.h"
#include "track/textnumber.h"
#include "track/trackqueries.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <cstring>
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

// A row passed over: its line (counted within its chunk) and what it held.
struct SkippedRow
{
    int line = 0;
    int fieldCount = 0; // 0 also for a blank line
    bool blank = false;
};

QString skippedRowWarning(const SkippedRow &row, int lineOffset, int fieldsNeeded)
{
    const int line = lineOffset + row.line;
    if (row.blank)
        return QStringLiteral("line %1: blank line skipped").arg(line);
    return QStringLiteral("line %1: %2 fields where %3 are needed; row skipped")
        .arg(line)
        .arg(row.fieldCount)
        .arg(fieldsNeeded);
}

// A blank line holds no row, even where every field would come from column 0. Fills fields
// with the row's fields when it is one.
bool isRow(const CsvLines &lines, const ColumnMap &map, std::vector<CsvField> &fields, int &fieldCount)
{
    fieldCount = lines.lineSize() == 0 ? 0 : lines.split(fields, map.fieldsNeeded);
    return fieldCount >= map.fieldsNeeded;
}

// The data lines of a file, cut at line starts into chunks that are read apart (on several
// threads for a large file) and joined in order. A first pass counts each chunk's lines and
// rows, so that every row has its place in the track before the second pass parses it there.
struct Chunk
{
    const char *begin = nullptr;
    const char *end = nullptr;
    int lines = 0;
    int rows = 0;
    int firstRow = 0;              // index in the track of the chunk's first row
    int skipped = 0;               // rows passed over, all of them
    std::vector<SkippedRow> skips; // the first maxRowWarnings of them
};

// The receiver writes some 115 bytes a row; chunks are sized by this rough guess.
constexpr int BytesPerRowGuess = 64;

std::vector<Chunk> cutIntoChunks(const char *begin, const char *end, int threads)
{
    const qint64 size = end - begin;
    const int count = chunkCount(int(size / BytesPerRowGuess), threads);
    std::vector<Chunk> chunks;
    const char *start = begin;
    for (int c = 1; c <= count && start < end; ++c) {
        const char *cut = c == count ? end : begin + size * c / count;
        if (cut < start)
            cut = start;
        // Cut after a line feed: whatever else ends lines, a line always starts there.
        const void *lf = cut < end ? std::memchr(cut, '\n', size_t(end - cut)) : nullptr;
        const char *next = c == count || !lf ? end : static_cast<const char *>(lf) + 1;
        Chunk chunk;
        chunk.begin = start;
        chunk.end = next;
        chunks.push_back(chunk);
        start = next;
    }
    return chunks;
}

// Calls row(fields) for each row of the chunk, counts them and notes the lines passed over.
template <typename Row> void scanRows(Chunk &chunk, const ColumnMap &map, Row row)
{
    CsvLines lines(chunk.begin, chunk.end);
    std::vector<CsvField> fields;
    int fieldCount = 0;
    while (lines.next()) {
        if (isRow(lines, map, fields, fieldCount)) {
            ++chunk.rows;
            row(fields);
        } else if (chunk.skipped++ < maxRowWarnings) {
            chunk.skips.push_back({lines.lineNumber(), fieldCount, lines.lineSize() == 0});
        }
    }
    chunk.lines = lines.lineNumber();
}

// Growing the track as rows come costs more than the whole parse of a row; one line is one
// row at most. Very short lines are no receiver rows, so garbage cannot reserve much.
int expectedRows(const Chunk &chunk, qint64 lines)
{
    constexpr int shortestLikelyRow = 32;
    return int(std::min<qint64>(lines, (chunk.end - chunk.begin) / shortestLikelyRow));
}

QString tooManyRows()
{
    return QStringLiteral("too many rows (more than %1)").arg(maxTrackSamples);
}

void readRows(const Chunk &chunk, const ColumnMap &map, TrackSample *samples)
{
    CsvLines lines(chunk.begin, chunk.end);
    std::vector<CsvField> fields;
    int fieldCount = 0;
    TrackSample *next = samples + chunk.firstRow;
    while (lines.next()) {
        if (isRow(lines, map, fields, fieldCount))
            *next++ = sampleFromFields(fields, map);
    }
}

void setTrackTimes(TrackData &track, int threads)
{
    if (track.isEmpty())
        return;
    const qint64 first = sampleMsecs(track.first());
    TrackSample *samples = track.data();
    forEachChunk(track.size(), threads, [=](int, int begin, int end) {
        for (int i = begin; i < end; ++i)
            samples[i].trackTime = double(sampleMsecs(samples[i]) - first) / 1000.0;
    });
}

} // namespace

TrackReadResult readTrackSamples(const QByteArray &bytes, int threads)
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
    const int lineOffset = lines.lineNumber();

    // The data lines are counted before a sample is made: a file of millions of short lines
    // must not take the memory of millions of samples first.
    std::vector<Chunk> chunks = cutIntoChunks(lines.rest(), bytes.constData() + bytes.size(), threads);
    if (chunks.size() == 1) {
        // Alone, one pass: no second look at every line to find its row's place.
        const qint64 dataLines = CsvLines(chunks[0].begin, chunks[0].end).count();
        if (dataLines > maxTrackSamples) {
            result.error = tooManyRows();
            return result;
        }
        TrackData &track = result.track;
        track.reserve(expectedRows(chunks[0], dataLines));
        scanRows(chunks[0], map,
                 [&](const std::vector<CsvField> &fields) { track.append(sampleFromFields(fields, map)); });
    } else {
        // The first pass, which counts each chunk's lines and rows, makes no sample.
        forEachTask(int(chunks.size()), threads,
                    [&](int c) { scanRows(chunks[size_t(c)], map, [](const std::vector<CsvField> &) {}); });
        qint64 dataLines = 0;
        int rows = 0;
        for (Chunk &chunk : chunks) {
            dataLines += chunk.lines;
            chunk.firstRow = rows;
            rows += chunk.rows;
        }
        if (dataLines > maxTrackSamples) {
            result.error = tooManyRows();
            return result;
        }
        result.track.resize(rows);
        TrackSample *samples = result.track.data();
        forEachTask(int(chunks.size()), threads, [&](int c) { readRows(chunks[size_t(c)], map, samples); });
    }

    int linesBefore = lineOffset;
    for (const Chunk &chunk : chunks) {
        for (const SkippedRow &row : chunk.skips) {
            if (result.skippedRows++ < maxRowWarnings)
                result.warnings << skippedRowWarning(row, linesBefore, map.fieldsNeeded);
        }
        result.skippedRows += chunk.skipped - int(chunk.skips.size());
        linesBefore += chunk.lines;
    }
    if (result.skippedRows > maxRowWarnings)
        result.warnings << QStringLiteral("%1 more rows skipped").arg(result.skippedRows - maxRowWarnings);
    setTrackTimes(result.track, threads);
    return result;
}

TrackReadResult readTrackSamples(QIODevice &device, int threads)
{
    const InputFile::Contents contents = InputFile::readRest(device, InputFile::maxTrackBytes);
    if (!contents.ok()) {
        TrackReadResult refused;
        refused.error = contents.error;
        return refused;
    }
    return readTrackSamples(contents.bytes, threads);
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
