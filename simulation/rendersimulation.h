#pragma once

#include "simulation/deviceconfig.h"
#include "track/tracksample.h"

#include <functional>

class QIODevice;

// Called with the percentage done whenever it changes; return false to stop the rendering.
using SimulationProgress = std::function<bool(int percent)>;

struct SimulationRenderResult
{
    bool ok = false;
    bool cancelled = false;
    QString error;          // why it failed, for the caller to show
    qint64 sampleCount = 0; // output samples (data bytes) the header announces
    // Configuration files and clips refused and passed over ("path: reason"), for the caller
    // to show; the rendering went on without them.
    QStringList warnings;
};

// Renders what the receiver would have sounded during the track into `file` as an 8-bit
// mono WAV at 31 250 samples/s: the 44-byte header, then one byte per output sample. The
// configuration is copied: alarms may switch it during the rendering. An empty track
// writes nothing. The caller opens and closes the file.
SimulationRenderResult renderSimulation(const TrackData &track, const DeviceConfig &config, QIODevice &file,
                                        const SimulationProgress &progress = {});
