#pragma once

#include <QWidget>

class MainWindow;
class QComboBox;
class QStackedWidget;
class ScoringForm;

// The Scoring dock: the disciplines in a combo box above a stack of their forms, one page per
// discipline in mode order. Only the active discipline's form is refreshed.
class ScoringView : public QWidget
{
    Q_OBJECT

public:
    explicit ScoringView(QWidget *parent = nullptr);

    // Shows the main window's active discipline and hands the window to every form.
    void attachMainWindow(MainWindow *mainWindow);

    QComboBox *modeComboBox() const { return m_modeComboBox; }
    QStackedWidget *stackedWidget() const { return m_stackedWidget; }
    ScoringForm *form(int mode) const;

public slots:
    void updateView();
    // The user chose a discipline.
    void changePage(int page);

private:
    MainWindow *m_mainWindow = nullptr;
    QComboBox *m_modeComboBox;
    QStackedWidget *m_stackedWidget;
};
