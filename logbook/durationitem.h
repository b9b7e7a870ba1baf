#pragma once

#include <QTableWidgetItem>

// A logbook cell holding a duration in milliseconds: shown as "h:mm:ss" from one hour on,
// else "m:ss"; sorted by the milliseconds it holds as user-role data.
class DurationItem : public QTableWidgetItem
{
public:
    explicit DurationItem(qint64 milliseconds = 0);
    void setMilliseconds(qint64 milliseconds);

    static QString durationText(qint64 milliseconds);

    bool operator<(const QTableWidgetItem &other) const override;
};
