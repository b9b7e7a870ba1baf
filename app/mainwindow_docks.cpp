// The dock views, created in the order that decides how they stack in the bottom area until
// a saved layout is restored: Top, Side, Front, Ortho, Map, Wind, Scoring, Drag Polar,
// Playback, Logbook, Simulation. Each view is created without a parent and gets the window
// before any signal reaches it.
#include "app/mainwindow.h"

#include <QDockWidget>

void MainWindow::createDockViews()
{
}
