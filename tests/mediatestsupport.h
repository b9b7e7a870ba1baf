#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// What the media and playback tests share: tracks and videos made at run time, and a fresh
// logbook for the main window.

// A track file on the ground, a row every `period` s from 12:34:10: the exit is the first
// sample, so trackTime runs from 0.
QByteArray groundTrackCsv(int rows, double period = 1.0);

// A test picture with a running seconds counter, made with ffmpeg (installed by
// scripts/install-deps). An empty result is success; otherwise what went wrong.
QString makeTestVideo(const QString &fileName, int seconds, int framesPerSecond = 10);

// The main window created next opens its logbook in `folder`.
void useLogbookFolder(const QString &folder);

// The named child of `parent`; the test program stops when there is none, before a null
// pointer could be used.
template <typename T> T *child(QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}
