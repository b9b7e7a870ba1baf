#pragma once

#include "track/pipelinesettings.h"

#include <QSettings>
#include <QString>
#include <QVariant>
#include <QVector>

class PlotValue;

// Every key of the per-user settings store in one place, with its type and default.
// Readers always pass a default; the table's default is the one to use unless the
// caller's current value takes its place (the main window reads its own state as default).
struct SettingKey
{
    QString path;
    QVariant::Type type;
    QVariant defaultValue; // invalid: no default (geometry blobs), or computed (databasePath)
};

namespace Settings {

constexpr const char *Organisation = "Kestrova";
constexpr const char *Application = "Viewer";

// Group "mainWindow".
extern const SettingKey Geometry;
extern const SettingKey State;
extern const SettingKey Units;
extern const SettingKey Mass;
extern const SettingKey PlanformArea;
extern const SettingKey MinDrag;
extern const SettingKey MinLift;
extern const SettingKey MaxLift;
extern const SettingKey MaxLD;
extern const SettingKey SimulationTime;
extern const SettingKey LineThickness;
extern const SettingKey WindE;
extern const SettingKey WindN;
extern const SettingKey ScoringMode;
extern const SettingKey GroundReference;
extern const SettingKey FixedReference;
extern const SettingKey UseDatabase;
extern const SettingKey DatabasePath;
extern const SettingKey XAxis;

// Starting locations of the file dialogs.
extern const SettingKey Folder;
extern const SettingKey VideoFolder;
extern const SettingKey KmlFolder;
extern const SettingKey PlotFolder;
extern const SettingKey TrackFolder;
extern const SettingKey ImageFolder;

// Preferences dialog.
extern const SettingKey ConfigDialogGeometry;

// Simulation view.
extern const SettingKey RootConfig;
extern const SettingKey SelectedConfig;
extern const SettingKey AudioFolder;
extern const SettingKey UseSelectedConfig;
extern const SettingKey UseAudioFolder;

// Every fixed key above, in this order (the per-plot-value and scoring groups are built by name).
const QVector<const SettingKey *> &allKeys();

// Keys of the group "plotValue/<className>": "visible", "rgba", "minimum", "maximum",
// "useMinimum", "useMaximum".
QString plotValueKey(const QString &className, const QString &key);

// A plot value's display choices from and to its group; a missing or unreadable key keeps the
// value's current field.
void loadPlotValue(const QSettings &store, PlotValue &value);
void savePlotValue(QSettings &store, const PlotValue &value);

// The store for the organisation and application names above.
QSettings openStore();

// "folder" = the file's absolute path, where the next import dialog starts; written before
// each file of an import.
void rememberImportedFile(QSettings &store, const QString &fileName);

// The documents folder: the default of "databasePath".
QString defaultDatabasePath();

// The stored value converted to the key's type, or fallback when missing or unconvertible.
QVariant read(const QSettings &store, const SettingKey &key, const QVariant &fallback);
inline QVariant read(const QSettings &store, const SettingKey &key)
{
    return read(store, key, key.defaultValue);
}

// The settings of the derived-quantity pipeline ("mass", "planformArea", "windE", "windN",
// "groundReference", "fixedReference"), each with its field in `fallback` as default; the
// wind-adjustment switch is not a setting and comes from `fallback`.
PipelineSettings readPipelineSettings(const QSettings &store, const PipelineSettings &fallback = PipelineSettings());

} // namespace Settings
