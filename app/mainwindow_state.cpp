// The shared view state of the main window: view range and zoom history, cursor mark,
// media cursor, tools, units, rotation, map mode, scoring state and aerodynamics.
#include "app/mainwindow.h"

#include "track/isotime.h"
#include "track/trackqueries.h"
#include "track/trackvaluestore.h"

#include <QAction>
#include <QTimer>

#include <algorithm>

namespace {

// From the lowest to the highest trackTime of a track that is not empty.
ViewRange extentOf(const TrackData &track)
{
    // Scans the whole track, so the result does not depend on the order of the samples. On an
    // empty track both iterators would be the end and could not be read, hence both callers test
    // isEmpty() first.
    const auto [lowest, highest] =
        std::minmax_element(track.cbegin(), track.cend(), [](const TrackSample &a, const TrackSample &b) {
            return a.trackTime < b.trackTime;
        });
    return {lowest->trackTime, highest->trackTime};
}

} // namespace

TrackSample MainWindow::sampleAtTime(double x) const
{
    return ::sampleAtTime(m_track, x);
}

int MainWindow::indexBefore(double x) const
{
    return ::indexBefore(m_track, x);
}

int MainWindow::landingIndex() const
{
    return ::landingIndex(m_track);
}

void MainWindow::setOptimalTrack(const TrackData &track)
{
    m_optimalTrack = track;
    emit dataChanged();
}

// Must run before m_range changes: the burst is given the range from before the change, and
// whether one is already running is read from the timer before start() restarts it. An immediate
// change starts the timer with 0 ms, so it is due when control returns to the event loop, not
// inside this call.
void MainWindow::beginRangeChange(bool immediate)
{
    m_zoomHistory.beginBurst(m_range, m_zoomTimer->isActive());
    m_zoomTimer->start(immediate ? 0 : m_zoomBurstInterval);
}

void MainWindow::setViewRange(double a, double b, bool immediate)
{
    beginRangeChange(immediate);
    // The ends may come in either order: setViewRange(30, 10) stores 10 to 30.
    m_range = {std::min(a, b), std::max(a, b)};
    emit rangeChanged();
}

void MainWindow::saveZoom()
{
    m_zoomHistory.commit();
    updateZoomActions();
    storeViewRange();
}

void MainWindow::updateZoomActions()
{
    m_kept.undoZoom->setEnabled(m_zoomHistory.canUndo());
    m_kept.redoZoom->setEnabled(m_zoomHistory.canRedo());
}

void MainWindow::undoZoom()
{
    // After the loaded track was deleted the history belongs to a track that is gone.
    if (m_track.isEmpty() || !m_zoomHistory.canUndo())
        return;
    // The range comes straight from the history and beginRangeChange is not called, so the step
    // back does not start a zoom change of its own.
    m_range = m_zoomHistory.undo(m_range);
    emit dataChanged();
    updateZoomActions();
    storeViewRange();
}

void MainWindow::redoZoom()
{
    if (m_track.isEmpty() || !m_zoomHistory.canRedo())
        return;
    m_range = m_zoomHistory.redo(m_range);
    emit dataChanged();
    updateZoomActions();
    storeViewRange();
}

void MainWindow::zoomToExtent()
{
    // With no samples there is no extent: the range stays as it is.
    if (m_track.isEmpty())
        return;
    beginRangeChange(true);
    m_range = extentOf(m_track);
    emit rangeChanged();
}

// The ends are saved as the recorded times of the samples there, not as track times, which move
// when the exit is set.
void MainWindow::storeViewRange()
{
    if (m_track.isEmpty())
        return;
    // One failure is enough to say: the second write would fail the same way.
    QVector<StoreMessage> failures = m_store
                                         .writeTrackValue(m_currentTrackName, QStringLiteral("t_min"),
                                                          isoUtcText(sampleAtTime(m_range.lower).time))
                                         .messages;
    if (failures.isEmpty())
        failures = m_store
                       .writeTrackValue(m_currentTrackName, QStringLiteral("t_max"),
                                        isoUtcText(sampleAtTime(m_range.upper).time))
                       .messages;
    storeWritten(failures);
}

