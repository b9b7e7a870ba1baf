// Where the scoring methods meet the window: the plot's background layer, map annotations
// and map clicks reach the active method only while the Scoring dock is visible.
#include "app/mainwindow.h"

#include <qcustomplot.h>

bool MainWindow::scoringVisible() const
{
    // The Scoring dock is created with the scoring methods; until then nothing is scored.
    return false;
}

void MainWindow::prepareScoringPlot(QCustomPlot *plot)
{
    plot->setCurrentLayer(QStringLiteral("background"));
    QCPLayer *background = plot->currentLayer();
    if (background) {
        const QList<QCPLayerable *> children = background->children();
        for (QCPLayerable *child : children) {
            if (auto *plottable = qobject_cast<QCPAbstractPlottable *>(child))
                plot->removePlottable(plottable);
            else if (auto *item = qobject_cast<QCPAbstractItem *>(child))
                plot->removeItem(item);
        }
    }
    plot->setCurrentLayer(QStringLiteral("main"));
}

void MainWindow::prepareScoringMap(QWidget *)
{
}

bool MainWindow::offerMapPosition(double, double)
{
    return false;
}
