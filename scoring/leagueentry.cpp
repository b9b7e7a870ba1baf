#include "scoring/leagueentry.h"

#include "scoring/ppcupload.h"

void submitToLeague(MainWindow *mainWindow, const LeagueEntry &entry)
{
    // The client lives until its requests are done and disposes of itself then.
    auto *upload = new PPCUpload(mainWindow);
    upload->submitTrack(entry.type, entry.windowBegin, entry.windowEnd, entry.time, entry.distance);
}
