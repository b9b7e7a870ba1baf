/*
 * Runs one scoring method over a track and turns its outcome into a list of keyed, tagged values,
 * which are then written as a JSON object or as CSV cells. scoreFields picks the method's field
 * builder; scoreJson and scoreCells know nothing of the methods and go by the kind of each value
 * alone. A builder lists the same keys whether or not the method found anything, with null in
 * place of what is absent. scoreKeys relies on this to get a table header from an empty track.
 */
#include "tools/kestrovatool/scorereport.h"

#include "scoring/flaresearch.h"
#include "tools/kestrovatool/jsonobject.h"
#include "tools/kestrovatool/toolnumber.h"
#include "track/trackqueries.h"

#include <cmath>

namespace {

// Indexed by the value of ScoreMethod, in both directions, so the order must be the enum's. A
// method added to the enum needs its name here too, or scoreMethodName reads past the end.
const char *const MethodNames[] = {"ppc", "speed", "performance", "flare", "wows-speed", "wows-distance"};

// This and the builders below set the kind and the one member belonging to it. The other members
// keep their defaults, so a reader has to look at kind before it uses a member.
ScoreValue nothing()
{
    return ScoreValue();
}

ScoreValue boolean(bool flag)
{
    ScoreValue v;
    v.kind = ScoreValue::Kind::Boolean;
    v.flag = flag;
    return v;
}

ScoreValue number(double x)
{
    ScoreValue v;
    v.kind = ScoreValue::Kind::Number;
    v.number = x;
    return v;
}

ScoreValue sample(const TrackSample &s)
{
    ScoreValue v;
    v.kind = ScoreValue::Kind::Sample;
    v.sample = s;
    return v;
}

ScoreValue text(const QString &t)
{
    ScoreValue v;
    v.kind = ScoreValue::Kind::Text;
    v.text = t;
    return v;
}

ScoreValue position(const GeoPosition &p)
{
    ScoreValue v;
    v.kind = ScoreValue::Kind::Position;
    v.position = p;
    return v;
}

// A value that exists only with a result.
ScoreValue numberIf(bool found, double x)
{
    // The caller evaluates x even when nothing was found, so x must be readable then; its value is
    // dropped.
    return found ? number(x) : nothing();
}

ScoreValue sampleIf(bool found, const TrackSample &s)
{
    return found ? sample(s) : nothing();
}

QVector<ScoreField> ppcFields(const TrackData &track, const ScoreParameters &p)
{
    // The crossings are located once and shared by the result and the score, so both speak of the
    // same window. The score is a number even without a window, while time, distance and speed
    // become null.
    const WindowCrossings w = locateWindow(track, p.window);
    const WindowResult r = windowResult(w, p.windAdjustment);
    return {{"found", boolean(w.found)},
            {"time", numberIf(w.found, r.time)},
            {"distance", numberIf(w.found, r.distance)},
            {"speed", numberIf(w.found, r.speed)},
            {"score", number(windowScore(w, p.measure, p.windAdjustment))},
            {"top", sampleIf(w.found, w.top)},
            {"bottom", sampleIf(w.found, w.bottom)}};
}

QVector<ScoreField> speedFields(const TrackData &track, const ScoreParameters &p)
{
    // The window hangs from the exit sample; an empty track has none and no interval.
    SpeedInterval best;
    if (!track.isEmpty())
        best = bestSpeedInterval(track, sampleAtTime(track, 0), p.speed);
    // Without an interval the speed is null but the score is 0, so a table of scores has a number
    // in every row. With one, both hold the same value.
    return {{"found", boolean(best.found)},
            {"speed", numberIf(best.found, best.speed)},
            {"score", number(best.found ? best.speed : 0)},
            {"start", sampleIf(best.found, best.start)},
            {"end", sampleIf(best.found, best.end)}};
}

QVector<ScoreField> performanceFields(const TrackData &track, const ScoreParameters &p)
{
    const PerformanceSpan span = measurePerformance(track, p.times, p.windAdjustment);
    // There is no "found" key here: a null time is what tells that no span was measured.
    return {{"time", numberIf(span.found, span.time)},
            {"verticalDistance", numberIf(span.found, span.verticalDistance)},
            {"horizontalDistance", numberIf(span.found, span.horizontalDistance)},
            {"start", sampleIf(span.found, span.start)},
            {"end", sampleIf(span.found, span.end)}};
}

QVector<ScoreField> flareFields(const TrackData &track, const ScoreParameters &p)
{
    const FlareClimb climb = findFlare(track, p.flareBottom);
    // Gain and score differ only when no climb was found: null for the gain, 0 for the score.
    return {{"found", boolean(climb.found)},
            {"gain", numberIf(climb.found, climb.gain)},
            {"score", number(climb.found ? climb.gain : 0)},
            {"low", sampleIf(climb.found, climb.low)},
            {"high", sampleIf(climb.found, climb.high)}};
}

// "result" is the form's text in the metric system.
QVector<ScoreField> wideOpenSpeedFields(const TrackData &track, const ScoreParameters &p)
{
    const WideOpenSpeedResult r = scoreWideOpenSpeed(track, p.wideOpenSpeed);
    // Finish and bottom crossing have flags of their own, so one can be null while the other is
    // given. The lane start is passed on whatever the result.
    return {{"result", text(wideOpenSpeedText(r))},
            {"finish", sampleIf(r.finishFound, r.finish)},
            {"bottomCrossing", sampleIf(r.crossing.found, r.crossing.sample)},
            {"laneStart", position(r.laneStart)}};
}

QVector<ScoreField> wideOpenDistanceFields(const TrackData &track, const ScoreParameters &p)
{
    const WideOpenDistanceResult r = scoreWideOpenDistance(track, p.wideOpenDistance);
    // The distance hangs on the status and the crossing on its own flag, so the two are decided
    // separately.
    return {{"result", text(wideOpenDistanceText(r, Metric))},
            {"distance", numberIf(r.status == WideOpenStatus::Measured, r.distance)},
            {"bottomCrossing", sampleIf(r.crossing.found, r.crossing.sample)},
            {"laneStart", position(r.laneStart)}};
}

QByteArray sampleJson(const TrackSample &s)
{
    return JsonObject()
        .number("trackTime", s.trackTime)
        .number("lat", s.lat)
        .number("lon", s.lon)
        .number("hMSL", s.hMSL)
        .number("elevation", s.elevation)
        .json();
}

// LAT,LON as the --reference option takes it, quoted for the comma; empty when either is not a
// number.
QByteArray positionCell(const GeoPosition &p)
{
    // One unusable coordinate empties the whole cell, since half a position could not be given
    // back as an option.
    if (!std::isfinite(p.lat) || !std::isfinite(p.lon))
        return QByteArray();
    // Latitude 47.5 and longitude 8.25 become "47.5,8.25" with the quotes, so the inner comma does
    // not start another column.
    QByteArray cell("\"");
    appendReal17(cell, p.lat);
    cell.append(',');
    appendReal17(cell, p.lon);
    return cell.append('"');
}

} // namespace

