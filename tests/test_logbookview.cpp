// The logbook view on a real logbook: its columns and their texts, sorting by value, the
// search with text that looks like SQL, in-place edits, double-click, selection and Escape.
#include "app/mainwindow.h"
#include "logbook/logbookview.h"
#include "logbooktesting.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <time.h>

using Fields = QVariantMap;
Q_DECLARE_METATYPE(Fields)

namespace {

// Base time of the imported tracks. importTrack moves it on by 100 seconds per row, so a track of
// 12 rows is based on 12:54:00 and one of 10 rows on 12:50:40.
const QDateTime Start(QDate(2019, 5, 10), QTime(12, 34, 0), Qt::UTC);

// The descriptions the search cases look through: quotes, wildcards and a statement fragment.
QStringList searchedDescriptions()
{
    // The entries work in pairs and traps: two hold "jump" in different case, two differ only in
    // the character between a and b, and the last would end a quoted string and start a second
    // statement if a search word were pasted into the SQL.
    return {"Tom's jump.csv",
            "Sunset JUMP.csv",
            "100% vertical.csv",
            "a_b test.csv",
            "axb test.csv",
            "The \"big\" way.csv",
            "x'); DROP TABLE files; --.csv"};
}

} // namespace

// Each case drives a real main window on a logbook in a temporary directory. The cases put tracks
// in through insertRow or importTrack, act on the table, the search box or the window, then read
// back cells, store values or recorded boxes. QtTest runs the private slots, feeding a case from
// the slot of the same name ending in _data; the helpers are plain private methods so that they
// are not run as cases.
class TestLogbookView : public QObject
{
    Q_OBJECT

public:
    // Two hours east of UTC, so that the shown times must have been converted.
    static void initMain()
    {
        // POSIX counts the offset westwards, so the minus sign means two hours east: 12:34 UTC is
        // shown as 2:34 PM. tzset makes the C library read the changed variable.
        qputenv("TZ", "KVT-2");
        tzset();
    }

private slots:
    // QtTest calls init before and cleanup after each case, and for a case with data once per data
    // row, so no row sees the tracks, search text or sort order of the one before.
    void init();
    void cleanup();

    void formAndColumns();
    void cellTexts_data();
    void cellTexts();
    void sortsByValue_data();
    void sortsByValue();
    void searchWordsAreData_data();
    void searchWordsAreData();
    void failingSelectShowsBoxAndNoRows();
    void rebuiltRowsShowOnlyTheirOwnValues();
    void rebuildClosesOpenEditor();
    void rebuildMatchesFreshFill_data();
    void rebuildMatchesFreshFill();
    void editsReachTheStore_data();
    void editsReachTheStore();
    void checkBoxShowsTrack();
    void doubleClickLoads_data();
    void doubleClickLoads();
    void escapeClearsSearch();
    void selectionEnablesDelete();
    void unitsInHeadersAndCells();
    void columnsFitTheirContents();

private:
    void insertRow(const Fields &fields);
    QString importTrack(const QString &fileName, int rows);
    int rowOf(const QString &trackName) const;
    QStringList columnTexts(int column) const;
    QStringList tableSnapshot() const;
    void showView();

    // The next init replaces it, which removes the old directory. By then cleanup has deleted the
    // window that had its logbook there.
    QScopedPointer<QTemporaryDir> m_base;
    // Lives longer than the window: closing it may commit an open edit, which may show a box.
    QScopedPointer<BoxAnswerer> m_answerer;
    // Owned by the test and deleted in cleanup.
    MainWindow *m_window = nullptr;
    // The view, the table and the search box are found inside the window and go with it; after
    // cleanup these three pointers dangle until the next init sets them.
    LogbookView *m_view = nullptr;
    QTableWidget *m_table = nullptr;
    QLineEdit *m_search = nullptr;
};

// The order matters: the directory comes first because the logbook is made in it, and the answerer
// stands ready before the window that may show a box. A failed check returns at once and leaves
// the later members as they were.
void TestLogbookView::init()
{
    m_base.reset(new QTemporaryDir);
    QVERIFY(m_base->isValid());
    m_answerer.reset(new BoxAnswerer);
    m_window = windowOnLogbook(*m_base);
    m_view = m_window->findChild<LogbookView *>();
    QVERIFY(m_view);
    m_table = m_view->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    m_search = m_view->findChild<QLineEdit *>(QStringLiteral("searchEdit"));
    QVERIFY(m_table && m_search);
    // The cases below read metres; unitsInHeadersAndCells switches to feet and miles.
    m_window->setUnitSystem(Metric);
}

void TestLogbookView::cleanup()
{
    delete m_window;
    // Null again, so that a cleanup after an init that stopped before making a window deletes
    // nothing.
    m_window = nullptr;
}

// A row written straight into the logbook; the view is rebuilt to show it.
void TestLogbookView::insertRow(const Fields &fields)
{
    // The store's own connection, looked up by name, so the row lands in the very database the
    // view selects from.
    QSqlQuery query(QSqlDatabase::database(m_window->trackStore().connectionName()));
    // The map hands out its keys sorted, and this one list sets both the column order and the
    // binding order below. For a file name and a description the statement is INSERT INTO files
    // (description,file_name) VALUES (?,?). Column names go into the text as they are; values are
    // bound, so quotes in them need no escaping.
    const QStringList columns = fields.keys();
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks.append(QStringLiteral("?"));
    // A failed check in a helper returns from the helper alone: the calling case is marked as
    // failed but runs on with its next line.
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO files (%1) VALUES (%2)")
                              .arg(columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')))));
    for (const QString &column : columns)
        query.addBindValue(fields.value(column));
    QVERIFY(query.exec());
    m_view->updateView();
}

// Writes a ground track of the given number of rows below the temporary directory, imports it and
// returns the MD5 of its bytes, which is the name the logbook knows the track by. The file name
// becomes its description, and the latest import is the current track. Returns an empty string if
// the file could not be written.
QString TestLogbookView::importTrack(const QString &fileName, int rows)
{
    // The row count alone sets the start and the length, so two tracks in one case need different
    // counts. With equal counts the bytes, and with them the names, would be the same.
    const QByteArray csv = groundTrackCsv(Start.addSecs(rows * 100), rows);
    const QString path = QDir(m_base->path()).filePath(QStringLiteral("in/") + fileName);
    if (!writeFile(path, csv))
        return QString();
    m_window->importFile(path);
    return md5(csv);
}

// Finds a track by the file name column, which is hidden but filled. Rows move with sorting and
// rebuilding, so callers look the row up again after each change instead of keeping a number. The
// result is -1 for a track not in the table, and callers pass it straight to item(), so the track
// has to be listed.
int TestLogbookView::rowOf(const QString &trackName) const
{
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->item(row, LogbookView::ColumnFileName)->text() == trackName)
            return row;
    return -1;
}

