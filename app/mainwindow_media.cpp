// Import Video: each video gets a floating dock of its own, deleted when it closes.
#include "app/mainwindow.h"

#include "app/settingskeys.h"
#include "views/videoview.h"

#include <QDir>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

void MainWindow::chooseVideoToOpen()
{
    QSettings store = Settings::openStore();
    const QString fileName = QFileDialog::getOpenFileName(
        this, tr("Import Video"), Settings::read(store, Settings::VideoFolder).toString());
    if (fileName.isEmpty())
        return;
    store.setValue(Settings::VideoFolder.path, QFileInfo(fileName).absoluteFilePath());
    openVideo(fileName);
}

QDockWidget *MainWindow::openVideo(const QString &fileName)
{
    auto *view = new VideoView;
    view->setMainWindow(this);
    auto *dock = new QDockWidget(tr("Video View"), this);
    dock->setObjectName(QStringLiteral("videoView"));
    dock->setAttribute(Qt::WA_DeleteOnClose);
    dock->setWidget(view);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    connect(dock, &QDockWidget::topLevelChanged, this, &MainWindow::onDockWidgetTopLevelChanged);
    dock->setFloating(true);
    dock->show();
    connect(this, &MainWindow::dataChanged, view, &VideoView::updateView);
    connect(this, &MainWindow::mediaCursorChanged, view, &VideoView::updateView);
    connect(this, &MainWindow::mediaPaused, view, &VideoView::pauseMedia);
    // A file with nothing to play would leave a black dock with live controls: it goes, and
    // the user is told which file it was.
    connect(view, &MediaView::cannotPlay, dock, [this, dock](const QString &name) {
        dock->close();
        QMessageBox::critical(this, tr("Import failed"),
                              tr("Couldn't play video %1").arg(QDir::toNativeSeparators(name)));
    });
    view->openFile(fileName);
    return dock;
}
