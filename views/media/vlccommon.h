#pragma once

#include <QStringList>

namespace VlcCommon {

// The media library's arguments for this program: no interface of its own, no titles or
// on-screen display, no screensaver handling, quiet. Without a display the video goes to a
// dummy output, since there is no window to draw into.
QStringList args();

// Whether the video can be drawn into a native window of ours on this platform.
bool canEmbedVideo();

} // namespace VlcCommon
