// The main window's logbook operations on a real logbook: importing the same file twice,
// Delete with its question, an unreadable file, a folder in name order and cancelling the
// folder's progress dialog.
#include "app/mainwindow.h"
#include "logbook/logbookview.h"
#include "logbooktesting.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QProgressDialog>
#include <QSettings>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Fixed moment that every generated track is offset from. Being in UTC and constant, it gives the
// same bytes, and so the same track names, on every run and in every time zone.
const QDateTime Start(QDate(2019, 5, 10), QTime(12, 0, 0), Qt::UTC);

} // namespace

// Each test drives a real window on a logbook of its own in a temporary folder. Source files go
// under "in/" there, and a track is known by the MD5 of its file's bytes, so a test can tell its
// name before importing it. Outcomes are read in several places that must agree: the store's rows,
// the table on screen, the copies on disk, the window's signals and the message boxes caught by
// m_answerer.
class TestMainWindowLogbook : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sameFileTwiceIsOneTrack();
    // QtTest pairs a slot with the one of the same name plus "_data" and runs it once per row,
    // with init() and cleanup() around each row. Renaming one of the two without the other breaks
    // the pair.
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void unreadableFileFails_data();
    void unreadableFileFails();
    void folderInNameOrder();
    void cancelStopsBeforeNextFile();
    void setTrackValueReportsOutcome_data();
    void setTrackValueReportsOutcome();
    void loadGoesOnPastFailedQueries();
    void folderWithoutTrackFileSaysSo();
    void storedCopyMissingNamesTrack();
    void titleNamesLoadedTrack();
    void importFolderStartsInLastFolder();
    void deleteKeyAsksWithCount();
    void rowMenuOpensShowsAndDeletes();
    void freshImportWithoutCopyGoesOn();
    void skippedRowsReachTheStatusLine();
    void rolledBackImportKeepsTheLoadedTrack();
    void referenceEditOnATrackTheLogbookLacksFails_data();
    void referenceEditOnATrackTheLogbookLacksFails();
    void handedOverFileWaitsForTheFolderImport();
    void fileThatIsNoTrackLogIsRefused_data();
    void fileThatIsNoTrackLogIsRefused();

private:
    // These helpers are kept out of the private slots, since QtTest would run a slot without
    // arguments as a test.
    QString writeTrack(const QString &relativePath, int rows);
    int logbookRows() const;
    int viewRows() const;
    QStringList storedCopies() const;
    bool execOnLogbook(const QString &sql) const;

    QScopedPointer<QTemporaryDir> m_base;
    // Tests replace this to change the answer given to a question. The new one starts with an
    // empty list, so box counts are per answerer and not per test.
    QScopedPointer<BoxAnswerer> m_answerer;
    // Owned by the fixture: made in init(), deleted in cleanup(), null in between.
    MainWindow *m_window = nullptr;
};

void TestMainWindowLogbook::init()
{
    // Replacing the pointer removes the previous test's folder. That is possible here because
    // cleanup() has already deleted the window that worked in it.
    m_base.reset(new QTemporaryDir);
    QVERIFY(m_base->isValid());
    m_answerer.reset(new BoxAnswerer);
    m_window = windowOnLogbook(*m_base);
}

void TestMainWindowLogbook::cleanup()
{
    delete m_window;
    // If the next init() gives up at its isValid() check, cleanup() still runs. With null here it
    // deletes nothing instead of the old window a second time.
    m_window = nullptr;
}

// A track file under the temporary folder, different for every row count; returns its name.
QString TestMainWindowLogbook::writeTrack(const QString &relativePath, int rows)
{
    // The row count shifts the start as well as the length: 10 rows start at 12:16:40, 12 rows at
    // 12:20:00. Two calls with the same count give identical bytes and so one and the same track,
    // which is why tests wanting several tracks pass different counts.
    const QByteArray csv = groundTrackCsv(Start.addSecs(rows * 100), rows);
    if (!writeFile(QDir(m_base->path()).filePath(QStringLiteral("in/") + relativePath), csv))
        return QString();
    // The MD5 of the content, the name the tests expect the logbook to give the track. A failed
    // write returns a null string instead, which then fails the caller's comparison with a real
    // name.
    return md5(csv);
}

int TestMainWindowLogbook::logbookRows() const
{
    // Asked of the store and not of the table, so that comparing it with viewRows() shows whether
    // the view was refreshed after a change.
    return m_window->trackStore().findTracks(QString()).rows.size();
}

int TestMainWindowLogbook::viewRows() const
{
    // Neither lookup is checked: the window must have a LogbookView with a table in it.
    return m_window->findChild<LogbookView *>()->findChild<QTableWidget *>()->rowCount();
}