// Reads one column from top to bottom as it is shown now, so on the description column it gives
// the sort order of the rows. Each row must have an item in that column.
QStringList TestLogbookView::columnTexts(int column) const
{
    QStringList texts;
    for (int row = 0; row < m_table->rowCount(); ++row)
        texts.append(m_table->item(row, column)->text());
    return texts;
}

// Every cell of every row, top to bottom: text, check state, icon and flags.
QStringList TestLogbookView::tableSnapshot() const
{
    // One string per row, hidden columns included, so two tables compare equal only if their rows
    // are also in the same order.
    QStringList rows;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < m_table->columnCount(); ++column) {
            const QTableWidgetItem *item = m_table->item(row, column);
            // An unchecked cell without an icon that shows 0:00 starts with 0:00|0|1, followed by
            // its flags. A cell without an item gets a text of its own, so a missing item differs
            // from an empty one.
            cells.append(item ? QStringLiteral("%1|%2|%3|%4")
                                    .arg(item->text())
                                    .arg(item->checkState())
                                    .arg(item->icon().isNull())
                                    .arg(int(item->flags()))
                              : QStringLiteral("(none)"));
        }
        rows.append(cells.join(QLatin1Char(';')));
    }
    return rows;
}

// For the cases that need real geometry, focus or an open editor; the others work on a window that
// was never shown. The docks are set before the window is shown, so the unwanted ones do not
// appear even briefly.
void TestLogbookView::showView()
{
    // Only the logbook: the other docks (the map's web engine above all) have nothing to do here.
    for (QDockWidget *dock : m_window->findChildren<QDockWidget *>())
        dock->setVisible(dock->objectName() == QLatin1String("logbookView"));
    m_window->action(QStringLiteral("actionShowLogbookView"))->setChecked(true);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QVERIFY(m_view->isVisible());
}

