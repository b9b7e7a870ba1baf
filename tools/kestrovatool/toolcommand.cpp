/*
 * Gathers the subcommands that register themselves before main and hands them out sorted, and
 * holds the writers for stdout and stderr.
 */
#include "tools/kestrovatool/toolcommand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// Function-local so that registrations from other files' static initialisers find it built.
static QVector<ToolCommand> &registeredCommands()
{
    static QVector<ToolCommand> commands;
    return commands;
}

ToolCommandRegistration::ToolCommandRegistration(const ToolCommand &command)
{
    registeredCommands().append(command);
}

QVector<ToolCommand> toolCommands()
{
    // Sorts a copy: files' static initialisers run in no fixed order, so the list as registered
    // has none either.
    QVector<ToolCommand> commands = registeredCommands();
    std::sort(commands.begin(), commands.end(),
              [](const ToolCommand &a, const ToolCommand &b) { return std::strcmp(a.name, b.name) < 0; });
    return commands;
}

void toolOut(const QString &text)
{
    toolOut(text.toUtf8());
}

void toolOut(const QByteArray &bytes)
{
    // Written by length, so a zero byte does not end the output.
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void toolErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}
