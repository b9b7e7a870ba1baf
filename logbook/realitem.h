#pragma once

#include <QTableWidgetItem>

// A logbook cell holding a number as text: shown as it is, sorted by its value (text that is
// not a number sorts as 0).
class RealItem : public QTableWidgetItem
{
public:
    explicit RealItem(const QString &text = QString());

    bool operator<(const QTableWidgetItem &other) const override;
};
