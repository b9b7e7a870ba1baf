#pragma once

#include <QColor>
#include <QComboBox>

// A colour picker narrow enough for a table cell: the standard named colours in the
// toolkit's order, each item showing its name and a swatch of the colour.
class ColorComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColorComboBox(QWidget *parent = nullptr);

    // Selects the first item of exactly this colour; a colour without a name selects nothing.
    void setColor(const QColor &color);
    // The current item's colour, or an invalid colour when nothing is selected.
    QColor color() const;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;
};
