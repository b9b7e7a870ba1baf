// Where the scoring methods meet the window: the six methods and their dock, the active mode,
// and the hooks through which the plot's background layer, the map's annotations and map
// clicks reach the active method, only while the Scoring dock is visible.
#include "app/mainwindow.h"

#include "plot/dataplot.h"
#include "scoring/scoringmethod.h"
#include "scoring/scoringmethods.h"
#include "scoring/scoringview.h"

#include <QDockWidget>

void MainWindow::createScoringMethods()
{
    m_scoringMethods = std::make_unique<ScoringMethods>(this);
    m_scoringMethods->loadSettings();
    for (ScoringMethod *method : m_scoringMethods->all())
        connect(method, &ScoringMethod::scoringChanged, this, &MainWindow::dataChanged);
}

void MainWindow::createScoringView()
{
    m_scoringView = new ScoringView;
    m_scoringView->attachMainWindow(this);
    addDockView(m_scoringView, tr("Scoring"), QStringLiteral("scoringView"),
                QStringLiteral("actionShowScoringView"), false);
    connect(this, &MainWindow::dataChanged, m_scoringView, &ScoringView::updateView);
    connect(this, &MainWindow::rangeChanged, m_scoringView, &ScoringView::updateView);
}

ScoringMethod *MainWindow::scoringMethodAt(int index) const
{
    return m_scoringMethods->at(index);
}

void MainWindow::selectScoringMode(int index)
{
    if (!scoringMethodAt(index))
        return;
    m_scoringMode = index;
    emit dataChanged();
}

void MainWindow::setScoringVisible(bool)
{
    emit dataChanged();
}

// The view inside the dock: hidden with the dock, and before the window is first shown.
bool MainWindow::scoringVisible() const
{
    return m_scoringView && m_scoringView->isVisible();
}

void MainWindow::prepareScoringPlot(DataPlot *plot)
{
    plot->setCurrentLayer(QStringLiteral("background"));
    if (QCPLayer *background = plot->currentLayer()) {
        const QList<QCPLayerable *> children = background->children();
        for (QCPLayerable *child : children) {
            if (auto *plottable = qobject_cast<QCPAbstractPlottable *>(child))
                plot->removePlottable(plottable);
            else if (auto *item = qobject_cast<QCPAbstractItem *>(child))
                plot->removeItem(item);
        }
    }
    if (scoringVisible())
        scoringMethodAt(m_scoringMode)->annotatePlot(plot);
    plot->setCurrentLayer(QStringLiteral("main"));
}

void MainWindow::prepareScoringMap(MapView *view)
{
    if (scoringVisible())
        scoringMethodAt(m_scoringMode)->annotateMap(view);
}

bool MainWindow::offerMapPosition(double lat, double lon)
{
    return scoringVisible() && scoringMethodAt(m_scoringMode)->takeMapPosition(lat, lon);
}
