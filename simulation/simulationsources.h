#pragma once

#include "simulation/deviceconfig.h"

#include <QString>

// Where the audio simulation takes its configuration and clips from, as the Simulation view
// and `kestrova-tool simulate` are given them. An empty path is one not given.
struct SimulationSources
{
    QString rootConfig;     // empty: the receiver's defaults
    QString selectedConfig; // read over the root one; its folder holds the switched-to files
    QString audioFolder;    // empty: the built-in clips
};

// The receiver's defaults, then the root file, then the selected one. A missing or unreadable
// file changes nothing; alarms that switch configuration re-read the root file and look for
// their files in the selected file's folder (without one, they only re-read the root file).
DeviceConfig loadDeviceConfig(const SimulationSources &sources);
