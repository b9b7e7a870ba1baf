/*
 * Keeps the combo box, the stack of forms and the main window's scoring mode on one index. A
 * choice in the combo box goes through changePage to the main window; a mode set elsewhere comes
 * back through updateView, which reads it from the main window. attachMainWindow must run before
 * the user can choose a mode, since changePage works through the window.
 */
#include "scoring/scoringview.h"

#include "app/mainwindow.h"
#include "scoring/flareform.h"
#include "scoring/performanceform.h"
#include "scoring/ppcform.h"
#include "scoring/speedform.h"
#include "scoring/wideopendistanceform.h"
#include "scoring/wideopenspeedform.h"

#include <QComboBox>
#include <QStackedWidget>
#include <QVBoxLayout>

ScoringView::ScoringView(QWidget *parent)
    : QWidget(parent), m_modeComboBox(new QComboBox(this)), m_stackedWidget(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("ScoringView"));
    setWindowTitle(tr("Form"));
    resize(278, 355);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    m_modeComboBox->setObjectName(QStringLiteral("modeComboBox"));
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    layout->addWidget(m_modeComboBox);
    layout->addWidget(m_stackedWidget);

    // In mode order.
    for (ScoringForm *form : std::initializer_list<ScoringForm *>{
             new PPCForm(this), new SpeedForm(this), new PerformanceForm(this), new WideOpenSpeedForm(this),
             new WideOpenDistanceForm(this), new FlareForm(this)})
        m_stackedWidget->addWidget(form);
    // Item positions are the mode numbers that changePage receives, so their order must match the
    // pages added above.
    m_modeComboBox->addItems({tr("PPC"), tr("Speed Skydiving"), tr("Performance Records"), tr("WOWS Speed"),
                              tr("WOWS Distance"), tr("Maximum Flare")});
    // activated reports user choices; setCurrentIndex does not emit it, so updateView cannot set
    // off changePage.
    connect(m_modeComboBox, QOverload<int>::of(&QComboBox::activated), this, &ScoringView::changePage);
}

ScoringForm *ScoringView::form(int mode) const
{
    // widget() returns null for an index without a page, and the cast passes the null on.
    return qobject_cast<ScoringForm *>(m_stackedWidget->widget(mode));
}

void ScoringView::attachMainWindow(MainWindow *mainWindow)
{
    m_mainWindow = mainWindow;
    m_modeComboBox->setCurrentIndex(mainWindow->scoringMode());
    m_stackedWidget->setCurrentIndex(mainWindow->scoringMode());
    for (int i = 0; i < m_stackedWidget->count(); ++i) {
        if (ScoringForm *page = form(i))
            page->attachMainWindow(mainWindow);
    }
}

void ScoringView::updateView()
{
    // Before attachMainWindow there is no mode to show.
    if (!m_mainWindow)
        return;
    const int mode = m_mainWindow->scoringMode();
    // The mode may have been chosen elsewhere than in the combo box.
    m_modeComboBox->setCurrentIndex(mode);
    m_stackedWidget->setCurrentIndex(mode);
    if (ScoringForm *active = form(mode))
        active->updateView();
}

void ScoringView::changePage(int page)
{
    m_mainWindow->selectScoringMode(page);
    m_stackedWidget->setCurrentIndex(page);
}
