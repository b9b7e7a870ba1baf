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
    const void *lf = std::memchr(m_position, '\n', size_t(m_end - m_position));
    m_lineEnd = lf ? static_cast<const char *>(lf) : m_end;
    m_position = lf ? m_lineEnd + 1 : m_end;
    if (m_lineEnd > m_lineStart && m_lineEnd[-1] == '\r')
        --m_lineEnd;
    ++m_lineNumber;
    return true;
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
