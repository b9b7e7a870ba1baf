#pragma once

#include <QObject>
#include <QString>

class MainWindow;

// Submits a scored jump to the competition league: asks the pilot's details, posts the result
// with a flight profile and opens the league's page of the new entry.
class PPCUpload : public QObject
{
    Q_OBJECT

public:
    explicit PPCUpload(MainWindow *mainWindow);

    // type "WS" or "SS"; the elevations (m above ground) of the window's two ends, the time (s)
    // and the horizontal distance (m) between them.
    void submitTrack(const QString &type, double windowBegin, double windowEnd, double time, double distance);

private:
    MainWindow *m_mainWindow;
};
