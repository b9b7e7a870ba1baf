#pragma once

#include <QVector>

class MainWindow;
class ScoringMethod;

// The disciplines in mode order: the main window's methods, the scoring view's combo box items
// and its form pages all follow it, and the setting "scoringMode" stores the index.
enum class ScoringDiscipline { PPC = 0, Speed, Performance, WideOpenSpeed, WideOpenDistance, Flare };
constexpr int ScoringDisciplineCount = 6;

// The six scoring methods, created in mode order with the main window as their parent (which
// owns them).
class ScoringMethods
{
public:
    explicit ScoringMethods(MainWindow *mainWindow);

    // Null outside 0..5.
    ScoringMethod *at(int index) const { return m_methods.value(index); }
    const QVector<ScoringMethod *> &all() const { return m_methods; }

    // Each method reads or writes its own settings, in mode order.
    void loadSettings() const;
    void saveSettings() const;

private:
    QVector<ScoringMethod *> m_methods;
};