QStringList TestMainWindowLogbook::storedCopies() const
{
    // Bare file names, sorted by name, as entryList() does by default. Comparing the whole list
    // also catches a copy left over, not just one that is lacking.
    return QDir(m_window->trackStore().trackFolder()).entryList(QDir::Files);
}

// A statement on the window's own logbook connection, to put a fault in its way.
bool TestMainWindowLogbook::execOnLogbook(const QString &sql) const
{
    // Looks up the connection the window has already opened, by its name, and so must run in the
    // window's thread. Sharing it means a trigger or a renamed table is in force for the window's
    // very next statement.
    QSqlQuery query(QSqlDatabase::database(m_window->trackStore().connectionName()));
    return query.exec(sql);
}

void TestMainWindowLogbook::sameFileTwiceIsOneTrack()
{
    // Expected name of both imports, as they read the same bytes.
    const QString name = writeTrack(QStringLiteral("jump.csv"), 10);
    const QString path = QDir(m_base->path()).filePath(QStringLiteral("in/jump.csv"));
    m_window->importFile(path);
    QCOMPARE(m_window->currentTrackName(), name);
    // Three kinds of user data are put on the track between the imports: a reference given by
    // track name, one set on the loaded track, and a description. The apostrophe in the
    // description would break an SQL statement put together without quoting or binding.
    m_window->setTrackGround(name, 321.5);
    m_window->setWind(-3, -4);
    m_window->setTrackDescription(name, QStringLiteral("Tom's first"));

    // Made after the first import, so it counts the second alone. Importing a known file must
    // still load it.
    QSignalSpy loaded(m_window, &MainWindow::dataLoaded);
    m_window->importFile(path);
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(logbookRows(), 1);
    QCOMPARE(viewRows(), 1);
    QCOMPARE(storedCopies(), QStringList{name + QStringLiteral(".csv")});
    // The references and the edited description survive the second import.
    QCOMPARE(m_window->trackValue(name, QStringLiteral("ground")).toDouble(), 321.5);
    // The two wind values differ so that swapped columns would show: setWind(-3, -4) has to arrive
    // as wind_e -3 and wind_n -4.
    QCOMPARE(m_window->trackValue(name, QStringLiteral("wind_e")).toDouble(), -3.0);
    QCOMPARE(m_window->trackValue(name, QStringLiteral("wind_n")).toDouble(), -4.0);
    QCOMPARE(m_window->trackStore().trackDescription(name), QStringLiteral("Tom's first"));
    QCOMPARE(m_window->currentTrackName(), name);
    QVERIFY(m_answerer->boxes.isEmpty());
}

void TestMainWindowLogbook::deleteAsksFirst_data()
{
    QTest::addColumn<bool>("loaded"); // delete the loaded track, else the other one
    QTest::addColumn<bool>("yes");
    QTest::newRow("loaded, yes") << true << true;
    QTest::newRow("loaded, no") << true << false;
    QTest::newRow("other, yes") << false << true;
}

void TestMainWindowLogbook::deleteAsksFirst()
{
    QFETCH(bool, loaded);
    QFETCH(bool, yes);
    // The row counts tell the tracks apart later: 10 samples mean the current track is still
    // loaded, 12 would be the other one. The one imported last is the loaded one.
    const QString other = writeTrack(QStringLiteral("other.csv"), 12);
    const QString current = writeTrack(QStringLiteral("current.csv"), 10);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/other.csv")));
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/current.csv")));
    QCOMPARE(m_window->currentTrackName(), current);
    const QString doomed = loaded ? current : other;
    // The Delete action works on the selection, not on the loaded track, so the track to delete is
    // selected even when it is the loaded one.
    m_window->setSelectedTracks({doomed});

    // The answer has to be in place before the action is triggered, because the question is put
    // and answered inside trigger(). The spies are also made here, after the imports, so that they
    // see only what the deletion causes.
    m_answerer.reset(new BoxAnswerer(yes ? QMessageBox::Yes : QMessageBox::No));
    QSignalSpy changed(m_window, &MainWindow::dataChanged);
    QSignalSpy logbookChanged(m_window, &MainWindow::databaseChanged);
    m_window->action(QStringLiteral("actionDeleteTrack"))->trigger();

    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Kestrova"));
    QCOMPARE(m_answerer->boxes[0].text,
             QStringLiteral("Are you sure you want to delete the selected tracks?\n"));
    QCOMPARE(m_answerer->boxes[0].informativeText,
             QStringLiteral("1 track will be removed from the logbook."));
    // After No, nothing may have changed: both rows and both copies are there, the track is still
    // loaded, and no change was announced.
    if (!yes) {
        QCOMPARE(logbookRows(), 2);
        QCOMPARE(storedCopies().size(), 2);
        QCOMPARE(m_window->currentTrackName(), current);
        QCOMPARE(m_window->sampleCount(), 10);
        QCOMPARE(logbookChanged.count(), 0);
        return;
    }
    QCOMPARE(logbookRows(), 1);
    QCOMPARE(viewRows(), 1);
    // The copy on disk goes with the row. What is left must be the copy of the track that was not
    // selected.
    QCOMPARE(storedCopies(), QStringList{(loaded ? other : current) + QStringLiteral(".csv")});
    QCOMPARE(logbookChanged.count(), 1);
    // Deleting the loaded track empties the window and announces that once. Deleting the other one
    // leaves the samples and the current name alone.
    if (loaded) {
        QCOMPARE(m_window->sampleCount(), 0);
        QCOMPARE(m_window->currentTrackName(), QString());
        QCOMPARE(changed.count(), 1);
    } else {
        QCOMPARE(m_window->sampleCount(), 10);
        QCOMPARE(m_window->currentTrackName(), current);
    }
}

