// The logbook: imports, loading stored tracks, per-track values, descriptions and deletion.
// The store does the work and returns its failures; here they become message boxes and the
// window's state and signals follow.
#include "app/mainwindow.h"

#include "app/exportname.h"
#include "app/settingskeys.h"
#include "logbook/filemessages.h"
#include "track/gatereader.h"
#include "track/inputfile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSettings>
#include <QStatusBar>

#include <algorithm>

namespace {

// A folder import shows its progress from this many files on.
constexpr int FolderProgressThreshold = 5;
} // namespace

// While m_gathered is set, failures are collected in that list under m_gatheringFor instead of
// each opening a modal box, so a run over several files is not stopped at each one. Messages
// before index from are skipped: with three messages and from 1, the second and third are
// reported.
void MainWindow::showMessages(const QVector<StoreMessage> &messages, int from) const
{
    for (int i = from; i < messages.size(); ++i) {
        if (m_gathered)
            m_gathered->append({m_gatheringFor, messages[i]});
        else
            QMessageBox::critical(window(), messages[i].title, messages[i].text);
    }
}

// Opens the logbook at m_databasePath, which must be set by then. A later change of folder goes
// through setDatabasePath, which keeps the old path when the new one is refused.
void MainWindow::openDatabase()
{
    showMessages(m_store.openDatabase(m_databasePath).messages);
}

ImportOptions MainWindow::importOptions() const
{
    ImportOptions options;
    options.useDatabase = m_useDatabase;
    options.pipeline = m_pipeline;
    return options;
}

