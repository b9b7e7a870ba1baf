/*
 * Layers up to two configuration files over a default DeviceConfig and records the paths that go
 * with them.
 */
#include "simulation/simulationsources.h"

#include <QDir>
#include <QFileInfo>

DeviceConfig loadDeviceConfig(const SimulationSources &sources)
{
    DeviceConfig config;
    if (!sources.rootConfig.isEmpty()) {
        config.readConfigFile(sources.rootConfig);
        config.rootConfigPath = sources.rootConfig;
    }
    if (!sources.selectedConfig.isEmpty()) {
        config.readConfigFile(sources.selectedConfig);
        // Made absolute, so that lookups there do not depend on the working directory.
        config.configFolder = QFileInfo(sources.selectedConfig).absolutePath();
    }
    if (!sources.audioFolder.isEmpty())
        config.audioFolder = QDir::cleanPath(sources.audioFolder);
    return config;
}
