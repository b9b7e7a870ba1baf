#include "tools/kestrovatool/toolcommand.h"

#include <cstdio>

// Subcommands, one function each, defined in their own files.

const QVector<ToolCommand> &toolCommands()
{
    static const QVector<ToolCommand> commands{
    };
    return commands;
}

void toolOut(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void toolErr(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
}
