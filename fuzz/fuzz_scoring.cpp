#include "scoring/flaresearch.h"
#include "scoring/wideopenmarks.h"
#include "tools/kestrovatool/scorereport.h"
#include "track/trackloader.h"
#include "track/trackqueries.h"
#include "views/windfit.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// The scoring searches and the wind fit as kestrova-tool score and wind run them, on a track
// file read as an import. The first 56 bytes are the parameters (seven doubles, any bits:
// window top and bottom, speed window depth and bottom, performance start and end, flare
// bottom); the rest is the file. Every method's JSON and table cells are formatted too. The
// wide-open races fly a lane from the exit's place with those numbers as its bearing, bottom,
// length and width.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    double p[7] = {2500, 1500, 2255.52, 1706.88, 0, 0, 2000};
    const size_t head = std::min(size, sizeof p);
    std::memcpy(p, data, head);
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data + head), int(size - head));
    MemoryTrackValueStore values;
    const TrackData track =
        readTrack(bytes, QStringLiteral("0123456789abcdef0123456789abcdef"), true, values, PipelineSettings())
            .track;

    ScoreParameters parameters;
    parameters.window = WindowLimits{p[0], p[1]};
    parameters.speed = SpeedWindow{p[2], p[3]};
    parameters.times = PerformanceTimes{p[4], p[5]};
    parameters.flareBottom = p[6];
    for (ScoreMethod method :
         {ScoreMethod::Ppc, ScoreMethod::Speed, ScoreMethod::Performance, ScoreMethod::Flare}) {
        parameters.method = method;
        for (bool adjusted : {false, true}) {
            parameters.windAdjustment = adjusted;
            const QVector<ScoreField> fields = scoreFields(track, parameters);
            scoreJson(method, fields);
            scoreCells(fields);
        }
    }
    for (WideOpenLane *lane : {&parameters.wideOpenSpeed, &parameters.wideOpenDistance}) {
        if (!track.isEmpty()) {
            const TrackSample exit = sampleAtTime(track, 0);
            lane->endLatitude = exit.lat;
            lane->endLongitude = exit.lon;
        }
        lane->bearing = p[0];
        lane->bottom = p[1];
        lane->laneLength = p[2];
        lane->laneWidth = p[3];
    }
    for (ScoreMethod method : {ScoreMethod::WideOpenSpeed, ScoreMethod::WideOpenDistance}) {
        parameters.method = method;
        const QVector<ScoreField> fields = scoreFields(track, parameters);
        scoreJson(method, fields);
        scoreCells(fields);
    }
    wideOpenDistanceMarks(parameters.wideOpenDistance,
                          scoreWideOpenDistance(track, parameters.wideOpenDistance), 1);
    for (WindowMeasure measure : {WindowMeasure::Distance, WindowMeasure::Speed})
        windowScore(locateWindow(track, parameters.window), measure, false);
    fitWindInRange(track, p[4], p[5]);
    fitWindInRange(track, -1e300, 1e300);
    return 0;
}
