#pragma once

// kestrova-tool run as a peer runs it, for the tests: the binary, its output and exit status,
// optionally as an unprivileged user. Header-only, like testfiles.h.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <unistd.h>

struct ToolRun
{
    int status = -1; // -1: crashed or did not finish
    QByteArray out;
    QByteArray err;
};

// Runs kestrova-tool, directly or through `prefix` (a program and its arguments).
inline ToolRun runTool(const QStringList &args, const QStringList &prefix = {},
                       const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess tool;
    tool.setProcessEnvironment(env);
    if (prefix.isEmpty())
        tool.start(QStringLiteral(KV_TOOL_PATH), args);
    else
        tool.start(prefix.first(), prefix.mid(1) + QStringList{QStringLiteral(KV_TOOL_PATH)} + args);
    ToolRun run;
    if (!tool.waitForFinished(120000)) {
        tool.kill();
        tool.waitForFinished();
        return run;
    }
    run.out = tool.readAllStandardOutput();
    run.err = tool.readAllStandardError();
    if (tool.exitStatus() == QProcess::NormalExit)
        run.status = tool.exitCode();
    return run;
}

// The prefix that runs a program as an unprivileged user (user nobody through setpriv when
// running as root, nothing otherwise), with that user's own home and settings under `folder`,
// which that user must be able to write; false (with the reason) when this machine offers none.
inline bool unprivilegedPrefix(const QString &folder, QStringList *prefix, QProcessEnvironment *env,
                               QString *why)
{
    *env = QProcessEnvironment::systemEnvironment();
    if (geteuid() != 0)
        return true; // permissions already apply to this user
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (setpriv.isEmpty()) {
        *why = QStringLiteral("running as root and setpriv is not available to drop to user nobody");
        return false;
    }
    // nobody's own home, settings and temporary folder, inside the test's folder.
    const QString home = folder + QStringLiteral("/nobody-home");
    QDir().mkpath(home + QStringLiteral("/tmp"));
    for (const QString &d : {folder, home, home + QStringLiteral("/tmp")})
        QFile::setPermissions(d, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                     QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                     QFileDevice::ExeOther | QFileDevice::WriteOther |
                                     QFileDevice::WriteGroup);
    for (const char *name :
         {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR"})
        env->insert(QString::fromLatin1(name), home);
    env->insert(QStringLiteral("TMPDIR"), home + QStringLiteral("/tmp"));
    env->remove(QStringLiteral("XDG_RUNTIME_DIR"));
    *prefix = QStringList{setpriv, QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                          QStringLiteral("--clear-groups"), QStringLiteral("--")};
    // The build tree must be reachable for that user; find out by running the tool's help.
    const ToolRun probe = runTool({QStringLiteral("import"), QStringLiteral("--help")}, *prefix, *env);
    if (probe.status != 0) {
        *why = QStringLiteral("running as root and kestrova-tool cannot run as user nobody here (%1)")
                   .arg(QString::fromUtf8(probe.err).trimmed());
        return false;
    }
    // So must the test's folder: a private folder above it (a checkout inside a 0700 temporary
    // folder, say) keeps that user out of everything below.
    QProcess access;
    access.start(prefix->first(),
                 prefix->mid(1) + QStringList{QStringLiteral("test"), QStringLiteral("-w"), folder});
    if (!access.waitForFinished(30000) || access.exitStatus() != QProcess::NormalExit ||
        access.exitCode() != 0) {
        *why =
            QStringLiteral("running as root and user nobody cannot reach the test's folder %1").arg(folder);
        return false;
    }
    return true;
}
