// The dock views, created in the order that decides how they stack in the bottom area until
// a saved layout is restored: Top, Side, Front, Ortho, Map, Wind, Scoring, Drag Polar,
// Playback, Logbook, Simulation. Each view is created without a parent and gets the window
// before any signal reaches it.
#include "app/mainwindow.h"

#include "logbook/logbookview.h"
#include "simulation/simulationview.h"
#include "views/dataview.h"
#include "views/liftdragplot.h"
#include "views/mapengine.h"
#include "views/mapview.h"
#include "views/orthoview.h"
#include "views/playbackview.h"
#include "views/windplot.h"

#include <QDockWidget>
#include <QLabel>

namespace {

struct DataViewDock
{
    DataView::ViewDirection direction;
    const char *title;
    const char *objectName;
    const char *actionName;
};

} // namespace

void MainWindow::createDockViews()
{
    const DataViewDock dataViewDocks[] = {
        {DataView::Top, QT_TR_NOOP("Top View"), "topView", "actionShowTopView"},
        {DataView::Side, QT_TR_NOOP("Side View"), "leftView", "actionShowLeftView"},
        {DataView::Front, QT_TR_NOOP("Front View"), "frontView", "actionShowFrontView"},
    };
    for (const DataViewDock &d : dataViewDocks) {
        auto *view = new DataView;
        view->setMainWindow(this);
        view->setDirection(d.direction);
        addDockView(view, tr(d.title), QLatin1String(d.objectName), QLatin1String(d.actionName), true);
        connect(this, &MainWindow::dataChanged, view, &DataView::updateView);
        connect(this, &MainWindow::rangeChanged, view, &DataView::updateView);
        connect(this, &MainWindow::rotationChanged, view, &DataView::updateView);
        connect(this, &MainWindow::cursorChanged, view, &DataView::updateCursor);
        connect(this, &MainWindow::mediaCursorChanged, view, &DataView::updateCursor);
    }

    auto *orthoView = new OrthoView;
    orthoView->setMainWindow(this);
    addDockView(orthoView, tr("Ortho View"), QStringLiteral("orthoView"),
                QStringLiteral("actionShowOrthoView"), false);
    for (auto signal : {&MainWindow::dataChanged, &MainWindow::rangeChanged, &MainWindow::cursorChanged,
                        &MainWindow::mediaCursorChanged})
        connect(this, signal, orthoView, &OrthoView::updateView);

    // Where the map's web engine would end the whole program at its start, the dock says why
    // the map is off instead; everything else works without it.
    const MapEngine::Block mapBlock = MapEngine::block(MapEngine::currentEnvironment());
    if (mapBlock != MapEngine::Block::None) {
        auto *note = new QLabel(MapEngine::note(mapBlock));
        note->setObjectName(QStringLiteral("mapNote"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        note->setMargin(12);
        note->setTextInteractionFlags(Qt::TextSelectableByMouse);
        addDockView(note, tr("Map View"), QStringLiteral("mapView"), QStringLiteral("actionShowMapView"),
                    true);
    } else {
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
    }

    auto *windPlot = new WindPlot;
    windPlot->setMainWindow(this);
    addDockView(windPlot, tr("Wind View"), QStringLiteral("windView"), QStringLiteral("actionShowWindView"),
                false);
    for (auto signal : {&MainWindow::dataChanged, &MainWindow::rangeChanged, &MainWindow::cursorChanged,
                        &MainWindow::mediaCursorChanged})
        connect(this, signal, windPlot, &WindPlot::updatePlot);

    createScoringView();

    auto *liftDragPlot = new LiftDragPlot;
    liftDragPlot->setMainWindow(this);
    addDockView(liftDragPlot, tr("Drag Polar"), QStringLiteral("liftDragView"),
                QStringLiteral("actionShowLiftDragView"), false);
    for (auto signal : {&MainWindow::dataChanged, &MainWindow::rangeChanged, &MainWindow::cursorChanged,
                        &MainWindow::mediaCursorChanged, &MainWindow::aeroChanged})
        connect(this, signal, liftDragPlot, &LiftDragPlot::updatePlot);

    // Playback: slides the view range, so it follows the range and the data.
    auto *playbackView = new PlaybackView;
    playbackView->setMainWindow(this);
    addDockView(playbackView, tr("Playback View"), QStringLiteral("playbackView"),
                QStringLiteral("actionShowPlaybackView"), false);
    connect(this, &MainWindow::dataChanged, playbackView, &PlaybackView::updateView);
    connect(this, &MainWindow::rangeChanged, playbackView, &PlaybackView::updateView);

    // Logbook: lists the store, filled once now and again on every change of the logbook.
    auto *logbookView = new LogbookView;
    logbookView->setMainWindow(this);
    addDockView(logbookView, tr("Logbook View"), QStringLiteral("logbookView"),
                QStringLiteral("actionShowLogbookView"), false);
    logbookView->updateView();
    connect(this, &MainWindow::databaseChanged, logbookView, &LogbookView::updateView);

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
