#pragma once

// Helpers of the scoring tests: a crafted dive whose scores are known in closed form, a main
// window on a logbook of its own with the Scoring dock shown, and a closer for the modal
// windows that the optimiser and the league upload bring up.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class MainWindow;
class QTemporaryDir;
class QTimer;

// The dive, at 5 Hz on the equator, flying east by a fixed step of longitude per fix (40.075
// m/s) in flight. Heights above the ground (400 m above sea level), by seconds from exit:
//   -10 .. 0  level at 4000 m (the aircraft)
//     0 .. 20 down at 50 m/s to 3000 m
//    20 .. 23 down at 70 m/s to 2790 m (the fastest 3 s)
//    23 .. 26 down at 50 m/s to 2640 m
//    26 .. 29 up at 5 m/s to 2655 m (the only climb: 15 m)
//    29 .. 82 down at 50 m/s to 5 m, then 0 m and 10 s standing still on the ground.
// The PPC window 2500..1500 m is crossed at 32.1 s and 52.1 s, halfway between two fixes.
namespace Dive {
constexpr int exitRow = 50;          // the fix at exit
constexpr double lonStep = 0.000072; // degrees per fix in flight
constexpr double startLon = 10;
QByteArray csv();
// Height above the ground at a time from exit, in flight.
double elevationAt(double t);
// Longitude at a time from exit, in flight.
double lonAt(double t);
// The geodesic distance along the equator between two longitudes, m.
double equatorDistance(double lon1, double lon2);
} // namespace Dive

// A main window on a fresh logbook under `base`, shown, with the Scoring dock shown too and the
// map dock hidden (no web engine), at the given unit system.
MainWindow *scoringWindow(const QTemporaryDir &base, int unitSystem);

// Imports the file and makes the fix at `exitRow` the exit (a negative row keeps the exit the
// import found); the whole track is in view afterwards.
bool loadTrack(MainWindow *window, const QString &path, int exitRow);

// Rejects every modal dialog that comes up while it lives and records the class name and title
// of each; without it a box would wait for a click for ever.
class ModalCloser : public QObject
{
    Q_OBJECT

public:
    ModalCloser();
    QStringList closed;

private:
    void close();
    QTimer *m_timer;
};
