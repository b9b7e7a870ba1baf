#include "logbook/timeitem.h"

TimeItem::TimeItem(const QDateTime &dateTime)
{
    if (dateTime.isValid())
        setText(dateTime.toLocalTime().toString(QStringLiteral("yyyy/MM/dd h:mm A")));
    setData(Qt::UserRole, dateTime);
}

TimeItem *TimeItem::fromIsoText(const QString &text)
{
    return new TimeItem(QDateTime::fromString(text, Qt::ISODateWithMs));
}

bool TimeItem::operator<(const QTableWidgetItem &other) const
{
    const QDateTime mine = data(Qt::UserRole).toDateTime();
    const QDateTime theirs = other.data(Qt::UserRole).toDateTime();
    // Unset instants first; two invalid date-times would otherwise compare by accident.
    if (!mine.isValid() || !theirs.isValid())
        return !mine.isValid() && theirs.isValid();
    return mine < theirs;
}
