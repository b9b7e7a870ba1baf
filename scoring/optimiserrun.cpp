#include "scoring/optimiserrun.h"

#include "app/mainwindow.h"

#include <QMessageBox>

// The search itself is not part of this build yet; say so instead of doing nothing.
void runOptimiser(ScoringMethod *, MainWindow *mainWindow, double)
{
    QMessageBox::information(mainWindow, MainWindow::tr("Optimize"),
                             MainWindow::tr("The optimiser is not available in this version."));
}
