/*
 * Tests by substring alone, so "a..wav" fails and an empty name passes.
 */
#include "simulation/plainfilename.h"

bool isPlainFileName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QLatin1String(".."));
}
