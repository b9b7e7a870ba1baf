#pragma once

#include <QByteArray>
#include <QString>

// A track's name: the MD5 digest of its file's bytes as 32 lower-case hexadecimal digits. The
// logbook keys its rows and names its stored copies by it.
QString trackNameOf(const QByteArray &bytes);
