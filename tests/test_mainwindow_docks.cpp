// The dock views: their Window actions, first-start visibility, floating and the saved layout.
#include "app/mainwindow.h"

#include <QAction>
#include <QDockWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Qt Test runs init() and cleanup() around every test function and around every data row, so each
// case gets its own window built on cleared settings. Tests find docks by object name and actions
// through the window, then compare the two.
class TestMainWindowDocks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartVisibility_data();
    void firstStartVisibility();
    void actionAndDockFollowEachOther();
    void floatingDockGetsMaximiseButton();
    void layoutPersistsAcrossRuns();
    void tabbedDocksStayShown();
    void simulationDockKeepsMaximiseButtonAfterRestart();

private:
    // The search covers all descendants and gives null when no dock has that name. Look a dock up
    // again after the window is replaced, since the old pointer dies with it.
    QDockWidget *dock(const QString &objectName) const { return m_window->findChild<QDockWidget *>(objectName); }

    // Outlives the window of each test: cleanup() deletes only the window, and the folder goes
    // when the next init() resets this pointer or the test object is destroyed.
    QScopedPointer<QTemporaryDir> m_logbook;
    MainWindow *m_window = nullptr;
};

// The order matters: the settings must be cleared and the path stored before the window is
// constructed, or it could start from the layout an earlier test left behind.
void TestMainWindowDocks::init()
{
    m_logbook.reset(new QTemporaryDir);
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    settings.clear();
    settings.setValue(QStringLiteral("mainWindow/databasePath"), m_logbook->path());
    settings.sync();
    m_window = new MainWindow;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
}