QByteArray csvCell(const QString &text)
{
    QByteArray utf8 = text.toUtf8();
    // Inner quotes are doubled before the outer ones are added; the other way round would double
    // those too. The text a"b becomes "a""b".
    if (utf8.contains(',') || utf8.contains('"') || utf8.contains('\n') || utf8.contains('\r'))
        utf8 = '"' + utf8.replace('"', "\"\"") + '"';
    return utf8;
}

bool scoreMethodFromName(const QString &name, ScoreMethod *method)
{
    // The index of the matching name is the enum value: "performance" is found at 2, which is
    // ScoreMethod::Performance. The comparison is exact, case included, and *method keeps its
    // value when no name matches.
    for (int i = 0; i < int(std::size(MethodNames)); ++i) {
        if (name == QLatin1String(MethodNames[i])) {
            *method = ScoreMethod(i);
            return true;
        }
    }
    return false;
}

QString scoreMethodName(ScoreMethod method)
{
    return QString::fromLatin1(MethodNames[int(method)]);
}

QVector<ScoreField> scoreFields(const TrackData &track, const ScoreParameters &parameters)
{
    // Without a default label a compiler can warn about a method that has no case here.
    switch (parameters.method) {
    case ScoreMethod::Ppc:
        return ppcFields(track, parameters);
    case ScoreMethod::Speed:
        return speedFields(track, parameters);
    case ScoreMethod::Performance:
        return performanceFields(track, parameters);
    case ScoreMethod::Flare:
        return flareFields(track, parameters);
    case ScoreMethod::WideOpenSpeed:
        return wideOpenSpeedFields(track, parameters);
    case ScoreMethod::WideOpenDistance:
        return wideOpenDistanceFields(track, parameters);
    }
    // Reached only with a value that is none of the enumerators.
    return {};
}

