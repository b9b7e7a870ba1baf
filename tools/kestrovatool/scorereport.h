#pragma once

#include "scoring/performancespan.h"
#include "scoring/speedinterval.h"
#include "scoring/wideopenrace.h"
#include "scoring/windowsearch.h"

#include <QString>
#include <QVector>

// What `kestrova-tool score` prints for a track: the method's values as named fields in their
// fixed order, the same for the JSON object and for a row of the batch table.
enum class ScoreMethod { Ppc, Speed, Performance, Flare, WideOpenSpeed, WideOpenDistance };

// "ppc", "speed", "performance", "flare", "wows-speed", "wows-distance"; false for any other
// name.
bool scoreMethodFromName(const QString &name, ScoreMethod *method);
QString scoreMethodName(ScoreMethod method);

struct ScoreParameters
{
    ScoreMethod method = ScoreMethod::Ppc;
    WindowLimits window;
    WindowMeasure measure = WindowMeasure::Time;
    SpeedWindow speed;
    PerformanceTimes times;
    double flareBottom = 2000; // m above ground
    WideOpenLane wideOpenSpeed = wideOpenSpeedDefaults();
    WideOpenLane wideOpenDistance = wideOpenDistanceDefaults();
    bool windAdjustment = false;
};

struct ScoreValue
{
    enum class Kind { Null, Boolean, Number, Sample, Text, Position };
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0;
    TrackSample sample;
    QString text;
    GeoPosition position;
};

struct ScoreField
{
    const char *key;
    ScoreValue value;
};

// Every field after "method", in order. Keys do not depend on the track, only on the method.
QVector<ScoreField> scoreFields(const TrackData &track, const ScoreParameters &parameters);

// The keys of scoreFields for a method, for the table's header.
QStringList scoreKeys(ScoreMethod method);

// {"method":..., then the fields}; a sample as {"trackTime","lat","lon","hMSL","elevation"}, a
// position as {"lat","lon"}.
QByteArray scoreJson(ScoreMethod method, const QVector<ScoreField> &fields);

// A CSV cell, quoted when it holds a separator, a quote or a line end.
QByteArray csvCell(const QString &text);

// The fields as CSV cells: a sample as its trackTime, a position as "LAT,LON" (quoted), null
// (and a not-a-number or infinity) as an empty cell, booleans as true/false, texts quoted when
// they hold a separator, a quote or a line end.
QByteArray scoreCells(const QVector<ScoreField> &fields);