void TestMainWindowLogbook::unreadableFileFails_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<QString>("reason"); // what the text adds to the file's name, if anything
    QTest::newRow("missing file") << "in/vanished.csv"
                                  << "";
    // "in" exists by the time it is imported, because writing kept.csv there comes first. It
    // therefore fails for being a folder and not for being absent.
    QTest::newRow("a folder") << "in"
                              << "not a regular file";
}

void TestMainWindowLogbook::unreadableFileFails()
{
    QFETCH(QString, relativePath);
    QFETCH(QString, reason);
    // A good track is loaded first, so that the test can show that a failed import leaves the
    // window and the logbook as they were.
    const QString kept = writeTrack(QStringLiteral("kept.csv"), 10);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/kept.csv")));
    QVERIFY(m_answerer->boxes.isEmpty());

    QSignalSpy loaded(m_window, &MainWindow::dataLoaded);
    m_window->importFile(QDir(m_base->path()).filePath(relativePath));
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Import failed"));
    const QString file = QDir(m_base->path()).filePath(relativePath);
    QCOMPARE(m_answerer->boxes[0].text, reason.isEmpty()
                                            ? QStringLiteral("%1: Couldn't read file").arg(file)
                                            : QStringLiteral("Couldn't read file %1: %2").arg(file, reason));
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(logbookRows(), 1);
    QCOMPARE(m_window->currentTrackName(), kept);
    QCOMPARE(m_window->sampleCount(), 10);
}

void TestMainWindowLogbook::folderInNameOrder()
{
    // Written in the order b, a, c, so that an import following the order of creation would not
    // pass. c.csv lies in a subfolder, which the import must enter, and notes.txt must be passed
    // over.
    const QString b = writeTrack(QStringLiteral("b.csv"), 11);
    const QString a = writeTrack(QStringLiteral("a.csv"), 12);
    const QString c = writeTrack(QStringLiteral("x/c.csv"), 13);
    QVERIFY(writeFile(QDir(m_base->path()).filePath(QStringLiteral("in/notes.txt")), "not a track"));

    QStringList order;
    // The signal may come more than once for one file. A name is added only when it differs from
    // the last one noted, so the list holds each switch of the current track once.
    connect(m_window, &MainWindow::databaseChanged, this, [&] {
        if (order.isEmpty() || order.last() != m_window->currentTrackName())
            order.append(m_window->currentTrackName());
    });
    m_window->importFolder(QDir(m_base->path()).filePath(QStringLiteral("in")));

    QCOMPARE(order, (QStringList{a, b, c}));
    QCOMPARE(logbookRows(), 3);
    // The description starts as the file's own name, without the subfolder: "x/c.csv" becomes
    // "c.csv".
    QCOMPARE(m_window->trackStore().trackDescription(c), QStringLiteral("c.csv"));
    QVERIFY(m_answerer->boxes.isEmpty());
    // The next import dialog starts at the last file imported.
    const QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    QCOMPARE(settings.value(QStringLiteral("folder")).toString(),
             QDir(m_base->path()).filePath(QStringLiteral("in/x/c.csv")));
}

