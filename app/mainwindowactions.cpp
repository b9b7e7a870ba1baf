/*
 * Supplies the menu bar and the plot actions as constant tables; no QAction is made here.
 * plotActionEntries turns the plot's list of values into action entries, and menuBarLayout places
 * those by index among hand-written entries for the other menus. Both tables are function-local
 * statics, filled on the first call and returned by reference, so pointers into them stay valid
 * while the program runs. Texts are kept untranslated, and object names are the link to the rest
 * of the window: selectTool, for one, finds its actions by them.
 */
#include "app/mainwindowactions.h"

#include "app/mainwindow.h"
#include "plot/plotvaluefactory.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

// Yields the plain literal, which a static table can hold. The translation has to be made when the
// text is used, in the context MainWindow.
#define TR(text) QT_TRANSLATE_NOOP("MainWindow", text)

MenuEntry act(const ActionEntry &entry)
{
    return {MenuEntry::Action, entry};
}

// k is a position in yAxisMenuEntries(), not in the menu. at() does not accept an index past the
// end, so the layout below, which uses 0 to 22, needs at least 23 entries there.
MenuEntry plot(int k)
{
    return act(plotActionEntries().at(k));
}

// An entry may have a slot, a kept pointer, both or neither: Undo Zoom has both, Exit is kept but
// has no slot, Side View has neither.
MenuEntry act(const char *name, const char *text, const char *toolTip, const char *shortcut, bool checkable,
              WindowSlot slot = nullptr, KeptAction kept = nullptr)
{
    return act(ActionEntry{name, text, toolTip, shortcut, checkable, slot, kept});
}

// The empty action part has a null name and text, so code walking the table must look at kind
// first.
const MenuEntry separator{MenuEntry::Separator, {}};

} // namespace

const QVector<ActionEntry> &plotActionEntries()
{
    // Each action is named after its value: "action" and the value's name.
    static const QVector<QByteArray> names = [] {
        // Owns the bytes of the built names. ActionEntry holds bare pointers, so this list has to
        // be static and stay unchanged once filled.
        QVector<QByteArray> list;
        for (const PlotValueMenuEntry &entry : yAxisMenuEntries())
            list.append(QByteArray("action") + entry.name);
        return list;
    }();
    static const QVector<ActionEntry> entries = [] {
        QVector<ActionEntry> list;
        // Runs by index to pair names.at(k) with the same value. Entry k must stay value k, as
        // plot(k) relies on it.
        for (int k = 0; k < yAxisMenuEntries().size(); ++k) {
            const PlotValueMenuEntry &entry = yAxisMenuEntries().at(k);
            // Checkable and without a slot: a value named Foo gives actionFoo, which is connected
            // by the plot.
            list.append({names.at(k).constData(), entry.text, entry.toolTip, entry.shortcut, true, nullptr});
        }
        return list;
    }();
    return entries;
}

