/*
 * Defines the stored settings of the program and a common way of reading them. Each key couples a
 * path in QSettings with the type its value must convert to and a default. read() checks presence
 * and type and otherwise returns the fallback its caller passes, so loadPlotValue and
 * readPipelineSettings need no checks of their own. Plot values have no fixed keys: their paths
 * are composed from the value's settings name, by the same function for loading and saving.
 */
#include "app/settingskeys.h"

#include "plot/plotvalue.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The last parts of the plot value paths, shared by loading and saving so that the two cannot
// drift apart. They are part of what users have stored: after a change of text the saved value
// would no longer be found.
const QString VisibleKey = QStringLiteral("visible");
const QString RgbaKey = QStringLiteral("rgba");
const QString MinimumKey = QStringLiteral("minimum");
const QString MaximumKey = QStringLiteral("maximum");
const QString UseMinimumKey = QStringLiteral("useMinimum");
const QString UseMaximumKey = QStringLiteral("useMaximum");

} // namespace

namespace Settings {

const SettingKey Geometry{QStringLiteral("mainWindow/geometry"), QVariant::ByteArray, QVariant()};
const SettingKey State{QStringLiteral("mainWindow/state"), QVariant::ByteArray, QVariant()};
const SettingKey Units{QStringLiteral("mainWindow/units"), QVariant::Int, 1};
const SettingKey Mass{QStringLiteral("mainWindow/mass"), QVariant::Double, 70.0};
const SettingKey PlanformArea{QStringLiteral("mainWindow/planformArea"), QVariant::Double, 2.0};
const SettingKey MinDrag{QStringLiteral("mainWindow/minDrag"), QVariant::Double, 0.05};
const SettingKey MinLift{QStringLiteral("mainWindow/minLift"), QVariant::Double, 0.0};
const SettingKey MaxLift{QStringLiteral("mainWindow/maxLift"), QVariant::Double, 0.5};
const SettingKey MaxLD{QStringLiteral("mainWindow/maxLD"), QVariant::Double, 3.0};
const SettingKey SimulationTime{QStringLiteral("mainWindow/simulationTime"), QVariant::Int, 120};
const SettingKey LineThickness{QStringLiteral("mainWindow/lineThickness"), QVariant::Double, 0.0};
const SettingKey WindE{QStringLiteral("mainWindow/windE"), QVariant::Double, 0.0};
const SettingKey WindN{QStringLiteral("mainWindow/windN"), QVariant::Double, 0.0};
const SettingKey ScoringMode{QStringLiteral("mainWindow/scoringMode"), QVariant::Int, 0};
const SettingKey GroundReference{QStringLiteral("mainWindow/groundReference"), QVariant::Int, 0};
const SettingKey FixedReference{QStringLiteral("mainWindow/fixedReference"), QVariant::Double, 0.0};
const SettingKey UseDatabase{QStringLiteral("mainWindow/useDatabase"), QVariant::Bool, true};
const SettingKey DatabasePath{QStringLiteral("mainWindow/databasePath"), QVariant::String, QVariant()};
const SettingKey XAxis{QStringLiteral("mainWindow/xAxis"), QVariant::Int, 0};

const SettingKey Folder{QStringLiteral("folder"), QVariant::String, QString()};
const SettingKey VideoFolder{QStringLiteral("videoFolder"), QVariant::String, QString()};
const SettingKey KmlFolder{QStringLiteral("kmlFolder"), QVariant::String, QString()};
const SettingKey PlotFolder{QStringLiteral("plotFolder"), QVariant::String, QString()};
const SettingKey TrackFolder{QStringLiteral("trackFolder"), QVariant::String, QString()};
const SettingKey ImageFolder{QStringLiteral("imageFolder"), QVariant::String, QString()};

const SettingKey ConfigDialogGeometry{QStringLiteral("configDialog/geometry"), QVariant::ByteArray, QVariant()};

const SettingKey RootConfig{QStringLiteral("rootConfig"), QVariant::String, QString()};
const SettingKey SelectedConfig{QStringLiteral("selectedConfig"), QVariant::String, QString()};
const SettingKey AudioFolder{QStringLiteral("audioFolder"), QVariant::String, QString()};
const SettingKey UseSelectedConfig{QStringLiteral("useSelectedConfig"), QVariant::Bool, false};
const SettingKey UseAudioFolder{QStringLiteral("useAudioFolder"), QVariant::Bool, false};

// Kept by hand: a key defined above but not added here is missing for whoever goes through the
// list. Plot value keys are not in it, as their paths depend on a settings name. The pointers stay
// valid because the keys live as long as the program.
const QVector<const SettingKey *> &allKeys()
{
    static const QVector<const SettingKey *> keys{
        &Geometry, &State, &Units, &Mass, &PlanformArea, &MinDrag, &MinLift, &MaxLift, &MaxLD,
        &SimulationTime, &LineThickness, &WindE, &WindN, &ScoringMode, &GroundReference,
        &FixedReference, &UseDatabase, &DatabasePath, &XAxis, &Folder, &VideoFolder, &KmlFolder,
        &PlotFolder, &TrackFolder, &ImageFolder, &ConfigDialogGeometry, &RootConfig, &SelectedConfig,
        &AudioFolder, &UseSelectedConfig, &UseAudioFolder};
    return keys;
}

QString plotValueKey(const QString &className, const QString &key)
{
    // Both texts go into one arg() call, so a %2 inside className would not be replaced. Foo and
    // rgba give plotValue/Foo/rgba.
    return QStringLiteral("plotValue/%1/%2").arg(className, key);
}

void loadPlotValue(const QSettings &store, PlotValue &plotValue)
{
    const QString className = plotValue.settingsName();
    // The value's present settings are the fallbacks, field by field: with rgba stored and nothing
    // else, rgba is replaced and the rest stays.
    const PlotValueSettings current = plotValue.settings();
    auto value = [&](const QString &name, QVariant::Type type, const QVariant &fallback) {
        return read(store, SettingKey{plotValueKey(className, name), type, fallback});
    };
    PlotValueSettings s;
    s.visible = value(VisibleKey, QVariant::Bool, current.visible).toBool();
    s.rgba = value(RgbaKey, QVariant::UInt, current.rgba).toUInt();
    s.minimum = value(MinimumKey, QVariant::Double, current.minimum).toDouble();
    s.maximum = value(MaximumKey, QVariant::Double, current.maximum).toDouble();
    s.useMinimum = value(UseMinimumKey, QVariant::Bool, current.useMinimum).toBool();
    s.useMaximum = value(UseMaximumKey, QVariant::Bool, current.useMaximum).toBool();
    // Applied once, after the six fields are read, so the plot value is not changed piece by
    // piece.
    plotValue.applySettings(s);
}

void savePlotValue(QSettings &store, const PlotValue &plotValue)
{
    const QString className = plotValue.settingsName();
    const PlotValueSettings settings = plotValue.settings();
    auto key = [&className](const QString &name) { return plotValueKey(className, name); };
    store.setValue(key(VisibleKey), settings.visible);
    // Saved as the unsigned type that loadPlotValue asks for; a value such as 4278190080 does not
    // fit a signed 32-bit int.
    store.setValue(key(RgbaKey), uint(settings.rgba));
    store.setValue(key(MinimumKey), settings.minimum);
    store.setValue(key(MaximumKey), settings.maximum);
    store.setValue(key(UseMinimumKey), settings.useMinimum);
    store.setValue(key(UseMaximumKey), settings.useMaximum);
}

QSettings openStore()
{
    // QSettings cannot be copied, so it has to be built in the return statement itself, where
    // C++17 creates it directly in the caller.
    return QSettings(QString::fromLatin1(Organisation), QString::fromLatin1(Application));
}

void rememberImportedFile(QSettings &store, const QString &fileName)
{
    // Keeps the full path with the file name; a relative name is resolved against the current
    // directory.
    store.setValue(Folder.path, QFileInfo(fileName).absoluteFilePath());
}

QString defaultDatabasePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QVariant read(const QSettings &store, const SettingKey &key, const QVariant &fallback)
{
    // Asked for without a default, so an absent key comes back invalid and can be told from a
    // stored value.
    const QVariant stored = store.value(key.path);
    if (!stored.isValid())
        return fallback;
    QVariant converted = stored;
    // A store that keeps text gives back strings: "70.5" under Mass becomes the double 70.5, while
    // "abc" fails to convert and gives the fallback. A key of type Invalid skips the conversion
    // and gets the value as stored.
    if (key.type != QVariant::Invalid && !converted.convert(int(key.type)))
        return fallback;
    return converted;
}

PipelineSettings readPipelineSettings(const QSettings &store, const PipelineSettings &fallback)
{
    // Starts from a copy, so fields that have no key here keep the fallback's values.
    PipelineSettings s = fallback;
    s.mass = read(store, Mass, fallback.mass).toDouble();
    s.planformArea = read(store, PlanformArea, fallback.planformArea).toDouble();
    s.windE = read(store, WindE, fallback.windE).toDouble();
    s.windN = read(store, WindN, fallback.windN).toDouble();
    s.groundReference = read(store, GroundReference, fallback.groundReference).toInt();
    s.fixedReference = read(store, FixedReference, fallback.fixedReference).toDouble();
    return s;
}

} // namespace Settings
