// The plot side of the main window: the menu bar against its table and against the names a
// user sees, the plot and domain actions, importing dropped files and folders in order, and
// the image export.
#include "app/mainwindow.h"

#include "app/abouttext.h"
#include "app/importorder.h"
#include "app/mainwindowactions.h"
#include "app/settingskeys.h"
#include "plot/dataplot.h"
#include "plot/plotvalue.h"
#include "plot/plotvaluefactory.h"
#include "tests/testfiles.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

namespace {

// Five rows at 1 Hz on the ground, starting at 12:34:<second>.
QByteArray groundTrack(int second)
{
    // The seconds field is padded to two digits, so groundTrack(10) gives rows stamped 12:34:10 to
    // 12:34:14. A start above 55 would run past second 59 and give times that do not exist.
    // Position and height are the same in every row, so only the time tells two such files apart.
    QByteArray text = TrackFileHeader;
    for (int i = 0; i < 5; ++i)
        text += QStringLiteral("2019-05-10T12:34:%1.000Z,45.0,7.0,500.0,0,0,0,2,3,0.5,0,1,3,9\n")
                    .arg(second + i, 2, 10, QLatin1Char('0'))
                    .toLatin1();
    return text;
}

// One entry of a built menu: "|" for a separator, ">name" for a submenu, else the action's name.
QStringList menuEntries(const QMenu *menu)
{
    // The separator test comes first and the rest is read as submenu or plain action. A submenu is
    // named but not entered: its own entries need a call with that submenu. A menu of import,
    // separator and submenu "menuX" yields "actionImport", "|", ">menuX".
    QStringList names;
    for (const QAction *act : menu->actions()) {
        if (act->isSeparator())
            names << QStringLiteral("|");
        else if (act->menu())
            names << QLatin1Char('>') + act->menu()->objectName();
        else
            names << act->objectName();
    }
    return names;
}

// As menuEntries, with each submenu spelled out between "[name title" and "]".
QStringList flattenedEntries(const QMenu *menu)
{
    // The closing "]" matters as much as the opening token. Without it, an action that moved from
    // the end of a submenu to just after it would leave the flat list unchanged, and the
    // comparison would miss the move.
    QStringList names;
    for (const QAction *act : menu->actions()) {
        if (act->isSeparator()) {
            names << QStringLiteral("|");
        } else if (act->menu()) {
            // Name and title go into one token, so a submenu with the right name and a wrong title
            // also fails the comparison. The recursion then adds the submenu's entries in place,
            // at whatever depth it sits.
            names << QLatin1Char('[') + act->menu()->objectName() + QLatin1Char(' ') + act->menu()->title();
            names << flattenedEntries(act->menu()) << QStringLiteral("]");
        } else {
            names << act->objectName();
        }
    }
    return names;
}

// Table texts are looked up in the "MainWindow" translation context before they are compared with
// what the window shows. With no translator installed, translate() hands back the source text, so
// the comparison is then against the literal.
QString tableText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

} // namespace

// Every test function, and every row of a data-driven one, runs between its own init() and
// cleanup() and so sees a new window. The temporary folder belongs to the test object instead, so
// files written by one case are still there for the next.
class TestMainWindowPlot : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() by name around each case. The functions ending in _data
    // are not cases themselves: they fill the table for the function of the same name without that
    // ending.
    void init();
    void cleanup();

    void menusFollowTheTable();
    void menusShowWhatUsersExpect_data();
    void menusShowWhatUsersExpect();
    void aboutNamesVersionLibrariesAndTiles();
    void actionsHaveTheirTexts_data();
    void actionsHaveTheirTexts();
    void plotActionsToggleTheirValue();
    void importNamesSortByCharacterCode();
    void dragAcceptsTrackFilesAndFolders_data();
    void dragAcceptsTrackFilesAndFolders();
    void dropImportsFilesThenFoldersInOrder();
    void exportImageWritesPngOrPdfAtPlotSize();