void TestMainWindowDocks::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// Each row feeds one run of firstStartVisibility(). "ortho", for example, expects a dock that is
// hidden and not floating, with its action unchecked.
void TestMainWindowDocks::firstStartVisibility_data()
{
    QTest::addColumn<QString>("dockName");
    QTest::addColumn<QString>("actionName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("floating");

    QTest::newRow("top") << "topView" << "actionShowTopView" << "Top View" << true << false;
    QTest::newRow("side") << "leftView" << "actionShowLeftView" << "Side View" << true << false;
    QTest::newRow("front") << "frontView" << "actionShowFrontView" << "Front View" << true << false;
    QTest::newRow("ortho") << "orthoView" << "actionShowOrthoView" << "Ortho View" << false << false;
    QTest::newRow("map") << "mapView" << "actionShowMapView" << "Map View" << true << false;
    QTest::newRow("wind") << "windView" << "actionShowWindView" << "Wind View" << false << false;
    QTest::newRow("scoring") << "scoringView" << "actionShowScoringView" << "Scoring" << false << false;
    QTest::newRow("polar") << "liftDragView" << "actionShowLiftDragView" << "Drag Polar" << false << false;
    QTest::newRow("playback") << "playbackView" << "actionShowPlaybackView" << "Playback View" << false << false;
    QTest::newRow("logbook") << "logbookView" << "actionShowLogbookView" << "Logbook View" << false << false;
    // Hidden, and floating once it is first shown.
    QTest::newRow("simulation") << "simulationView" << "actionShowSimulationView" << "Simulation View" << false
                                << true;
}

void TestMainWindowDocks::firstStartVisibility()
{
    QFETCH(QString, dockName);
    QFETCH(QString, actionName);
    QFETCH(QString, title);
    QFETCH(bool, visible);
    QFETCH(bool, floating);
    QDockWidget *d = dock(dockName);
    QVERIFY2(d, qPrintable(dockName));
    QCOMPARE(d->windowTitle(), title);
    // Holds for the simulation row too: a floating dock still has a dock area assigned to it.
    QCOMPARE(m_window->dockWidgetArea(d), Qt::BottomDockWidgetArea);
    QCOMPARE(d->isVisible(), visible);
    QCOMPARE(d->isFloating(), floating);
    QAction *act = m_window->action(actionName);
    QVERIFY(act);
    QVERIFY(act->isCheckable());
    // The same column serves dock and action, so a dock that starts hidden must also start with
    // its action unchecked.
    QCOMPARE(act->isChecked(), visible);
}

void TestMainWindowDocks::actionAndDockFollowEachOther()
{
    QDockWidget *top = dock(QStringLiteral("topView"));
    QAction *act = m_window->action(QStringLiteral("actionShowTopView"));
    top->close(); // the title bar's close button
    // QTRY_VERIFY keeps the event loop running while it polls, so the action may update a little
    // later than the close.
    QTRY_VERIFY(!act->isChecked());
    act->trigger();
    QTRY_VERIFY(top->isVisible());
    QVERIFY(act->isChecked());
}

void TestMainWindowDocks::floatingDockGetsMaximiseButton()
{
    QDockWidget *front = dock(QStringLiteral("frontView"));
    front->setFloating(true);
    QTRY_VERIFY(front->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(front->isVisible());
}

void TestMainWindowDocks::layoutPersistsAcrossRuns()
{
    // Both triggers reverse the first-start state: Wind View goes from hidden to shown, Top View
    // from shown to hidden. A second window that merely fell back to the defaults would therefore
    // fail the checks below.
    m_window->action(QStringLiteral("actionShowWindView"))->trigger();
    m_window->action(QStringLiteral("actionShowTopView"))->trigger();
    QTRY_VERIFY(dock(QStringLiteral("windView"))->isVisible());
    // Deleting a widget sends it no close event, so the window is closed first, as a user would
    // do.
    m_window->close();
    delete m_window;

    // The settings are not cleared here, which makes this a second run rather than a first start.
    // cleanup() deletes this window.
    m_window = new MainWindow;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    QTRY_VERIFY(dock(QStringLiteral("windView"))->isVisible());
    QVERIFY(!dock(QStringLiteral("topView"))->isVisible());
    QVERIFY(m_window->action(QStringLiteral("actionShowWindView"))->isChecked());
    QVERIFY(!m_window->action(QStringLiteral("actionShowTopView"))->isChecked());
}

// The fault: Qt tells a dock covered by another tab that it is not visible, and the Window
// action, following that, hid the dock for good.
void TestMainWindowDocks::tabbedDocksStayShown()
{
    QDockWidget *top = dock(QStringLiteral("topView"));
    QDockWidget *side = dock(QStringLiteral("leftView"));
    QAction *topAction = m_window->action(QStringLiteral("actionShowTopView"));
    QAction *sideAction = m_window->action(QStringLiteral("actionShowLeftView"));
    m_window->tabifyDockWidget(top, side);
    side->raise();
    QTRY_VERIFY(side->isVisible());
    // Delivers pending events first, so that a late visibility change would show up in the checks
    // that follow.
    QCoreApplication::processEvents();
    // isHidden() is true only for a dock that was explicitly hidden, not for one merely covered by
    // another tab.
    QVERIFY(!top->isHidden());
    QVERIFY(topAction->isChecked());
    QVERIFY(sideAction->isChecked());

    top->raise(); // its tab is clicked
    QTRY_VERIFY(top->isVisible());
    QVERIFY(!side->isHidden());
    QVERIFY(topAction->isChecked());
    QVERIFY(sideAction->isChecked());

    // Closing a dock still unchecks its action.
    top->close();
    QTRY_VERIFY(!topAction->isChecked());
    QVERIFY(sideAction->isChecked());
}

// The fault: the restored layout made the floating Simulation dock a plain tool window again,
// without the maximise button it had got when it first floated.
void TestMainWindowDocks::simulationDockKeepsMaximiseButtonAfterRestart()
{
    // The dock starts hidden with its action unchecked, so one trigger shows it, already floating.
    m_window->action(QStringLiteral("actionShowSimulationView"))->trigger();
    QDockWidget *simulation = dock(QStringLiteral("simulationView"));
    QTRY_VERIFY(simulation->isVisible());
    QVERIFY(simulation->isFloating());
    QVERIFY(simulation->windowFlags() & Qt::WindowMaximizeButtonHint);
    m_window->close();
    delete m_window;

    m_window = new MainWindow;
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // The earlier pointer went with the first window, so the dock is fetched again from the new
    // one.
    simulation = dock(QStringLiteral("simulationView"));
    QTRY_VERIFY(simulation->isVisible());
    QVERIFY(simulation->isFloating());
    QVERIFY(simulation->windowFlags() & Qt::WindowMaximizeButtonHint);
}

QTEST_MAIN(TestMainWindowDocks)
#include "test_mainwindow_docks.moc"
