// The plot side of the main window: the data plot in the central grid, its signal wiring,
// the domain and plot actions, importing chosen or dropped files, and the image export.
#include "app/mainwindow.h"

#include "app/importorder.h"
#include "app/mainwindowactions.h"
#include "app/settingskeys.h"
#include "plot/dataplot.h"
#include "plot/plotvalue.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMimeData>
#include <QSettings>

namespace {

// The position in this table is the plot's x quantity: 0 time, 1 distance in 2D, 2 distance in 3D.
// The plotAgainst slots pass the same numbers, so a reordering must change both.
const char *const domainActions[] = {"actionTime", "actionDistance2D", "actionDistance3D"};

} // namespace

// Needs createActions to have run, because action() finds nothing before that. Each entry's index
// k also picks the plot value it toggles, so plotActionEntries and the plot's yAxisValues must
// keep the same order.
void MainWindow::setUpPlot(QGridLayout *grid)
{
    m_plot = new DataPlot(centralWidget());
    m_plot->setObjectName(QStringLiteral("plotArea"));
    grid->addWidget(m_plot, 0, 0);
    setAcceptDrops(true);

    const QVector<ActionEntry> &entries = plotActionEntries();
    for (int k = 0; k < entries.size(); ++k) {
        // Connected to triggered, not toggled: setChecked in syncValueActions emits no triggered,
        // so updating the check marks cannot toggle the values again.
        connect(action(QString::fromLatin1(entries[k].objectName)), &QAction::triggered, this, [this, k] {
            m_plot->toggleValueShown(k);
            syncValueActions();
        });
    }
}

void MainWindow::checkPlotActions()
{
    checkDomainActions();
    syncValueActions();
}

void MainWindow::checkDomainActions()
{
    // Exactly one of the three is checked, the one whose index equals the plot's x quantity.
    for (int i = 0; i < 3; ++i)
        action(QString::fromLatin1(domainActions[i]))->setChecked(i == m_plot->xQuantity());
}

void MainWindow::syncValueActions()
{
    const QVector<ActionEntry> &entries = plotActionEntries();
    for (int k = 0; k < entries.size(); ++k)
        action(QString::fromLatin1(entries[k].objectName))->setChecked(m_plot->yAxisValues().at(k)->visible);
}

void MainWindow::connectPlot()
{
    m_plot->setMainWindow(this);
    connect(this, &MainWindow::dataChanged, m_plot, &DataPlot::updatePlot);
    connect(this, &MainWindow::rangeChanged, m_plot, &DataPlot::updateRange);
    connect(this, &MainWindow::cursorChanged, m_plot, &DataPlot::updateCursor);
    connect(this, &MainWindow::mediaCursorChanged, m_plot, &DataPlot::updateCursor);
}

void MainWindow::setXAxisQuantity(int index)
{
    m_plot->setXQuantity(index);
    // A click flips a checkable action by itself, so choosing the quantity already in use would
    // uncheck it. Reading the state back from the plot restores the mark.
    checkDomainActions();
}

void MainWindow::plotAgainstTime()
{
    setXAxisQuantity(0);
}

void MainWindow::plotAgainstDistance2D()
{
    setXAxisQuantity(1);
}

void MainWindow::plotAgainstDistance3D()
{
    setXAxisQuantity(2);
}

// Taken by value because the list is sorted in place. An empty list, as from a cancelled dialog,
// imports nothing.
void MainWindow::importFiles(QStringList fileNames)
{
    sortImportNames(fileNames);
    for (const QString &fileName : qAsConst(fileNames))
        importFile(fileName);
}

// Qt delivers a drop only if the drag was accepted on entry. The test is the one dropEvent makes,
// so the cursor promises no drop that would then be ignored.
void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls() && !droppedImport(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const DroppedImport dropped = droppedImport(event->mimeData()->urls());
    if (dropped.isEmpty())
        return;
    event->acceptProposedAction();
    // Import after the drop has returned, so that a message box does not hold up the source.
    QMetaObject::invokeMethod(
        this,
        [this, dropped] {
            // The lambda holds its own copy of dropped, as the event and its mime data are gone by
            // the time it runs. Loose files go first, then the folders one by one.
            importFiles(dropped.files);
            for (const QString &folder : dropped.folders)
                importFolder(folder);
        },
        Qt::QueuedConnection);
}

void MainWindow::exportImage()
{
    QSettings store = Settings::openStore();
    const QString pngFilter = tr("PNG Images (*.png)");
    const QString pdfFilter = tr("PDF Files (*.pdf)");
    QString selectedFilter;
    QString fileName = QFileDialog::getSaveFileName(
        this, tr("Export Image"), Settings::read(store, Settings::ImageFolder).toString(),
        pngFilter + QStringLiteral(";;") + pdfFilter, &selectedFilter);
    if (fileName.isEmpty())
        return;
    // A bare name takes its extension from the chosen filter: "plot" becomes "plot.pdf" under the
    // PDF filter and "plot.png" otherwise. A name that has a suffix is kept as typed.
    if (QFileInfo(fileName).suffix().isEmpty())
        fileName += selectedFilter == pdfFilter ? QStringLiteral(".pdf") : QStringLiteral(".png");
    store.setValue(Settings::ImageFolder.path, QFileInfo(fileName).absoluteFilePath());
    // Like the other exports, a file that cannot be written ends the command silently.
    m_plot->saveImage(fileName);
}
