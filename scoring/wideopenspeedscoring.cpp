#include "scoring/wideopenspeedscoring.h"

WideOpenSpeedScoring::WideOpenSpeedScoring(MainWindow *mainWindow) : ScoringMethod(mainWindow)
{
}
