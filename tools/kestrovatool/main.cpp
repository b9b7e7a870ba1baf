#include "tools/kestrovatool/toolcommand.h"

#include <QCoreApplication>

static void printUsage()
{
    QString text = QStringLiteral("Usage: kestrova-tool COMMAND [ARGS...]\n\n"
                                  "Works on track files without the viewer's window.\n\nCommands:\n");
    for (const ToolCommand &c : toolCommands())
        text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(c.name), -10).arg(QString::fromUtf8(c.summary));
    text += QStringLiteral("\n'kestrova-tool COMMAND --help' describes a command.\n");
    toolOut(text);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        printUsage();
        return ToolUsage;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        printUsage();
        return ToolOk;
    }
    for (const ToolCommand &c : toolCommands()) {
        if (name == QLatin1String(c.name))
            return c.run(args);
    }
    toolErr(QStringLiteral("kestrova-tool: unknown command '%1'; see 'kestrova-tool --help'\n").arg(name));
    return ToolUsage;
}
