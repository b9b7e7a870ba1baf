#pragma once

#include <QStringList>

namespace VlcCommon {

// The media library's arguments for this program: no interface of its own, no titles or
// on-screen display, no screensaver handling, quiet. Without a display the video goes to a
// dummy output, since there is no window to draw into.
QStringList args();

// Whether the video can be drawn into a native window of ours on this platform.
bool canEmbedVideo();

// Media options for a local audio file. With the library's usual read-ahead the end of an
// audio file is reported (and playback cut) about a second before the sound has played; a
// short one fixes that. Not for video: frame-threaded decoding needs the longer read-ahead,
// or every picture comes too late to be shown.
QStringList audioFileOptions();

} // namespace VlcCommon
