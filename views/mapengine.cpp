/*
 * Collects the facts that decide whether the web engine can start, judges them, words the reason
 * for the user and picks a rendering backend. The judgement uses only the Environment it is given,
 * so it can be run on made-up values.
 */
#include "views/mapengine.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QSGRendererInterface>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace MapEngine {

namespace {

const char *const NoSandbox = "--no-sandbox";

} // namespace

Environment currentEnvironment()
{
    Environment environment;
#ifdef Q_OS_UNIX
    // The effective user counts, so a program started with set-user-ID root is root here too.
    environment.root = ::geteuid() == 0;
#endif
    environment.sandboxVariableSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
    environment.chromiumFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    environment.arguments = QCoreApplication::arguments();
    return environment;
}

Block block(const Environment &environment)
{
    if (!environment.root || environment.sandboxVariableSet)
        return Block::None;
    // The engine takes its switches from both, split on blanks.
    const QList<QByteArray> flags = environment.chromiumFlags.split(' ');
    // Only a whole entry matches; a longer switch that merely contains this text does not count.
    if (flags.contains(NoSandbox) || environment.arguments.contains(QLatin1String(NoSandbox)))
        return Block::None;
    return Block::RootWithSandbox;
}

QString note(Block block)
{
    switch (block) {
    case Block::None:
        break;
    case Block::RootWithSandbox:
        return QCoreApplication::translate(
            "MapEngine",
            "The map is off: its web engine does not run as root with its sandbox on.\n\n"
            "To turn the map on where only root can run the viewer (in a container, for example), "
            "start the viewer with the environment variable QTWEBENGINE_DISABLE_SANDBOX=1.");
    }
    // An empty note means the map is not blocked.
    return QString();
}

void chooseRendering()
{
    // Qt takes the scene graph backend only before the first Quick window exists, so this call has
    // to come early.
    const QOpenGLContext *shared = QOpenGLContext::globalShareContext();
    if (!shared || !shared->isValid())
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
}

} // namespace MapEngine
