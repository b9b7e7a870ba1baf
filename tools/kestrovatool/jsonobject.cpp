/*
 * Builds the text of a JSON object by appending to one byte buffer. Each setter writes its key
 * through appendKey, then its value, and returns the object so that calls can be chained; json()
 * adds the braces around a copy, so more keys may follow.
 */
#include "tools/kestrovatool/jsonobject.h"

#include "tools/kestrovatool/toolnumber.h"

#include <cmath>

namespace {

void appendString(QByteArray &out, const QByteArray &utf8)
{
    out.append('"');
    for (const char c : utf8) {
        // Where char is signed, a UTF-8 byte of 0x80 or more would be negative and pass for a
        // control character; the cast keeps it above 0x20.
        const unsigned char u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.append('\\').append(c);
        } else if (u < 0x20) {
            static const char hex[] = "0123456789abcdef";
            out.append("\\u00").append(hex[u >> 4]).append(hex[u & 15]);
        } else {
            out.append(c);
        }
    }
    out.append('"');
}

} // namespace

void JsonObject::appendKey(const char *key)
{
    // An empty body means this is the first key, which takes no comma.
    if (!m_body.isEmpty())
        m_body.append(',');
    appendString(m_body, QByteArray(key));
    m_body.append(':');
}

JsonObject &JsonObject::number(const char *key, double value)
{
    appendKey(key);
    if (std::isfinite(value))
        appendReal17(m_body, value);
    else
        m_body.append("null");
    return *this;
}

JsonObject &JsonObject::boolean(const char *key, bool value)
{
    appendKey(key);
    m_body.append(value ? "true" : "false");
    return *this;
}

JsonObject &JsonObject::null(const char *key)
{
    appendKey(key);
    m_body.append("null");
    return *this;
}

JsonObject &JsonObject::text(const char *key, const QString &value)
{
    appendKey(key);
    appendString(m_body, value.toUtf8());
    return *this;
}

JsonObject &JsonObject::object(const char *key, const QByteArray &json)
{
    appendKey(key);
    m_body.append(json);
    return *this;
}

QByteArray JsonObject::json() const
{
    return '{' + m_body + '}';
}
