/*
 * Builds the disciplines' methods and passes settings calls on to each.
 */
#include "scoring/scoringmethods.h"

#include "scoring/flarescoring.h"
#include "scoring/performancescoring.h"
#include "scoring/ppcscoring.h"
#include "scoring/speedscoring.h"
#include "scoring/wideopendistancescoring.h"
#include "scoring/wideopenspeedscoring.h"

// The list position is the mode index: at(1) must return the SpeedScoring, because
// ScoringDiscipline::Speed is 1 and methodAt casts to the type expected there. A new entry needs
// the same place in the enum.
ScoringMethods::ScoringMethods(MainWindow *mainWindow)
    : m_methods{new PPCScoring(mainWindow),
                new SpeedScoring(mainWindow),
                new PerformanceScoring(mainWindow),
                new WideOpenSpeedScoring(mainWindow),
                new WideOpenDistanceScoring(mainWindow),
                new FlareScoring(mainWindow)}
{}

void ScoringMethods::loadSettings() const
{
    for (ScoringMethod *method : m_methods)
        method->loadSettings();
}

void ScoringMethods::saveSettings() const
{
    for (ScoringMethod *method : m_methods)
        method->saveSettings();
}