private:
    // findChild searches the whole tree below the menu bar, so a nested submenu such as
    // menuRaw_Acceleration is found as well as a top-level menu. It returns null for an unknown
    // name, so the caller checks the result before using it.
    QMenu *menu(const char *objectName) const
    {
        return m_window->menuBar()->findChild<QMenu *>(QString::fromLatin1(objectName));
    }
    QUrl fileUrl(const QString &name) const { return QUrl::fromLocalFile(m_dir.filePath(name)); }

    // Lives as long as the test object and is removed with it. Names that a case expects to be
    // absent, such as gone.csv, must therefore not be written by any other case.
    QTemporaryDir m_dir;
    // Owned by the test and valid only between init() and cleanup().
    MainWindow *m_window = nullptr;
};

void TestMainWindowPlot::init()
{
    // The store is emptied before the window is built. In the other order the window could start
    // from settings that an earlier case or run had left, and checks on the first-start state
    // would depend on history.
    Settings::openStore().clear();
    m_window = new MainWindow;
}

void TestMainWindowPlot::cleanup()
{
    // Also runs after a failed check, because QCOMPARE and QVERIFY only return from the test
    // function. No case has to delete the window itself.
    delete m_window;
    m_window = nullptr;
}

void TestMainWindowPlot::menusFollowTheTable()
{
    const QList<QAction *> bar = m_window->menuBar()->actions();
    const QVector<MenuLayout> &table = menuBarLayout();
    // The sizes are compared first because the loop indexes both lists with m. A failed QCOMPARE
    // leaves the function, so bar[m] is not reached with an index out of range.
    QCOMPARE(bar.size(), table.size());
    for (int m = 0; m < table.size(); ++m) {
        const MenuLayout &layout = table[m];
        QMenu *built = bar[m]->menu();
        QVERIFY(built);
        QCOMPARE(built->objectName(), QString::fromLatin1(layout.objectName));
        QCOMPARE(built->title(), tableText(layout.title));

        // The expected list is written in the same tokens that flattenedEntries() produces: "|"
        // for a separator, "[name title" to open a submenu and "]" to close it. Any change to that
        // format has to be made in both places.
        QStringList expected;
        for (const MenuEntry &entry : layout.entries) {
            switch (entry.kind) {
            case MenuEntry::Separator:
                expected << QStringLiteral("|");
                break;
            case MenuEntry::SubmenuBegin:
                // The entry that opens a submenu reuses the action fields: objectName is the
                // submenu's name and text is its title.
                expected << QLatin1Char('[') + QString::fromLatin1(entry.action.objectName) +
                                QLatin1Char(' ') + tableText(entry.action.text);
                break;
            case MenuEntry::SubmenuEnd:
                expected << QStringLiteral("]");
                break;
            case MenuEntry::Action: {
                // The name is added before the action is looked up. When there is no such action,
                // the continue leaves the name in the list, and the filter after the loop takes it
                // out for the Window menu. In any other menu it stays and the final comparison
                // fails.
                expected << QString::fromLatin1(entry.action.objectName);
                QAction *act = m_window->action(expected.last());
                if (!act)
                    continue; // a Window action whose dock does not exist yet; see below
                QCOMPARE(act->text(), tableText(entry.action.text));
                if (entry.action.toolTip)
                    QCOMPARE(act->toolTip(), tableText(entry.action.toolTip));
                // An empty shortcut gives an empty QKeySequence, which equals the one an action
                // without a shortcut reports, so entries with and without a key go through the
                // same check.
                QCOMPARE(act->shortcut(), QKeySequence(QString::fromLatin1(entry.action.shortcut)));
                QCOMPARE(act->isCheckable(), entry.action.checkable);
                break;
            }
            }
        }
        QStringList actual = flattenedEntries(built);
        if (built->objectName() == QLatin1String("menuWindow")) {
            // The Window menu lists the docks that exist, in the table's order.
            auto dropMissing = [this](QStringList &names) {
                // remove_if keeps the order of the names that stay, so the order of the docks is
                // still tested. The filter is applied to both lists: any token for which action()
                // finds nothing, markers included, goes from both sides alike.
                names.erase(std::remove_if(names.begin(), names.end(),
                                           [this](const QString &name) { return !m_window->action(name); }),
                            names.end());
            };
            dropMissing(expected);
            dropMissing(actual);
        }
        // Comparing the complete lists catches an entry that is missing, added, moved or placed in
        // the wrong submenu, none of which the checks on single actions above would show.
        QCOMPARE(actual, expected);
    }
}

