// A dock hidden at start, shown from the Window menu on a real X display: its first picture
// stayed over the File menu ("Logboo" and its title buttons). The screen's picture of the menu
// bar must be the menu bar's own.
#include "app/mainwindow.h"

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestDockFirstShow : public QObject
{
    Q_OBJECT

private slots:
    void menuBarStaysClean_data();
    void menuBarStaysClean();
};

void TestDockFirstShow::menuBarStaysClean_data()
{
    QTest::addColumn<QString>("dock");
    QTest::addColumn<QString>("action");
    QTest::newRow("logbook") << "logbookView"
                             << "actionShowLogbookView";
    QTest::newRow("ortho") << "orthoView"
                           << "actionShowOrthoView";
}

void TestDockFirstShow::menuBarStaysClean()
{
    QFETCH(QString, dock);
    QFETCH(QString, action);
    QTemporaryDir logbook;
    QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
    settings.clear();
    settings.setValue(QStringLiteral("mainWindow/databasePath"), logbook.path());
    settings.sync();
    MainWindow window;
    window.resize(600, 450);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(300);
    auto *shown = window.findChild<QDockWidget *>(dock);
    QVERIFY(shown && !shown->isVisible());

    QMenuBar *bar = window.menuBar();
    QMenu *menu = bar->findChild<QMenu *>(QStringLiteral("menuWindow"));
    QVERIFY(menu);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    QTRY_VERIFY(menu->isVisible());
    QTest::qWait(200);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(window.action(action)).center());
    QTRY_VERIFY(shown->isVisible());
    QTest::qWait(500);

    const QImage screen =
        window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage own = bar->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = bar->geometry();
    QCOMPARE(screen.copy(area), own);
}

QTEST_MAIN(TestDockFirstShow)
#include "test_dockfirstshow.moc"
