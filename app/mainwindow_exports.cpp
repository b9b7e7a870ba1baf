// File → Export KML / Export Track / Export Plot: the stretch of the loaded track inside the
// view range, written by the exports in the core. A file that cannot be written ends the
// command without a message, as a cancelled dialog does; the export never leaves half a file
// behind (it is written to the side and renamed), and the command-line tool reports the error.
#include "app/mainwindow.h"

#include "app/exportname.h"
#include "app/settingskeys.h"
#include "plot/dataplot.h"
#include "plot/plotexport.h"
#include "track/trackexport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

QString MainWindow::chooseExportFile(const QString &title, const SettingKey &folderKey, const QString &filter,
                                     const QString &extension)
{
    QSettings settings = Settings::openStore();
    // The last export's folder, else the folder of the last import.
    QString folder = folderOfRemembered(Settings::read(settings, folderKey).toString());
    if (folder.isEmpty())
        folder = folderOfRemembered(Settings::read(settings, Settings::Folder).toString());
    QFileDialog dialog(this, title, suggestedExportFile(folder, trackTitle(), extension), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets it before the dialog asks about overwriting.
    dialog.setDefaultSuffix(extension);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString fileName = dialog.selectedFiles().constFirst();
    // The dialog adds the extension only when no dot is anywhere in the path, so a name typed
    // in a folder such as "jumps.2019" comes back without it; then it is added here, and the
    // question the dialog would have asked about an existing file is asked here too.
    if (QFileInfo(fileName).suffix().isEmpty()) {
        fileName += QLatin1Char('.') + extension;
        if (QFileInfo::exists(fileName) &&
            QMessageBox::question(this, title,
                                  tr("%1 already exists.\nDo you want to replace it?")
                                      .arg(QFileInfo(fileName).fileName())) != QMessageBox::Yes)
            return QString();
    }
    settings.setValue(folderKey.path, QFileInfo(fileName).absoluteFilePath());
    return fileName;
}

void MainWindow::exportKmlFile()
{
    const QString fileName = chooseExportFile(tr("Export KML"), Settings::KmlFolder, tr("KML Files (*.kml)"),
                                              QStringLiteral("kml"));
    if (!fileName.isEmpty())
        exportKml(fileName, m_track, {m_range.lower, m_range.upper});
}

void MainWindow::exportTrack()
{
    const QString fileName = chooseExportFile(tr("Export Track"), Settings::TrackFolder,
                                              tr("CSV Files (*.csv)"), QStringLiteral("csv"));
    if (!fileName.isEmpty())
        exportTrackCsv(fileName, m_track, {m_range.lower, m_range.upper});
}

void MainWindow::exportPlot()
{
    const QString fileName = chooseExportFile(tr("Export Plot"), Settings::PlotFolder,
                                              tr("CSV Files (*.csv)"), QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    PlotExportColumns columns;
    columns.xValue = m_plot->currentXValue();
    columns.yValues = m_plot->yAxisValues();
    columns.units = m_unitSystem;
    exportPlotCsv(fileName, m_track, {m_range.lower, m_range.upper}, columns);
}
