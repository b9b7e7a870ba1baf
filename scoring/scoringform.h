#pragma once

#include "app/mainwindow.h"
#include "scoring/scoringmethods.h"

#include <QWidget>

class QLineEdit;

// The common ground of the six forms of the scoring view: the main window they work through,
// the refresh from the method, the way back to the main window, and Escape.
class ScoringForm : public QWidget
{
    Q_OBJECT

public:
    // What Escape does before the key goes on to the widget's own handling.
    enum EscapeAction {
        LeaveMapPick,      // the map stops picking, then the form shows the method's values again
        ReturnToMainWindow // the form shows the method's values again, then the focus goes back
    };

    ScoringForm(const char *objectName, EscapeAction escapeAction, QWidget *parent = nullptr);

    // The view calls this before any slot of the form can run.
    void attachMainWindow(MainWindow *mainWindow) { this->mainWindow = mainWindow; }

public slots:
    // Every edit from the method's parameters, and the results anew.
    virtual void updateView() = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override;

    template <typename Method> Method *methodAt(ScoringDiscipline mode) const
    {
        return qobject_cast<Method *>(mainWindow->scoringMethodAt(int(mode)));
    }
    bool scoringOptimal() const { return mainWindow->scoredTrack() == MainWindow::OptimalTrack; }
    // The keyboard focus back to the main window, so that its shortcuts work again.
    void returnFocus() const;
    // The next press on the map picks a position; the form takes the focus so that Escape
    // reaches it.
    void pickOnMap(MainWindow::MapMode mode);
    static double number(const QLineEdit *edit);

    MainWindow *mainWindow = nullptr;

private:
    EscapeAction m_escapeAction;
};
