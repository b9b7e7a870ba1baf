#include "fuzz/fuzzfile.h"
#include "simulation/deviceconfig.h"

#include <cstddef>
#include <cstdint>

// The receiver's configuration files: read as the root file, then again as a selected one
// over it, and through an alarm's configuration switch to a file in the same folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = writeFuzzFile(QStringLiteral("config.txt"), data, size);
    DeviceConfig config;
    config.rootConfigPath = path;
    config.configFolder = fuzzFolder();
    config.readConfigFile(path);
    config.readConfigFile(path);
    config.switchConfig(QStringLiteral("config"));
    if (config.alarms.size() > DeviceConfig::maxAlarms ||
        config.silenceWindows.size() > DeviceConfig::maxSilenceWindows ||
        config.speechEntries.size() > DeviceConfig::maxSpeechEntries ||
        config.initFile.size() > DeviceConfig::initFileLength)
        __builtin_trap();
    return 0;
}
