/*
 * Builds the About box's rich text as one HTML string: a heading, a table with a row for each
 * library, and the credit line for the map tiles. Qt, libVLC and SQLite are asked for their
 * versions at run time, while the other versions come from macros fixed at compile time. Only the
 * version cell is escaped on its way into a row; the tile credit is inserted as it stands, so
 * markup in it takes effect.
 */
#include "app/abouttext.h"

#include <GeographicLib/Config.h>
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <qcustomplot.h>
#include <vlc/libvlc.h>

namespace {

// The SQLite the Qt driver runs, which may differ from any the build saw.
QString sqliteVersion()
{
    // A fresh UUID keeps the name apart from other connections, since addDatabase replaces an
    // existing connection of the same name.
    const QString connection = QStringLiteral("about-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString version;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT sqlite_version()")) && query.next())
                version = query.value(0).toString();
        }
    }
    // The block above has ended db and query by now; removing a connection while either still
    // refers to it makes Qt warn and leaves them unusable.
    QSqlDatabase::removeDatabase(connection);
    return version;
}

QString row(const QString &name, const QString &version, const QString &licence)
{
    // The arg overload with several strings fills the places in one pass, so a %1 inside a value
    // is not replaced again.
    return QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td></tr>")
        .arg(name, version.toHtmlEscaped(), licence);
}

} // namespace

QString aboutText(const QString &tileAttribution)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("MainWindow", text); };
    QString text = QStringLiteral("<h3>Kestrova Viewer %1</h3>").arg(QStringLiteral(KV_VERSION));
    text += QStringLiteral("<p>%1</p>").arg(tr("Views and scores GPS track logs of skydives."));
    text += QStringLiteral("<p>%1</p><table cellspacing=\"4\">").arg(tr("Built with:"));
    text += row(QStringLiteral("Qt"), QString::fromLatin1(qVersion()), tr("LGPL version 3"));
    text += row(QStringLiteral("QCustomPlot"), QStringLiteral(QCUSTOMPLOT_VERSION_STR), tr("GPL version 3"));
    text +=
        row(QStringLiteral("GeographicLib"), QStringLiteral(GEOGRAPHICLIB_VERSION_STRING), tr("MIT licence"));
    text += row(QStringLiteral("Leaflet"), QStringLiteral(KV_LEAFLET_VERSION), tr("BSD 2-clause licence"));
    text += row(QStringLiteral("libVLC"), QString::fromLatin1(libvlc_get_version()),
                tr("LGPL version 2.1 or later"));
    text += row(QStringLiteral("SQLite"), sqliteVersion(), tr("public domain"));
    text += QStringLiteral("</table>");
    text += QStringLiteral("<p>%1 %2</p>").arg(tr("Map tiles:"), tileAttribution);
    return text;
}
