#include "scoring/scoringform.h"

#include "scoring/scoringtext.h"

#include <QKeyEvent>
#include <QLineEdit>

ScoringForm::ScoringForm(const char *objectName, EscapeAction escapeAction, QWidget *parent)
    : QWidget(parent), m_escapeAction(escapeAction)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(tr("Form"));
}

void ScoringForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && mainWindow) {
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
