/*
 * Computes a dive from a table of segments with constant fall rates and writes it as CSV, so that
 * a test can work out expected values from the same table. The window helpers run in order:
 * scoringWindow creates the window, then loadTrack imports a file into it and may move the exit. A
 * ModalCloser has to exist before a call that opens a modal dialog, since that call waits until
 * the dialog is closed.
 */
#include "tests/scoringtesting.h"

#include "tests/logbooktesting.h"

#include "app/mainwindow.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace Dive {

namespace {

struct Segment
{
    double until; // s from exit
    double rate;  // m/s, positive downwards
};
// Each entry holds from the end of the one before it, so the times must ascend.
const Segment segments[] = {{20, 50}, {23, 70}, {26, 50}, {29, -5}, {82, 50}};
constexpr double exitElevation = 4000;
constexpr double ground = 400;
constexpr double fixInterval = 0.2;
constexpr int flightRows = 410; // 0 .. 82 s from exit, 0.2 s apart
constexpr int groundRows = 51;

} // namespace

double elevationAt(double t)
{
    double e = exitElevation, from = 0;
    // Takes off the full drop of each finished segment and part of the current one: at 21 s, 4000
    // - 50 * 20 - 70 * 1 = 2930 m. Before exit the loop stops at once and leaves 4000.
    for (const Segment &s : segments) {
        if (t <= from)
            break;
        e -= s.rate * (std::min(t, s.until) - from);
        from = s.until;
    }
    return e;
}

double lonAt(double t)
{
    return startLon + (exitRow + t / fixInterval) * lonStep;
}

double equatorDistance(double lon1, double lon2)
{
    return 6378137 * std::abs(lon2 - lon1) * 3.14159265358979323846 / 180;
}

QByteArray csv()
{
    QByteArray text = "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n"
                      ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n";
    const QDateTime start(QDate(2021, 6, 1), QTime(12, 0), Qt::UTC);
    const double velE = equatorDistance(0, lonStep) / fixInterval;
    // 50 rows before exit, 411 in flight with both ends counted, and 51 on the ground make 512.
    const int rows = exitRow + flightRows + 1 + groundRows;
    int lonIndex = 0;
    for (int i = 0; i < rows; ++i) {
        const double t = (i - exitRow) * fixInterval;
        double e = 0, velD = 0, vE = 0;
        if (i < exitRow) {
            e = exitElevation;
            vE = velE;
            lonIndex = i;
        } else if (i <= exitRow + flightRows) {
            e = elevationAt(t);
            vE = velE;
            for (const Segment &s : segments) {
                // The strict comparison gives a fix on a boundary the next segment's rate: at 20 s
                // velD is 70. At 82 s nothing matches and it stays 0.
                if (t < s.until) {
                    velD = s.rate;
                    break;
                }
            }
            lonIndex = i;
        } // on the ground: standing where the flight ended
        text += QStringLiteral("%1,0.0000000,%2,%3,0,%4,%5,2,3,0.5,90,1,3,9\n")
                    .arg(start.addMSecs(qint64(i) * 200).toString(Qt::ISODateWithMs))
                    .arg(startLon + lonIndex * lonStep, 0, 'f', 7)
                    .arg(e + ground, 0, 'f', 3)
                    .arg(vE, 0, 'f', 3)
                    .arg(velD, 0, 'f', 3)
                    .toLatin1();
    }
    return text;
}

} // namespace Dive

MainWindow *scoringWindow(const QTemporaryDir &base, int unitSystem)
{
    MainWindow *window = windowOnLogbook(base);
    window->setUnitSystem(unitSystem);
    window->action(QStringLiteral("actionShowMapView"))->setChecked(false);
    window->action(QStringLiteral("actionShowScoringView"))->setChecked(true);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("the main window was not exposed");
    return window;
}

bool loadTrack(MainWindow *window, const QString &path, int exitRow)
{
    window->importFile(path);
    if (window->sampleCount() == 0)
        return false;
    if (exitRow >= 0)
        window->setExitAt(window->sampleAt(exitRow).trackTime);
    window->on_actionZoomToExtent_triggered();
    return true;
}

ModalCloser::ModalCloser() : m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &ModalCloser::close);
    m_timer->start(10);
}

void ModalCloser::close()
{
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    closed.append(
        QStringLiteral("%1 %2").arg(QLatin1String(dialog->metaObject()->className()), dialog->windowTitle()));
    dialog->reject();
}
