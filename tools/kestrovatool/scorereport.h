#pragma once

#include "scoring/performancespan.h"
#include "scoring/speedinterval.h"
#include "scoring/windowsearch.h"

#include <QString>
#include <QVector>

// What `kestrova-tool score` prints for a track: the method's values as named fields in their
// fixed order, the same for the JSON object and for a row of the batch table.
enum class ScoreMethod { Ppc, Speed, Performance, Flare };

// "ppc", "speed", "performance", "flare"; false for any other name.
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
    bool windAdjustment = false;
};

struct ScoreValue
{
    enum class Kind { Null, Boolean, Number, Sample };
    Kind kind = Kind::Null;
    bool flag = false;
    double number = 0;
    TrackSample sample;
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

// {"method":..., then the fields}; a sample as {"trackTime","lat","lon","hMSL","elevation"}.
QByteArray scoreJson(ScoreMethod method, const QVector<ScoreField> &fields);

// The fields as CSV cells: a sample as its trackTime, null (and a not-a-number or infinity) as
// an empty cell, booleans as true/false.
QByteArray scoreCells(const QVector<ScoreField> &fields);