void TestLogbookView::formAndColumns()
{
    QCOMPARE(m_search->placeholderText(), QStringLiteral("Search"));
    // Double-click is not among the triggers, because a double-click on a row loads its track (see
    // doubleClickLoads).
    QCOMPARE(m_table->editTriggers(), QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    QCOMPARE(m_table->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(m_table->selectionMode(), QAbstractItemView::ExtendedSelection);
    QVERIFY(m_table->horizontalHeader()->isSortIndicatorShown());
    QVERIFY(m_table->horizontalHeader()->sectionsClickable());
    QVERIFY(!m_table->verticalHeader()->isVisible());

    // One row with little more than a name is enough: the flags checked below are there even where
    // a cell has no value.
    insertRow({{"file_name", QString(32, QLatin1Char('a'))}, {"description", "one.csv"}});
    QCOMPARE(m_table->columnCount(), 20);
    QCOMPARE(m_table->rowCount(), 1);
    const QStringList headers{"",
                              "",
                              "ID",
                              "File Name",
                              "Description",
                              "Start Time",
                              "Duration",
                              "Sample Period (ms)",
                              "Minimum Latitude (deg)",
                              "Maximum Latitude (deg)",
                              "Minimum Longitude (deg)",
                              "Maximum Longitude (deg)",
                              "Import Time",
                              "Exit Time",
                              "Ground Elevation (m)",
                              "Course Angle (deg)",
                              "Wind Speed (km/h)",
                              "Wind Direction (deg)",
                              "Range Lower",
                              "Range Upper"};
    // Hidden columns still have items. The file name, column 3, is how rowOf and the selection
    // case tell the tracks apart.
    const QList<int> hidden{1, 2, 3, 8, 9, 10, 11, 15, 18, 19};
    // Description, ground elevation, wind speed and wind direction: the same four that
    // editsReachTheStore types into.
    const QList<int> editable{4, 14, 16, 17};
    for (int column = 0; column < 20; ++column) {
        QCOMPARE(m_table->horizontalHeaderItem(column)->text(), headers[column]);
        QCOMPARE(m_table->isColumnHidden(column), hidden.contains(column));
        const Qt::ItemFlags flags = m_table->item(0, column)->flags();
        QCOMPARE(bool(flags & Qt::ItemIsEditable), editable.contains(column));
    }
    QVERIFY(m_table->item(0, LogbookView::ColumnShown)->flags() & Qt::ItemIsUserCheckable);
    QCOMPARE(m_table->item(0, LogbookView::ColumnShown)->checkState(), Qt::Unchecked);
    const int narrow = m_table->horizontalHeader()->minimumSectionSize();
    // Pins the width in pixels as well, so a change of the header's minimum shows up here. Fixed
    // mode keeps the user from dragging this column.
    QCOMPARE(narrow, 23);
    QCOMPARE(m_table->columnWidth(LogbookView::ColumnCurrent), narrow);
    QCOMPARE(m_table->horizontalHeader()->sectionResizeMode(LogbookView::ColumnCurrent), QHeaderView::Fixed);
}

void TestLogbookView::cellTexts_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");

    QTest::newRow("one hour") << Fields{{"duration", 3600000}} << int(LogbookView::ColumnDuration)
                              << "1:00:00";
    // One millisecond short of an hour: part seconds are cut off, since rounding would give
    // 1:00:00. Below an hour the hours field is left out.
    QTest::newRow("just below an hour")
        << Fields{{"duration", 3599999}} << int(LogbookView::ColumnDuration) << "59:59";
    // 3725000 ms are 3725 s, that is 3600 + 2 * 60 + 5. Minutes after an hour get two digits.
    QTest::newRow("hours, minutes, seconds")
        << Fields{{"duration", 3725000}} << int(LogbookView::ColumnDuration) << "1:02:05";
    QTest::newRow("minutes and seconds")
        << Fields{{"duration", 83000}} << int(LogbookView::ColumnDuration) << "1:23";
    // 12:34:56 UTC is 14:34:56 two hours east; the seconds are dropped, not rounded up to 2:35.
    QTest::newRow("start time in local time") << Fields{{"start_time", "2019-05-10T12:34:56.789Z"}}
                                              << int(LogbookView::ColumnStartTime) << "2019/05/10 2:34 PM";
    // 07:05 UTC is 9:05 local: the hour has no leading zero, the minute has.
    QTest::newRow("exit before noon") << Fields{{"exit", "2019-05-10T07:05:00.000Z"}}
                                      << int(LogbookView::ColumnExit) << "2019/05/10 9:05 AM";
    QTest::newRow("time not set") << Fields{} << int(LogbookView::ColumnImportTime) << "";
    QTest::newRow("sample period as stored")
        << Fields{{"sample_period", 200}} << int(LogbookView::ColumnSamplePeriod) << "200";
    QTest::newRow("ground, 3 decimals")
        << Fields{{"ground", "123.4"}} << int(LogbookView::ColumnGround) << "123.400";
    QTest::newRow("ground not set") << Fields{} << int(LogbookView::ColumnGround) << "";
    QTest::newRow("course, 5 decimals")
        << Fields{{"course", "12.5"}} << int(LogbookView::ColumnCourse) << "12.50000";
    // The parts are metres per second: the root of 9 + 16 is 5 m/s, times 3.6 is 18 km/h.
    QTest::newRow("wind speed in km/h")
        << Fields{{"wind_e", "-3.00"}, {"wind_n", "-4.00"}} << int(LogbookView::ColumnWindSpeed) << "18.00";
    // The direction is where the wind comes from. Parts of -3 east and -4 north blow to the
    // south-west, so it comes from atan2(3, 4) = 36.8699 degrees.
    QTest::newRow("wind from north-north-east") << Fields{{"wind_e", "-3.00"}, {"wind_n", "-4.00"}}
                                                << int(LogbookView::ColumnWindDirection) << "36.86990";
    // Due north has to read 0, neither 360 nor a negative zero.
    QTest::newRow("wind from due north") << Fields{{"wind_e", "0.00"}, {"wind_n", "-5.00"}}
                                         << int(LogbookView::ColumnWindDirection) << "0.00000";
    // Blowing east means coming from the west; atan2(-5, 0) gives -90, which has to be brought
    // into the range from 0 as 270.
    QTest::newRow("wind from the west") << Fields{{"wind_e", "5.00"}, {"wind_n", "0.00"}}
                                        << int(LogbookView::ColumnWindDirection) << "270.00000";
    // Only one part is set: without both there is no speed, and the cell stays empty instead of
    // taking the missing part as 0.
    QTest::newRow("wind not set") << Fields{{"wind_e", "5.00"}} << int(LogbookView::ColumnWindSpeed) << "";
}

void TestLogbookView::cellTexts()
{
    QFETCH(Fields, fields);
    QFETCH(int, column);
    QFETCH(QString, text);
    // Each row needs a file name; 32 letters have the length of the MD5 names that imported tracks
    // get.
    fields.insert(QStringLiteral("file_name"), QString(32, QLatin1Char('b')));
    insertRow(fields);
    QCOMPARE(m_table->rowCount(), 1);
    QCOMPARE(m_table->item(0, column)->text(), text);
}

void TestLogbookView::sortsByValue_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariantList>("values"); // of rows "0", "1", "2"
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("ascending"); // descriptions from top to bottom

    // Text order would put 1:00:00 before 9:59.
    QTest::newRow("duration") << "duration" << QVariantList{3600000, 599000, 83000}
                              << int(LogbookView::ColumnDuration) << QStringList{"2", "1", "0"};
    // Text order would put 10:00 before 9:00 and the day before last.
    QTest::newRow("start time") << "start_time"
                                << QVariantList{"2019-05-10T08:00:00.000Z", "2019-05-10T07:00:00.000Z",
                                                "2019-05-09T21:00:00.000Z"}
                                << int(LogbookView::ColumnStartTime) << QStringList{"2", "1", "0"};
    // As texts these would sort 1000, 200, 50, just the reverse of the order by number.
    QTest::newRow("sample period") << "sample_period" << QVariantList{1000, 200, 50}
                                   << int(LogbookView::ColumnSamplePeriod) << QStringList{"2", "1", "0"};
    // An unset ground sorts as 0, between -5 and 10, although its cell is empty.
    QTest::newRow("ground, negative and unset")
        << "ground" << QVariantList{"10", "-5", QVariant()} << int(LogbookView::ColumnGround)
        << QStringList{"1", "2", "0"};
    // A time that cannot be read is not an error: its row sorts before the readable ones.
    QTest::newRow("unreadable exit first")
        << "exit" << QVariantList{"2019-05-10T08:00:00.000Z", "junk", "2019-05-10T07:00:00.000Z"}
        << int(LogbookView::ColumnExit) << QStringList{"1", "2", "0"};
}

