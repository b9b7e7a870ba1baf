#pragma once

#include "tools/kestrovatool/scorereport.h"

#include <QStringList>
#include <QVector>

// The options of the scoring methods, shared by `score` and `optimise`.

// A method's own option at args[index] (of parameters.method): takes it and its value into
// parameters, moving index past the value. False, with error set, when the option is not one of
// the method's or its value does not parse.
bool takeMethodOption(ScoreParameters &parameters, const QStringList &args, int &index, QString &error);

// The lines of --help that describe these methods and their options.
QString methodOptionsHelp(const QVector<ScoreMethod> &methods);
