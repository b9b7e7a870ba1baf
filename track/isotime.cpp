#include "track/isotime.h"

#include <QtGlobal>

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

namespace {

bool allDigits(const char *p, int count)
{
    for (int i = 0; i < count; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
    }
    return true;
}

// Reads count (at most 9) ASCII digits at p; -1 when one of them is not a digit.
int readDigits(const char *p, int count)
{
    if (!allDigits(p, count))
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 10 + (p[i] - '0');
    return value;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : days[month - 1];
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
qint64 daysFromCivil(int year, int month, int day)
{
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Milliseconds from the fraction digits the way Qt reads them: at most the first four
// digits count, rounded to whole milliseconds and held below 1000 (".1235" gives 124,
// ".9995" gives 999); further digits are ignored.
int fractionMilliseconds(const char *digits, int count)
{
    const int used = qMin(count, 4);
    const int value = readDigits(digits, used);
    static const double powersOfTen[5] = {1, 10, 100, 1000, 10000}; // what std::pow gives, exactly
    const double secondFraction = value / powersOfTen[used];
    return qMin(qRound(secondFraction * 1000.0), 999);
}

// The receiver's form only: YYYY-MM-DDTHH:MM:SS.f...Z with one or more fraction digits and
// fields in their ranges. False for anything else, which Qt then decides.
bool parseReceiverForm(const char *text, int length, qint64 &msecs)
{
    if (length < 22 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != '.' || text[length - 1] != 'Z')
        return false;
    const int year = readDigits(text, 4);
    const int month = readDigits(text + 5, 2);
    const int day = readDigits(text + 8, 2);
    const int hour = readDigits(text + 11, 2);
    const int minute = readDigits(text + 14, 2);
    const int second = readDigits(text + 17, 2);
    const int fractionDigits = length - 21;
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59 || !allDigits(text + 20, fractionDigits))
        return false;
    if (day > daysInMonth(year, month))
        return false;
    const qint64 seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    msecs = seconds * 1000 + fractionMilliseconds(text + 20, fractionDigits);
    return true;
}

} // namespace

QDateTime parseIsoDateTime(const char *text, int length)
{
    if (length <= 0)
        return QDateTime();
    qint64 msecs = 0;
    if (parseReceiverForm(text, length, msecs))
        return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
    return parseIsoDateTime(QString::fromUtf8(text, length));
}
