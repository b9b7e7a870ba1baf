#pragma once

#include <QStringList>
#include <QVector>

// One subcommand of kestrova-tool. run() gets the arguments after the subcommand's name
// and returns the exit status: 0 success, 1 the work failed, 2 usage error.
struct ToolCommand
{
    const char *name;
    const char *summary;
    int (*run)(const QStringList &args);
};

// Every subcommand, sorted by name. A subcommand's file registers itself with
// a file-scope `static const ToolCommandRegistration`, so adding one touches no other file.
QVector<ToolCommand> toolCommands();

struct ToolCommandRegistration
{
    explicit ToolCommandRegistration(const ToolCommand &command);
};

// Exit statuses shared by every subcommand.
enum ToolStatus { ToolOk = 0, ToolFailed = 1, ToolUsage = 2 };

// Helpers for the subcommands: text to stdout / stderr, UTF-8.
void toolOut(const QString &text);
void toolOut(const QByteArray &bytes); // written as they are
void toolErr(const QString &text);
