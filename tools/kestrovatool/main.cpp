#include "tools/kestrovatool/toolcommand.h"

#include <QCoreApplication>

#ifdef __GLIBC__
#include <malloc.h>
#endif

static void printUsage()
{
    QString text = QStringLiteral("Usage: kestrova-tool COMMAND [ARGS...]\n\n"
                                  "Works on track files without the viewer's window.\n\nCommands:\n");
    for (const ToolCommand &c : toolCommands())
        text += QStringLiteral("  %1  %2\n").arg(QString::fromLatin1(c.name), -10).arg(QString::fromUtf8(c.summary));
    text += QStringLiteral("\n'kestrova-tool COMMAND --help' describes a command.\n");
    toolOut(text);
}

// A command runs once and exits: memory it frees is better kept for its next buffers than given
// back. Given back, a large block costs its page faults again on reuse and, while the pool's
// threads run, a flush of every core's address cache; a track's columns are such blocks.
static void keepFreedMemory()
{
#ifdef __GLIBC__
    constexpr int Large = 1 << 30;
    mallopt(M_MMAP_THRESHOLD, Large); // large blocks from the heap, not mapped one by one
    mallopt(M_TRIM_THRESHOLD, Large); // the heap's free top kept
    mallopt(M_TOP_PAD, 64 << 20);     // and grown in large steps
#endif
}

int main(int argc, char *argv[])
{
    keepFreedMemory();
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
