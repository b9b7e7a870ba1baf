/*
 * Fills the files table through one prepared insert on the store's own named connection, so the
 * store must already be open. The values derive from the row index alone, so repeated runs give
 * the same rows.
 */
#include "logbookrows.h"

#include "logbook/trackstore.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>

bool insertLogbookRows(TrackStore &store, int count)
{
    QSqlDatabase db = QSqlDatabase::database(store.connectionName());
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "INSERT INTO files (file_name, description, start_time, duration, sample_period, min_lat, "
        "max_lat, "
        "min_lon, max_lon, import_time, exit, ground, course, wind_e, wind_n, t_min, t_max) "
        "VALUES (?, ?, ?, ?, 200, 471000000, 472000000, 85000000, 86000000, ?, ?, ?, ?, ?, ?, ?, ?)"));
    bool ok = true;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Md5).toHex());
        // The day stays within 01 to 28: row 27 gets the 28th, row 28 the 1st again.
        const QString time =
            QStringLiteral("2019-05-%1T12:00:00.000Z").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
        // Bound by position, so these twelve values must keep the order of the twelve question
        // marks.
        for (const QVariant &v :
             QVariantList{name, QStringLiteral("Jump %1 at the dropzone.csv").arg(i), time, 300000 + i, time,
                          time, QString::number(400 + i % 50, 'f', 3), QString::number(i % 360, 'f', 5),
                          QStringLiteral("1.50"), QStringLiteral("-2.25"), time, time})
            insert.addBindValue(v);
        ok = insert.exec() && ok;
    }
    // Commits even after a failed insert, keeping the rows that went in.
    return db.commit() && ok;
}
