#pragma once

#include "app/mainwindow.h"
#include "scoring/scoringmethods.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QBoxLayout;
class QLineEdit;
class QPushButton;
class ScoringMethod;
struct LeagueEntry;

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
    // The forms with track buttons: which track they score.
    void onActualButtonClicked();
    void onOptimalButtonClicked();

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

    // "Actual" and "Optimal" side by side, then "Optimize"; enabled at first or not.
    void addTrackButtons(QBoxLayout *layout, bool enabled);
    // The track buttons checked by the track scored.
    void showScoredTrack();
    // After a search on the scored track. With a result, the actual track and the optimiser are
    // offered. Without one, neither the optimal track nor the optimiser, and the actual track
    // only while the optimal one is scored: the way back must stay open.
    void offerTrackButtons(bool found);
    // The method's optimiser, then the optimal track scored (the Optimal button enabled first
    // when asked).
    void optimiseAndScoreOptimal(ScoringMethod *method, bool enableOptimal);
    // The competition window on the loaded track, whatever the form showed: the "FAI" button and
    // the "Actual" button clicked, then the league gets the entry, if there is one.
    void submitCompetitionWindow(QAbstractButton *faiButton, const std::function<bool(LeagueEntry &)> &entry);

    MainWindow *mainWindow = nullptr;
    QPushButton *actualButton = nullptr;
    QPushButton *optimalButton = nullptr;
    QPushButton *optimizeButton = nullptr;

private:
    EscapeAction m_escapeAction;
};
