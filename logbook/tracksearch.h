#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// A statement text and the values bound to its placeholders, in order.
struct SqlStatement
{
    QString text;
    QVariantList values;
};

// The fields of a logbook row in the table's order.
const QStringList &trackFields();

// The words of a search text: split at every single whitespace character, empty pieces
// kept (two blanks in a row give an empty word, which matches every description).
QStringList searchWords(const QString &searchText);

// Selects every field of the rows whose description contains every word of the search
// text. The words are bound values; "%" and "_" in them act as LIKE wildcards, and ASCII
// letters match regardless of case. No filter for an empty text.
SqlStatement trackSearchStatement(const QString &searchText);
