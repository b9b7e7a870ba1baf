#pragma once

#include <QString>

class MainWindow;

// A scored interval as the competition league takes it.
struct LeagueEntry
{
    QString type;           // "WS" for the wingsuit disciplines, "SS" for speed skydiving
    double windowBegin = 0; // m above ground, elevation at the interval's start
    double windowEnd = 0;   // m above ground, elevation at its end
    double time = 0;        // s
    double distance = 0;    // m, horizontal
};

// Hands the entry to a new league upload client, which asks for the pilot's details and posts it.
void submitToLeague(MainWindow *mainWindow, const LeagueEntry &entry);
