#include "logbook/tracksearch.h"

const QStringList &trackFields()
{
    static const QStringList fields{
        QStringLiteral("id"),         QStringLiteral("file_name"),   QStringLiteral("description"),
        QStringLiteral("start_time"), QStringLiteral("duration"),    QStringLiteral("sample_period"),
        QStringLiteral("min_lat"),    QStringLiteral("max_lat"),     QStringLiteral("min_lon"),
        QStringLiteral("max_lon"),    QStringLiteral("import_time"), QStringLiteral("exit"),
        QStringLiteral("ground"),     QStringLiteral("course"),      QStringLiteral("wind_e"),
        QStringLiteral("wind_n"),     QStringLiteral("t_min"),       QStringLiteral("t_max")};
    return fields;
}

QStringList searchWords(const QString &searchText)
{
    QStringList words;
    if (searchText.isEmpty())
        return words;
    int begin = 0;
    for (int i = 0; i < searchText.size(); ++i) {
        if (searchText.at(i).isSpace()) {
            words.append(searchText.mid(begin, i - begin));
            begin = i + 1;
        }
    }
    words.append(searchText.mid(begin));
    return words;
}

namespace {

// "c1 AND c2 AND ... AND cn" nests one level per condition in SQLite, which refuses
// expressions deeper than 1000; halves in parentheses keep the depth logarithmic.
QString allOf(const QStringList &conditions, int begin, int end)
{
    if (end - begin == 1)
        return conditions.at(begin);
    const int middle = begin + (end - begin) / 2;
    return QLatin1Char('(') + allOf(conditions, begin, middle) + QStringLiteral(" AND ") +
           allOf(conditions, middle, end) + QLatin1Char(')');
}

} // namespace

SqlStatement trackSearchStatement(const QString &searchText)
{
    SqlStatement statement;
    statement.text = QStringLiteral("SELECT %1 FROM files").arg(trackFields().join(QStringLiteral(", ")));
    QStringList words = searchWords(searchText);
    // A word given twice selects nothing more; once is enough for the bound values' limit.
    words.removeDuplicates();
    QStringList conditions;
    for (const QString &word : words) {
        // SQLite's LIKE folds ASCII case itself, which is what lowering both sides would do.
        conditions.append(QStringLiteral("description LIKE ?"));
        statement.values.append(QString(QLatin1Char('%') + word + QLatin1Char('%')));
    }
    if (!conditions.isEmpty())
        statement.text += QStringLiteral(" WHERE ") + allOf(conditions, 0, conditions.size());
    return statement;
}
