/*
 * Converts between media positions in milliseconds and track times in seconds, and finds the
 * position a scrub dial means.
 */
#include "views/media/mediatime.h"

#include <algorithm>

double videoToTrackTime(qint64 videoTime, qint64 zeroOffset)
{
    return (videoTime - zeroOffset) / 1000.0;
}

qint64 trackToVideoTime(double trackTime, qint64 zeroOffset)
{
    return static_cast<qint64>(zeroOffset + trackTime * 1000);
}

double audioToTrackTime(qint64 position, double firstTrackTime)
{
    return position / 1000.0 + firstTrackTime;
}

qint64 trackToAudioPosition(double trackTime, double firstTrackTime)
{
    return static_cast<qint64>((trackTime - firstTrackTime) * 1000);
}

qint64 scrubTarget(qint64 current, int millisecond)
{
    const qint64 a = std::max<qint64>(current, 0);
    qint64 v = millisecond + a / 1000 * 1000;
    // Current 1900, dial 100: 1100 is not above 1400, so it becomes 2100. Current 2100, dial 900:
    // 2900 exceeds 2600, so it becomes 1900.
    if (v <= a - 500)
        v += ((a - 500 - v) / 1000 + 1) * 1000;
    else if (v > a + 500)
        v -= ((v - a - 500 - 1) / 1000 + 1) * 1000;
    return std::max<qint64>(v, 0);
}
