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

SqlStatement trackSearchStatement(const QString &searchText)
{
    SqlStatement statement;
    statement.text = QStringLiteral("SELECT %1 FROM files").arg(trackFields().join(QStringLiteral(", ")));
    const QStringList words = searchWords(searchText);
    QStringList conditions;
    for (const QString &word : words) {
        // SQLite's LIKE folds ASCII case itself, which is what lowering both sides would do.
        conditions.append(QStringLiteral("description LIKE ?"));
        statement.values.append(QString(QLatin1Char('%') + word + QLatin1Char('%')));
    }
    if (!conditions.isEmpty())
        statement.text += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return statement;
}
