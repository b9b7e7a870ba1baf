#include "logbook/realitem.h"

RealItem::RealItem(const QString &text) : QTableWidgetItem(text) {}

bool RealItem::operator<(const QTableWidgetItem &other) const
{
    // QString::toDouble reads the C locale and gives 0 for anything else.
    return text().toDouble() < other.text().toDouble();
}
