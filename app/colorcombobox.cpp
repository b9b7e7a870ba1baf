/*
 * Fills a combo box with Qt's named colours and keeps each colour in its item's decoration role,
 * which both draws the swatch and holds the value that setColor searches for and color returns.
 */
#include "app/colorcombobox.h"

ColorComboBox::ColorComboBox(QWidget *parent) : QComboBox(parent)
{
    const QStringList names = QColor::colorNames();
    for (const QString &name : names)
        addItem(name);
    for (int i = 0; i < names.size(); ++i)
        setItemData(i, QColor(names[i]), Qt::DecorationRole);
}

void ColorComboBox::setColor(const QColor &color)
{
    for (int i = 0; i < count(); ++i) {
        if (itemData(i, Qt::DecorationRole).value<QColor>() == color) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

QColor ColorComboBox::color() const
{
    if (currentIndex() < 0)
        return QColor();
    return itemData(currentIndex(), Qt::DecorationRole).value<QColor>();
}

QSize ColorComboBox::minimumSizeHint() const
{
    // Zero width lets the table column, not the longest colour name, decide how wide the box
    // becomes.
    return QSize(0, QComboBox::minimumSizeHint().height());
}

QSize ColorComboBox::sizeHint() const
{
    return minimumSizeHint();
}