// The description holds the number of the row as inserted, so the description column read from top
// to bottom gives the order the sorting made.
void TestLogbookView::sortsByValue()
{
    QFETCH(QString, field);
    QFETCH(QVariantList, values);
    QFETCH(int, column);
    QFETCH(QStringList, ascending);
    for (int i = 0; i < values.size(); ++i)
        insertRow({{"file_name", QString(32, QLatin1Char('0' + i))},
                   {"description", QString::number(i)},
                   {field, values[i]}});
    // A click on the header sorts ascending, a second one descending.
    QHeaderView *header = m_table->horizontalHeader();
    // The middle of the section in the coordinates of the header's viewport, where the click is
    // sent; the column must be a shown one to have a width to hit.
    const QPoint section(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                         header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    QCOMPARE(header->sortIndicatorSection(), column);
    QCOMPARE(columnTexts(LogbookView::ColumnDescription), ascending);
    // A rebuild keeps the order the user chose last.
    m_view->updateView();
    QCOMPARE(columnTexts(LogbookView::ColumnDescription), ascending);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, section);
    // Reversing the expected list is right only because the three values of each data row differ;
    // equal values need not change places in the other order.
    std::reverse(ascending.begin(), ascending.end());
    QCOMPARE(columnTexts(LogbookView::ColumnDescription), ascending);
    m_view->updateView();
    QCOMPARE(columnTexts(LogbookView::ColumnDescription), ascending);
}

void TestLogbookView::searchWordsAreData_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");

    const QStringList all = searchedDescriptions();
    QTest::newRow("empty lists every track") << "" << all;
    // Matches "jump" as well as "JUMP"; the next row needs both of its words and so finds one of
    // the two.
    QTest::newRow("ignores case") << "JUMP" << QStringList{"Tom's jump.csv", "Sunset JUMP.csv"};
    QTest::newRow("two words") << "sunset jump" << QStringList{"Sunset JUMP.csv"};
    QTest::newRow("two blanks as one") << "sunset  jump" << QStringList{"Sunset JUMP.csv"};
    QTest::newRow("apostrophe") << "'" << QStringList{"Tom's jump.csv", "x'); DROP TABLE files; --.csv"};
    QTest::newRow("word with apostrophe") << "tom's" << QStringList{"Tom's jump.csv"};
    QTest::newRow("double quotes") << "\"big\"" << QStringList{"The \"big\" way.csv"};
    // The percent sign stands for any run of characters, here for the "% " between 100 and v.
    QTest::newRow("percent is a wildcard") << "100%v" << QStringList{"100% vertical.csv"};
    // If the underscore were taken literally, only the first of the two would be found.
    QTest::newRow("underscore is a wildcard") << "a_b" << QStringList{"a_b test.csv", "axb test.csv"};
    QTest::newRow("statement fragment")
        << "'); DROP TABLE files; --" << QStringList{"x'); DROP TABLE files; --.csv"};
    // If the apostrophe ended the pattern, '1'='1' would hold for each row and the list would be
    // full. Taken as text it matches nothing.
    QTest::newRow("closing the pattern") << "%' OR '1'='1" << QStringList{};
    QTest::newRow("nothing found") << "parachute" << QStringList{};
}

void TestLogbookView::searchWordsAreData()
{
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    const QStringList all = searchedDescriptions();
    for (int i = 0; i < all.size(); ++i)
        insertRow({{"file_name", QString(32, QLatin1Char('a' + i))}, {"description", all[i]}});

    m_search->setText(search); // each change of the text rebuilds the table
    // Both lists are sorted before they are compared: this case is about which tracks are found,
    // not their order.
    QStringList shown = columnTexts(LogbookView::ColumnDescription);
    shown.sort();
    found.sort();
    QCOMPARE(shown, found);
    // A failing select also leaves an empty table, but shows a box. Without this check the rows
    // that expect nothing would pass on a broken statement.
    QVERIFY(m_answerer->boxes.isEmpty());

    // The full count after the search shows that the table files is still there, also after the
    // search that holds a DROP TABLE.
    m_search->clear();
    QCOMPARE(m_table->rowCount(), all.size());
}

void TestLogbookView::failingSelectShowsBoxAndNoRows()
{
    insertRow({{"file_name", QString(32, QLatin1Char('c'))}, {"description", "one.csv"}});
    // Dropped over the store's own connection, so the next select of the view has to fail. The row
    // inserted before gives the view something it must clear away.
    QSqlQuery drop(QSqlDatabase::database(m_window->trackStore().connectionName()));
    QVERIFY(drop.exec(QStringLiteral("DROP TABLE files")));

    m_view->updateView();
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Query failed"));
    // The message has to name what is missing, so the user can tell what failed.
    QVERIFY(m_answerer->boxes[0].text.contains(QStringLiteral("files")));
    QCOMPARE(m_table->rowCount(), 0);
    // Only the rows go; the columns and their headers stay for the next rebuild.
    QCOMPARE(m_table->columnCount(), 20);
}

// A rebuild writes every cell anew, also into the cells of a row that showed another track.
void TestLogbookView::rebuiltRowsShowOnlyTheirOwnValues()
{
    // Fills nearly all the fields the columns are made from, so that a value left behind in any of
    // them would show up in the bare row later.
    insertRow({{"file_name", QString(32, QLatin1Char('a'))},
               {"description", "full.csv"},
               {"start_time", "2019-05-10T12:34:56.789Z"},
               {"duration", 83000},
               {"sample_period", 200},
               {"import_time", "2019-05-11T08:00:00.000Z"},
               {"exit", "2019-05-10T12:35:00.000Z"},
               {"ground", "123.4"},
               {"course", "12.5"},
               {"wind_e", "-3.00"},
               {"wind_n", "-4.00"},
               {"t_min", "2019-05-10T12:35:10.000Z"},
               {"t_max", "2019-05-10T12:36:10.000Z"}});
    insertRow({{"file_name", QString(32, QLatin1Char('b'))}, {"description", "bare.csv"}});
    // Starts at the description, leaving out the icon, the check box and the two name columns
    // before it. Index 0 is therefore the description, and mid(1, 3) below is start time, duration
    // and sample period.
    const auto rowTexts = [this](int row) {
        QStringList texts;
        for (int column = LogbookView::ColumnDescription; column < LogbookView::ColumnCount; ++column)
            texts.append(m_table->item(row, column)->text());
        return texts;
    };
    const QStringList full = rowTexts(0);
    const QStringList bare = rowTexts(1);
    QCOMPARE(full.mid(1, 3), (QStringList{"2019/05/10 2:34 PM", "1:23", "200"}));
    // An unset duration reads 0:00, while an unset time or sample period leaves its cell empty.
    QCOMPARE(bare.mid(1, 3), (QStringList{"", "0:00", ""}));

    // The bare track moves into row 0, where the full one was: its empty cells must not keep the
    // old texts.
    m_search->setText(QStringLiteral("bare"));
    QCOMPARE(m_table->rowCount(), 1);
    QCOMPARE(rowTexts(0), bare);
    // Sorting by start time puts the bare row on top, so clearing the search has to write the full
    // track into row 1 and leave row 0 bare.
    m_table->horizontalHeader()->setSortIndicator(LogbookView::ColumnStartTime, Qt::AscendingOrder);
    m_search->clear();
    QCOMPARE(rowTexts(0), bare); // unset times first
    QCOMPARE(rowTexts(1), full);
}