void TestMainWindowPlot::menusShowWhatUsersExpect_data()
{
    // The lists are spelled out by hand in the format of menuEntries(), independent of the table
    // that menusFollowTheTable() reads. An entry changed in that table by mistake passes there and
    // fails here. The Window menu has no row, since its entries depend on the docks that exist.
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("entries");

    QTest::newRow("file") << "menu_File"
                          << "&File"
                          << QStringList{"actionImport",
                                         "actionImportFolder",
                                         "|",
                                         "actionImportGates",
                                         "actionImportVideo",
                                         "|",
                                         "actionExportTrack",
                                         "actionExportPlot",
                                         "actionExportKML",
                                         "actionExportImage",
                                         "|",
                                         "actionPreferences",
                                         "|",
                                         "actionExit"};
    QTest::newRow("left") << "menuPlots"
                          << "&Left"
                          << QStringList{"actionElevation",
                                         "|",
                                         "actionHorizontalSpeed",
                                         "actionVerticalSpeed",
                                         "actionTotalSpeed",
                                         "|",
                                         "actionCourse",
                                         "actionCourseRate",
                                         "actionCourseAccuracy",
                                         "|",
                                         "actionGlideRatio",
                                         "actionDiveAngle",
                                         "actionCurvature",
                                         "|",
                                         "actionHorizontalAccuracy",
                                         "actionVerticalAccuracy",
                                         "actionSpeedAccuracy",
                                         "|",
                                         "actionNumberOfSatellites",
                                         "|",
                                         "actionAcceleration",
                                         ">menuRaw_Acceleration",
                                         "actionTotalEnergy",
                                         "actionEnergyRate",
                                         "|",
                                         "actionLift",
                                         "actionDrag"};
    // The submenu gets its own row because the row for the left menu only holds
    // ">menuRaw_Acceleration" and says nothing about what is inside it.
    QTest::newRow("local acceleration")
        << "menuRaw_Acceleration"
        << "Acceleration (Local)"
        << QStringList{"actionAccForward", "actionAccRight", "actionAccDown", "actionAccMagnitude"};
    QTest::newRow("bottom") << "menuDomain"
                            << "&Bottom" << QStringList{"actionTime", "actionDistance2D", "actionDistance3D"};
    QTest::newRow("tools") << "menu_Tools"
                           << "&Tools"
                           << QStringList{"actionUndoZoom", "actionRedoZoom",   "actionZoomToExtent", "|",
                                          "actionPan",      "actionZoom",       "actionMeasure",      "|",
                                          "actionZero",     "actionGround",     "actionSetCourse",    "|",
                                          "actionWind",     "actionChangeUnits"};
    QTest::newRow("track") << "menuTrack"
                           << "Track" << QStringList{"actionDeleteTrack"};
    QTest::newRow("help") << "menuHelp"
                          << "&Help" << QStringList{"actionAbout"};
}

void TestMainWindowPlot::menusShowWhatUsersExpect()
{
    QFETCH(QString, menu);
    QFETCH(QString, title);
    QFETCH(QStringList, entries);
    // The fetched variable menu hides the member function of the same name, so the call needs
    // this->. The byte array made by toLatin1() lives until the end of the statement, which is
    // long enough for the pointer passed in.
    QMenu *built = this->menu(menu.toLatin1().constData());
    QVERIFY(built);
    QCOMPARE(built->title(), title);
    QCOMPARE(menuEntries(built), entries);
}

