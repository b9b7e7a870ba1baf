// The map's web engine must never take the viewer down: as root without its sandbox switched
// off it would end the process at its first start, and so would a page drawn with OpenGL where
// there is none. The real viewer is started in both cases and must stay up and at work.
#include "app/mainwindow.h"
#include "logbooktesting.h"
#include "tests/logbookpeek.h"
#include "views/mapengine.h"
#include "views/mapview.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QLabel>
#include <QOpenGLContext>
#include <QProcess>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

const QDateTime Start(QDate(2021, 7, 1), QTime(9, 0), Qt::UTC);
constexpr int StartTimeout = 30000; // ms for a viewer to start and import

bool runningAsRoot()
{
    return ::geteuid() == 0;
}

// What the test environment sets for the engine (software drawing, no sandbox), taken away.
QProcessEnvironment withoutEngineSwitches()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
    environment.remove(QStringLiteral("QMLSCENE_DEVICE"));
    return environment;
}

// Changes this process's environment while it lives and puts it back after: takes away the
// switches the test environment sets (or a CI machine's own), and sets a user's.
class ChangedEnvironment
{
public:
    explicit ChangedEnvironment(std::initializer_list<const char *> removed)
    {
        for (const char *name : removed) {
            remember(name);
            qunsetenv(name);
        }
    }
    ~ChangedEnvironment()
    {
        for (auto it = m_before.crbegin(); it != m_before.crend(); ++it) {
            if (it->set)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }
    ChangedEnvironment(const ChangedEnvironment &) = delete;
    ChangedEnvironment &operator=(const ChangedEnvironment &) = delete;

    void set(const char *name, const QByteArray &value)
    {
        remember(name);
        qputenv(name, value);
    }

private:
    struct Variable
    {
        const char *name;
        bool set;
        QByteArray value;
    };
    void remember(const char *name)
    {
        m_before.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }

    QVector<Variable> m_before;
};

// The web engine's helper processes the viewer has started: it starts them with the first page.
// Read from /proc, where each process's stat gives its command name and its parent.
int engineProcessesOf(qint64 viewer)
{
    int count = 0;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList({QStringLiteral("[0-9]*")}, QDir::Dirs);
    for (const QString &pid : pids) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue; // ended meanwhile
        // "pid (comm) state ppid ...": the name may hold blanks and brackets, so split after it.
        const QByteArray line = stat.readAll();
        const int close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        const QByteArray name = line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1);
        if (rest.size() > 1 && rest.at(1).toLongLong() == viewer && name.startsWith("QtWebEngine"))
            ++count;
    }
    return count;
}

} // namespace

class TestMapEngine : public QObject
{
    Q_OBJECT

public:
    // As in the viewer: the web engine shares its GL contexts with the widgets.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private slots:
    void blockFollowsTheSandboxSwitch_data();
    void blockFollowsTheSandboxSwitch();
    void mapDockSaysWhyTheMapIsOff();
    void pageIsDrawnInSoftwareWithoutOpenGL();
    void viewerStaysUp_data();
    void viewerStaysUp();
};

void TestMapEngine::blockFollowsTheSandboxSwitch_data()
{
    QTest::addColumn<bool>("root");
    QTest::addColumn<bool>("variable");
    QTest::addColumn<QByteArray>("flags");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("blocked");
    const QStringList viewer{QStringLiteral("kestrova-viewer")};
    QTest::newRow("a user") << false << false << QByteArray() << viewer << false;
    QTest::newRow("root") << true << false << QByteArray() << viewer << true;
    QTest::newRow("root, the variable set") << true << true << QByteArray() << viewer << false;
    QTest::newRow("root, the engine's flag")
        << true << false << QByteArray("--disable-gpu --no-sandbox") << viewer << false;
    QTest::newRow("root, the flag on the command line")
        << true << false << QByteArray() << (viewer + QStringList{QStringLiteral("--no-sandbox")}) << false;
    QTest::newRow("root, other flags")
        << true << false << QByteArray("--disable-gpu --no-sandboxing") << viewer << true;
}

void TestMapEngine::blockFollowsTheSandboxSwitch()
{
    QFETCH(bool, root);
    QFETCH(bool, variable);
    QFETCH(QByteArray, flags);
    QFETCH(QStringList, arguments);
    QFETCH(bool, blocked);
    const MapEngine::Block block = MapEngine::block({root, variable, flags, arguments});
    QCOMPARE(block == MapEngine::Block::RootWithSandbox, blocked);
    QCOMPARE(MapEngine::note(block).isEmpty(), !blocked);
}

