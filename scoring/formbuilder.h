#pragma once

// Small constructors for the scoring forms, which build their layouts in code with the object
// names that tests and style sheets find them by.
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

namespace FormBuilder {

template <typename T> T *named(T *object, const char *objectName)
{
    object->setObjectName(QLatin1String(objectName));
    return object;
}

inline QLabel *label(const QString &text, const char *objectName)
{
    return named(new QLabel(text), objectName);
}

inline QLineEdit *lineEdit(const char *objectName, bool readOnly = false)
{
    QLineEdit *edit = named(new QLineEdit, objectName);
    edit->setReadOnly(readOnly);
    return edit;
}

inline QGroupBox *groupBox(const QString &title, const char *objectName)
{
    return named(new QGroupBox(title), objectName);
}

inline QPushButton *pushButton(const QString &text, const char *objectName, bool enabled = true)
{
    QPushButton *button = named(new QPushButton(text), objectName);
    button->setEnabled(enabled);
    return button;
}

// "Actual" and "Optimal": which track the form scores.
inline QPushButton *trackButton(const QString &text, const char *objectName, bool checked, bool enabled)
{
    QPushButton *button = pushButton(text, objectName, enabled);
    button->setCheckable(true);
    button->setChecked(checked);
    return button;
}

// The button that lets the next press on the map pick a position.
QToolButton *globeButton(const char *objectName);

// One row of a grid: a label, the field it names, and the field's unit label.
struct GridRow
{
    QWidget *label;
    QWidget *field;
    QWidget *units;
};

// The rows one below the other, from the grid's top.
inline void addRows(QGridLayout *grid, const QVector<GridRow> &rows)
{
    int r = 0;
    for (const GridRow &row : rows) {
        grid->addWidget(row.label, r, 0);
        grid->addWidget(row.field, r, 1);
        grid->addWidget(row.units, r, 2);
        ++r;
    }
}

inline QSpacerItem *horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

inline QSpacerItem *verticalSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

} // namespace FormBuilder
