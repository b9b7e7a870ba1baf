#pragma once

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

// A second connection to a store's database file, for looking at it and for setting up
// faults the store must survive.
class Peek
{
public:
    explicit Peek(const QString &fileName) : m_name(QStringLiteral("peek-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(fileName);
        db.open();
    }
    ~Peek()
    {
        QSqlDatabase::database(m_name).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool exec(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        const bool ok = q.exec(sql);
        if (!ok)
            qWarning() << sql << q.lastError().text();
        return ok;
    }
    // The first column of every row, as text.
    QStringList column(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name));
        QStringList values;
        if (!q.exec(sql))
            qWarning() << sql << q.lastError().text();
        while (q.next())
            values << (q.value(0).isNull() ? QStringLiteral("<null>") : q.value(0).toString());
        return values;
    }

private:
    static inline int s_count = 0;
    QString m_name;
};