// The order in the table is the order on screen. Entries between SubmenuBegin and SubmenuEnd
// belong to the submenu, as plot(19) to plot(22) do, so the two markers have to be kept in pairs.
const QVector<MenuLayout> &menuBarLayout()
{
    // The names of the tool actions and of the Scoring action are repeated as text in selectTool
    // and createScoringView, so a rename has to be made in both places. A new shortcut must differ
    // from the ones in use, the plot entries' included, since Qt runs neither of two enabled
    // actions that share one in the same window.
    static const QVector<MenuLayout> menus{
        {"menu_File",
         TR("&File"),
         {act("actionImport", TR("Import &Tracks..."), TR("Import Tracks"), "Ctrl+T", false,
              &MainWindow::chooseTracksToImport),
          act("actionImportFolder", TR("Import Folder..."), nullptr, nullptr, false,
              &MainWindow::chooseFolderToImport),
          separator,
          act("actionImportGates", TR("Import &Gates..."), nullptr, "Ctrl+G", false,
              &MainWindow::chooseGatesToImport),
          act("actionImportVideo", TR("Import Vi&deo..."), nullptr, "Ctrl+D", false,
              &MainWindow::chooseVideoToOpen),
          separator,
          act("actionExportTrack", TR("Export Tra&ck..."), nullptr, "Ctrl+Shift+T", false,
              &MainWindow::exportTrack),
          act("actionExportPlot", TR("Export P&lot..."), nullptr, "Ctrl+L", false, &MainWindow::exportPlot),
          act("actionExportKML", TR("Export &KML..."), nullptr, "Ctrl+K", false, &MainWindow::exportKmlFile),
          act("actionExportImage", TR("Export Image..."), nullptr, nullptr, false, &MainWindow::exportImage),
          separator,
          act("actionPreferences", TR("Preferences..."), nullptr, nullptr, false,
              &MainWindow::editPreferences),
          separator, act("actionExit", TR("E&xit"), nullptr, "Ctrl+Q", false, nullptr, &KeptActions::exit)}},
        {"menuPlots",
         TR("&Left"),
         {plot(0), separator, plot(2), plot(1), plot(3), separator, plot(16), plot(17), plot(18), separator,
          plot(6), plot(4), plot(5), separator, plot(7), plot(8), plot(9), separator, plot(10), separator,
          plot(11), {MenuEntry::SubmenuBegin, {"menuRaw_Acceleration", TR("Acceleration (Local)"), nullptr, nullptr, false}},
          plot(19),
          plot(20),
          plot(21),
          plot(22),
          {MenuEntry::SubmenuEnd, {}},
          plot(12),
          plot(13),
          separator,
          plot(14),
          plot(15)}},
        {"menuDomain",
         TR("&Bottom"),
         {act("actionTime", TR("&Time"), nullptr, "T", true, &MainWindow::plotAgainstTime),
          act("actionDistance2D", TR("Horizontal Distance"), nullptr, "2", true,
              &MainWindow::plotAgainstDistance2D),
          act("actionDistance3D", TR("Total Distance"), nullptr, "3", true,
              &MainWindow::plotAgainstDistance3D)}},
        {"menu_Tools",
         TR("&Tools"),
         {act("actionUndoZoom", TR("Undo Zoom"), TR("Undo Zoom"), "Backspace", false, &MainWindow::undoZoom,
              &KeptActions::undoZoom),
          act("actionRedoZoom", TR("Redo Zoom"), TR("Redo Zoom"), "Shift+Backspace", false,
              &MainWindow::redoZoom, &KeptActions::redoZoom),
          act("actionZoomToExtent", TR("Zoom To Extent"), nullptr, "Shift+Z", false,
              &MainWindow::zoomToExtent, &KeptActions::zoomToExtent),
          separator, act("actionPan", TR("&Pan"), nullptr, "P", true, &MainWindow::selectPanTool),
          act("actionZoom", TR("&Zoom"), nullptr, "Z", true, &MainWindow::selectZoomTool),
          act("actionMeasure", TR("&Measure"), nullptr, "M", true, &MainWindow::selectMeasureTool), separator,
          act("actionZero", TR("Set E&xit"), nullptr, "X", true, &MainWindow::selectExitTool),
          act("actionGround", TR("Set Grou&nd"), nullptr, "N", true, &MainWindow::selectGroundTool),
          act("actionSetCourse", TR("Set C&ourse"), nullptr, "O", true, &MainWindow::selectCourseTool),
          separator,
          act("actionWind", TR("Wind Adjustment"), nullptr, "W", true, &MainWindow::toggleWindAdjustment,
              &KeptActions::windAdjustment),
          act("actionChangeUnits", TR("Change &Units"), nullptr, "U", false, &MainWindow::changeUnits)}},
        {"menuTrack",
         TR("Track"),
         {act("actionDeleteTrack", TR("Delete"), nullptr, nullptr, false,
              &MainWindow::deleteSelectedTracks, &KeptActions::deleteTrack)}},
        {"menuWindow",
         TR("Window"),
         {act("actionShowLeftView", TR("&Side View"), nullptr, "Alt+1", true),
          act("actionShowTopView", TR("T&op View"), nullptr, "Alt+2", true),
          act("actionShowFrontView", TR("&Front View"), nullptr, "Alt+3", true),
          act("actionShowMapView", TR("&Map View"), nullptr, "Alt+4", true),
          act("actionShowOrthoView", TR("O&rtho View"), TR("Orthographic View"), "Alt+9", true), separator,
          act("actionShowWindView", TR("&Wind View"), nullptr, "Alt+5", true), separator,
          act("actionShowScoringView", TR("S&coring"), nullptr, "Alt+7", true, nullptr,
              &KeptActions::showScoring),
          act("actionShowLiftDragView", TR("&Drag Polar"), nullptr, "Alt+6", true), separator,
          act("actionShowPlaybackView", TR("&Playback"), nullptr, "Alt+0", true),
          act("actionShowSimulationView", TR("Sim&ulation"), TR("Simulation"), nullptr, true, nullptr,
              &KeptActions::showSimulation),
          separator,
          act("actionShowLogbookView", TR("&Logbook"), TR("Logbook"), nullptr, true)}},
        {"menuHelp",
         TR("&Help"),
         {act("actionAbout", TR("&About Kestrova Viewer..."), nullptr, nullptr, false, &MainWindow::showAbout)}},
    };
    return menus;
}