void TestMainWindowLogbook::cancelStopsBeforeNextFile()
{
    // Files 0.csv to 7.csv with 10 to 17 rows. With single digits, name order is the same as index
    // order, so names[1] is the second file imported.
    QStringList names;
    for (int i = 0; i < 8; ++i)
        names.append(writeTrack(QStringLiteral("%1.csv").arg(i), 10 + i));

    // Cancel as the user does, with the dialog's button, once the second file is in.
    bool dialogSeen = false;
    // Runs inside importFolder(), which does not return until the import ends. Cancelling from
    // this signal is what places the click between the second file and the third.
    connect(m_window, &MainWindow::databaseChanged, this, [&] {
        if (m_window->currentTrackName() != names[1])
            return;
        auto *progress = m_window->findChild<QProgressDialog *>();
        if (!progress)
            return;
        // Without this flag, a lambda that never found the dialog would be noticed only
        // indirectly, through the row count.
        dialogSeen = true;
        for (QAbstractButton *button : progress->findChildren<QAbstractButton *>())
            button->click();
    });
    m_window->importFolder(QDir(m_base->path()).filePath(QStringLiteral("in")));

    QVERIFY(dialogSeen);
    QCOMPARE(logbookRows(), 2);
    QCOMPARE(storedCopies().size(), 2);
    QCOMPARE(m_window->currentTrackName(), names[1]);
    // findChild() also finds hidden widgets, so the dialog must have been destroyed by the time
    // importFolder() returns, not merely closed.
    QVERIFY(!m_window->findChild<QProgressDialog *>());
    QVERIFY(m_answerer->boxes.isEmpty());
}

void TestMainWindowLogbook::setTrackValueReportsOutcome_data()
{
    QTest::addColumn<QString>("before"); // the column's text before, or a fault
    QTest::addColumn<bool>("ok");
    // How often databaseChanged is expected. Writing the text that is already stored succeeds but
    // announces nothing.
    QTest::addColumn<int>("announced");
    QTest::addColumn<int>("boxes");
    QTest::newRow("another text") << "10.000" << true << 1 << 0;
    QTest::newRow("the same text") << "12.000" << true << 0 << 0;
    QTest::newRow("update refused") << "trigger" << false << 0 << 1;
}

void TestMainWindowLogbook::setTrackValueReportsOutcome()
{
    QFETCH(QString, before);
    QFETCH(bool, ok);
    QFETCH(int, announced);
    QFETCH(int, boxes);
    const QString name = writeTrack(QStringLiteral("jump.csv"), 10);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/jump.csv")));
    // The trigger makes SQLite abort updates that set the ground column, while the row itself can
    // still be read. In the other cases the earlier text is written through the window, before the
    // spy exists, so that write is not counted.
    if (before == QLatin1String("trigger"))
        QVERIFY(execOnLogbook(QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE OF ground ON files "
                                             "BEGIN SELECT RAISE(ABORT, 'no ground'); END")));
    else
        QVERIFY(m_window->setTrackValue(name, QStringLiteral("ground"), before));

    QSignalSpy logbookChanged(m_window, &MainWindow::databaseChanged);
    QCOMPARE(m_window->setTrackValue(name, QStringLiteral("ground"), QStringLiteral("12.000")), ok);
    QCOMPARE(logbookChanged.count(), announced);
    QCOMPARE(m_answerer->boxes.size(), boxes);
    if (boxes > 0)
        QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Query failed"));
}

void TestMainWindowLogbook::loadGoesOnPastFailedQueries()
{
    // Only a copy that cannot be read stops a load; a logbook that cannot be queried leaves
    // the track without its stored references, but it is loaded all the same.
    const QString first = writeTrack(QStringLiteral("first.csv"), 10);
    const QString second = writeTrack(QStringLiteral("second.csv"), 12);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/first.csv")));
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/second.csv")));
    QCOMPARE(m_window->currentTrackName(), second);
    // From here on, any statement naming the table "files" fails, while the stored copies on disk
    // stay readable.
    QVERIFY(execOnLogbook(QStringLiteral("ALTER TABLE files RENAME TO moved")));

    QSignalSpy loaded(m_window, &MainWindow::dataLoaded);
    m_window->loadTrack(first);
    // The count is left open, because a load may run more than one query and each may report its
    // failure. Only the first box's title is checked.
    QVERIFY(!m_answerer->boxes.isEmpty());
    QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Query failed"));
    QCOMPARE(loaded.count(), 1);
    QCOMPARE(m_window->currentTrackName(), first);
    // The 10 samples can only come from the first track, as the second has 12.
    QCOMPARE(m_window->sampleCount(), 10);
}

void TestMainWindowLogbook::folderWithoutTrackFileSaysSo()
{
    const QString folder = QDir(m_base->path()).filePath(QStringLiteral("in"));
    // The only file lies one level down, so the search has gone through the subfolder before
    // saying that there is nothing to import.
    QVERIFY(writeFile(folder + QStringLiteral("/sub/notes.txt"), "not a track"));
    m_window->importFolder(folder);
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Import failed"));
    QCOMPARE(m_answerer->boxes[0].text, QStringLiteral("No track file (*.csv) in %1").arg(folder));
}

