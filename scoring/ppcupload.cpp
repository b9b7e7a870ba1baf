#include "scoring/ppcupload.h"

#include "app/mainwindow.h"

#include <QMessageBox>

PPCUpload::PPCUpload(MainWindow *mainWindow) : m_mainWindow(mainWindow)
{
}

// The league client is not part of this build yet; say so instead of doing nothing.
void PPCUpload::submitTrack(const QString &, double, double, double, double)
{
    QMessageBox::information(m_mainWindow, MainWindow::tr("Submit to PPC"),
                             MainWindow::tr("Submitting to the league is not available in this version."));
}
