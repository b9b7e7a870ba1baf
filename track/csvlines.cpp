#include "track/csvlines.h"

#include <cstring>

CsvLines::CsvLines(const QByteArray &bytes)
    : m_position(bytes.constData()), m_end(bytes.constData() + bytes.size())
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        m_position += 3;
}

CsvLines::CsvLines(const char *begin, const char *end) : m_position(begin), m_end(end) {}

bool CsvLines::next()
{
    if (m_position >= m_end)
        return false;
    m_lineStart = m_position;
    // The LF found for an earlier line is kept: in a file of CR line ends it is far away, and
    // looking for it from every line would take time quadratic in the file's size.
    if (!m_nextLf || m_nextLf < m_position) {
        const void *lf = std::memchr(m_position, '\n', size_t(m_end - m_position));
        m_nextLf = lf ? static_cast<const char *>(lf) : m_end;
    }
    const void *cr = std::memchr(m_position, '\r', size_t(m_nextLf - m_position));
    if (cr && static_cast<const char *>(cr) + 1 != m_nextLf) {
        // A CR alone (or one at the very end) ends the line by itself.
        m_lineEnd = static_cast<const char *>(cr);
        m_position = m_lineEnd + 1;
    } else {
        m_lineEnd = cr ? static_cast<const char *>(cr) : m_nextLf;
        m_position = m_nextLf == m_end ? m_end : m_nextLf + 1;
    }
    ++m_lineNumber;
    return true;
}

qint64 CsvLines::count() const
{
    CsvLines lines = *this;
    qint64 n = 0;
    while (lines.next())
        ++n;
    return n;
}

int CsvLines::split(std::vector<CsvField> &fields, int maxFields) const
{
    fields.clear();
    const char *start = m_lineStart;
    while (maxFields < 0 || int(fields.size()) < maxFields) {
        const void *comma = std::memchr(start, ',', size_t(m_lineEnd - start));
        const char *fieldEnd = comma ? static_cast<const char *>(comma) : m_lineEnd;
        fields.push_back({start, int(fieldEnd - start)});
        if (!comma)
            break;
        start = fieldEnd + 1;
    }
    return int(fields.size());
}
