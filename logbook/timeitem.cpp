/*
 * Turns ISO text into a table cell in two lazy steps, each kept with its own flag: the text is
 * parsed for sorting or display, and the local-time string is built from that for display alone.
 */
#include "logbook/timeitem.h"

TimeItem::TimeItem(const QString &isoText) : m_isoText(isoText) {}

void TimeItem::setIsoText(const QString &isoText)
{
    m_isoText = isoText;
    m_parsed = false;
    m_hasText = false;
}

const QDateTime &TimeItem::dateTime() const
{
    // The flag, not the validity of the result, ends the parsing, so a text that gives no date is
    // not parsed again.
    if (!m_parsed) {
        m_dateTime = QDateTime::fromString(m_isoText, Qt::ISODateWithMs);
        m_parsed = true;
    }
    return m_dateTime;
}

QVariant TimeItem::data(int role) const
{
    if (role == Qt::UserRole)
        return dateTime();
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QTableWidgetItem::data(role);
    if (!m_hasText) {
        m_text = dateTime().isValid() ? dateTime().toLocalTime().toString(QStringLiteral("yyyy/MM/dd h:mm A"))
                                      : QString();
        m_hasText = true;
    }
    return m_text;
}

bool TimeItem::operator<(const QTableWidgetItem &other) const
{
    const auto *time = dynamic_cast<const TimeItem *>(&other);
    const QDateTime mine = dateTime();
    const QDateTime theirs = time ? time->dateTime() : other.data(Qt::UserRole).toDateTime();
    // Unset instants first; two invalid date-times would otherwise compare by accident.
    if (!mine.isValid() || !theirs.isValid())
        return !mine.isValid() && theirs.isValid();
    return mine < theirs;
}
