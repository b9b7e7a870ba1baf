#pragma once

#include <QByteArray>
#include <QString>

// One JSON object written key by key, in the order of the calls: the tool's results have a
// fixed key order that scripts may rely on.
class JsonObject
{
public:
    // 17 significant digits; null for a not-a-number or an infinity, which JSON cannot hold.
    JsonObject &number(const char *key, double value);
    JsonObject &boolean(const char *key, bool value);
    JsonObject &null(const char *key);
    JsonObject &text(const char *key, const QString &value);
    // An object already written, e.g. another JsonObject's json().
    JsonObject &object(const char *key, const QByteArray &json);

    // The object's text, "{...}" without a line end.
    QByteArray json() const;

private:
    void appendKey(const char *key);
    QByteArray m_body;
};
