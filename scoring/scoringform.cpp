#include "scoring/scoringform.h"

#include "scoring/scoringtext.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

// While the focus leaves an edit after an apply or Escape, the edit would report its editing as
// finished once more and apply the shown text, rounded for display, or typed and meant to be
// dropped. Its signals are held back meanwhile.
class EditsSilenced
{
public:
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
