#pragma once

#include "track/tracksample.h"

class DataPlot;
class MainWindow;

// A scoring window on the data plot, drawn on its current layer against the elevation axis:
// a dashed light-grey line at each boundary's elevation across the visible span, and a faint
// shade over everything before the earlier boundary a and after the later boundary b. Nothing
// is drawn while the elevation is not shown. Boundaries outside the view lie outside the axis
// rectangle; the shades are not clamped to it.
void drawWindowMarks(DataPlot *plot, const MainWindow *mainWindow, const TrackSample &a,
                     const TrackSample &b);
// Only the later boundary: its line and the shade after it.
void drawWindowMarks(DataPlot *plot, const MainWindow *mainWindow, const TrackSample &b);
