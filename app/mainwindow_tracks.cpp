// Reading tracks, the loaded and shown tracks, and the reference operations, which forward
// to the pipeline in the core.
#include "app/mainwindow.h"
#include "logbook/filemessages.h"

#include "track/trackloader.h"
#include "track/trackpipeline.h"
#include "track/trackreferences.h"
#include "track/trackvaluestore.h"

#include <QAction>

void MainWindow::readTrack(QIODevice &device, TrackData &track, const QString &trackName, bool store)
{
    track = ::readTrack(device, trackName, store, m_store, m_pipeline).track;
    reportStoreMessages();
}

void MainWindow::loadTrackData(const TrackData &track, const QString &name)
{
    m_track = track;
    m_optimalTrack.clear();
    restoreViewRange(name);
    emit dataLoaded();
    if (name != m_currentTrackName)
        m_currentFileName.clear(); // a stored track is named by its description
    m_currentTrackName = name;
    emit databaseChanged();
}

void MainWindow::showTrack(const QString &name, bool shown)
{
    if (shown) {
        if (name == m_currentTrackName) {
            m_shownTracks.insert(name, m_track);
        } else {
            const LoadResult loaded = m_store.loadTrack(name, m_pipeline);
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
    const std::optional<double> shift = ::setExitAt(m_track, m_currentTrackName, x, m_store);
    if (!shift)
        return;
    // The view keeps showing the same stretch of flight in the new time frame.
    m_markBegin -= *shift;
    m_markFinish -= *shift;
    m_zoomHistory.shift(*shift);
    m_range.lower -= *shift;
    m_range.upper -= *shift;
    emit dataChanged();
    storeWritten();
    selectTool(m_lastZoomTool);
}

void MainWindow::setGroundAt(double x)
{
    const std::optional<double> ground = ::setGroundAt(m_track, m_currentTrackName, x, m_store);
    if (!ground)
        return;
    emit dataChanged();
    if (m_shownTracks.contains(m_currentTrackName))
        applyGroundElevation(m_shownTracks[m_currentTrackName], *ground);
    storeWritten();
    selectTool(m_lastZoomTool);
}

void MainWindow::setCourseAt(double x)
{
    if (!::setCourseAt(m_track, m_currentTrackName, x, m_store))
        return;
    emit dataChanged();
    storeWritten();
    selectTool(m_lastZoomTool);
}

void MainWindow::setTrackGround(const QString &trackName, double elevation)
{
    ::setTrackGround(trackName, elevation, m_store);
    storeWritten();
    if (trackName == m_currentTrackName) {
        applyGroundElevation(m_track, elevation);
        emit dataChanged();
    }
    if (m_shownTracks.contains(trackName))
        applyGroundElevation(m_shownTracks[trackName], elevation);
}

void MainWindow::recomputeWindOf(const QString &trackName)
{
    if (trackName == m_currentTrackName) {
        recomputeDerived(m_track, trackName, m_store, m_pipeline);
        emit dataChanged();
    }
    if (m_shownTracks.contains(trackName))
        recomputeDerived(m_shownTracks[trackName], trackName, m_store, m_pipeline);
}

void MainWindow::setTrackWindDirection(const QString &trackName, double degrees)
{
    ::setTrackWindDirection(trackName, degrees, m_store, m_pipeline);
    storeWritten();
    recomputeWindOf(trackName);
}

void MainWindow::setTrackWindSpeed(const QString &trackName, double speed)
{
    ::setTrackWindSpeed(trackName, speed, m_store, m_pipeline);
    storeWritten();
    recomputeWindOf(trackName);
}

void MainWindow::recomputeAllTracks()
{
    recomputeDerived(m_track, m_currentTrackName, m_store, m_pipeline);
    for (auto it = m_shownTracks.begin(); it != m_shownTracks.end(); ++it)
        recomputeDerived(it.value(), it.key(), m_store, m_pipeline);
    emit dataChanged();
}

void MainWindow::setWind(double east, double north)
{
    ::setWind(m_currentTrackName, east, north, m_store);
    storeWritten();
    recomputeAllTracks();
}

void MainWindow::on_actionWind_triggered()
{
    m_pipeline.windAdjustment = !m_pipeline.windAdjustment;
    action(QStringLiteral("actionWind"))->setChecked(m_pipeline.windAdjustment);
    recomputeAllTracks();
}

WindVector MainWindow::trackWind(const QString &trackName) const
{
    return ::trackWind(trackName, m_store, m_pipeline);
}

WindSummary MainWindow::windSummary(const QString &trackName) const
{
    return ::windSummary(trackName, m_store, m_pipeline);
}

void MainWindow::storeWritten()
{
    reportStoreMessages();
    emit databaseChanged();
}
