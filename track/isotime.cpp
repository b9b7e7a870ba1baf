#include "track/isotime.h"

QString isoUtcText(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return QString();
    return dateTime.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QDateTime parseIsoDateTime(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

QDateTime parseIsoDateTime(const char *text, int length)
{
    return parseIsoDateTime(QString::fromLatin1(text, length));
}
