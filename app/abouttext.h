#pragma once

#include <QString>

// The About box's text (rich text): the program's version, the libraries it is built on with
// their versions and licences, and the credit line of the map's tiles.
QString aboutText(const QString &tileAttribution);
