/*
 * Turns two moments into the samples there and the time, height loss and distance between them.
 */
#include "scoring/performancespan.h"

#include "track/trackgeodesy.h"
#include "track/trackqueries.h"

PerformanceSpan measurePerformance(const TrackData &track, const PerformanceTimes &times, bool windAdjustment)
{
    PerformanceSpan span;
    if (track.isEmpty())
        return span;
    span.found = true;
    span.start = sampleAtTime(track, times.start);
    span.end = sampleAtTime(track, times.end);
    // The order is not checked: on a track covering both, start 30 and end 20 give -10 s.
    span.time = span.end.trackTime - span.start.trackTime;
    span.verticalDistance = span.start.elevation - span.end.elevation;
    span.horizontalDistance = geodesicDistance(span.start, span.end, windAdjustment);
    return span;
}
