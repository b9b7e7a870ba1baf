#pragma once

#include "app/mainwindowactions.h"
#include "app/zoomhistory.h"
#include "logbook/trackstore.h"
#include "track/pipelinesettings.h"
#include "track/tracksample.h"
#include "track/trackwind.h"
#include "track/unitsystem.h"

#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QSet>

#include <memory>

class QAction;
class QDragEnterEvent;
class QDropEvent;
class QGridLayout;
class QDockWidget;
struct SettingKey;
class DataPlot;
class QIODevice;
class QMenu;
class QSettings;
class QTimer;
class ImportHandoff;
class MapView;
class ScoringMethod;
class ScoringMethods;
class ScoringView;

// The hub of the viewer: owns the loaded track and every other track on screen, the view range
// and its zoom history, the cursor mark, the media cursor, the active tool and the shared view
// state. Views read through its operations, change state only through them and redraw on its
// signals. The work behind an operation lives in the core; the members here forward to it,
// show the message boxes and emit the signals.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum Tool { Pan = 0, Zoom, Measure, Zero, Ground, Course };
    enum MapMode { MapIdle = 0, MapPickDirection, MapPickPoint };
    enum ScoredTrack { ActualTrack = 0, OptimalTrack };

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Track access.
    int sampleCount() const { return m_track.size(); }
    const TrackSample &sampleAt(int i) const { return m_track[i]; }
    TrackSample sampleAtTime(double x) const;
    int indexBefore(double x) const;
    int landingIndex() const;
    const TrackData &track() const { return m_track; }
    const TrackData &optimalTrack() const { return m_optimalTrack; }
    const QMap<QString, TrackData> &shownTracks() const { return m_shownTracks; }
    const TrackData &gates() const { return m_gates; }
    QString currentTrackName() const { return m_currentTrackName; }

    void setOptimalTrack(const TrackData &track);
    bool trackShown(const QString &name) const { return m_shownTracks.contains(name); }
    void showTrack(const QString &name, bool shown);
    void loadShownTrack(const QString &name);

    // View range, in seconds of trackTime.
    double viewLower() const { return m_range.lower; }
    double viewUpper() const { return m_range.upper; }
    void setViewRange(double a, double b, bool immediate = false);
    void restoreViewRange(const QString &trackName);
    void storeViewRange();
    // The pause that ends a burst of range changes; 1000 ms unless a test shortens it.
    void setZoomBurstInterval(int milliseconds) { m_zoomBurstInterval = milliseconds; }
    const ZoomHistory &zoomHistory() const { return m_zoomHistory; }

    // Cursor mark.
    void placeMark(double x);
    void placeMarkSpan(double a, double b);
    void clearMark();
    double markBegin() const { return m_markBegin; }
    double markFinish() const { return m_markFinish; }
    bool hasMark() const { return m_hasMark; }

    // Media cursor.
    double mediaTime() const { return m_mediaTime; }
    void setMediaTime(double x);
    void registerMediaView(QWidget *view);
    void unregisterMediaView(QWidget *view);
    bool mediaCursorActive() const { return !m_mediaViews.isEmpty(); }
    void requestMediaPause();

    // Tools and shared view state.
    Tool activeTool() const { return m_activeTool; }
    Tool lastZoomTool() const { return m_lastZoomTool; }
    void selectTool(Tool tool);
    UnitSystem unitSystem() const { return m_unitSystem; }
    double rotation() const { return m_rotation; }
    void setRotation(double rotation);
    MapMode mapMode() const { return m_mapMode; }
    void setMapMode(MapMode mode);
    bool windAdjustment() const { return m_pipeline.windAdjustment; }

    // Scoring (mainwindow_scoring.cpp): the six methods in mode order, the active one, and the
    // hooks through which it draws and takes map positions while the Scoring dock is visible.
    int scoredTrack() const { return m_scoredTrack; }
    void setScoredTrack(int track);
    int scoringMode() const { return m_scoringMode; }
    // An index outside the mode table is ignored.
    void selectScoringMode(int index);
    ScoringMethod *scoringMethodAt(int index) const;
    bool scoringVisible() const;
    void prepareScoringPlot(DataPlot *plot);
    void prepareScoringMap(MapView *view);
    bool offerMapPosition(double lat, double lon);

    // Aerodynamics and references.
    double mass() const { return m_pipeline.mass; }
    double planformArea() const { return m_pipeline.planformArea; }
    double minDrag() const { return m_minDrag; }
    double minLift() const { return m_minLift; }
    double maxLift() const { return m_maxLift; }
    double maxLD() const { return m_maxLD; }
    int simulationTime() const { return m_simulationTime; }
    double lineThickness() const { return m_lineThickness; }
    void setMinDrag(double value);
    void setMaxLift(double value);
    void setMaxLD(double value);
    const PipelineSettings &pipelineSettings() const { return m_pipeline; }

    // The preferences (mainwindow_preferences.cpp). Each takes its values when they differ from
    // the current ones; those that change what is drawn then emit dataChanged.
    void setUnitSystem(UnitSystem system);
    // Lift and drag coefficients of the loaded and shown tracks are computed anew.
    void setMassAndPlanformArea(double mass, double planformArea);
    void setDragPolar(double minDrag, double minLift, double maxLift, double maxLD);
    void setSimulationTime(int seconds);
    void setLineThickness(double width);
    // The wind for tracks without a stored one; loaded tracks keep theirs.
    void setDefaultWind(double east, double north);
    // For later imports (no signal); loaded tracks keep their ground.
    void setGroundReference(int reference, double fixedReference);
    void setUseDatabase(bool use);
    // Opens or creates the logbook under the new base folder and emits databaseChanged.
    void setDatabasePath(const QString &path);

    const QStringList &selectedTracks() const { return m_selectedTracks; }
    void setSelectedTracks(const QStringList &names);

    // Reading and references.
    void readTrack(QIODevice &device, TrackData &track, const QString &trackName, bool store);
    void setExitAt(double x);
    void setGroundAt(double x);
    void setCourseAt(double x);
    void setTrackGround(const QString &trackName, double elevation);
    void setTrackWindDirection(const QString &trackName, double degrees);
    void setTrackWindSpeed(const QString &trackName, double speed);
    void setWind(double east, double north);
    WindVector trackWind(const QString &trackName) const;
    WindSummary windSummary(const QString &trackName) const;
    QString trackValue(const QString &trackName, const QString &column) const;
    bool setTrackValue(const QString &trackName, const QString &column, const QString &value);

    // The logbook.
    void openDatabase();
    void loadTrack(const QString &trackName);
    void setTrackDescription(const QString &trackName, const QString &description);
    TrackStore &trackStore() { return m_store; }
    QString databasePath() const { return m_databasePath; }
    bool useDatabase() const { return m_useDatabase; }

    QAction *action(const QString &objectName) const;
    DataPlot *dataPlot() const { return m_plot; }

    // A new floating Video View dock playing the file; it is deleted when closed.
    QDockWidget *openVideo(const QString &fileName);

