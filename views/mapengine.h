#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Whether the map's web engine can start in this process. The engine does not report what
// stops it: it ends the whole process at its first start (running as root with its sandbox
// on, or without an OpenGL context when the page would draw with OpenGL). So the viewer looks
// first, and either starts it in a way that works or leaves the map off and says why.
namespace MapEngine {

enum class Block {
    None,
    RootWithSandbox, // the engine refuses to run as root unless its sandbox is switched off
};

// What decides it, as this process finds it.
struct Environment
{
    bool root = false;
    bool sandboxVariableSet = false; // QTWEBENGINE_DISABLE_SANDBOX, whatever its value
    QByteArray chromiumFlags;        // QTWEBENGINE_CHROMIUM_FLAGS
    QStringList arguments;           // the program's own, which the engine reads too
};

Environment currentEnvironment();
Block block(const Environment &environment);
// A short plain note for the Map dock: why the map is off, and how to turn it on.
QString note(Block block);

// Before the first page: where there is no OpenGL context to share, the page is drawn in
// software (the engine would otherwise end the process). The sandbox is never touched.
void chooseRendering();

} // namespace MapEngine