// An editor left open over a cell must not outlive a rebuild that puts another track there.
void TestLogbookView::rebuildClosesOpenEditor()
{
    const QString first = importTrack(QStringLiteral("first.csv"), 12);
    const QString second = importTrack(QStringLiteral("second.csv"), 10);
    showView();
    QCOMPARE(m_table->item(0, LogbookView::ColumnFileName)->text(), first);
    m_table->editItem(m_table->item(0, LogbookView::ColumnDescription));
    // A guarded pointer, because the rebuild may delete the editor; it then turns null instead of
    // dangling.
    QPointer<QLineEdit> editor = m_table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->setText(QStringLiteral("typed over"));

    m_search->setText(QStringLiteral("second")); // row 0 is now the second track
    QCOMPARE(m_table->item(0, LogbookView::ColumnFileName)->text(), second);
    // If the editor outlived the rebuild, Return is the worst that can happen: a commit would
    // write the typed text to whichever track row 0 now shows.
    if (editor)
        QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Keeps the event loop running until the editor is hidden or deleted, since both may take
    // another turn of the loop.
    QTRY_VERIFY(!editor || !editor->isVisible());
    // Neither track may have the typed text: the unfinished edit is dropped, not saved to the old
    // track or the new one.
    QCOMPARE(m_window->trackStore().trackDescription(first), QStringLiteral("first.csv"));
    QCOMPARE(m_window->trackStore().trackDescription(second), QStringLiteral("second.csv"));
}

void TestLogbookView::rebuildMatchesFreshFill_data()
{
    // Names the branch of the test that makes the change. A new name counts as rebuilding the view
    // itself unless it is also added to the list behind rebuildsItself.
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("sortColumn");
    QTest::addColumn<int>("sortOrder");

    const int ground = LogbookView::ColumnGround;
    const int duration = LogbookView::ColumnDuration;
    const int current = LogbookView::ColumnCurrent;
    const int up = Qt::AscendingOrder;
    const int down = Qt::DescendingOrder;
    // clang-format off
    QTest::newRow("nothing changed") << "none" << ground << up;
    QTest::newRow("one field changed, row moves up") << "ground" << ground << up;
    QTest::newRow("one field changed, row moves down") << "ground" << ground << down;
    QTest::newRow("one hidden field changed") << "course" << current << down;
    QTest::newRow("row removed") << "delete" << duration << up;
    QTest::newRow("row added") << "insert" << ground << up;
    QTest::newRow("name comes twice") << "duplicate" << ground << up;
    QTest::newRow("another track current") << "load" << current << down;
    QTest::newRow("another track shown") << "show" << ground << up;
    QTest::newRow("cell typed over, store unchanged") << "typed" << ground << up;
    QTest::newRow("search narrows") << "narrow" << ground << down;
    QTest::newRow("search widens") << "widen" << ground << down;
    QTest::newRow("changed while out of the table") << "changed out" << ground << up;
    QTest::newRow("made current while out of the table") << "load out" << current << down;
    // Ties stay in store order on a rebuild, whatever order the last click left them in.
    QTest::newRow("ties after a click on another column") << "click" << duration << up;
    // clang-format on
}