QStringList scoreKeys(ScoreMethod method)
{
    // Runs the real scoring on an empty track and keeps the keys, so the header cannot drift from
    // the rows. In return every field builder, and the search behind it, has to cope with a track
    // without samples.
    ScoreParameters parameters;
    parameters.method = method;
    QStringList keys;
    for (const ScoreField &f : scoreFields(TrackData(), parameters))
        keys.append(QString::fromLatin1(f.key));
    return keys;
}

QByteArray scoreJson(ScoreMethod method, const QVector<ScoreField> &fields)
{
    JsonObject json;
    json.text("method", scoreMethodName(method));
    for (const ScoreField &f : fields) {
        switch (f.value.kind) {
        case ScoreValue::Kind::Null:
            json.null(f.key);
            break;
        case ScoreValue::Kind::Boolean:
            json.boolean(f.key, f.value.flag);
            break;
        case ScoreValue::Kind::Number:
            json.number(f.key, f.value.number);
            break;
        case ScoreValue::Kind::Sample:
            // The sample is already serialised, so it goes in as an object; as a text it would end
            // up quoted.
            json.object(f.key, sampleJson(f.value.sample));
            break;
        case ScoreValue::Kind::Text:
            json.text(f.key, f.value.text);
            break;
        case ScoreValue::Kind::Position:
            json.object(
                f.key,
                JsonObject().number("lat", f.value.position.lat).number("lon", f.value.position.lon).json());
            break;
        }
    }
    return json.json();
}

QByteArray scoreCells(const QVector<ScoreField> &fields)
{
    QByteArray cells;
    // Tracked by a flag and not by whether cells is empty, because the first cell itself can be
    // empty. A performance result without a span has five null fields and must give four commas.
    bool first = true;
    for (const ScoreField &f : fields) {
        if (!first)
            cells.append(',');
        first = false;
        // Worked out ahead of the switch so that numbers and samples can share a branch. For the
        // other kinds it is just the unused default.
        const double x = f.value.kind == ScoreValue::Kind::Sample ? f.value.sample.trackTime : f.value.number;
        switch (f.value.kind) {
        case ScoreValue::Kind::Null:
            break;
        case ScoreValue::Kind::Boolean:
            cells.append(f.value.flag ? "true" : "false");
            break;
        case ScoreValue::Kind::Number:
        case ScoreValue::Kind::Sample:
            // Leaves the cell empty for a not-a-number or an infinity; its comma is already
            // written, so later columns stay in place.
            if (std::isfinite(x))
                appendReal17(cells, x);
            break;
        case ScoreValue::Kind::Text:
            cells.append(csvCell(f.value.text));
            break;
        case ScoreValue::Kind::Position:
            cells.append(positionCell(f.value.position));
            break;
        }
    }
    return cells;
}
