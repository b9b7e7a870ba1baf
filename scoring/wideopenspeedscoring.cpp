#include "scoring/wideopenspeedscoring.h"

#include "app/mainwindow.h"
#include "scoring/wideopenmarks.h"
#include "views/mapview.h"

WideOpenSpeedScoring::WideOpenSpeedScoring(MainWindow *mainWindow)
    : WideOpenScoring(mainWindow, QStringLiteral("wideOpenSpeedScoring"), wideOpenSpeedDefaults())
{}

WideOpenSpeedResult WideOpenSpeedScoring::result() const
{
    return scoreWideOpenSpeed(mainWindow->track(), lane());
}

void WideOpenSpeedScoring::setFinish(const TrackSample &sample)
{
    m_finishSample = sample;
    m_finishValid = true;
}

void WideOpenSpeedScoring::clearFinish()
{
    m_finishValid = false;
}

// The result is computed here rather than read from the form's stored finish: the form and the
// map both redraw on the same signal, in no fixed order, and must not disagree.
void WideOpenSpeedScoring::annotateMap(MapView *view)
{
    if (mainWindow->sampleCount() == 0)
        return;
    sendMarks(view, wideOpenSpeedMarks(lane(), result(), view->metersPerPixel()));
}
