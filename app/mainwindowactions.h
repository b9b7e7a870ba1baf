#pragma once

#include <QVector>

class MainWindow;
class QAction;
// What an action of the table does when triggered: a member of the window, connected
// explicitly when the action is made.
using WindowSlot = void (MainWindow::*)();

// The actions the window itself enables, checks or connects beyond their slot, kept by pointer.
struct KeptActions
{
    QAction *exit = nullptr;
    QAction *undoZoom = nullptr;
    QAction *redoZoom = nullptr;
    QAction *zoomToExtent = nullptr;
    QAction *windAdjustment = nullptr;
    QAction *deleteTrack = nullptr;
    QAction *showScoring = nullptr;
    QAction *showSimulation = nullptr;
};
using KeptAction = QAction *KeptActions::*;

// The menu bar's structure as data: each menu with its entries in order. An entry is an
// action, a separator, or a submenu's start and end. The window builds its menus from this
// table, and tests compare the built menus against it.
struct ActionEntry
{
    const char *objectName;
    const char *text;     // untranslated, context "MainWindow"
    const char *toolTip;  // null: Qt's default (the text without mnemonic)
    const char *shortcut; // null: none
    bool checkable;
    WindowSlot slot = nullptr; // null: connected elsewhere (the plot, the docks, Exit)
    KeptAction kept = nullptr; // where the window keeps the action; null: nowhere
};

struct MenuEntry
{
    enum Kind { Action, Separator, SubmenuBegin, SubmenuEnd };
    Kind kind;
    ActionEntry action; // Action: the action; SubmenuBegin: object name and title
};

struct MenuLayout
{
    const char *objectName;
    const char *title;
    QVector<MenuEntry> entries;
};

const QVector<MenuLayout> &menuBarLayout();

// The plot actions in the order of the plot values they toggle (index k = value k).
const QVector<ActionEntry> &plotActionEntries();
