/*
 * Checked options drive a scripted flight in the simulator, the receiver model turns its true
 * fixes into rows, and the rows are written as CSV text. The natural length is simulated first; a
 * longer recording needs a second run, because the added wait lies before boarding. Rows and true
 * fixes share their indices, which is how the flight's events are located. Loops that wait for a
 * height or a time also stop once the simulator reports that it is full.
 */
#include "tools/trackgen/trackgenerator.h"

#include "tools/trackgen/flightsimulator.h"
#include "tools/trackgen/receivermodel.h"
#include "tools/trackgen/trackrandom.h"

#include <algorithm>
#include <cmath>

namespace {

using Wing = FlightSimulator::Wing;

const Wing kWingsuit{42, 2.7};  // ~45 m/s along a 2.7 glide at jump heights
const Wing kCanopy{10.8, 2.0};  // ~10 m/s forward, ~5 m/s down
const Wing kBellyBody{50, 0.0}; // ~55 m/s terminal speed at jump heights
constexpr double kExitAgl = 3800;
constexpr double kWingsuitDeploymentAgl = 1500;
constexpr double kBellyDeploymentAgl = 1000;
constexpr double kMaxRows = 1e6; // about 120 MB of text
constexpr double kMaxSeconds = 86400;

// Standing about and short walks, for the given time.
void waitOnGround(FlightSimulator &sim, TrackRandom &random, double seconds)
{
    // Each leg is trimmed to the time left, so the legs add up to the requested seconds. The small
    // tolerance below keeps a rounding remainder from starting one more leg. With 0 seconds
    // nothing is drawn from random.
    const double end = sim.time() + seconds;
    bool walking = false;
    while (!sim.full() && sim.time() < end - 1e-6) {
        const double left = end - sim.time();
        if (walking)
            sim.walk(std::min(left, random.uniform(8, 40)), random.uniform(0, 360), random.uniform(1.1, 1.6));
        else
            sim.stand(std::min(left, random.uniform(10, 60)));
        walking = !walking;
    }
}

// Boarding, taxi, take-off into the wind, a climbing circuit to exit height, the jump run.
void rideAircraft(FlightSimulator &sim)
{
    const double runway = sim.windFrom();
    sim.setInAircraft(true);
    sim.stand(10);
    sim.walk(20, runway - 90, 6);
    sim.walk(8, runway, 3);
    sim.stand(5);
    sim.roll(runway, 33, 2.2);
    sim.flyAircraft(15, 45, 4, 0);
    // The first fix stands for the ground's height, so the simulator must already hold a fix when
    // this function is called.
    const double exitMSL = sim.fixes().first().h + kExitAgl;
    // The 1 m margin lets the climb end even if the height settles just short of exitMSL.
    while (!sim.full() && sim.heightAboveGround() < kExitAgl - 1) {
        // The climb weakens with height: 6.5 at the ground, 5.75 at 1900 m, 5.0 at 3800 m.
        const double climb = 6.5 - 1.5 * sim.heightAboveGround() / kExitAgl;
        sim.flyAircraft(120, 60, climb, 0, exitMSL);
        sim.flyAircraft(60, 60, climb, 180, exitMSL);
    }
    // Measured after the climb, because the number of circuits, and so the final heading, is not
    // known beforehand.
    const double turn = headingDifference(runway, sim.airHeading());
    sim.flyAircraft(std::abs(turn) / 3 + 10, 60, 0, turn);
    sim.flyAircraft(25, 40, 0, 0);
    // Has to come before the exit: the receiver model tests inAircraft ahead of the phase and
    // would otherwise give freefall the poor accuracies of the cabin.
    sim.setInAircraft(false);
}

// Opening to touch-down: a few turns, a holding pattern, the final into the wind, the flare.
void flyCanopy(FlightSimulator &sim)
{
    constexpr FlightPhase canopy = FlightPhase::Canopy;
    constexpr double pattern = 150;
    sim.glide(canopy, kCanopy, 0, 0, 12, pattern);
    sim.glide(canopy, kCanopy, -180, 25, 0, pattern);
    sim.glide(canopy, kCanopy, 0, 0, 25, pattern);
    sim.glide(canopy, kCanopy, 360, 30, 0, pattern);
    sim.glide(canopy, kCanopy, 0, 0, 20, pattern);
    sim.glide(canopy, kCanopy, -360, 45, 0, pattern); // a spiral
    sim.glide(canopy, kCanopy, 0, 0, 10, pattern);
    sim.glide(canopy, kCanopy, -90, 25, 0, pattern);
    while (!sim.full() && sim.heightAboveGround() > pattern) {
        sim.glide(canopy, kCanopy, 0, 0, 30, pattern);
        sim.glide(canopy, kCanopy, 180, 25, 0, pattern);
    }
    // The heading at this point depends on the turns already flown, so the last turn is worked out
    // from the current heading instead of being a fixed angle.
    sim.glide(canopy, kCanopy, headingDifference(sim.windFrom(), sim.airHeading()), 25, 0, 20);
    sim.glide(canopy, kCanopy, 0, 0, 300, 5);
    sim.flareAndLand(kCanopy);
}

void flyWingsuit(FlightSimulator &sim)
{
    constexpr FlightPhase freefall = FlightPhase::Freefall;
    constexpr double floor = kWingsuitDeploymentAgl;
    sim.wingsuitExit(kWingsuit, 6);
    sim.glide(freefall, kWingsuit, 0, 0, 6, floor);
    sim.glide(freefall, kWingsuit, 810, 40, 0, floor); // two full circles and a quarter
    sim.glide(freefall, kWingsuit, 0, 0, 8, floor);
    sim.glide(freefall, kWingsuit, -90, 30, 0, floor);
    sim.glide(freefall, kWingsuit, 0, 0, 600, floor);
    sim.deploy(kWingsuit, kCanopy, 6);
    flyCanopy(sim);
}

void flyBelly(FlightSimulator &sim)
{
    sim.bellyFall(kBellyBody.speedAtSeaLevel, sim.windFrom() + 30, kBellyDeploymentAgl);
    sim.deploy(kBellyBody, kCanopy, 6);
    flyCanopy(sim);
}

void flyPlan(TrackKind kind, FlightSimulator &sim, TrackRandom &random, double extraWait)
{
    // A ground recording naturally lasts 20 + 280 = 300 s. For the jumps extraWait is spent before
    // boarding, and that wait is their only use of random.
    sim.stand(kind == TrackKind::Ground ? 20 : 30);
    if (kind == TrackKind::Ground) {
        waitOnGround(sim, random, 280 + extraWait);
        return;
    }
    waitOnGround(sim, random, extraWait);
    sim.walk(15, sim.windFrom() + 100, 1.3);
    rideAircraft(sim);
    if (kind == TrackKind::Wingsuit)
        flyWingsuit(sim);
    else
        flyBelly(sim);
    sim.stand(30);
}

QVector<TrueFix> simulate(const TrackGenOptions &options, double extraWait, int maxFixes)
{
    SimulatorSetup setup;
    setup.latitude = options.latitude;
    setup.longitude = options.longitude;
    setup.groundElevation = options.groundElevation;
    setup.rateHz = options.rateHz;
    setup.maxFixes = maxFixes;
    setup.windSpeed = options.windSpeed;
    setup.windFrom = options.windFrom;
    FlightSimulator sim(setup);
    // The receiver model is seeded with options.seed itself; the changed seed keeps the waits from
    // being drawn from the same numbers as its noise.
    TrackRandom random(options.seed ^ 0x5DEECE66Dull);
    flyPlan(options.kind, sim, random, extraWait);
    // The longer run may still end short of the requested count, so standing fills the rest. A
    // maxFixes of 0 asks for the natural length and gets no filling.
    while (maxFixes > 0 && !sim.full())
        sim.stand(60);
    return sim.fixes();
}

// A comma and the value in fixed-point notation, independent of the C locale (which a Qt
// program sets from the environment, and which may use a decimal comma).
void appendFixed(QByteArray &out, double value, int decimals)
{
    // decimals indexes this table, so it must be 0 to 7. The scaled value must also fit a qint64.
    static const qint64 scales[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
    const qint64 scale = scales[decimals];
    const qint64 units = std::llround(value * double(scale));
    const quint64 magnitude = units < 0 ? quint64(-units) : quint64(units);
    // Filled from the back, lowest digit first: -0.05 with 3 decimals is -50 units and becomes
    // ",-0.050". The sign comes from the rounded units, so -0.0001 gives ",0.000". A qint64 has at
    // most 19 digits, which leaves room for the point, sign and comma.
    char text[32];
    int pos = sizeof text;
    quint64 rest = magnitude;
    for (int i = 0; i < decimals; ++i) {
        text[--pos] = char('0' + rest % 10);
        rest /= 10;
    }
    text[--pos] = '.';
    do {
        text[--pos] = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0);
    if (units < 0)
        text[--pos] = '-';
    text[--pos] = ',';
    out.append(text + pos, int(sizeof text) - pos);
}

QString checkOptions(const TrackGenOptions &o)
{
    auto inRange = [](double v, double low, double high) {
        return std::isfinite(v) && v >= low && v <= high;
    };
    if (!inRange(o.rateHz, 0.1, 100))
        return QStringLiteral("the rate must be between 0.1 and 100 Hz");
    // The rate is checked first because it divides here. At 100 Hz the row limit allows 10000 s;
    // at 5 Hz it would allow 200000 s, so the day's 86400 s applies.
    const double maxSeconds = std::min(kMaxSeconds, kMaxRows / o.rateHz);
    if (!inRange(o.durationSeconds, 0, maxSeconds))
        return QStringLiteral("the duration must be between 0 and %1 s at this rate").arg(maxSeconds);
    if (!o.startTime.isValid() || o.startTime.date().year() < 1970 || o.startTime.date().year() > 9999)
        return QStringLiteral("the start time must be a valid date-time between the years 1970 and 9999");
    // Latitudes stop short of the poles, where the cosine that the receiver model divides by for
    // longitude errors goes to 0.
    if (!inRange(o.latitude, -80, 80) || !inRange(o.longitude, -180, 180))
        return QStringLiteral("the position must lie within latitudes -80..80 and longitudes -180..180");
    if (!inRange(o.groundElevation, -400, 5000))
        return QStringLiteral("the ground elevation must be between -400 and 5000 m");
    if (!inRange(o.windSpeed, 0, 20) || !inRange(o.windFrom, -360, 360))
        return QStringLiteral("the wind must be 0..20 m/s from -360..360 degrees");
    return {};
}

int firstRow(const QVector<TrueFix> &fixes, int from, FlightPhase phase)
{
    for (int i = std::max(0, from); i < fixes.size(); ++i)
        if (fixes[i].phase == phase)
            return i;
    return -1;
}

} // namespace

GeneratedTrack generateTrack(const TrackGenOptions &options)
{
    GeneratedTrack result;
    result.error = checkOptions(options);
    if (!result.error.isEmpty())
        return result;

    // The checks above keep this within a million, so the int cannot overflow. A count of 0 keeps
    // the natural length.
    const int requested = int(std::llround(options.durationSeconds * options.rateHz));
    QVector<TrueFix> fixes = simulate(options, 0, 0);
    // If the natural run has 6000 fixes at 5 Hz and 18000 are requested, the second run waits
    // (18000 - 6000) / 5 = 2400 s longer.
    if (requested > fixes.size())
        fixes = simulate(options, (requested - fixes.size()) / options.rateHz, requested);
    else if (requested > 0)
        fixes.resize(requested);

    // Created only once the fixes are final: its state and clock advance with each fix, so fixes
    // from a discarded run must not pass through it.
    ReceiverModel receiver(options.startTime.toMSecsSinceEpoch(), options.rateHz, options.seed);
    result.rows.reserve(fixes.size());
    for (const TrueFix &fix : fixes)
        result.rows.append(receiver.observe(fix));

    if (options.kind != TrackKind::Ground) {
        // Each search starts at the previous event, so standing about before take-off is not taken
        // for the landing. The tests for -1 matter because firstRow treats a negative start as 0
        // and would find those early ground fixes in a recording cut off before the jump.
        result.exitRow = firstRow(fixes, 0, FlightPhase::Freefall);
        result.deploymentRow = result.exitRow < 0 ? -1 : firstRow(fixes, result.exitRow, FlightPhase::Canopy);
        result.landingRow =
            result.deploymentRow < 0 ? -1 : firstRow(fixes, result.deploymentRow, FlightPhase::Ground);
    }
    return result;
}

QByteArray formatTrackCsv(const QVector<TrackGenRow> &rows)
{
    QByteArray out;
    out.reserve(100 + rows.size() * 125);
    out += "time,lat,lon,hMSL,velN,velE,velD,hAcc,vAcc,sAcc,heading,cAcc,gpsFix,numSV\n";
    out += ",(deg),(deg),(m),(m/s),(m/s),(m/s),(m),(m),(m/s),(deg),(deg),,\n";
    for (const TrackGenRow &r : rows) {
        // The time opens the line without a comma; appendFixed puts one before each of its values.
        // The order and decimals here must match the header and the receiver model's rounding.
        out +=
            QDateTime::fromMSecsSinceEpoch(r.msecsSinceEpoch, Qt::UTC).toString(Qt::ISODateWithMs).toLatin1();
        for (const double v : {r.lat, r.lon})
            appendFixed(out, v, 7);
        for (const double v : {r.hMSL, r.velN, r.velE, r.velD, r.hAcc, r.vAcc, r.sAcc})
            appendFixed(out, v, 3);
        for (const double v : {r.heading, r.cAcc})
            appendFixed(out, v, 5);
        out += ',';
        out += QByteArray::number(r.gpsFix);
        out += ',';
        out += QByteArray::number(r.numSV);
        out += '\n';
    }
    return out;
}

QByteArray generateTrackCsv(const TrackGenOptions &options)
{
    const GeneratedTrack track = generateTrack(options);
    return track.error.isEmpty() ? formatTrackCsv(track.rows) : QByteArray();
}

QVector<TrackGenRow> exitExcerpt(const GeneratedTrack &track, int count)
{
    if (track.exitRow < 0 || count <= 0)
        return {};
    // With 1000 rows and a count of 100, an exit at 990 gives min(940, 900) = 900, the last full
    // window, and an exit at 20 gives 0. When count exceeds the rows, first is 0 and mid returns
    // all of them.
    const int first = std::max(0, std::min(track.exitRow - count / 2, int(track.rows.size()) - count));
    return track.rows.mid(first, count);
}

TrackGenOptions largeTrackOptions()
{
    TrackGenOptions options;
    options.kind = TrackKind::Wingsuit;
    options.rateHz = 10;
    options.durationSeconds = 3600;
    return options;
}

bool trackKindFromName(const QString &name, TrackKind *kind)
{
    // Names match exactly, including case; without a match *kind keeps its old value.
    static const struct
    {
        const char *name;
        TrackKind kind;
    } kinds[] = {
        {"wingsuit", TrackKind::Wingsuit}, {"belly", TrackKind::Belly}, {"ground", TrackKind::Ground}};
    for (const auto &k : kinds) {
        if (name == QLatin1String(k.name)) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}