void TestMainWindowPlot::aboutNamesVersionLibrariesAndTiles()
{
    // Help has to be the last menu on the bar.
    QCOMPARE(m_window->menuBar()->actions().last()->menu()->objectName(), QStringLiteral("menuHelp"));
    QTextDocument document;
    // Passing the HTML through QTextDocument tests the text as it is read on screen: tags are gone
    // and the entity &copy; has become the sign itself, which the last check of this case looks
    // for.
    document.setHtml(aboutText(QStringLiteral("&copy; Tile Makers")));
    const QString text = document.toPlainText();
    QVERIFY2(QRegularExpression(QStringLiteral("Kestrova Viewer \\d+\\.\\d+")).match(text).hasMatch(),
             qPrintable(text));
    // Each library with a version number and its licence on its line.
    for (const char *library : {"Qt", "QCustomPlot", "GeographicLib", "Leaflet", "libVLC", "SQLite"}) {
        // MultilineOption lets ^ match at the start of each line, so a library name has to begin a
        // line to count. The version needs two numbers with a dot between them, and \S* takes in
        // what follows, such as the ".3" of 1.2.3.
        const QRegularExpression line(
            QStringLiteral("^%1\\s+\\d+\\.\\d+\\S*\\s+\\S.*$").arg(QLatin1String(library)),
            QRegularExpression::MultilineOption);
        QVERIFY2(line.match(text).hasMatch(),
                 qPrintable(QStringLiteral("%1 in\n%2").arg(QLatin1String(library), text)));
    }
    QVERIFY2(text.contains(QStringLiteral("\u00a9 Tile Makers")), qPrintable(text));
}

