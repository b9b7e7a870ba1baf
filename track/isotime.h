#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The one text form of stored date-times: UTC, three-digit milliseconds, trailing "Z"
// (2019-05-10T12:34:56.200Z). Empty for an invalid date-time.
QString isoUtcText(const QDateTime &dateTime);

// Parses an ISO 8601 date-time with or without fractional seconds and with a zone
// designator ("Z" or an offset). Invalid QDateTime when the text does not parse.
QDateTime parseIsoDateTime(const QString &text);
QDateTime parseIsoDateTime(const char *text, int length);
