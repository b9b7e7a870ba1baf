/*
 * Keeps a cell's text and sort key in step: setMilliseconds writes both from one value, and
 * sorting compares the number, as "10:00" sorts before "9:00" as text.
 */
#include "logbook/durationitem.h"

DurationItem::DurationItem(qint64 milliseconds)
{
    setMilliseconds(milliseconds);
}

void DurationItem::setMilliseconds(qint64 milliseconds)
{
    setText(durationText(milliseconds));
    setData(Qt::UserRole, milliseconds);
}

QString DurationItem::durationText(qint64 d)
{
    const qint64 totalMinutes = d / 60000;
    // 3725000 ms is 62 whole minutes, leaving 3725 - 3720 = 5 seconds: "1:02:05".
    const qint64 seconds = d / 1000 - totalMinutes * 60;
    const QLatin1Char zero('0');
    if (d >= 3600000) {
        const qint64 hours = d / 3600000;
        return QStringLiteral("%1:%2:%3")
            .arg(hours)
            .arg(totalMinutes - hours * 60, 2, 10, zero)
            .arg(seconds, 2, 10, zero);
    }
    return QStringLiteral("%1:%2").arg(totalMinutes).arg(seconds, 2, 10, zero);
}

bool DurationItem::operator<(const QTableWidgetItem &other) const
{
    return data(Qt::UserRole).toLongLong() < other.data(Qt::UserRole).toLongLong();
}