public slots:
    void importFile(const QString &fileName);
    void importFolder(const QString &folderName);
    void deleteSelectedTracks();
    void chooseTracksToImport();
    void chooseFolderToImport();
    void chooseGatesToImport();
    void exportKmlFile();
    void exportTrack();
    void exportPlot();
    void chooseVideoToOpen();
    void saveZoom();
    void setScoringVisible(bool visible);

    void undoZoom();
    void redoZoom();
    void zoomToExtent();
    void selectPanTool();
    void selectZoomTool();
    void selectMeasureTool();
    void selectExitTool();
    void selectGroundTool();
    void selectCourseTool();
    void toggleWindAdjustment();
    void changeUnits();
    void editPreferences();
    void showAbout();
    void onDockWidgetTopLevelChanged(bool floating);

    // The plot side of the window (mainwindow_plot.cpp).
    void exportImage();
    void plotAgainstTime();
    void plotAgainstDistance2D();
    void plotAgainstDistance3D();

signals:
    void dataLoaded();
    void dataChanged();
    void rangeChanged();
    void cursorChanged();
    void mediaCursorChanged();
    void mediaPaused();
    void aeroChanged();
    void rotationChanged(double rotation);
    void databaseChanged();
    void mapModeChanged();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void createActions();
    // The data plot in the central grid and its actions (mainwindow_plot.cpp).
    void setUpPlot(QGridLayout *grid);
    void checkPlotActions();
    void checkDomainActions();
    void syncValueActions();
    void connectPlot();
    void setXAxisQuantity(int index);
    void importFiles(QStringList fileNames);
    QAction *createAction(const ActionEntry &entry);
    // The dock views, in their stacking order; each view's file adds its dock here.
    void createDockViews();
    void createScoringMethods();
    void createScoringView();
    QDockWidget *addDockView(QWidget *view, const QString &title, const QString &objectName,
                             const QString &actionName, bool visible);
    void buildWindowMenu();
    // A Window action's toggle.
    void showDock(QDockWidget *dock, bool visible);
    void addMaximiseButton(QDockWidget *dock);
    void readSettings();
    void writeSettings() const;
    void updateZoomActions();
    void beginRangeChange(bool immediate);
    void recomputeWindOf(const QString &trackName);
    void recomputeAllTracks();
    void loadTrackData(const TrackData &track, const QString &name);
    // The export dialog, suggesting the track's title with the extension in the last export
    // folder; empty when cancelled.
    QString chooseExportFile(const QString &title, const SettingKey &folderKey, const QString &filter,
                             const QString &extension);
    ImportOptions importOptions() const;
    // Shows what went wrong; a committed import's track becomes the loaded one.
    void finishImport(const ImportResult &result);
    // The loaded track's description (or file name), then the program's name.
    void updateWindowTitle();
    // The loaded track's description, else its file name; empty without a track.
    QString trackTitle() const;
    // A reference operation wrote to the logbook: report its failures and announce it.
    void storeWritten(const QVector<StoreMessage> &failures);
    // Each in its message box, or gathered while a batch of handed-over names is imported.
    void showMessages(const QVector<StoreMessage> &messages, int from = 0) const;
    struct GatheredMessage
    {
        QString fileName;
        StoreMessage message;
    };
    void showGathered(const QVector<GatheredMessage> &gathered);
    void startImportWorker();
    // A name from another process: imported at once, or after the open dialog has closed.
    void importHandedOver(const QString &fileName);
    void importHandedOverNames();

    TrackData m_track;
    TrackData m_optimalTrack;
    QMap<QString, TrackData> m_shownTracks;
    TrackData m_gates;
    QString m_currentTrackName;
    QString m_currentFileName; // the imported file's name, for a track the logbook has no description of

    ViewRange m_range;
    ZoomHistory m_zoomHistory;
    QTimer *m_zoomTimer = nullptr;
    int m_zoomBurstInterval = 1000;

    double m_markBegin = 0;
    double m_markFinish = 0;
    bool m_hasMark = false;
    double m_mediaTime = 0;
    QSet<QWidget *> m_mediaViews;

    Tool m_activeTool = Pan;
    Tool m_lastZoomTool = Pan;
    UnitSystem m_unitSystem = Imperial;
    double m_rotation = 0;
    MapMode m_mapMode = MapIdle;
    int m_scoredTrack = ActualTrack;
    int m_scoringMode = 0;
    QStringList m_selectedTracks;

    PipelineSettings m_pipeline;
    double m_minDrag = 0.05;
    double m_minLift = 0;
    double m_maxLift = 0.5;
    double m_maxLD = 3;
    int m_simulationTime = 120;
    double m_lineThickness = 0;
    bool m_useDatabase = true;
    QString m_databasePath;

    TrackStore m_store;
    DataPlot *m_plot = nullptr;
    std::unique_ptr<ScoringMethods> m_scoringMethods; // the methods themselves are children
    ScoringView *m_scoringView = nullptr;
    QHash<QString, QAction *> m_actions;
    KeptActions m_kept;
    QMenu *m_windowMenu = nullptr;         // filled by buildWindowMenu
    QHash<QString, QDockWidget *> m_docks; // by the Window action's object name
    QSet<QDockWidget *> m_shownDocks;      // shown once at least

    // File names handed over by other processes. Last, so that it goes first: the worker is
    // stopped and its thread joined while the window is still whole.
    std::unique_ptr<ImportHandoff> m_importHandoff;
    QStringList m_handedOver; // received, not yet imported, in the order received
    QTimer *m_handOverRetry = nullptr;
    bool m_importingHandedOver = false;
    QVector<GatheredMessage> *m_gathered = nullptr; // set while a batch's failures are gathered
    QString m_gatheringFor;                         // the handed-over name being imported
    bool m_importingFolder = false;
};