void TestMainWindowLogbook::storedCopyMissingNamesTrack()
{
    const QString name = writeTrack(QStringLiteral("jump.csv"), 10);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/jump.csv")));
    m_window->setTrackDescription(name, QStringLiteral("Tom's first"));
    // Only the copy goes. The row stays, so the message can still find the description to name the
    // track by.
    QVERIFY(QFile::remove(m_window->trackStore().trackFileName(name)));

    m_window->loadTrack(name);
    m_window->showTrack(name + QStringLiteral("x"), true); // no such track: no name to give
    m_window->showTrack(name, false);
    // Three calls but two boxes: loading the track and showing the unknown one each need a copy to
    // read, while hiding a track needs none and says nothing.
    QCOMPARE(m_answerer->boxes.size(), 2);
    QCOMPARE(m_answerer->boxes[0].text, QStringLiteral("Tom's first: Couldn't read file"));
    QCOMPARE(m_answerer->boxes[1].text, QStringLiteral("Couldn't read file"));
}

void TestMainWindowLogbook::titleNamesLoadedTrack()
{
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Kestrova Viewer"));
    const QString first = writeTrack(QStringLiteral("first.csv"), 10);
    const QString second = writeTrack(QStringLiteral("second.csv"), 12);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/first.csv")));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("first.csv - Kestrova Viewer"));
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/second.csv")));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("second.csv - Kestrova Viewer"));
    // The first track is not the loaded one now, so its new description must not reach the title
    // until it is loaded below.
    m_window->setTrackDescription(first, QStringLiteral("Tom's first"));
    QCOMPARE(m_window->windowTitle(), QStringLiteral("second.csv - Kestrova Viewer"));
    m_window->loadTrack(first);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Tom's first - Kestrova Viewer"));
    // An emptied description falls back to the file's name only for a track imported now.
    m_window->setTrackDescription(first, QString());
    // With the description emptied, the title drops the track's part and its separator altogether,
    // although the track is still loaded.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Kestrova Viewer"));
    m_window->loadTrack(second);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("second.csv - Kestrova Viewer"));

    m_answerer.reset(new BoxAnswerer(QMessageBox::Yes));
    m_window->setSelectedTracks({second});
    m_window->action(QStringLiteral("actionDeleteTrack"))->trigger();
    // Deleting the loaded track takes its name out of the title as well.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Kestrova Viewer"));
}

void TestMainWindowLogbook::importFolderStartsInLastFolder()
{
    writeTrack(QStringLiteral("x/c.csv"), 13);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/x/c.csv")));

    // The "unset" start value shows whether the lambda ran: an empty string at the end can then
    // only have come from the dialog's name field.
    QString directory, typed = QStringLiteral("unset");
    // Has to be queued before the action is triggered. The dialog is modal, so trigger() does not
    // return until it closes, and the timer fires in the dialog's own event loop.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        directory = dialog->directory().absolutePath();
        typed = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        // Ends the modal loop, so that trigger() returns and nothing is imported.
        dialog->reject();
    });
    m_window->action(QStringLiteral("actionImportFolder"))->trigger();
    QCOMPARE(directory, QDir(m_base->path()).filePath(QStringLiteral("in/x")));
    QCOMPARE(typed, QString()); // a file's name there would keep Choose disabled
}

// Selects the rows of these tracks in the logbook's table.
static QTableWidget *selectRows(MainWindow *window, const QStringList &names)
{
    // Rows are looked up by track name, since their positions depend on how the table is sorted.
    // After the clearing, Select adds each match to the selection where ClearAndSelect would keep
    // only the last. Names the table does not hold are ignored.
    auto *table = window->findChild<LogbookView *>()->findChild<QTableWidget *>();
    table->clearSelection();
    for (int row = 0; row < table->rowCount(); ++row)
        if (names.contains(table->item(row, LogbookView::ColumnFileName)->text()))
            table->selectionModel()->select(table->model()->index(row, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return table;
}

void TestMainWindowLogbook::deleteKeyAsksWithCount()
{
    const QString a = writeTrack(QStringLiteral("a.csv"), 10);
    const QString b = writeTrack(QStringLiteral("b.csv"), 11);
    const QString c = writeTrack(QStringLiteral("c.csv"), 12);
    m_window->importFolder(QDir(m_base->path()).filePath(QStringLiteral("in")));
    // Two of three tracks, leaving out the one in the middle, to test a selection with a gap and
    // the plural in the question.
    QTableWidget *table = selectRows(m_window, {a, c});

    m_answerer.reset(new BoxAnswerer(QMessageBox::No));
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].text,
             QStringLiteral("Are you sure you want to delete the selected tracks?\n"));
    QCOMPARE(m_answerer->boxes[0].informativeText,
             QStringLiteral("2 tracks will be removed from the logbook."));
    QCOMPARE(logbookRows(), 3);

    m_answerer.reset(new BoxAnswerer(QMessageBox::Yes));
    // The rows are not selected again: this second press relies on the selection having survived
    // the No.
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(storedCopies(), QStringList{b + QStringLiteral(".csv")});
    QCOMPARE(viewRows(), 1);

    // The search box keeps its Delete.
    auto *search = m_window->findChild<LogbookView *>()->findChild<QLineEdit *>();
    search->setText(QStringLiteral("b"));
    // Delete removes the character after the cursor, so the cursor must stand before the "b" for
    // the key to have something to do.
    search->setCursorPosition(0);
    // With a row selected, a key press that leaked from the search box to the table would raise
    // the question. With none, the test could pass for want of anything to delete.
    selectRows(m_window, {b});
    QTest::keyClick(search, Qt::Key_Delete);
    QCOMPARE(search->text(), QString());
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(logbookRows(), 1);
}