// Takes the name as a parameter because loadTrackData calls it while m_currentTrackName is still
// that of the previous track.
void MainWindow::restoreViewRange(const QString &trackName)
{
    // A burst still open from the previous track would otherwise commit that track's range
    // into the new track's history.
    m_zoomTimer->stop();
    m_zoomHistory.clear();
    const QDateTime tMin = parseIsoDateTime(trackValue(trackName, QStringLiteral("t_min")));
    const QDateTime tMax = parseIsoDateTime(trackValue(trackName, QStringLiteral("t_max")));
    if (m_track.isEmpty()) {
        m_range = {0, 0};
    } else if (tMin.isValid() && tMax.isValid() && m_track.first().time.isValid()) {
        // The stored ends are absolute times, so they survive a moved exit.
        const TrackSample &first = m_track.first();
        // With a first sample at track time -20, recorded at 12:00:00, and t_min at 12:00:30, the
        // offset is 30000 ms and lower is -20 + 30 = 10. Dividing by 1000.0 keeps the
        // milliseconds.
        const double lower = first.trackTime + first.time.msecsTo(tMin) / 1000.0;
        const double upper = first.trackTime + first.time.msecsTo(tMax) / 1000.0;
        m_range = {std::min(lower, upper), std::max(lower, upper)};
    } else {
        // Reached when either stored time is absent or unreadable, or the first sample has no
        // valid time to measure from.
        m_range = extentOf(m_track);
    }
    emit dataChanged();
    m_kept.undoZoom->setEnabled(false);
    m_kept.redoZoom->setEnabled(false);
    m_kept.zoomToExtent->setEnabled(!m_track.isEmpty());
}

void MainWindow::placeMark(double x)
{
    if (m_track.isEmpty())
        return;
    // Both ends count as inside. A position outside removes the mark, and the signal goes out
    // either way.
    if (m_track.first().trackTime <= x && x <= m_track.last().trackTime) {
        m_markBegin = m_markFinish = x;
        m_hasMark = true;
    } else {
        m_hasMark = false;
    }
    emit cursorChanged();
}

void MainWindow::placeMarkSpan(double a, double b)
{
    if (m_track.isEmpty())
        return;
    const double first = m_track.first().trackTime;
    const double last = m_track.last().trackTime;
    // A span is taken whole or not at all: on a track from -10 to 120, a span of 100 to 130 clears
    // the mark and is not cut at 120. The order of a and b is kept, so the begin may lie after the
    // finish.
    if (first <= a && a <= last && first <= b && b <= last) {
        m_markBegin = a;
        m_markFinish = b;
        m_hasMark = true;
    } else {
        m_hasMark = false;
    }
    emit cursorChanged();
}

void MainWindow::clearMark()
{
    m_hasMark = false;
    emit cursorChanged();
}

void MainWindow::setMediaTime(double x)
{
    m_mediaTime = x;
    emit mediaCursorChanged();
}

void MainWindow::registerMediaView(QWidget *view)
{
    m_mediaViews.insert(view);
    emit mediaCursorChanged();
}

void MainWindow::unregisterMediaView(QWidget *view)
{
    m_mediaViews.remove(view);
    emit mediaCursorChanged();
}

void MainWindow::requestMediaPause()
{
    emit mediaPaused();
}

void MainWindow::selectTool(Tool tool)
{
    // Indexed by the Tool value, so the order must follow the enum from Pan to Course, and the
    // names must match the object names in the menu table.
    static const char *const toolActions[] = {"actionPan",  "actionZoom",   "actionMeasure",
                                              "actionZero", "actionGround", "actionSetCourse"};
    // Setting the exit, ground or course ends with selectTool(m_lastZoomTool), so after Measure
    // and then Zero the window goes back to Measure.
    if (tool == Pan || tool == Zoom || tool == Measure)
        m_lastZoomTool = tool;
    m_activeTool = tool;
    // The chosen action is set as well as the others: a click on an already checked action may
    // have unchecked it, and this checks it again.
    for (int i = Pan; i <= Course; ++i)
        action(QString::fromLatin1(toolActions[i]))->setChecked(Tool(i) == tool);
}

void MainWindow::selectPanTool()
{
    selectTool(Pan);
}

void MainWindow::selectZoomTool()
{
    selectTool(Zoom);
}

void MainWindow::selectMeasureTool()
{
    selectTool(Measure);
}

void MainWindow::selectExitTool()
{
    selectTool(Zero);
}

void MainWindow::selectGroundTool()
{
    selectTool(Ground);
}

void MainWindow::selectCourseTool()
{
    selectTool(Course);
}

void MainWindow::changeUnits()
{
    m_unitSystem = m_unitSystem == Metric ? Imperial : Metric;
    emit dataChanged();
}

void MainWindow::setRotation(double rotation)
{
    m_rotation = rotation;
    emit rotationChanged(rotation);
}

void MainWindow::setMapMode(MapMode mode)
{
    if (mode == m_mapMode)
        return;
    m_mapMode = mode;
    if (mode == MapIdle)
        setFocus();
    emit mapModeChanged();
}

void MainWindow::setScoredTrack(int track)
{
    m_scoredTrack = track;
    emit dataChanged();
}

void MainWindow::setMinDrag(double value)
{
    m_minDrag = value;
    emit aeroChanged();
}

void MainWindow::setMaxLift(double value)
{
    m_maxLift = value;
    emit aeroChanged();
}

void MainWindow::setMaxLD(double value)
{
    m_maxLD = value;
    emit aeroChanged();
}

void MainWindow::setSelectedTracks(const QStringList &names)
{
    m_selectedTracks = names;
    // Deleting works on the selection, so the action is off while that is empty.
    m_kept.deleteTrack->setEnabled(!names.isEmpty());
}
