/*
 * Shared behaviour of the scoring forms: keyboard focus, Escape, the track buttons and the
 * submission sequence. Button handlers change state in the main window and showScoredTrack reads
 * it back from there, so the form keeps no copy of which track is scored. A derived form that uses
 * the track buttons calls addTrackButtons while building its layout, since the other button
 * helpers use the pointers set there. attachMainWindow has to come before the handlers, which work
 * through the window.
 */
#include "scoring/scoringform.h"

#include "scoring/formbuilder.h"
#include "scoring/leagueentry.h"
#include "scoring/scoringmethod.h"
#include "scoring/scoringtext.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// While the focus leaves an edit after an apply or Escape, the edit would report its editing as
// finished once more and apply the shown text, rounded for display, or typed and meant to be
// dropped. Its signals are held back meanwhile.
class EditsSilenced
{
public:
    // Guards may nest: on Escape with ReturnToMainWindow, keyPressEvent holds one while
    // returnFocus makes a second. The inner one finds the edits blocked (true) and puts true back,
    // so they stay silent until the outer one restores the first state.
    explicit EditsSilenced(const QWidget *form) : m_edits(form->findChildren<QLineEdit *>())
    {
        for (QLineEdit *edit : qAsConst(m_edits))
            m_wasBlocked.append(edit->blockSignals(true));
    }
    ~EditsSilenced()
    {
        for (int i = 0; i < m_edits.size(); ++i)
            m_edits[i]->blockSignals(m_wasBlocked[i]);
    }

private:
    QList<QLineEdit *> m_edits;
    QVector<bool> m_wasBlocked;
};

} // namespace

ScoringForm::ScoringForm(const char *objectName, EscapeAction escapeAction, QWidget *parent)
    : QWidget(parent), m_escapeAction(escapeAction)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(tr("Form"));
}

void ScoringForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && mainWindow) {
        const EditsSilenced silenced(this);
        if (m_escapeAction == LeaveMapPick) {
            mainWindow->setMapMode(MainWindow::MapIdle);
            updateView();
        } else {
            updateView();
            returnFocus();
        }
    }
    // Escape gets here too, after the guard's scope has closed and the edits can signal again.
    QWidget::keyPressEvent(event);
}

void ScoringForm::returnFocus() const
{
    const EditsSilenced silenced(this);
    mainWindow->setFocus(Qt::OtherFocusReason);
}

void ScoringForm::pickOnMap(MainWindow::MapMode mode)
{
    mainWindow->setMapMode(mode);
    setFocus(Qt::OtherFocusReason);
}

double ScoringForm::number(const QLineEdit *edit)
{
    return editNumber(edit->text());
}

void ScoringForm::addTrackButtons(QBoxLayout *layout, bool enabled)
{
    using namespace FormBuilder;
    auto *trackButtons = named(new QHBoxLayout, "horizontalLayout_2");
    actualButton = trackButton(tr("Actual"), "actualButton", true, enabled);
    optimalButton = trackButton(tr("Optimal"), "optimalButton", false, enabled);
    trackButtons->addWidget(actualButton);
    trackButtons->addWidget(optimalButton);
    layout->addLayout(trackButtons);
    optimizeButton = pushButton(tr("Optimize"), "optimizeButton", enabled);
    layout->addWidget(optimizeButton);
    connect(actualButton, &QPushButton::clicked, this, &ScoringForm::onActualButtonClicked);
    connect(optimalButton, &QPushButton::clicked, this, &ScoringForm::onOptimalButtonClicked);
}

void ScoringForm::showScoredTrack()
{
    const bool optimal = scoringOptimal();
    // setChecked emits no clicked signal, so showing the state does not select a track again.
    actualButton->setChecked(!optimal);
    optimalButton->setChecked(optimal);
}

void ScoringForm::offerTrackButtons(bool found)
{
    if (found) {
        actualButton->setEnabled(true);
        optimizeButton->setEnabled(true);
    } else {
        actualButton->setEnabled(scoringOptimal());
        optimalButton->setEnabled(false);
        optimizeButton->setEnabled(false);
    }
}

void ScoringForm::onActualButtonClicked()
{
    mainWindow->setScoredTrack(MainWindow::ActualTrack);
}

void ScoringForm::onOptimalButtonClicked()
{
    mainWindow->setScoredTrack(MainWindow::OptimalTrack);
}

void ScoringForm::optimiseAndScoreOptimal(ScoringMethod *method, bool enableOptimal)
{
    method->optimise();
    if (enableOptimal)
        optimalButton->setEnabled(true);
    mainWindow->setScoredTrack(MainWindow::OptimalTrack);
}

void ScoringForm::submitCompetitionWindow(QAbstractButton *faiButton,
                                          const std::function<bool(LeagueEntry &)> &entry)
{
    // Ends before the clicks, so an empty track leaves the window parameters and the track choice
    // as they are.
    if (mainWindow->sampleCount() == 0)
        return;
    // click() runs the connected slots before it returns, so the entry below is computed with the
    // competition window already set. A disabled button ignores click(), but offerTrackButtons
    // disables Actual only while the actual track is the one scored.
    faiButton->click();
    actualButton->click();
    LeagueEntry e;
    if (entry(e))
        submitToLeague(mainWindow, e);
}