// A rebuild keeps the cells of unchanged rows and writes only the others: the table it
// leaves must be the one a fill of an empty table gives.
void TestLogbookView::rebuildMatchesFreshFill()
{
    QFETCH(QString, change);
    QFETCH(int, sortColumn);
    QFETCH(int, sortOrder);

    // The rows inserted next have grounds 0, 10, 20 and 30, courses 0 to 3, and durations that
    // alternate between 0 and one minute, so sorting by duration has ties.
    const QString first = importTrack(QStringLiteral("first.csv"), 12);
    const QString second = importTrack(QStringLiteral("second.csv"), 10);
    for (int i = 0; i < 4; ++i)
        insertRow({{"file_name", QString(32, QLatin1Char('a' + i))},
                   {"description", QStringLiteral("row %1").arg(i)},
                   {"duration", 60000 * (i % 2)},
                   {"ground", QString::number(10 * i)},
                   {"course", QString::number(i)}});
    m_table->horizontalHeader()->setSortIndicator(sortColumn, Qt::SortOrder(sortOrder));
    // Tracks a search leaves out come back with what they had when they went, or anew.
    const bool out = change == QLatin1String("widen") || change.endsWith(QLatin1String(" out"));
    // The word "row" is in the descriptions of the four inserted rows but not in first.csv or
    // second.csv, so the two imported tracks are out of the table when the change is made.
    m_search->setText(out ? QStringLiteral("row") : QString());
    // Needed where the search stays empty: setting the same text again signals no change and so
    // rebuilds nothing.
    m_view->updateView();

    QSqlQuery query(QSqlDatabase::database(m_window->trackStore().connectionName()));
    const QString a(32, QLatin1Char('a'));
    // Each change ends in one rebuild, its own or the one below: a second would write again
    // a row that the first left stale.
    if (change == QLatin1String("ground")) {
        // Ground goes from 0 to 25, which takes row a from before 10 to between 20 and 30. It has
        // to move as well as be rewritten.
        QVERIFY(query.exec(QStringLiteral("UPDATE files SET ground = 25 WHERE file_name = '%1'").arg(a)));
    } else if (change == QLatin1String("course")) {
        // The sort column does not change and the changed one is hidden, so nothing visible tells
        // that the row is stale; the snapshot reads hidden cells too.
        QVERIFY(query.exec(QStringLiteral("UPDATE files SET course = 7 WHERE file_name = '%1'").arg(a)));
    } else if (change == QLatin1String("delete")) {
        QVERIFY(query.exec(QStringLiteral("DELETE FROM files WHERE file_name = '%1'").arg(a)));
    } else if (change == QLatin1String("show")) {
        m_window->showTrack(second, true);
        QVERIFY(m_window->trackShown(second));
    } else if (change == QLatin1String("typed")) {
        // Only the cell differs, the store does not. A rebuild that compared just the stored
        // values would take the row as unchanged and leave 999 standing.
        m_table->item(rowOf(a), LogbookView::ColumnSamplePeriod)->setText(QStringLiteral("999"));
    } else if (change == QLatin1String("click")) {
        // As two clicks would: the ties of the second column are in the first one's order.
        m_table->sortItems(LogbookView::ColumnGround, Qt::DescendingOrder);
        // Rows a and c tie at duration 0. Sorting by ground downwards leaves c (20) above a (0),
        // and this sort keeps them so; the rebuild must put a first again, as in the store.
        m_table->sortItems(sortColumn, Qt::SortOrder(sortOrder));
    }
    // True for the changes that rebuild on their own in the branches below. The rest change the
    // store, the window or the cells and need the call that follows.
    const bool rebuildsItself = change != QLatin1String("none") && change != QLatin1String("ground") &&
                                change != QLatin1String("course") && change != QLatin1String("delete") &&
                                change != QLatin1String("show") && change != QLatin1String("typed") &&
                                change != QLatin1String("click");
    if (!rebuildsItself)
        m_view->updateView();
    // These rebuild through the main window's announcement or the search box.
    if (change == QLatin1String("insert")) {
        insertRow({{"file_name", QString(32, QLatin1Char('e'))}, {"description", "new"}, {"ground", "15"}});
    } else if (change == QLatin1String("duplicate")) {
        // A second row under the name of row a, with other values: rows cannot be matched to their
        // old cells by name alone.
        insertRow({{"file_name", a}, {"description", "again"}, {"ground", "35"}});
    } else if (change == QLatin1String("changed out")) {
        // The track is not listed while its ground changes. When the search is cleared it must
        // come back with 99, not with what it showed when it left.
        QVERIFY(query.exec(QStringLiteral("UPDATE files SET ground = 99 WHERE file_name = '%1'").arg(first)));
        m_search->clear();
    } else if (change == QLatin1String("load out")) {
        m_window->loadTrack(first);
        m_search->clear();
    } else if (change == QLatin1String("load")) {
        // The second track is current until now, so two rows change: one loses the icon and the
        // other gets it.
        m_window->loadTrack(first);
        QCOMPARE(m_window->currentTrackName(), first);
    } else if (change == QLatin1String("narrow")) {
        m_search->setText(QStringLiteral("row"));
    } else if (change == QLatin1String("widen")) {
        m_search->clear();
    }
    const QStringList rebuilt = tableSnapshot();
    QVERIFY(!rebuilt.isEmpty());
    if (change == QLatin1String("typed"))
        QVERIFY(!rebuilt.join(QString()).contains(QStringLiteral("999")));

    // Removing the rows drops their items, so this rebuild has nothing to keep and must write each
    // cell. Its result is the measure for the snapshot taken before.
    m_table->setRowCount(0);
    m_view->updateView();
    QCOMPARE(rebuilt, tableSnapshot());
}

void TestLogbookView::editsReachTheStore_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("storeColumn");
    QTest::addColumn<QString>("stored"); // the description, or the stored number

    const int description = LogbookView::ColumnDescription;
    const int ground = LogbookView::ColumnGround;
    const int speed = LogbookView::ColumnWindSpeed;
    const int direction = LogbookView::ColumnWindDirection;
    // Quotes of both kinds, both wildcards and the end of a statement: the text must come back
    // unchanged from the cell and from the store.
    const QString tricky = QStringLiteral("Tom's \"best\" 100%_jump'); --");
    QTest::newRow("description") << description << tricky << tricky << "description" << tricky;
    // clang-format off
    QTest::newRow("ground") << ground << "123.4" << "123.400" << "ground" << "123.4";
    // Text that is no number counts as 0 and is stored; the edit is not refused.
    QTest::newRow("ground not a number") << ground << "abc" << "0.000" << "ground" << "0";
    // The stored wind is 5 m/s from 36.87 degrees (e = -3, n = -4); typed in km/h.
    QTest::newRow("wind speed keeps direction") << speed << "36" << "36.00" << "wind_e" << "-6";
    // A speed of 0 makes both parts 0; the north part is checked here, the east part in the row
    // before.
    QTest::newRow("wind speed not a number") << speed << "abc" << "0.00" << "wind_n" << "0";
    // Wind from 90 degrees, the east, blows west: at 5 m/s that is -5 east and 0 north.
    QTest::newRow("wind direction keeps speed") << direction << "90" << "90.00000" << "wind_e" << "-5";
    // clang-format on
}

void TestLogbookView::editsReachTheStore()
{
    QFETCH(int, column);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, storeColumn);
    QFETCH(QString, stored);

    const QString name = importTrack(QStringLiteral("edit.csv"), 10);
    m_window->setTrackValue(name, QStringLiteral("wind_e"), QStringLiteral("-3.00"));
    m_window->setTrackValue(name, QStringLiteral("wind_n"), QStringLiteral("-4.00"));
    showView();
    // With a single track the edited cell is in row 0 before and after the rebuild.
    QCOMPARE(m_table->rowCount(), 1);

    // Through the table's own editor, the way a user edits: the commit rebuilds the table
    // while the editor that committed is still on the stack.
    QSignalSpy changes(m_window, &MainWindow::databaseChanged);
    m_table->editItem(m_table->item(0, column));
    auto *editor = m_table->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    // Selecting the old text lets the first key replace it, so the typed text is not added to what
    // was there.
    editor->selectAll();
    QTest::keyClicks(editor, typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits once the key event is done.
    QTRY_VERIFY(changes.count() >= 1);
    QVERIFY(m_answerer->boxes.isEmpty());

    QCOMPARE(m_table->rowCount(), 1);
    // Read after the rebuild, so this is the stored value formatted anew: 123.4 comes back as
    // 123.400.
    QCOMPARE(m_table->item(0, column)->text(), shown);
    // The real columns hold numbers, so only the description reads back as the typed text.
    if (storeColumn == QLatin1String("description"))
        QCOMPARE(m_window->trackStore().trackDescription(name), stored);
    else
        QVERIFY(qAbs(m_window->trackValue(name, storeColumn).toDouble() - stored.toDouble()) < 0.011);
}

