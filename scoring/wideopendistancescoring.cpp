/*
 * Gives the shared lane scoring this race's settings group and defaults, and scores the loaded
 * track for the form and the map.
 */
#include "scoring/wideopendistancescoring.h"

#include "app/mainwindow.h"
#include "scoring/wideopenmarks.h"
#include "views/mapview.h"

WideOpenDistanceScoring::WideOpenDistanceScoring(MainWindow *mainWindow)
    : WideOpenScoring(mainWindow, QStringLiteral("wideOpenDistanceScoring"), wideOpenDistanceDefaults())
{}

WideOpenDistanceResult WideOpenDistanceScoring::result() const
{
    // Nothing is cached: each call scores again, so it uses the lane as it stands.
    return scoreWideOpenDistance(mainWindow->track(), lane());
}

void WideOpenDistanceScoring::annotateMap(MapView *view)
{
    if (mainWindow->sampleCount() == 0)
        return;
    sendMarks(view, wideOpenDistanceMarks(lane(), result(), view->metersPerPixel()));
}
