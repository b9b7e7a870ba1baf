#pragma once

#include "track/pipelinesettings.h"

#include <QString>
#include <QStringList>

#include <functional>

// The options that set up the derived-quantity pipeline, shared by every subcommand that
// reads a track for use: --wind E,N, --wind-adjust, --ground-reference auto|METRES,
// --mass KG, --area M2.
enum class PipelineOption { NotOne, Taken, Invalid };

// Looks at args[index]: when it is one of the options above, applies it (and its value, which
// index then moves past) to settings. Invalid sets error to a usage message.
PipelineOption takePipelineOption(const QStringList &args, int &index, PipelineSettings &settings,
                                  QString &error);

// A subcommand's own option at args[index]: takes it (and its value, moving index past it) and
// returns true, or returns false, with error set when the value does not parse and left empty
// when the option is unknown.
using OwnOption = std::function<bool(const QStringList &args, int &index, QString &error)>;

// Goes through a subcommand's arguments once: the options above into settings, the arguments
// that do not start with "--" into positional, and every other one to takeOwn. False, with a
// usage message in error, at the first option that is unknown or whose value does not parse.
bool parseToolArguments(const QStringList &args, PipelineSettings &settings, QStringList &positional,
                        const OwnOption &takeOwn, QString &error);

// The lines that describe the options in a subcommand's --help.
QString pipelineOptionsHelp();