void TestLogbookView::checkBoxShowsTrack()
{
    const QString first = importTrack(QStringLiteral("first.csv"), 12);
    const QString second = importTrack(QStringLiteral("second.csv"), 10);
    QSignalSpy changes(m_window, &MainWindow::dataChanged);
    // Setting the check state in code signals a changed item just as a user's click does, and that
    // is what makes the view show the track.
    m_table->item(rowOf(first), LogbookView::ColumnShown)->setCheckState(Qt::Checked);
    QVERIFY(m_window->trackShown(first));
    QCOMPARE(m_window->shownTracks().value(first).size(), 12);
    // One tick, one announcement. The spy was made after the imports, so theirs do not count.
    QCOMPARE(changes.count(), 1);
    QVERIFY(!m_window->trackShown(second));

    // The box is set from the window's shown tracks on a rebuild, so the tick must still be there.
    // The item is looked up again, as the rebuild may have moved or replaced it.
    m_view->updateView();
    QCOMPARE(m_table->item(rowOf(first), LogbookView::ColumnShown)->checkState(), Qt::Checked);
    m_table->item(rowOf(first), LogbookView::ColumnShown)->setCheckState(Qt::Unchecked);
    QVERIFY(!m_window->trackShown(first));
}

void TestLogbookView::doubleClickLoads_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("stored track") << false;
    // Its stored copy is removed first: only the shown copy can load it.
    QTest::newRow("shown track") << true;
}