void TestMainWindowPlot::actionsHaveTheirTexts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("enabled");
    // Every action as users know it, written out here rather than taken from the table the
    // menus are built from, so that a wrong text or shortcut in that table shows. An empty
    // tool tip is Qt's default. A new window has no zoom to undo or redo, no track to zoom to
    // and no selected track to delete.
    const auto row = [](const char *name, const char *text, const char *toolTip, const char *shortcut,
                        bool checkable) {
        // Whether an action starts enabled is worked out from this list, so a new action that
        // starts disabled has to be added here as well as given a row. The name serves both as the
        // row's tag in the test output and as the key for the lookup.
        const QStringList disabled{"actionUndoZoom", "actionRedoZoom", "actionZoomToExtent",
                                   "actionDeleteTrack"};
        const bool enabled = !disabled.contains(QLatin1String(name));
        QTest::newRow(name) << name << text << toolTip << shortcut << checkable << enabled;
    };
    row("actionElevation", "&Elevation", "", "E", true);
    row("actionVerticalSpeed", "&Vertical Speed", "", "V", true);
    row("actionHorizontalSpeed", "&Horizontal Speed", "", "H", true);
    row("actionTotalSpeed", "Total &Speed", "", "S", true);
    row("actionDiveAngle", "&Dive Angle", "", "A", true);
    // Object name and visible text need not agree: actionCurvature reads "Dive Rate" and
    // actionZero further down reads "Set Exit". Lookups go by the object name, so a new wording
    // changes only the text column.
    row("actionCurvature", "Dive &Rate", "", "R", true);
    row("actionGlideRatio", "&Glide Ratio", "", "G", true);
    row("actionHorizontalAccuracy", "Horizontal Accuracy", "", "Shift+H", true);
    row("actionVerticalAccuracy", "Vertical Accuracy", "", "Shift+V", true);
    row("actionSpeedAccuracy", "Speed Accuracy", "", "Shift+S", true);
    row("actionNumberOfSatellites", "&Number Of Satellites", "Number Of Satellites", "Shift+N", true);
    row("actionAcceleration", "Acceleration", "", "Shift+A", true);
    row("actionTotalEnergy", "Total Energy", "", "Shift+E", true);
    row("actionEnergyRate", "Energy Rate", "", "Shift+R", true);
    row("actionLift", "Lift Coefficient", "", "L", true);
    row("actionDrag", "Drag Coefficient", "", "D", true);
    row("actionCourse", "Course", "", "C", true);
    row("actionCourseRate", "Course Rate", "", "Shift+C", true);
    row("actionCourseAccuracy", "Course Accuracy", "", "", true);
    row("actionAccForward", "Acceleration Forward", "", "", true);
    row("actionAccRight", "Acceleration Right", "", "", true);
    row("actionAccDown", "Acceleration Down", "", "", true);
    row("actionAccMagnitude", "Acceleration Magnitude", "Acceleration Magnitude", "", true);
    row("actionImport", "Import &Tracks...", "Import Tracks", "Ctrl+T", false);
    row("actionImportFolder", "Import Folder...", "", "", false);
    row("actionImportGates", "Import &Gates...", "", "Ctrl+G", false);
    row("actionImportVideo", "Import Vi&deo...", "", "Ctrl+D", false);
    row("actionExportTrack", "Export Tra&ck...", "", "Ctrl+Shift+T", false);
    row("actionExportPlot", "Export P&lot...", "", "Ctrl+L", false);
    row("actionExportKML", "Export &KML...", "", "Ctrl+K", false);
    row("actionExportImage", "Export Image...", "", "", false);
    row("actionPreferences", "Preferences...", "", "", false);
    row("actionExit", "E&xit", "", "Ctrl+Q", false);
    row("actionTime", "&Time", "", "T", true);
    row("actionDistance2D", "Horizontal Distance", "", "2", true);
    row("actionDistance3D", "Total Distance", "", "3", true);
    row("actionUndoZoom", "Undo Zoom", "Undo Zoom", "Backspace", false);
    row("actionRedoZoom", "Redo Zoom", "Redo Zoom", "Shift+Backspace", false);
    row("actionZoomToExtent", "Zoom To Extent", "", "Shift+Z", false);
    row("actionPan", "&Pan", "", "P", true);
    row("actionZoom", "&Zoom", "", "Z", true);
    row("actionMeasure", "&Measure", "", "M", true);
    row("actionZero", "Set E&xit", "", "X", true);
    row("actionGround", "Set Grou&nd", "", "N", true);
    row("actionSetCourse", "Set C&ourse", "", "O", true);
    row("actionWind", "Wind Adjustment", "", "W", true);
    row("actionChangeUnits", "Change &Units", "", "U", false);
    row("actionDeleteTrack", "Delete", "", "", false);
    // The actions of the docks have to exist in a new window, since the test fails on a null
    // action. menusFollowTheTable() is more lenient here and skips a dock action it cannot find.
    row("actionShowLeftView", "&Side View", "", "Alt+1", true);
    row("actionShowTopView", "T&op View", "", "Alt+2", true);
    row("actionShowFrontView", "&Front View", "", "Alt+3", true);
    row("actionShowMapView", "&Map View", "", "Alt+4", true);
    row("actionShowOrthoView", "O&rtho View", "Orthographic View", "Alt+9", true);
    row("actionShowWindView", "&Wind View", "", "Alt+5", true);
    row("actionShowScoringView", "S&coring", "", "Alt+7", true);
    row("actionShowLiftDragView", "&Drag Polar", "", "Alt+6", true);
    row("actionShowPlaybackView", "&Playback", "", "Alt+0", true);
    row("actionShowSimulationView", "Sim&ulation", "Simulation", "", true);
    row("actionShowLogbookView", "&Logbook", "Logbook", "", true);
}

