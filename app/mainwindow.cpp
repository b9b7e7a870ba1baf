#include "app/mainwindow.h"

#include "track/trackreader.h"

#include <QFile>
#include <QFileInfo>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    resize(600, 450);
    setWindowTitle(tr("Kestrova Viewer"));
}

MainWindow::~MainWindow() = default;

void MainWindow::importFile(const QString &fileName)
{
    QFile file(QFileInfo(fileName).absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_track = readTrackSamples(file).track;
    emit dataLoaded();
}