void TestLogbookView::doubleClickLoads()
{
    QFETCH(bool, shown);
    const QString first = importTrack(QStringLiteral("first.csv"), 12);
    const QString second = importTrack(QStringLiteral("second.csv"), 10);
    // The import of the second track made it current, so loading the first is a visible change.
    QCOMPARE(m_window->currentTrackName(), second);
    if (shown) {
        m_window->showTrack(first, true);
        // With the stored file gone, a load that went to the disk would fail and show a box, which
        // the check after the double-click would catch.
        QVERIFY(QFile::remove(m_window->trackStore().trackFileName(first)));
    }
    m_view->updateView();
    showView();
    QVERIFY(m_table->item(rowOf(first), LogbookView::ColumnCurrent)->icon().isNull());
    QVERIFY(!m_table->item(rowOf(second), LogbookView::ColumnCurrent)->icon().isNull());

    QSignalSpy loaded(m_window, &MainWindow::dataLoaded);
    // Duration is not editable, so the clicks cannot open an editor, which on an editable cell the
    // second click could.
    QTableWidgetItem *cell = m_table->item(rowOf(first), LogbookView::ColumnDuration);
    // Scrolled into sight first, because the click goes to a point of the viewport and would miss
    // a cell outside it.
    m_table->scrollToItem(cell);
    // As the window system sends it: a click, then the double-click of its second press.
    const QPoint centre = m_table->visualItemRect(cell).center();
    QTest::mouseClick(m_table->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(m_table->viewport(), Qt::LeftButton, {}, centre);

    QVERIFY(m_answerer->boxes.isEmpty());
    // The click and the double-click together load once. The 12 samples checked below belong to
    // the first track; the second has 10.
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(m_window->currentTrackName(), first);
    QCOMPARE(m_window->sampleCount(), 12);
    // The rebuild moved the current-track icon.
    QVERIFY(!m_table->item(rowOf(first), LogbookView::ColumnCurrent)->icon().isNull());
    QVERIFY(m_table->item(rowOf(second), LogbookView::ColumnCurrent)->icon().isNull());
}

void TestLogbookView::escapeClearsSearch()
{
    insertRow({{"file_name", QString(32, QLatin1Char('d'))}, {"description", "sunset.csv"}});
    insertRow({{"file_name", QString(32, QLatin1Char('e'))}, {"description", "morning.csv"}});
    showView();
    // A widget has the keyboard focus only in an active window, and the last check of this case is
    // about losing it.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_search->setFocus();
    QTRY_VERIFY(m_search->hasFocus());
    // Each key rebuilds the table, and the search box must keep the focus all the while for the
    // next key to arrive.
    QTest::keyClicks(m_search, QStringLiteral("sun"));
    QCOMPARE(m_table->rowCount(), 1);

    QTest::keyClick(m_search, Qt::Key_Escape);
    QCOMPARE(m_search->text(), QString());
    QCOMPARE(m_table->rowCount(), 2);
    // Escape clears the text and also gives up the focus.
    QVERIFY(!m_search->hasFocus());
}

void TestLogbookView::selectionEnablesDelete()
{
    for (const char letter : {'f', 'g', 'h'})
        insertRow({{"file_name", QString(32, QLatin1Char(letter))}});
    QAction *remove = m_window->action(QStringLiteral("actionDeleteTrack"));
    QVERIFY(!remove->isEnabled());

    m_table->selectRow(0);
    // Added to row 0 instead of replacing it. Row 1 between them stays unselected, so taking the
    // selection as one block from first to last would give three tracks.
    m_table->selectionModel()->select(m_table->model()->index(2, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList selected = m_window->selectedTracks();
    // Sorted on both sides, as the order in which the window lists the selection does not matter
    // here.
    selected.sort();
    QStringList expected{m_table->item(0, LogbookView::ColumnFileName)->text(),
                         m_table->item(2, LogbookView::ColumnFileName)->text()};
    expected.sort();
    QCOMPARE(selected, expected);
    QVERIFY(remove->isEnabled());

    // A rebuild drops the selection, and Delete with it.
    m_view->updateView();
    QVERIFY(m_window->selectedTracks().isEmpty());
    QVERIFY(!remove->isEnabled());
}

// In feet and miles per hour the headers say so, the cells show the stored metres and metres
// per second converted, an edit is taken in the units shown, and a change of the unit system
// rebuilds the table.
void TestLogbookView::unitsInHeadersAndCells()
{
    const QString name = importTrack(QStringLiteral("units.csv"), 10);
    m_window->setTrackValue(name, QStringLiteral("ground"), QStringLiteral("100.000"));
    m_window->setTrackValue(name, QStringLiteral("wind_e"), QStringLiteral("-3.00"));
    m_window->setTrackValue(name, QStringLiteral("wind_n"), QStringLiteral("-4.00"));
    m_window->setUnitSystem(Imperial);
    const int ground = LogbookView::ColumnGround, speed = LogbookView::ColumnWindSpeed;
    QCOMPARE(m_table->horizontalHeaderItem(ground)->text(), QStringLiteral("Ground Elevation (ft)"));
    QCOMPARE(m_table->horizontalHeaderItem(speed)->text(), QStringLiteral("Wind Speed (mph)"));
    // 100 m / 0.3048 = 328.084 ft, and the wind of 5 m/s is 5 * 2.23694 = 11.18 mph.
    QCOMPARE(m_table->item(0, ground)->text(), QStringLiteral("328.084"));
    QCOMPARE(m_table->item(0, speed)->text(), QStringLiteral("11.18"));

    m_table->item(0, ground)->setText(QStringLiteral("1000"));
    // 1000 ft typed are 304.8 m stored. Taken as metres, the text would have been stored as 1000.
    QVERIFY(qAbs(m_window->trackValue(name, QStringLiteral("ground")).toDouble() - 304.8) < 0.001);
    QCOMPARE(m_table->item(0, ground)->text(), QStringLiteral("1000.000"));
    // 22.3694 mph are 10 m/s, twice the speed before, so the wind parts must have doubled.
    m_table->item(0, speed)->setText(QStringLiteral("22.3694"));
    const WindSummary wind = m_window->windSummary(name);
    QVERIFY(qAbs(wind.speed - 10) < 0.01);

    // Switches from feet back to metres, and with no call to updateView here: the table has to
    // rebuild on its own. 10 m/s then read as 36.00 km/h.
    m_window->changeUnits();
    QCOMPARE(m_window->unitSystem(), int(Metric));
    QCOMPARE(m_table->horizontalHeaderItem(ground)->text(), QStringLiteral("Ground Elevation (m)"));
    QCOMPARE(m_table->item(0, ground)->text(), QStringLiteral("304.800"));
    QCOMPARE(m_table->item(0, speed)->text(), QStringLiteral("36.00"));
}

// In a wide dock every shown column is as wide as its widest text and its header, the
// description takes the rest, a selected row leaves the header's font alone, and a column the
// user has made narrower stays so through a rebuild.
void TestLogbookView::columnsFitTheirContents()
{
    insertRow({{"file_name", QString(32, QLatin1Char('a'))},
               {"description", "A description long enough to need more than a hundred pixels.csv"},
               {"start_time", "2019-05-10T12:34:56.789Z"},
               {"duration", 3725000},
               {"ground", "-1234.5"},
               {"wind_e", "-3.00"},
               {"wind_n", "-4.00"}});
    insertRow({{"file_name", QString(32, QLatin1Char('b'))}, {"description", "short.csv"}});
    showView();
    // Wide enough for the columns to fit with room left over for the description; the events let
    // the layout settle before widths are read.
    m_window->resize(1500, 600);
    QCoreApplication::processEvents();
    QHeaderView *header = m_table->horizontalHeader();
    const QFontMetrics cells(m_table->font());
    const QFontMetrics headers(header->font());
    int others = 0;
    // The description comes before the start time and is left out here, as it takes what the
    // others leave; its width is checked on its own below.
    for (int column = LogbookView::ColumnStartTime; column < LogbookView::ColumnCount; ++column) {
        if (m_table->isColumnHidden(column))
            continue;
        const int width = m_table->columnWidth(column);
        others += width;
        const QString title = m_table->horizontalHeaderItem(column)->text();
        // The added pixels are the least margin asked for around the text: 8 in the header and 4
        // in a cell.
        QVERIFY2(width >= headers.horizontalAdvance(title) + 8, qPrintable(title));
        for (int row = 0; row < m_table->rowCount(); ++row)
            QVERIFY2(width >= cells.horizontalAdvance(m_table->item(row, column)->text()) + 4,
                     qPrintable(m_table->item(row, column)->text()));
    }
    const int description = m_table->columnWidth(LogbookView::ColumnDescription);
    QVERIFY(description > 100);
    // Column 0 is the one other shown column, so the widths together must fill the viewport, give
    // or take two pixels: no gap at the right and nothing to scroll.
    QVERIFY(qAbs(m_table->viewport()->width() - (others + description + m_table->columnWidth(0))) <= 2);

    const bool boldBefore = header->font().bold();
    m_table->selectRow(0);
    QCoreApplication::processEvents();
    // With highlighting on, the header may turn bold for the columns of a selected row, and bold
    // titles need more width than was measured.
    QVERIFY(!header->highlightSections());
    QCOMPARE(header->font().bold(), boldBefore);

    // 30 pixels are above the header's minimum of 23 but too narrow for the title, so a rebuild
    // that fitted the columns again would widen it.
    header->resizeSection(LogbookView::ColumnDuration, 30);
    m_view->updateView();
    QCOMPARE(m_table->columnWidth(LogbookView::ColumnDuration), 30);
}

// Makes the application object and runs the slots, calling initMain before the application exists.
// The class is declared in a source file, so the moc output with its meta-object is included right
// below.
QTEST_MAIN(TestLogbookView)
#include "test_logbookview.moc"
