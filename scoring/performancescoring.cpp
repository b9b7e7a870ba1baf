/*
 * Keeps the two chosen times and measures the flight between them afresh on each request, so the
 * league entry and the plot marks both come from span() and follow the current track and wind
 * setting.
 */
#include "scoring/performancescoring.h"

#include "app/mainwindow.h"
#include "scoring/leagueentry.h"
#include "scoring/windowmarks.h"

PerformanceScoring::PerformanceScoring(MainWindow *mainWindow) : ScoringMethod(mainWindow) {}

void PerformanceScoring::setTimeSpan(double start, double end)
{
    m_times.start = start;
    m_times.end = end;
    emit scoringChanged();
}

PerformanceSpan PerformanceScoring::span() const
{
    return measurePerformance(mainWindow->track(), m_times, mainWindow->windAdjustment());
}

bool PerformanceScoring::leagueEntry(LeagueEntry &entry) const
{
    const PerformanceSpan s = span();
    // entry stays untouched here, so the caller must check the result.
    if (!s.found)
        return false;
    entry = {QStringLiteral("WS"), s.start.elevation, s.end.elevation, s.time, s.horizontalDistance};
    return true;
}

void PerformanceScoring::annotatePlot(DataPlot *plot)
{
    const PerformanceSpan s = span();
    if (s.found)
        drawWindowMarks(plot, mainWindow, s.start, s.end);
}
