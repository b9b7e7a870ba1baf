#pragma once

#include <QtGlobal>

// Positions in a video or in the rendered audio (ms) against the track's time (s from exit).
// A video's zero offset is the video time of the exit; the rendered audio starts at the
// track's first sample.

double videoToTrackTime(qint64 videoTime, qint64 zeroOffset);
// Truncated to whole milliseconds.
qint64 trackToVideoTime(double trackTime, qint64 zeroOffset);

double audioToTrackTime(qint64 position, double firstTrackTime);
// Truncated to whole milliseconds.
qint64 trackToAudioPosition(double trackTime, double firstTrackTime);

// The scrub dial sets the millisecond part of the position: the time with that millisecond
// part nearest to `current`, within -500 (exclusive) to +500 ms, so that turning the wrapping
// dial past 999 carries into the next second. Never before the start of the media.
qint64 scrubTarget(qint64 current, int millisecond);
