#pragma once

#include <QStringList>

// The speech clips compiled into the core's resources under ":/audio". Safe to call more
// than once; the generator calls it before it opens its first clip.
void initSpeechClipResources();

// The file names of every clip the receiver logic can speak ("0.wav", "feet.wav", ...).
QStringList speechClipNames();
