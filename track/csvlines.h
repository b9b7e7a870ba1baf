#pragma once

#include <QByteArray>

#include <vector>

// One field of a CSV line: a view into the file's bytes, no copy.
struct CsvField
{
    const char *data = nullptr;
    int size = 0;
};

// Walks the lines of a CSV text in place: lines end in LF, CR LF or a CR alone (as files
// saved on old Macs have them), nothing is trimmed. Reads like a text stream does: a final
// line end starts no further line, an empty input has no lines, and a UTF-8 byte order mark
// at the start is not part of the first line.
class CsvLines
{
public:
    explicit CsvLines(const QByteArray &bytes);
    // The lines of [begin, end), which starts at a line's start: no byte order mark there.
    CsvLines(const char *begin, const char *end);

    // Moves to the next line; false when the input is used up.
    bool next();

    int lineNumber() const { return m_lineNumber; } // 1-based
    int lineSize() const { return int(m_lineEnd - m_lineStart); }
    // Where the line after the current one starts (the end when there is none).
    const char *rest() const { return m_position; }

    // Splits the current line on ",", keeping empty parts, into at most maxFields fields
    // (all of them when maxFields < 0). Returns the number of fields put into fields;
    // fewer than maxFields means the line has no more.
    int split(std::vector<CsvField> &fields, int maxFields = -1) const;

    // The number of lines from the current position on, as next() would walk them.
    qint64 count() const;

private:
    const char *m_position;
    const char *m_end;
    const char *m_lineStart = nullptr;
    const char *m_lineEnd = nullptr;
    const char *m_nextLf = nullptr; // the first LF at or after m_position, or m_end; null: not looked for
    int m_lineNumber = 0;
};
