#include "fuzz/fuzzfile.h"
#include "simulation/deviceconfig.h"
#include "simulation/tonegenerator.h"

#include <cstddef>
#include <cstdint>

// A speech clip as the tone generator plays it: the header, then the samples piece by piece
// through the ring buffer until the clip ends. The clip may claim any length.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    writeFuzzFile(QStringLiteral("clip.wav"), data, size);
    DeviceConfig config;
    config.audioFolder = fuzzFolder();
    // The first byte, when there is one, picks the speech volume: attenuation is applied per sample.
    config.speechAttenuation = size > 0 ? data[0] % 9 : 0;
    ToneGenerator generator(config);
    generator.playClip(QStringLiteral("clip.wav"));
    // Four output samples per buffer sample, a generator tick per 32 output samples; a clip
    // that plays longer than its bytes allow (plus the buffer) would be a fault.
    const qint64 limit = (qint64(size) + 2 * ToneGenerator::bufferSize) * 8 + 1024;
    qint64 n = 0;
    for (; n < limit && !generator.isIdle(); ++n) {
        generator.nextOutputSample();
        if (n % 32 == 31)
            generator.generatorTick();
    }
    if (!generator.isIdle())
        __builtin_trap();
    return 0;
}
