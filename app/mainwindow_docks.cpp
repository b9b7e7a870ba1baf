// The dock views, created in the order that decides how they stack in the bottom area until
// a saved layout is restored: Top, Side, Front, Ortho, Map, Wind, Scoring, Drag Polar,
// Playback, Logbook, Simulation. Each view is created without a parent and gets the window
// before any signal reaches it.
#include "app/mainwindow.h"

#include "logbook/logbookview.h"
#include "views/mapview.h"

#include <QDockWidget>

void MainWindow::createDockViews()
{
    auto *mapView = new MapView;
    mapView->setMainWindow(this);
    addDockView(mapView, tr("Map View"), QStringLiteral("mapView"), QStringLiteral("actionShowMapView"),
                true);
    connect(this, &MainWindow::dataLoaded, mapView, &MapView::initView);
    connect(this, &MainWindow::dataChanged, mapView, &MapView::updateView);
    connect(this, &MainWindow::rangeChanged, mapView, &MapView::updateView);
    connect(this, &MainWindow::cursorChanged, mapView, &MapView::updateCursor);
    connect(this, &MainWindow::mediaCursorChanged, mapView, &MapView::updateCursor);
    connect(this, &MainWindow::mapModeChanged, mapView, &MapView::updateMapMode);

    // Logbook: lists the store, filled once now and again on every change of the logbook.
    auto *logbookView = new LogbookView;
    logbookView->setMainWindow(this);
    addDockView(logbookView, tr("Logbook View"), QStringLiteral("logbookView"),
                QStringLiteral("actionShowLogbookView"), false);
    logbookView->updateView();
    connect(this, &MainWindow::databaseChanged, logbookView, &LogbookView::updateView);
}