void TestMainWindowLogbook::rowMenuOpensShowsAndDeletes()
{
    const QString a = writeTrack(QStringLiteral("a.csv"), 10);
    const QString b = writeTrack(QStringLiteral("b.csv"), 11);
    const QString c = writeTrack(QStringLiteral("c.csv"), 12);
    m_window->importFolder(QDir(m_base->path()).filePath(QStringLiteral("in")));
    QCOMPARE(m_window->currentTrackName(), c);
    QTableWidget *table = selectRows(m_window, {a, b});
    auto *menu = m_window->findChild<LogbookView *>()->findChild<QMenu *>(QStringLiteral("logbookMenu"));
    QVERIFY(menu);
    const auto action = [menu](const char *name) { return menu->findChild<QAction *>(QLatin1String(name)); };
    // Emits the table's signal itself, with a point in the middle of the row's first cell, instead
    // of faking a right click. The point is what tells the receiver which row is meant.
    const auto openMenuAt = [table](const QString &name) {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, LogbookView::ColumnFileName)->text() == name)
                emit table->customContextMenuRequested(table->visualItemRect(table->item(row, 0)).center());
    };
    QStringList texts;
    for (QAction *entry : menu->actions())
        texts << entry->text();
    // The empty text between the entries is the separator, which counts as an action too.
    QCOMPARE(texts, (QStringList{"Open", "Show Beside", QString(), "Delete..."}));

    // On a selected row the menu is for the whole selection.
    openMenuAt(b);
    // The menu is open although the emit has returned, so it does not block. That is why the test
    // can look at its entries here and has to hide it itself.
    QVERIFY(menu->isVisible());
    // Open is for a single track, so it is disabled with two rows selected.
    QVERIFY(!action("actionOpenTrack")->isEnabled());
    QVERIFY(!action("actionShowBeside")->isChecked());
    menu->hide();
    action("actionShowBeside")->trigger();
    // One trigger acts on both selected tracks and leaves c, the loaded one, as it was.
    QVERIFY(m_window->trackShown(a) && m_window->trackShown(b) && !m_window->trackShown(c));
    openMenuAt(a);
    QVERIFY(action("actionShowBeside")->isChecked());
    menu->hide();

    // Elsewhere it selects that row first.
    openMenuAt(c);
    menu->hide();
    // c was outside the selection of a and b, so the right click replaced that selection instead
    // of adding to it.
    QCOMPARE(m_window->selectedTracks(), QStringList{c});
    openMenuAt(a);
    QVERIFY(action("actionOpenTrack")->isEnabled());
    menu->hide();
    action("actionOpenTrack")->trigger();
    QCOMPARE(m_window->currentTrackName(), a);

    m_answerer.reset(new BoxAnswerer(QMessageBox::Yes));
    openMenuAt(a);
    menu->hide();
    action("actionDeleteSelected")->trigger();
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].informativeText,
             QStringLiteral("1 track will be removed from the logbook."));
    QCOMPARE(logbookRows(), 2);
    // a had been opened just before, so deleting it also leaves the window without a current
    // track.
    QCOMPARE(m_window->currentTrackName(), QString());
}

// Found by attack: a fresh import of a track whose copy had gone ("Couldn't delete track")
// rolled the whole import back while the window already showed the new track. The message
// is shown, and the import goes on: a fresh row, the copy made anew, the track current.
void TestMainWindowLogbook::freshImportWithoutCopyGoesOn()
{
    const QString name = writeTrack(QStringLiteral("jump.csv"), 10);
    const QString path = QDir(m_base->path()).filePath(QStringLiteral("in/jump.csv"));
    m_window->importFile(path);
    QVERIFY(m_answerer->boxes.isEmpty());
    // The row is left pointing at a copy that is gone, so removing the old track fails and gives
    // the message checked below.
    QVERIFY(QFile::remove(m_window->trackStore().trackFileName(name)));
    // With this off, the import does not keep the stored values: the description below ends as
    // "again.csv", whereas in sameFileTwiceIsOneTrack() the edited one survives.
    m_window->setUseDatabase(false);

    // The same bytes under another name: the fresh row is this file's.
    const QString again = QDir(m_base->path()).filePath(QStringLiteral("in/again.csv"));
    QVERIFY(QFile::copy(path, again));
    m_window->importFile(again);
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Operation failed"));
    QCOMPARE(m_answerer->boxes[0].text, QStringLiteral("%1: Couldn't delete track").arg(again));
    QCOMPARE(m_window->currentTrackName(), name);
    // Both names hold the same bytes and so the same MD5: the second import replaces the row and
    // does not add one.
    QCOMPARE(logbookRows(), 1);
    QCOMPARE(storedCopies(), QStringList{name + QStringLiteral(".csv")});
    QCOMPARE(m_window->trackStore().trackDescription(name), QStringLiteral("again.csv"));
}

