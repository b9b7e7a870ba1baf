// File → Export KML / Export Track / Export Plot: the stretch of the loaded track inside the
// view range, written by the exports in the core. A file that cannot be written ends the
// command without a message, as a cancelled dialog does; the export never leaves half a file
// behind (it is written to the side and renamed), and the command-line tool reports the error.
#include "app/mainwindow.h"

#include "app/settingskeys.h"
#include "plot/dataplot.h"
#include "plot/plotexport.h"
#include "track/trackexport.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

QString MainWindow::chooseExportFile(const QString &title, const SettingKey &folderKey, const QString &filter)
{
    QSettings settings = Settings::openStore();
    const QString fileName =
        QFileDialog::getSaveFileName(this, title, Settings::read(settings, folderKey).toString(), filter);
    if (!fileName.isEmpty())
        settings.setValue(folderKey.path, QFileInfo(fileName).absoluteFilePath());
    return fileName;
}

void MainWindow::exportKmlFile()
{
    const QString fileName = chooseExportFile(tr("Export KML"), Settings::KmlFolder, tr("KML Files (*.kml)"));
    if (!fileName.isEmpty())
        exportKml(fileName, m_track, {m_range.lower, m_range.upper});
}

void MainWindow::exportTrack()
{
    const QString fileName = chooseExportFile(tr("Export Track"), Settings::TrackFolder, tr("CSV Files (*.csv)"));
    if (!fileName.isEmpty())
        exportTrackCsv(fileName, m_track, {m_range.lower, m_range.upper});
}

void MainWindow::exportPlot()
{
    const QString fileName = chooseExportFile(tr("Export Plot"), Settings::PlotFolder, tr("CSV Files (*.csv)"));
    if (fileName.isEmpty())
        return;
    PlotExportColumns columns;
    columns.xValue = m_plot->currentXValue();
    columns.yValues = m_plot->yAxisValues();
    columns.units = m_unitSystem;
    exportPlotCsv(fileName, m_track, {m_range.lower, m_range.upper}, columns);
}