void TestMainWindowPlot::actionsHaveTheirTexts()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, toolTip);
    QFETCH(QString, shortcut);
    QFETCH(bool, checkable);
    QFETCH(bool, enabled);
    QAction *act = m_window->action(name);
    QVERIFY(act);
    QCOMPARE(act->text(), text);
    // A QAction without a tool tip of its own reports one derived from its text, so an empty
    // column cannot be compared and is skipped.
    if (!toolTip.isEmpty())
        QCOMPARE(act->toolTip(), toolTip);
    // toString() uses the portable format by default, so "Ctrl+Shift+T" reads the same on every
    // platform. An action without a shortcut gives an empty string, which matches the empty
    // column.
    QCOMPARE(act->shortcut().toString(), shortcut);
    QCOMPARE(act->isCheckable(), checkable);
    QCOMPARE(act->isEnabled(), enabled);
}

void TestMainWindowPlot::plotActionsToggleTheirValue()
{
    DataPlot *plot = m_window->dataPlot();
    const QVector<ActionEntry> &entries = plotActionEntries();
    // The action table and the plot's values are parallel lists: entry k belongs to value k. A
    // value added to one list and not to the other fails here, before the loop indexes them
    // together.
    QCOMPARE(entries.size(), plot->yAxisValues().size());
    for (int k = 0; k < entries.size(); ++k) {
        PlotValue *value = plot->yAxisValues().at(k);
        // Action k is named after the value it toggles.
        QCOMPARE(QString::fromLatin1(entries[k].objectName),
                 QStringLiteral("action") + plotValueName(*value));
        QAction *act = m_window->action(QString::fromLatin1(entries[k].objectName));
        QCOMPARE(act->isChecked(), k == 0); // a first start shows the elevation only
        // The starting state is stored because it differs: the first value starts shown and is
        // hidden by the trigger, while the others go the opposite way. Afterwards the check mark
        // and the value's visible flag must agree.
        const bool before = value->visible;
        act->trigger();
        QCOMPARE(value->visible, !before);
        QCOMPARE(act->isChecked(), value->visible);
    }
    // Every value is flipped now: all but the elevation shown, each on its own axis.
    QCOMPARE(plot->axisRect()->axes(QCPAxis::atLeft).size(), entries.size() - 1);
    // With the elevation hidden, value 1 is the first one shown, and it has to sit on the plot's
    // standing yAxis and not on an added axis.
    QCOMPARE(plot->yAxisValues().at(1)->axis, plot->yAxis);
}

void TestMainWindowPlot::importNamesSortByCharacterCode()
{
    // The names separate plain character order from the alternatives. "B" (66) comes before "a"
    // (97), which an order ignoring case would not give. "a10" comes before "a2" because "1" is
    // less than "2", which a numeric order would reverse. "a.csv" leads both, as "." (46) is below
    // the digits.
    QStringList names{"b.csv", "a.csv", "c.csv", "B.csv", "a10.csv", "a2.csv"};
    sortImportNames(names);
    QCOMPARE(names, (QStringList{"B.csv", "a.csv", "a10.csv", "a2.csv", "b.csv", "c.csv"}));
}

void TestMainWindowPlot::dragAcceptsTrackFilesAndFolders_data()
{
    // One usable entry is enough for the whole drag, as the mixed row shows. The last row has the
    // right ending but no file behind it, so the ending alone does not get a drag accepted.
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("track file") << QStringList{"a.csv"} << true;
    QTest::newRow("folder") << QStringList{"more"} << true;
    QTest::newRow("text file") << QStringList{"notes.txt"} << false;
    QTest::newRow("text file and track") << QStringList{"notes.txt", "c.csv"} << true;
    QTest::newRow("missing file") << QStringList{"gone.csv"} << false;
}

