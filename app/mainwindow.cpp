#include "app/mainwindow.h"

#include "app/importhandoff.h"
#include "app/importworker.h"
#include "app/settingskeys.h"
#include "logbook/filemessages.h"
#include "plot/dataplot.h"
#include "scoring/scoringmethods.h"
#include "track/trackvaluestore.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // Widgets and actions.
    setObjectName(QStringLiteral("MainWindow"));
    resize(600, 450);
    setWindowTitle(tr("Kestrova Viewer"));
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    auto *grid = new QGridLayout(central);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(central);
    createActions();
    setUpPlot(grid);
    createScoringMethods();

    connect(m_kept.exit, &QAction::triggered, this, &QWidget::close);

    readSettings();

    openDatabase();

    checkPlotActions();
    connectPlot();

    createDockViews();
    buildWindowMenu();
    // The dock reports its visibility only while the window is on screen; the action's
    // toggle announces a change of the media cursor's views in any case.
    connect(m_kept.showSimulation, &QAction::toggled, this,
            &MainWindow::mediaCursorChanged);
    // The marks of the active scoring method appear and vanish with the Scoring dock.
    connect(m_kept.showScoring, &QAction::toggled, this,
            &MainWindow::setScoringVisible);
    {
        QSettings store = Settings::openStore();
        restoreGeometry(Settings::read(store, Settings::Geometry).toByteArray());
        restoreState(Settings::read(store, Settings::State).toByteArray());
    }
    // Restoring changes the docks' visibility without telling their actions while hidden, and
    // gives a dock that floated before (and floats still) its plain window flags again.
    for (auto it = m_docks.cbegin(); it != m_docks.cend(); ++it) {
        action(it.key())->setChecked(!it.value()->isHidden());
        if (it.value()->isFloating())
            addMaximiseButton(it.value());
    }

    selectTool(Pan);
    emit dataChanged();
    // Loads, imports, deletions and new descriptions all announce the logbook's change.
    connect(this, &MainWindow::databaseChanged, this, &MainWindow::updateWindowTitle);

    startImportWorker();

    m_zoomTimer = new QTimer(this);
    m_zoomTimer->setSingleShot(true);
    connect(m_zoomTimer, &QTimer::timeout, this, &MainWindow::saveZoom);

    m_kept.undoZoom->setEnabled(false);
    m_kept.redoZoom->setEnabled(false);
    m_kept.zoomToExtent->setEnabled(false);
    // Nothing is selected in the logbook yet.
    m_kept.deleteTrack->setEnabled(false);
}

// After the docks are built and the saved window state restored; a name that arrives
// before the event loop runs is queued and imported once it does.
void MainWindow::startImportWorker()
{
    m_handOverRetry = new QTimer(this);
    m_handOverRetry->setSingleShot(true);
    m_handOverRetry->setInterval(100);
    connect(m_handOverRetry, &QTimer::timeout, this, &MainWindow::importHandedOverNames);
    m_importHandoff = std::make_unique<ImportHandoff>();
    connect(m_importHandoff->worker(), &ImportWorker::importFile, this, &MainWindow::importHandedOver);
    m_importHandoff->start();
}

void MainWindow::importHandedOver(const QString &fileName)
{
    m_handedOver.append(fileName);
    importHandedOverNames();
}

void MainWindow::importHandedOverNames()
{
    // The queued signal also arrives inside the event loop of an open message box or dialog,
    // an earlier import's among them, and while Import Folder lets events through; importing
    // there would start a second import in the middle of the first. Such names wait until the
    // dialog is closed or the folder is done.
    if (m_importingHandedOver)
        return; // the loop below takes it in turn
    if (m_importingFolder || QApplication::activeModalWidget()) {
        m_handOverRetry->start();
        return;
    }
    m_importingHandedOver = true;
    // Several names that waited are imported in one go; their failures are gathered into one
    // box instead of one box each.
    QVector<GatheredMessage> gathered;
    while (!m_handedOver.isEmpty()) {
        if (!m_gathered && m_handedOver.size() > 1)
            m_gathered = &gathered;
        m_gatheringFor = m_handedOver.takeFirst();
        importFile(m_gatheringFor);
        m_importHandoff->worker()->nameDone();
    }
    m_gathered = nullptr;
    m_importingHandedOver = false;
    showGathered(gathered);
    if (const int dropped = m_importHandoff->worker()->takeDropped())
        QMessageBox::warning(
            this, tr("Import failed"),
            tr("%n handed-over files were not imported: more than %1 were waiting.", "", dropped)
                .arg(ImportWorker::maxQueuedNames));
}

