#include "scoring/wideopendistancescoring.h"

WideOpenDistanceScoring::WideOpenDistanceScoring(MainWindow *mainWindow) : ScoringMethod(mainWindow)
{
}
