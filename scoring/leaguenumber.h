#pragma once

#include <QString>

// Numbers the league reads: the shortest general notation with 6 significant digits.
inline QString leagueNumber(double value)
{
    return QString::number(value, 'g', 6);
}