// Rows the reader passed over were counted and never shown.
void TestMainWindowLogbook::skippedRowsReachTheStatusLine()
{
    const QByteArray csv = groundTrackCsv(Start, 5);
    QList<QByteArray> lines = csv.split('\n');
    lines.insert(4, "2019-05-10T12:00:01.500Z,47.1");
    QVERIFY(writeFile(QDir(m_base->path()).filePath(QStringLiteral("in/cut.csv")), lines.join('\n')));
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/cut.csv")));
    QVERIFY(m_answerer->boxes.isEmpty());
    const QString shown = m_window->statusBar()->currentMessage();
    // Only the start is compared, so the rest of the reader's explanation can change without
    // breaking this test.
    QVERIFY2(shown.startsWith(QStringLiteral("cut.csv: 1 row skipped (first: line 5: 2 fields where ")),
             qPrintable(shown));

    // A whole file clears it.
    writeTrack(QStringLiteral("whole.csv"), 5);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/whole.csv")));
    QCOMPARE(m_window->statusBar()->currentMessage(), QString());
}

// The fault: the window switched to the new track before the import's last steps, so an
// import rolled back after them left the window showing a track the logbook did not hold,
// under the name of the track loaded before.
void TestMainWindowLogbook::rolledBackImportKeepsTheLoadedTrack()
{
    const QString kept = writeTrack(QStringLiteral("kept.csv"), 10);
    writeTrack(QStringLiteral("new.csv"), 12);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/kept.csv")));
    QCOMPARE(m_window->currentTrackName(), kept);
    // Put in after the first import, which would have failed on it too. It lets the new row be
    // inserted and refuses only the later update of its description, so the import fails partway.
    QVERIFY(execOnLogbook(QStringLiteral("CREATE TRIGGER fault BEFORE UPDATE OF description ON files "
                                         "BEGIN SELECT RAISE(ABORT, 'no metadata'); END")));

    QSignalSpy loaded(m_window, &MainWindow::dataLoaded);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/new.csv")));
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Query failed"));
    QCOMPARE(logbookRows(), 1);
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(m_window->currentTrackName(), kept);
    // 10 samples are the kept track's. The new file has 12, so a window that had switched too
    // early would show here.
    QCOMPARE(m_window->sampleCount(), 10);
}

// The fault: an edit of a track whose row is gone (deleted behind the window, or left in the
// logbook the preferences switched away from) wrote nothing and said nothing.
void TestMainWindowLogbook::referenceEditOnATrackTheLogbookLacksFails_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("Set Exit") << "exit";
    QTest::newRow("Set Ground") << "ground";
    QTest::newRow("Set Course") << "course";
    QTest::newRow("the view range") << "range";
}

void TestMainWindowLogbook::referenceEditOnATrackTheLogbookLacksFails()
{
    QFETCH(QString, edit);
    writeTrack(QStringLiteral("jump.csv"), 10);
    m_window->setZoomBurstInterval(10);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/jump.csv")));
    QCOMPARE(m_window->sampleCount(), 10);
    // Goes around the window, which still holds the 10 samples and knows nothing of the loss. The
    // edits below are therefore accepted and fail only when they reach the logbook.
    QVERIFY(execOnLogbook(QStringLiteral("DELETE FROM files")));

    if (edit == QLatin1String("exit"))
        m_window->setExitAt(3);
    else if (edit == QLatin1String("ground"))
        m_window->setGroundAt(3);
    else if (edit == QLatin1String("course"))
        m_window->setCourseAt(3);
    else
        m_window->setViewRange(2, 6);
    // Polled, because an edit may be written from the event loop after the call has returned. The
    // wait that follows gives a second message time to come, so that one edit is shown to be
    // reported just once.
    QTRY_COMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Operation failed"));
    QCOMPARE(m_answerer->boxes[0].text, QStringLiteral("Couldn't find track in the logbook"));
    QTest::qWait(50);
    QCOMPARE(m_answerer->boxes.size(), 1);
}

