#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The one text form of stored date-times: UTC, three-digit milliseconds, trailing "Z"
// (2019-05-10T12:34:56.200Z). Empty for an invalid date-time.
QString isoUtcText(const QDateTime &dateTime);

// Parses an ISO 8601 date-time with or without fractional seconds and with a zone
// designator ("Z" or an offset). Invalid QDateTime when the text does not parse.
// Always in UTC; the same result as QDateTime::fromString(text, Qt::ISODateWithMs).toUTC(),
// so a text without a zone is local time, "24:00" is midnight of the next day and the
// milliseconds are rounded from the first four fraction digits.
QDateTime parseIsoDateTime(const QString &text);
// The bytes as UTF-8. The receiver's own form (2019-05-10T12:34:56.200Z, any number of
// fraction digits) is read by hand, every other text goes to Qt.
QDateTime parseIsoDateTime(const char *text, int length);
