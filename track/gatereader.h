#pragma once

#include "track/tracksample.h"

#include <QByteArray>

#include <optional>

class QIODevice;

// A gate file is a track file of a receiver left standing at a gate, read by position: the
// first two lines are skipped, then column 1 is the latitude, 2 the longitude and 3 hMSL.
// The gate is the median of each column on its own (the upper median for an even count):
// lat, lon, hMSL, hasLatLon true, an invalid time, every other field 0. Rows without a
// column 3 are passed over. No gate when no row is left. Tolerates any bytes.
std::optional<TrackSample> readGateFile(const QByteArray &bytes);
std::optional<TrackSample> readGateFile(QIODevice &device);