// The fault: a file handed over by another process while Import Folder ran was imported in
// the middle of the folder: its progress dialog, which holds such names back, is not up yet
// when the import first lets events through.
void TestMainWindowLogbook::handedOverFileWaitsForTheFolderImport()
{
    QStringList folder;
    for (int i = 0; i < 6; ++i)
        folder.append(writeTrack(QStringLiteral("folder/%1.csv").arg(i), 10 + i));
    // Lies beside the folder and not in it, so the folder import cannot pick it up by itself. Its
    // 30 rows keep its name apart from the folder's files, which have 10 to 15.
    const QString handed = writeTrack(QStringLiteral("handed.csv"), 30);

    // The sender returns once the viewer's worker has taken the name: it is queued now, as
    // if it had come while the folder was being chosen.
    QProcess tool;
    tool.start(QStringLiteral(KV_TOOL_PATH),
               {QStringLiteral("send"), QStringLiteral("--timeout"), QStringLiteral("20"),
                QDir(m_base->path()).filePath(QStringLiteral("in/handed.csv"))});
    // Blocks without running this thread's event loop, so the window cannot act on the name before
    // importFolder() is called below.
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);

    QStringList order;
    connect(m_window, &MainWindow::databaseChanged, this, [&] {
        if (order.isEmpty() || order.last() != m_window->currentTrackName())
            order.append(m_window->currentTrackName());
    });
    m_window->importFolder(QDir(m_base->path()).filePath(QStringLiteral("in/folder")));
    // Six files from the folder and the one handed over. The last may arrive only after
    // importFolder() has returned, through the event loop, hence the polling for up to 10 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(order.size(), 7, 10000);
    // Had the file been let in midway, its name would stand among these six.
    QCOMPARE(order.mid(0, 6), folder);
    QCOMPARE(order.last(), handed);
    QVERIFY(m_answerer->boxes.isEmpty());
}

// The fault: random bytes, or a file whose header names none of the receiver's columns, was
// imported as a track at 0°, 0° in 1970, without a word.
void TestMainWindowLogbook::fileThatIsNoTrackLogIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("refused");
    QByteArray noise(4096, Qt::Uninitialized);
    // A fixed seed makes the noise the same on every run, so a failure can be repeated. The
    // unsigned arithmetic wraps at 32 bits, and the top byte is used because the low bits of such
    // a generator repeat after short periods. First step: 11 becomes 1032213998, whose top byte is
    // 61.
    quint32 seed = 11;
    for (char &c : noise) {
        seed = seed * 1664525u + 1013904223u;
        c = char(seed >> 24);
    }
    QTest::newRow("random bytes") << noise << true;
    QTest::newRow("a CSV of something else") << QByteArray("name,price\napple,3\npear,4\n") << true;
    // Column names are matched by exact case: the same words in capitals count as none known.
    QTest::newRow("header of other case") << QByteArray("TIME,LAT,LON\n,,\n1,2,3\n") << true;
    QTest::newRow("a receiver header without rows")
        << QByteArray("time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
                      ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n")
        << false;
    // One known column, hMSL, is enough for a file to be accepted, even without a time or a
    // position.
    QTest::newRow("one known column among others") << QByteArray("a,b,hMSL\n,,\nx,y,1000\n") << false;
}

void TestMainWindowLogbook::fileThatIsNoTrackLogIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, refused);
    const QString kept = writeTrack(QStringLiteral("kept.csv"), 10);
    m_window->importFile(QDir(m_base->path()).filePath(QStringLiteral("in/kept.csv")));
    // The space in the name checks that the path reaches the message whole.
    const QString path = QDir(m_base->path()).filePath(QStringLiteral("in/odd file.csv"));
    QVERIFY(writeFile(path, bytes));

    QSignalSpy loaded(m_window, &MainWindow::dataLoaded);
    m_window->importFile(path);
    // An accepted file gets its row and is loaded without a message, even when it holds no data
    // rows.
    if (!refused) {
        QVERIFY(m_answerer->boxes.isEmpty());
        QCOMPARE(logbookRows(), 2);
        QCOMPARE(loaded.count(), 1);
        return;
    }
    QCOMPARE(m_answerer->boxes.size(), 1);
    QCOMPARE(m_answerer->boxes[0].title, QStringLiteral("Import failed"));
    QCOMPARE(m_answerer->boxes[0].text,
             QStringLiteral("Couldn't read file %1").arg(QDir::toNativeSeparators(path)));
    QCOMPARE(logbookRows(), 1);
    // A refused file must not leave its copy in the logbook's folder: the only one there is the
    // kept track's.
    QCOMPARE(storedCopies().size(), 1);
    QCOMPARE(loaded.count(), 0);
    QCOMPARE(m_window->currentTrackName(), kept);
}

// Makes the QApplication that widgets need before the tests run. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindowLogbook)
#include "test_mainwindow_logbook.moc"
