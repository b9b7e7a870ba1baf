#pragma once

#include <QDateTime>
#include <QTableWidgetItem>

// A logbook cell holding an instant: shown in local time as "yyyy/MM/dd h:mm A", sorted by
// the instant it holds as user-role data. A text that is not an ISO 8601 date-time gives an
// empty cell that sorts before every instant.
class TimeItem : public QTableWidgetItem
{
public:
    explicit TimeItem(const QDateTime &dateTime);
    // Parses ISO 8601 text, with or without milliseconds.
    static TimeItem *fromIsoText(const QString &text);

    bool operator<(const QTableWidgetItem &other) const override;
};
