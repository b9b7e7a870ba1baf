#pragma once

#include "track/pipelinesettings.h"

#include <QString>
#include <QStringList>

// The options that set up the derived-quantity pipeline, shared by every subcommand that
// reads a track for use: --wind E,N, --wind-adjust, --ground-reference auto|METRES,
// --mass KG, --area M2.
enum class PipelineOption { NotOne, Taken, Invalid };

// Looks at args[index]: when it is one of the options above, applies it (and its value, which
// index then moves past) to settings. Invalid sets error to a usage message.
PipelineOption takePipelineOption(const QStringList &args, int &index, PipelineSettings &settings,
                                  QString &error);

// The lines that describe the options in a subcommand's --help.
QString pipelineOptionsHelp();