// Shared end of a single import and of each file in a folder import. Failures are reported first,
// then skipped rows, and only a committed result replaces the track on show, so after a folder the
// window holds the last file that was committed.
void MainWindow::finishImport(const ImportResult &result)
{
    // Gathered failures get the file's name where they are shown, one line each.
    showMessages(m_gathered ? result.messages : aboutFile(result.messages, result.fileName));
    // Rows the reader passed over are no failure, but the user should know the track is not whole.
    const QString skipped = skippedRowsSummary(result.read);
    // Clearing matters as much as showing: a note about an earlier file's skipped rows would
    // otherwise stand beside this one.
    if (skipped.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(tr("%1: %2").arg(QFileInfo(result.fileName).fileName(), skipped));
    // Only once the logbook holds what was read: a rolled-back import leaves the window on the
    // track it showed, so that window and logbook agree.
    if (!result.committed)
        return;
    loadTrackData(result.read.track, result.trackName);
    // Set before the title is rebuilt, because trackTitle falls back on this name when the track
    // has no description.
    m_currentFileName = QFileInfo(result.fileName).fileName();
    updateWindowTitle();
}

// Empty when no track is loaded. A description of blanks only is trimmed to nothing, so the file
// name is used in its place.
QString MainWindow::trackTitle() const
{
    if (m_currentTrackName.isEmpty())
        return QString();
    const QString description = m_store.trackDescription(m_currentTrackName).trimmed();
    return description.isEmpty() ? m_currentFileName : description;
}

void MainWindow::updateWindowTitle()
{
    const QString name = trackTitle();
    setWindowTitle(name.isEmpty() ? tr("Kestrova Viewer") : tr("%1 - Kestrova Viewer").arg(name));
}

// The name is remembered before the import runs, so the next dialog starts from this file even if
// reading it fails.
void MainWindow::importFile(const QString &fileName)
{
    QSettings settings = Settings::openStore();
    Settings::rememberImportedFile(settings, fileName);
    finishImport(m_store.importFile(fileName, importOptions()));
}

void MainWindow::importFolder(const QString &folderName)
{
    QSettings settings = Settings::openStore();
    // Built once, ahead of the loop, so that all files of the folder are imported under the same
    // options.
    const ImportOptions options = importOptions();

    // Stays null for a small folder: with 4 files no dialog is made, with 5 the first call of
    // beforeFile makes it. The hooks capture it by reference, so they must not outlive this call.
    QProgressDialog *progress = nullptr;
    FolderImportHooks hooks;
    hooks.beforeFile = [&](int index, int count, const QString &fileName) {
        if (count >= FolderProgressThreshold && !progress) {
            progress = new QProgressDialog(tr("Importing tracks..."), tr("Cancel"), 0, count, this);
            progress->setWindowTitle(tr("Import Folder"));
            progress->setWindowModality(Qt::WindowModal);
            progress->setMinimumDuration(0);
        }
        if (progress) {
            progress->setLabelText(tr("Importing %1").arg(QFileInfo(fileName).fileName()));
            progress->setValue(index);
            // The import runs on the GUI thread, so a click on Cancel is only delivered here. It
            // has to come before wasCanceled is asked, and returning false tells the store to
            // stop.
            QApplication::processEvents();
            if (progress->wasCanceled())
                return false;
        }
        Settings::rememberImportedFile(settings, fileName);
        return true;
    };
    hooks.afterFile = [&](const ImportResult &result) { finishImport(result); };
    // Names handed over meanwhile wait for the whole folder.
    m_importingFolder = true;
    const FolderImportResult result = m_store.importFolder(folderName, options, hooks);
    m_importingFolder = false;
    delete progress;
    // A folder cancelled before its first file also has no results, but that is the user's choice
    // and not a folder without tracks, so it gets no message.
    if (result.files.isEmpty() && !result.cancelled)
        showMessages({noTrackFileIn(folderName)});
}

// Messages are labelled with the track's description, since a stored track is known to the user by
// that. If it could not be opened, the window keeps the track it shows.
void MainWindow::loadTrack(const QString &trackName)
{
    const LoadResult result = m_store.loadTrack(trackName, m_pipeline);
    showMessages(aboutFile(result.messages, m_store.trackDescription(trackName)));
    if (!result.opened)
        return;
    loadTrackData(result.read.track, trackName);
}

// Though const and a plain read to its callers, this can open a message box when the store reports
// a failure.
QString MainWindow::trackValue(const QString &trackName, const QString &column) const
{
    const TrackValueRead read = m_store.readTrackValue(trackName, column);
    showMessages(read.messages);
    return read.value;
}

bool MainWindow::setTrackValue(const QString &trackName, const QString &column, const QString &value)
{
    const StoreResult result = m_store.writeTrackValue(trackName, column, value);
    showMessages(result.messages);
    // The signal follows changed, not ok(): views reread the logbook only when something in it was
    // altered, while the caller learns of success from the return value.
    if (result.changed)
        emit databaseChanged();
    return result.ok();
}

void MainWindow::setTrackDescription(const QString &trackName, const QString &description)
{
    const StoreResult result = m_store.setTrackDescription(trackName, description);
    showMessages(result.messages);
    if (result.changed)
        emit databaseChanged();
}

void MainWindow::deleteSelectedTracks()
{
    // A copy, so that the names confirmed in the box are the ones deleted, even if the selection
    // changes while the box is open or the signals below are handled.
    const QStringList names = m_selectedTracks;
    if (names.isEmpty())
        return;
    QMessageBox box(QMessageBox::Question, tr("Kestrova"),
                    tr("Are you sure you want to delete the selected tracks?\n"),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setInformativeText(names.size() == 1
                               ? tr("1 track will be removed from the logbook.")
                               : tr("%1 tracks will be removed from the logbook.").arg(names.size()));
    if (box.exec() != QMessageBox::Yes)
        return;
    // The window lets go of its own track when that is among those being deleted, so it does not
    // go on showing a track the logbook no longer has. An empty current name means that no track
    // is loaded.
    if (names.contains(m_currentTrackName) && !m_currentTrackName.isEmpty()) {
        m_track.clear();
        emit dataChanged();
        m_currentTrackName.clear();
        m_currentFileName.clear();
    }
    showMessages(m_store.deleteTracks(names).messages);
    emit databaseChanged();
}

void MainWindow::chooseTracksToImport()
{
    QSettings settings = Settings::openStore();
    importFiles(QFileDialog::getOpenFileNames(this, tr("Import Tracks"),
                                              Settings::read(settings, Settings::Folder).toString(),
                                              tr("CSV Files (*.csv)")));
}

void MainWindow::chooseFolderToImport()
{
    QSettings settings = Settings::openStore();
    // "folder" names the last file imported; the folder dialog starts in its folder.
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Import Folder"), folderOfRemembered(Settings::read(settings, Settings::Folder).toString()));
    if (!folder.isEmpty())
        importFolder(folder);
}

void MainWindow::chooseGatesToImport()
{
    const QStringList names =
        QFileDialog::getOpenFileNames(this, tr("Import Gates"), QString(), tr("CSV Files (*.csv)"));
    for (const QString &name : names) {
        QFile file(name);
        if (!InputFile::open(file, InputFile::maxTrackBytes).isEmpty())
            continue;
        if (const std::optional<TrackSample> gate = readGateFile(file))
            m_gates.append(*gate);
    }
    emit dataChanged();
}
