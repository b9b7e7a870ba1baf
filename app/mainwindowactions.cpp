#include "app/mainwindowactions.h"

#include <QtGlobal>

namespace {

#define TR(text) QT_TRANSLATE_NOOP("MainWindow", text)

const ActionEntry plotActions[] = {
    {"actionElevation", TR("&Elevation"), nullptr, "E", true},
    {"actionVerticalSpeed", TR("&Vertical Speed"), nullptr, "V", true},
    {"actionHorizontalSpeed", TR("&Horizontal Speed"), nullptr, "H", true},
    {"actionTotalSpeed", TR("Total &Speed"), nullptr, "S", true},
    {"actionDiveAngle", TR("&Dive Angle"), nullptr, "A", true},
    {"actionCurvature", TR("Dive &Rate"), nullptr, "R", true},
    {"actionGlideRatio", TR("&Glide Ratio"), nullptr, "G", true},
    {"actionHorizontalAccuracy", TR("Horizontal Accuracy"), nullptr, "Shift+H", true},
    {"actionVerticalAccuracy", TR("Vertical Accuracy"), nullptr, "Shift+V", true},
    {"actionSpeedAccuracy", TR("Speed Accuracy"), nullptr, "Shift+S", true},
    {"actionNumberOfSatellites", TR("&Number Of Satellites"), TR("Number Of Satellites"), "Shift+N", true},
    {"actionAcceleration", TR("Acceleration"), nullptr, "Shift+A", true},
    {"actionTotalEnergy", TR("Total Energy"), nullptr, "Shift+E", true},
    {"actionEnergyRate", TR("Energy Rate"), nullptr, "Shift+R", true},
    {"actionLift", TR("Lift Coefficient"), nullptr, "L", true},
    {"actionDrag", TR("Drag Coefficient"), nullptr, "D", true},
    {"actionCourse", TR("Course"), nullptr, "C", true},
    {"actionCourseRate", TR("Course Rate"), nullptr, "Shift+C", true},
    {"actionCourseAccuracy", TR("Course Accuracy"), nullptr, nullptr, true},
    {"actionAccForward", TR("Acceleration Forward"), nullptr, nullptr, true},
    {"actionAccRight", TR("Acceleration Right"), nullptr, nullptr, true},
    {"actionAccDown", TR("Acceleration Down"), nullptr, nullptr, true},
    {"actionAccMagnitude", TR("Acceleration Magnitude"), TR("Acceleration Magnitude"), nullptr, true},
};

MenuEntry act(const ActionEntry &entry)
{
    return {MenuEntry::Action, entry};
}

MenuEntry plot(int k)
{
    return act(plotActions[k]);
}

MenuEntry act(const char *name, const char *text, const char *toolTip, const char *shortcut, bool checkable)
{
    return act(ActionEntry{name, text, toolTip, shortcut, checkable});
}

const MenuEntry separator{MenuEntry::Separator, {}};

} // namespace

const QVector<ActionEntry> &plotActionEntries()
{
    static const QVector<ActionEntry> entries(std::begin(plotActions), std::end(plotActions));
    return entries;
}

const QVector<MenuLayout> &menuBarLayout()
{
    static const QVector<MenuLayout> menus{
        {"menu_File",
         TR("&File"),
         {act("actionImport", TR("Import &Tracks..."), TR("Import Tracks"), "Ctrl+T", false),
          act("actionImportFolder", TR("Import Folder..."), nullptr, nullptr, false), separator,
          act("actionImportGates", TR("Import &Gates..."), nullptr, "Ctrl+G", false),
          act("actionImportVideo", TR("Import Vi&deo..."), nullptr, "Ctrl+D", false), separator,
          act("actionExportTrack", TR("Export Tra&ck..."), nullptr, "Ctrl+Shift+T", false),
          act("actionExportPlot", TR("Export P&lot..."), nullptr, "Ctrl+L", false),
          act("actionExportKML", TR("Export &KML..."), nullptr, "Ctrl+K", false),
          act("actionExportImage", TR("Export Image..."), nullptr, nullptr, false), separator,
          act("actionPreferences", TR("Preferences..."), nullptr, nullptr, false), separator,
          act("actionExit", TR("E&xit"), nullptr, "Ctrl+Q", false)}},
        {"menuPlots",
         TR("&Left"),
         {plot(0), separator, plot(2), plot(1), plot(3), separator, plot(16), plot(17), plot(18), separator,
          plot(6), plot(4), plot(5), separator, plot(7), plot(8), plot(9), separator, plot(10), separator,
          plot(11), {MenuEntry::SubmenuBegin, {"menuRaw_Acceleration", TR("Acceleration (Local)"), nullptr, nullptr, false}},
          plot(19), plot(20), plot(21), plot(22), {MenuEntry::SubmenuEnd, {}}, plot(12), plot(13), separator,
          plot(14), plot(15)}},
        {"menuDomain",
         TR("&Bottom"),
         {act("actionTime", TR("&Time"), nullptr, "T", true),
          act("actionDistance2D", TR("Horizontal Distance"), nullptr, "2", true),
          act("actionDistance3D", TR("Total Distance"), nullptr, "3", true)}},
        {"menu_Tools",
         TR("&Tools"),
         {act("actionUndoZoom", TR("Undo Zoom"), TR("Undo Zoom"), "Backspace", false),
          act("actionRedoZoom", TR("Redo Zoom"), TR("Redo Zoom"), "Shift+Backspace", false),
          act("actionZoomToExtent", TR("Zoom To Extent"), nullptr, "Shift+Z", false), separator,
          act("actionPan", TR("&Pan"), nullptr, "P", true), act("actionZoom", TR("&Zoom"), nullptr, "Z", true),
          act("actionMeasure", TR("&Measure"), nullptr, "M", true), separator,
          act("actionZero", TR("Set E&xit"), nullptr, "X", true),
          act("actionGround", TR("Set Grou&nd"), nullptr, "N", true),
          act("actionSetCourse", TR("Set C&ourse"), nullptr, "O", true), separator,
          act("actionWind", TR("Wind Adjustment"), nullptr, "W", true),
          act("actionChangeUnits", TR("Change &Units"), nullptr, "U", false)}},
        {"menuTrack", TR("Track"), {act("actionDeleteTrack", TR("Delete"), nullptr, nullptr, false)}},
        {"menuWindow",
         TR("Window"),
         {act("actionShowLeftView", TR("&Side View"), nullptr, "Alt+1", true),
          act("actionShowTopView", TR("T&op View"), nullptr, "Alt+2", true),
          act("actionShowFrontView", TR("&Front View"), nullptr, "Alt+3", true),
          act("actionShowMapView", TR("&Map View"), nullptr, "Alt+4", true),
          act("actionShowOrthoView", TR("O&rtho View"), TR("Orthographic View"), "Alt+9", true), separator,
          act("actionShowWindView", TR("&Wind View"), nullptr, "Alt+5", true), separator,
          act("actionShowScoringView", TR("S&coring"), nullptr, "Alt+7", true),
          act("actionShowLiftDragView", TR("&Drag Polar"), nullptr, "Alt+6", true), separator,
          act("actionShowPlaybackView", TR("&Playback"), nullptr, "Alt+0", true),
          act("actionShowSimulationView", TR("Sim&ulation"), TR("Simulation"), nullptr, true), separator,
          act("actionShowLogbookView", TR("&Logbook"), TR("Logbook"), nullptr, true)}},
        {"menuHelp", TR("&Help"), {act("actionAbout", TR("&About Kestrova Viewer..."), nullptr, nullptr, false)}},
    };
    return menus;
}
