#include "track/isotime.h"

#include <cstdio>

// Formatted by the C library: QDateTime::toString() writes the system locale's digits
// (a stored time must read the same on every machine), and this is also much faster.
QString isoUtcText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    const QDateTime utc = dateTime.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    char text[48];
    const int length =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", date.year(), date.month(),
                      date.day(), time.hour(), time.minute(), time.second(), time.msec());
    return QString::fromLatin1(text, length);
}

QDateTime parseIsoDateTime(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QDateTime parseIsoDateTime(const char *text, int length)
{
    return parseIsoDateTime(QString::fromLatin1(text, length));
}
