#pragma once

class MainWindow;
class ScoringMethod;

// Searches the lift history that gives the method's best score from the loaded track's exit,
// flying down to bottom (m above ground), behind a window-modal progress dialog; the result
// becomes the main window's optimal track.
void runOptimiser(ScoringMethod *method, MainWindow *mainWindow, double bottom);
