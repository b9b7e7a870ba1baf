// The dock views, created in the order that decides how they stack in the bottom area until
// a saved layout is restored: Top, Side, Front, Ortho, Map, Wind, Scoring, Drag Polar,
// Playback, Logbook, Simulation. Each view is created without a parent and gets the window
// before any signal reaches it.
#include "app/mainwindow.h"

#include "simulation/simulationview.h"
#include "views/mapview.h"
#include "views/playbackview.h"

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

    // Playback: slides the view range, so it follows the range and the data.
    auto *playbackView = new PlaybackView;
    playbackView->setMainWindow(this);
    addDockView(playbackView, tr("Playback View"), QStringLiteral("playbackView"),
                QStringLiteral("actionShowPlaybackView"), false);
    connect(this, &MainWindow::dataChanged, playbackView, &PlaybackView::updateView);
    connect(this, &MainWindow::rangeChanged, playbackView, &PlaybackView::updateView);

    // Simulation: a media view, floating when first shown. Showing and hiding it (by its
    // Window action or its title bar) changes whether the media cursor is drawn.
    auto *simulationView = new SimulationView;
    simulationView->setMainWindow(this);
    QDockWidget *simulationDock =
        addDockView(simulationView, tr("Simulation View"), QStringLiteral("simulationView"),
                    QStringLiteral("actionShowSimulationView"), false);
    simulationDock->setFloating(true);
    connect(this, &MainWindow::dataChanged, simulationView, &SimulationView::updateView);
    connect(this, &MainWindow::mediaCursorChanged, simulationView, &SimulationView::updateView);
    connect(this, &MainWindow::mediaPaused, simulationView, &SimulationView::pauseMedia);
    connect(simulationDock, &QDockWidget::visibilityChanged, this, &MainWindow::mediaCursorChanged);
}