void TestMainWindowPlot::dragAcceptsTrackFilesAndFolders()
{
    QFETCH(QStringList, names);
    QFETCH(bool, accepted);
    // mkpath also succeeds when the folder is already there, which it is from the second row on
    // because the temporary folder is shared.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("more")));
    for (const char *name : {"a.csv", "c.csv", "notes.txt"})
        QVERIFY(writeFile(m_dir.filePath(QString::fromLatin1(name)), groundTrack(10)));
    // A widget that does not accept drops gets no drag events, so this is checked first: otherwise
    // a refusal below could come from the flag and not from the names.
    QVERIFY(m_window->acceptDrops());

    // The event keeps only a pointer to the MIME data, so mime has to stay alive until the event
    // has been delivered. notes.txt was written with the same rows as the track files, so it is
    // its name and not its content that gets it refused.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString &name : qAsConst(names))
        urls << fileUrl(name);
    mime.setUrls(urls);
    QDragEnterEvent event(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers before it returns, so the accepted flag can be read straight afterwards.
    QApplication::sendEvent(m_window, &event);
    QCOMPARE(event.isAccepted(), accepted);
}

void TestMainWindowPlot::dropImportsFilesThenFoldersInOrder()
{
    // Each file starts at its own second, so the loaded track tells which file it came from.
    const QVector<QPair<QString, int>> files{
        {"b.csv", 20}, {"a.csv", 10}, {"c.csv", 30}, {"more/d2.csv", 50}, {"more/d1.csv", 40}};
    // The folder has to exist before d1.csv and d2.csv are written, because opening a file for
    // writing does not create its directory.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("more")));
    for (const auto &file : files)
        QVERIFY(writeFile(m_dir.filePath(file.first), groundTrack(file.second)));

    // Declared before mime and so destroyed after it. The connection below uses mime as its
    // context and ends with it, so the lambda cannot write to a list that is already gone.
    QStringList loaded;
    QMimeData mime; // also ends the recording with the test
    connect(m_window, &MainWindow::dataLoaded, &mime,
            [&] { loaded << m_window->sampleAt(0).time.toString(QStringLiteral("ss")); });
    // The folder comes first and the files are out of order, so keeping the order of the URLs
    // would not pass. The expected result is a, b, c (10, 20, 30) and then d1, d2 from the folder
    // (40, 50), although d2 was written before d1.
    mime.setUrls({fileUrl("more"), fileUrl("c.csv"), fileUrl("a.csv"), fileUrl("b.csv")});
    // As a real drag: the window takes the drag on entering, then the drop.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window, &event);
    QVERIFY(event.isAccepted());
    // The check polls while events are processed, so it holds whether the files are loaded during
    // the drop or after it. Comparing the full list also catches a file that is imported twice.
    QTRY_COMPARE(loaded, (QStringList{"10", "20", "30", "40", "50"}));
}

void TestMainWindowPlot::exportImageWritesPngOrPdfAtPlotSize()
{
    QVERIFY(writeFile(m_dir.filePath("track.csv"), groundTrack(10)));
    m_window->resize(900, 600);
    // The window is shown and exposed before anything is saved, so that its layout has been
    // applied and plot->size() is the size the plot really has on screen.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->importFile(m_dir.filePath("track.csv"));
    DataPlot *plot = m_window->dataPlot();

    QVERIFY(plot->saveImage(m_dir.filePath("plot.png")));
    const QImage image(m_dir.filePath("plot.png"));
    QCOMPARE(image.size(), plot->size());

    QVERIFY(plot->saveImage(m_dir.filePath("plot.PDF")));
    // The capital ending shows that the format is chosen without regard to case. A PDF file begins
    // with the five characters "%PDF-", so reading those is enough to tell it from an image stored
    // under that name.
    QFile pdf(m_dir.filePath("plot.PDF"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QCOMPARE(pdf.read(5), QByteArray("%PDF-"));

    // Saving into a folder that does not exist has to be reported through the return value, as the
    // caller gets no other sign here.
    QVERIFY(!plot->saveImage(m_dir.filePath("missing/plot.png")));
}

// Supplies main() with a QApplication, which widgets need before they can be created. The moc file
// is included at the end because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestMainWindowPlot)
#include "test_mainwindow_plot.moc"
