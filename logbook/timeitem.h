#pragma once

#include <QDateTime>
#include <QTableWidgetItem>

// A logbook cell holding an instant: shown in local time as "yyyy/MM/dd h:mm A", sorted by
// the instant it holds as user-role data. A text that is not an ISO 8601 date-time gives an
// empty cell that sorts before every instant.
//
// Parsing and the conversion to local time (a time-zone lookup) are done when the cell is
// first shown or compared: a large logbook shows only a few of its cells at once, and is
// sorted by one column only.
class TimeItem : public QTableWidgetItem
{
public:
    // ISO 8601 text, with or without milliseconds.
    explicit TimeItem(const QString &isoText = QString());
    // A new instant for a cell in use; the caller tells the table to repaint it.
    void setIsoText(const QString &isoText);

    QVariant data(int role) const override;
    bool operator<(const QTableWidgetItem &other) const override;

private:
    const QDateTime &dateTime() const;

    QString m_isoText;
    mutable QDateTime m_dateTime;
    mutable QString m_text;
    mutable bool m_parsed = false;
    mutable bool m_hasText = false;
};