void MainWindow::showGathered(const QVector<GatheredMessage> &gathered)
{
    if (gathered.size() == 1) {
        const StoreMessage named = aboutFile({gathered[0].message}, gathered[0].fileName).constFirst();
        QMessageBox::critical(this, named.title, named.text);
    }
    if (gathered.size() <= 1)
        return;
    constexpr int shownLines = 20;
    QStringList lines;
    QSet<QString> files;
    for (const GatheredMessage &m : gathered) {
        files.insert(m.fileName);
        if (lines.size() < shownLines)
            lines << tr("%1: %2").arg(QFileInfo(m.fileName).fileName(), m.message.text);
    }
    if (gathered.size() > shownLines)
        lines << tr("... and %n more", "", gathered.size() - shownLines);
    QMessageBox::critical(this, tr("Import failed"),
                          tr("%n of the handed-over files could not be imported:", "", files.size()) +
                              QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
}

MainWindow::~MainWindow()
{
    // The dock views call back into the window as they are hidden and deleted: take them down
    // while the window's state still exists, not after its members are gone.
    qDeleteAll(findChildren<QDockWidget *>(QString(), Qt::FindDirectChildrenOnly));
    // The window's state dies before its child widgets; the plot must not read it then.
    m_plot->setMainWindow(nullptr);
}

void MainWindow::readSettings()
{
    // The window's current values are the defaults.
    using namespace Settings;
    QSettings store = openStore();
    m_unitSystem = unitSystemFromNumber(read(store, Units, int(m_unitSystem)).toInt());
    m_minDrag = read(store, MinDrag, m_minDrag).toDouble();
    m_minLift = read(store, MinLift, m_minLift).toDouble();
    m_maxLift = read(store, MaxLift, m_maxLift).toDouble();
    m_maxLD = read(store, MaxLD, m_maxLD).toDouble();
    m_simulationTime = read(store, SimulationTime, m_simulationTime).toInt();
    m_lineThickness = read(store, LineThickness, m_lineThickness).toDouble();
    m_scoringMode = read(store, ScoringMode, m_scoringMode).toInt();
    if (m_scoringMode < 0 || m_scoringMode >= ScoringDisciplineCount)
        m_scoringMode = 0; // from another version, or edited by hand
    m_pipeline = readPipelineSettings(store, m_pipeline);
    m_useDatabase = read(store, UseDatabase, m_useDatabase).toBool();
    m_databasePath = read(store, DatabasePath, m_databasePath.isEmpty() ? defaultDatabasePath() : m_databasePath).toString();
    // An empty folder is none: the logbook would land in the working folder.
    if (m_databasePath.isEmpty())
        m_databasePath = defaultDatabasePath();
}

void MainWindow::writeSettings() const
{
    using namespace Settings;
    QSettings store = openStore();
    store.setValue(Geometry.path, saveGeometry());
    store.setValue(State.path, saveState());
    store.setValue(Units.path, int(m_unitSystem));
    store.setValue(Mass.path, m_pipeline.mass);
    store.setValue(PlanformArea.path, m_pipeline.planformArea);
    store.setValue(MinDrag.path, m_minDrag);
    store.setValue(MinLift.path, m_minLift);
    store.setValue(MaxLift.path, m_maxLift);
    store.setValue(MaxLD.path, m_maxLD);
    store.setValue(SimulationTime.path, m_simulationTime);
    store.setValue(LineThickness.path, m_lineThickness);
    store.setValue(WindE.path, m_pipeline.windE);
    store.setValue(WindN.path, m_pipeline.windN);
    store.setValue(ScoringMode.path, m_scoringMode);
    store.setValue(GroundReference.path, m_pipeline.groundReference);
    store.setValue(FixedReference.path, m_pipeline.fixedReference);
    store.setValue(UseDatabase.path, m_useDatabase);
    store.setValue(DatabasePath.path, m_databasePath);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    writeSettings();
    m_scoringMethods->saveSettings();
    event->accept();
}
