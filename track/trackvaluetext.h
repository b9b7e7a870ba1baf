#pragma once

#include <QString>

// Names of the per-track values that the pipeline and the reference operations keep.
namespace TrackValueKey {
inline const QString Exit = QStringLiteral("exit");     // exit instant, isoUtcText
inline const QString Ground = QStringLiteral("ground"); // m above mean sea level, 3 decimals
inline const QString Course = QStringLiteral("course"); // deg, 5 decimals
inline const QString WindE = QStringLiteral("wind_e");  // m/s towards the east, 2 decimals
inline const QString WindN = QStringLiteral("wind_n");  // m/s towards the north, 2 decimals
} // namespace TrackValueKey

// Decimals of the stored fixed-point texts.
enum StoredDecimals { HeightDecimals = 3, AngleDecimals = 5, WindDecimals = 2 };

// A stored number as fixed-point text with the given decimals (C locale).
QString fixedPointText(double value, int decimals);

// A stored text read as a number; text that does not parse gives 0.
double storedNumber(const QString &text);