// In this process, as root without the switch: no engine is started, the dock says why.
void TestMapEngine::mapDockSaysWhyTheMapIsOff()
{
    if (!runningAsRoot())
        QSKIP("only root is refused by the web engine");
    QTemporaryDir base;
    BoxAnswerer answerer;
    MainWindow *window = nullptr;
    {
        const ChangedEnvironment noSwitch({"QTWEBENGINE_CHROMIUM_FLAGS", "QTWEBENGINE_DISABLE_SANDBOX"});
        window = windowOnLogbook(base);
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    auto *dock = window->findChild<QDockWidget *>(QStringLiteral("mapView"));
    QVERIFY(dock);
    QVERIFY(dock->isVisible());
    QVERIFY(!window->findChild<MapView *>());
    auto *note = qobject_cast<QLabel *>(dock->widget());
    QVERIFY(note);
    QCOMPARE(note->objectName(), QStringLiteral("mapNote"));
    QVERIFY(note->text().contains(QStringLiteral("root")));
    QVERIFY(note->text().contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")));

    // Everything else works without the map.
    const QString track = base.filePath(QStringLiteral("jump.csv"));
    QVERIFY(writeFile(track, groundTrackCsv(Start, 20)));
    window->importFile(track);
    QCOMPARE(window->sampleCount(), 20);
    window->action(QStringLiteral("actionShowMapView"))->trigger();
    QTRY_VERIFY(!dock->isVisible());
    QVERIFY(answerer.boxes.isEmpty());
    delete window;
}

// The fault: offscreen there is no OpenGL, and a page drawn with it ends the process.
void TestMapEngine::pageIsDrawnInSoftwareWithoutOpenGL()
{
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (shared && shared->isValid())
        QSKIP("this display has OpenGL");
    // Without the test environment's choices of software drawing and no GPU: the viewer must
    // make the one that keeps it up. The sandbox is switched off as a container user would.
    ChangedEnvironment environment({"QT_QUICK_BACKEND", "QMLSCENE_DEVICE", "QTWEBENGINE_CHROMIUM_FLAGS"});
    environment.set("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir base;
    MainWindow *window = windowOnLogbook(base);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *map = window->findChild<MapView *>();
    QVERIFY(map);
    QTRY_VERIFY_WITH_TIMEOUT(map->isPageReady(), StartTimeout);
    QCOMPARE(QQuickWindow::sceneGraphBackend(), QStringLiteral("software"));
    delete window;
}

void TestMapEngine::viewerStaysUp_data()
{
    QTest::addColumn<bool>("switchedOff"); // the sandbox, by its variable, as a container user would
    QTest::newRow("root without the sandbox switched off") << false;
    QTest::newRow("no OpenGL, the sandbox switched off") << true;
}

// The viewer started as a user starts it, given a track on its command line and another one
// by hand-over: both reach the logbook and the viewer is still running. With the sandbox
// switched off the Map dock of a first start runs the engine; as root without it, none starts.
void TestMapEngine::viewerStaysUp()
{
    QFETCH(bool, switchedOff);
    if (!switchedOff && !runningAsRoot())
        QSKIP("only root is refused by the web engine");
    QTemporaryDir base;
    {
        QSettings settings(QStringLiteral("Kestrova"), QStringLiteral("Viewer"));
        settings.clear();
        settings.setValue(QStringLiteral("mainWindow/databasePath"), base.path());
    }
    const QString first = base.filePath(QStringLiteral("first.csv"));
    const QString second = base.filePath(QStringLiteral("second.csv"));
    QVERIFY(writeFile(first, groundTrackCsv(Start, 20)));
    QVERIFY(writeFile(second, groundTrackCsv(Start.addSecs(600), 30)));

    QProcessEnvironment environment = withoutEngineSwitches();
    if (switchedOff)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    QProcess viewer;
    viewer.setProcessEnvironment(environment);
    viewer.setProcessChannelMode(QProcess::MergedChannels);
    QString log; // what the viewer said, for a failure's message
    connect(&viewer, &QProcess::readyRead, this, [&] { log += QString::fromLocal8Bit(viewer.readAll()); });
    viewer.start(QStringLiteral(KV_VIEWER_PATH), {first});
    QVERIFY(viewer.waitForStarted());
    const auto output = [&] {
        log += QString::fromLocal8Bit(viewer.readAll());
        return log;
    };

    const QString database = base.filePath(QStringLiteral("Kestrova/Kestrova.db"));
    const auto rows = [&database] {
        if (!QFile::exists(database))
            return 0;
        Peek peek(database);
        return peek.column(QStringLiteral("SELECT file_name FROM files")).size();
    };
    QTRY_VERIFY2_WITH_TIMEOUT(rows() == 1 || viewer.state() == QProcess::NotRunning, qPrintable(output()),
                              StartTimeout);
    QVERIFY2(viewer.state() == QProcess::Running, qPrintable(output()));
    if (switchedOff)
        QTRY_VERIFY2_WITH_TIMEOUT(engineProcessesOf(viewer.processId()) > 0 ||
                                      viewer.state() == QProcess::NotRunning,
                                  qPrintable(output()), StartTimeout);

    // Its event loop runs: it takes a name handed over and imports it.
    QProcess send;
    send.start(QStringLiteral(KV_TOOL_PATH),
               {QStringLiteral("send"), QStringLiteral("--timeout"), QStringLiteral("20"), second});
    QVERIFY(send.waitForFinished(StartTimeout));
    QVERIFY2(send.exitCode() == 0, send.readAllStandardError().constData());
    QTRY_VERIFY2_WITH_TIMEOUT(rows() == 2 || viewer.state() == QProcess::NotRunning, qPrintable(output()),
                              StartTimeout);
    QVERIFY2(viewer.state() == QProcess::Running, qPrintable(output()));
    QCOMPARE(engineProcessesOf(viewer.processId()) > 0, switchedOff);

    viewer.terminate();
    QVERIFY(viewer.waitForFinished(StartTimeout));
}

QTEST_MAIN(TestMapEngine)
#include "test_mapengine.moc"
