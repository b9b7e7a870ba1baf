// Reading tracks, the loaded and shown tracks, and the reference operations, which forward
// to the pipeline in the core.
#include "app/mainwindow.h"
#include "logbook/filemessages.h"

#include "logbook/trackstorevalues.h"
#include "track/trackloader.h"
#include "track/trackpipeline.h"
#include "track/trackreferences.h"
#include "track/trackvaluestore.h"

#include <QAction>

void MainWindow::readTrack(QIODevice &device, TrackData &track, const QString &trackName, bool store)
{
    // The adapter is constructed with this vector, and the failures gathered during the call are
    // shown after it. Other methods here use the same pair; the vector is declared first so that
    // it outlives the adapter.
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    track = ::readTrack(device, trackName, store, values, m_pipeline).track;
    showMessages(failures);
}

void MainWindow::loadTrackData(const TrackData &track, const QString &name)
{
    // The new track must be in place before restoreViewRange, which works out the range from
    // m_track. The optimal track is dropped before the signals go out, as it was set for the
    // previous track.
    m_track = track;
    m_optimalTrack.clear();
    restoreViewRange(name);
    emit dataLoaded();
    // Compared before m_currentTrackName is overwritten; loading the same track again keeps its
    // file name.
    if (name != m_currentTrackName)
        m_currentFileName.clear(); // a stored track is named by its description
    m_currentTrackName = name;
    emit databaseChanged();
}

void MainWindow::showTrack(const QString &name, bool shown)
{
    if (shown) {
        if (name == m_currentTrackName) {
            // Stored as a copy of its own, which is why the ground and wind operations below
            // update both m_track and the entry here.
            m_shownTracks.insert(name, m_track);
        } else {
            const LoadResult loaded = m_store.loadTrack(name, m_pipeline);
            // Shown before the opened test, so messages from a load that succeeded also appear. A
            // failed load leaves the shown tracks as they were and sends no signal.
            showMessages(aboutFile(loaded.messages, m_store.trackDescription(name)));
            if (!loaded.opened)
                return;
            m_shownTracks.insert(name, loaded.read.track);
        }
    } else {
        m_shownTracks.remove(name);
    }
    emit dataChanged();
}

void MainWindow::loadShownTrack(const QString &name)
{
    if (!m_shownTracks.contains(name))
        return;
    loadTrackData(m_shownTracks.value(name), name);
}

void MainWindow::setExitAt(double x)
{
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    const std::optional<double> shift = ::setExitAt(m_track, m_currentTrackName, x, values);
    if (!shift)
        return;
    // The view keeps showing the same stretch of flight in the new time frame.
    m_markBegin -= *shift;
    // With a shift of 12.5, a mark end at 20 moves to 7.5 and a range of 10 to 40 becomes -2.5 to
    // 27.5. The zoom history is shifted as well, so undo returns ranges in the same time frame.
    m_markFinish -= *shift;
    m_zoomHistory.shift(*shift);
    m_range.lower -= *shift;
    m_range.upper -= *shift;
    emit dataChanged();
    storeWritten(failures);
    selectTool(m_lastZoomTool);
}

void MainWindow::setGroundAt(double x)
{
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    const std::optional<double> ground = ::setGroundAt(m_track, m_currentTrackName, x, values);
    if (!ground)
        return;
    emit dataChanged();
    // The contains() test is needed because operator[] would add an empty track under a missing
    // name.
    if (m_shownTracks.contains(m_currentTrackName))
        applyGroundElevation(m_shownTracks[m_currentTrackName], *ground);
    storeWritten(failures);
    selectTool(m_lastZoomTool);
}

void MainWindow::setCourseAt(double x)
{
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    if (!::setCourseAt(m_track, m_currentTrackName, x, values))
        return;
    emit dataChanged();
    storeWritten(failures);
    selectTool(m_lastZoomTool);
}

// The elevation goes to the store whether or not the track is in memory; the loaded track and the
// shown copy follow if they bear this name.
void MainWindow::setTrackGround(const QString &trackName, double elevation)
{
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    ::setTrackGround(trackName, elevation, values);
    storeWritten(failures);
    if (trackName == m_currentTrackName) {
        applyGroundElevation(m_track, elevation);
        emit dataChanged();
    }
    if (m_shownTracks.contains(trackName))
        applyGroundElevation(m_shownTracks[trackName], elevation);
}

void MainWindow::recomputeWindOf(const QString &trackName)
{
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    if (trackName == m_currentTrackName) {
        recomputeDerived(m_track, trackName, values, m_pipeline);
        emit dataChanged();
    }
    if (m_shownTracks.contains(trackName))
        recomputeDerived(m_shownTracks[trackName], trackName, values, m_pipeline);
    // Uses showMessages and not storeWritten, because the wind setters that call this have already
    // sent databaseChanged.
    showMessages(failures);
}

void MainWindow::setTrackWindDirection(const QString &trackName, double degrees)
{
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    ::setTrackWindDirection(trackName, degrees, values, m_pipeline);
    // The new direction is handed to the store before recomputeWindOf derives the track again from
    // it.
    storeWritten(failures);
    recomputeWindOf(trackName);
}

void MainWindow::setTrackWindSpeed(const QString &trackName, double speed)
{
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    ::setTrackWindSpeed(trackName, speed, values, m_pipeline);
    storeWritten(failures);
    recomputeWindOf(trackName);
}

void MainWindow::recomputeAllTracks()
{
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    recomputeDerived(m_track, m_currentTrackName, values, m_pipeline);
    // Changes the entries in place through it.value(); the one dataChanged after the loop covers
    // the loaded and the shown tracks.
    for (auto it = m_shownTracks.begin(); it != m_shownTracks.end(); ++it)
        recomputeDerived(it.value(), it.key(), values, m_pipeline);
    emit dataChanged();
    showMessages(failures);
}

void MainWindow::setWind(double east, double north)
{
    QVector<StoreMessage> failures;
    TrackStoreValues values(m_store, failures);
    ::setWind(m_currentTrackName, east, north, values);
    storeWritten(failures);
    recomputeAllTracks();
}

void MainWindow::toggleWindAdjustment()
{
    // The flag has to change first, as the recomputation is given m_pipeline. The check mark is
    // set from the flag, so the two agree however this was called.
    m_pipeline.windAdjustment = !m_pipeline.windAdjustment;
    m_kept.windAdjustment->setChecked(m_pipeline.windAdjustment);
    recomputeAllTracks();
}

WindVector MainWindow::trackWind(const QString &trackName) const
{
    QVector<StoreMessage> failures;
    const WindVector wind = ::trackWind(trackName, TrackStoreValues(m_store, failures), m_pipeline);
    showMessages(failures);
    return wind;
}

WindSummary MainWindow::windSummary(const QString &trackName) const
{
    QVector<StoreMessage> failures;
    const WindSummary summary = ::windSummary(trackName, TrackStoreValues(m_store, failures), m_pipeline);
    showMessages(failures);
    return summary;
}

void MainWindow::storeWritten(const QVector<StoreMessage> &failures)
{
    showMessages(failures);
    // Sent even after a failure, since part of the writing may have succeeded: storeViewRange can
    // save t_min and then fail on t_max.
    emit databaseChanged();
}
