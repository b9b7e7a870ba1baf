#pragma once

#include "track/pipelinesettings.h"
#include "track/trackreader.h"
#include "track/trackvaluestore.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>

class QFile;
class QSqlQuery;

// A message for the user, worded as the box that shows it: title, then text.
struct StoreMessage
{
    QString title;
    QString text;
};

// The outcome of an operation that writes the logbook.
struct StoreResult
{
    bool changed = false; // the logbook's content changed: announce it
    QVector<StoreMessage> messages;
    bool ok() const { return messages.isEmpty(); }
};

struct ImportResult;

// The points an import passes, in this order, where a test may stop it (a kill there must
// never cost the logbook a stored copy).
enum class ImportStep {
    RowWritten,  // the row is made or found, inside the import's transaction
    TrackRead,   // the track is read, derived and handed to `loaded`
    CopyWritten, // the copy is written in full under a temporary name
    Committed,   // the transaction is committed
    CopyPlaced,  // the copy carries the track's name
};

struct ImportOptions
{
    // Off: a file already in the logbook is imported afresh (its row and references
    // are dropped and worked out again).
    bool useDatabase = true;
    PipelineSettings pipeline;
    // Called once the track has been read and derived, before its copy is placed and its
    // row's metadata are written: the caller makes it the loaded track, restores its view
    // range and announces it. `soFar` holds the track and the messages up to this point.
    // It runs inside the import's transaction: it may read and write track values, but must
    // not start another import (nor spin an event loop that could). The import may still be
    // rolled back after it: what is to agree with the logbook waits for `committed`.
    std::function<void(const ImportResult &soFar)> loaded;
    // Called at each step the import reaches; for tests that stop an import part-way.
    std::function<void(ImportStep step)> stepReached;
};

struct ImportResult
{
    QString fileName;    // as given
    QString trackName;   // content hash; empty when the import stopped before hashing
    QString description; // the row's description once the track is in the logbook
    bool isNew = false;  // the file was not in the logbook (or was imported afresh)
    bool loaded = false; // read and handed to `loaded`: now make trackName the current track
                         // and announce the logbook's change
    bool stored = false; // the track is in the logbook after the import
    // The import's transaction was committed: the logbook holds what was read, with this
    // import's values.
    bool committed = false;
    TrackReadResult read;
    QVector<StoreMessage> messages; // every failure, in the order it happened
    bool ok() const { return messages.isEmpty(); }
};

struct FolderImportHooks
{
    // Before each file; `index` counts from 0 up to `count`. Returning false stops the
    // import there; the files imported so far stay.
    std::function<bool(int index, int count, const QString &fileName)> beforeFile;
    std::function<void(const ImportResult &result)> afterFile;
};

struct FolderImportResult
{
    QVector<ImportResult> files;
    bool cancelled = false;
    bool ok() const;
};

struct LoadResult
{
    bool opened = false; // the stored copy could be read; later failures leave the track loaded
    TrackReadResult read;
    QVector<StoreMessage> messages;
    bool ok() const { return messages.isEmpty(); }
};

// Every field of the rows a search selected, in the table's order (trackFields()).
struct TrackRows
{
    QVector<QVector<QVariant>> rows; // QVector, not QVariantList: one allocation per row
    QVector<StoreMessage> messages;
};

// The logbook: the SQLite database "Kestrova/Kestrova.db" with its table "files" and the
// folder "Kestrova/Tracks" of stored copies, both under a base folder. Each store has its
// own database connection; nothing here shows a message, failures come back as values.
class TrackStore : public TrackValueStore
{
public:
    TrackStore();
    ~TrackStore() override;
    TrackStore(const TrackStore &) = delete;
    TrackStore &operator=(const TrackStore &) = delete;

    // Opens or creates the logbook under basePath, then closes the one open before. Older
    // databases get the later columns added; what killed imports left in the track folder is
    // put in place or removed. When the new one cannot be opened (an empty basePath among the
    // reasons), the one open before stays open.
    StoreResult openDatabase(const QString &basePath);
    void close();
    bool isOpen() const;

    QString basePath() const { return m_basePath; }
    QString databaseFileName() const;
    QString trackFolder() const;
    // The stored copy of a track; empty for a text that is not a track name.
    QString trackFileName(const QString &trackName) const;
    QString connectionName() const { return m_connectionName; }

    // Copies the file to a temporary file, names it by its content's MD5 digest, finds or
    // makes its row, reads and derives it (storing the references it works out), hands it to
    // `options.loaded`, writes the row's metadata and the copy under a temporary name in the
    // track folder, commits, then gives the copy the track's name. One transaction: when
    // anything fails, the logbook and the track folder stay as they were before the import.
    // A missing copy ("Couldn't delete track" for an import afresh) is said and does not
    // stop the import; a copy whose bytes do not match its name is replaced.
    ImportResult importFile(const QString &fileName, const ImportOptions &options);
    // The folder's "*.csv" files sorted by name, then its subfolders sorted by name, recursively.
    FolderImportResult importFolder(const QString &folderName, const ImportOptions &options,
                                    const FolderImportHooks &hooks = {});
    // Reads a stored track (its references are read, nothing is written).
    LoadResult loadTrack(const QString &trackName, const PipelineSettings &settings);

    // The per-track values "exit", "ground", "course", "wind_e", "wind_n", "t_min" and
    // "t_max"; any other column name is refused. An empty or NULL value reads as absent.
    QString trackValue(const QString &trackName, const QString &column) const override;
    bool setTrackValue(const QString &trackName, const QString &column, const QString &value) override;
    // The failures of trackValue and setTrackValue since the last call, oldest first.
    QVector<StoreMessage> takeMessages();
    // setTrackValue with its outcome: unchanged when the row already holds the text.
    StoreResult writeTrackValue(const QString &trackName, const QString &column, const QString &value);

    QString trackDescription(const QString &trackName) const;
    StoreResult setTrackDescription(const QString &trackName, const QString &description);
    // Removes each track's copy and row, going on past failures.
    StoreResult deleteTracks(const QStringList &trackNames);

    // The logbook view's rows: every row whose description holds every word of the text.
    TrackRows findTracks(const QString &searchText) const;

private:
    struct ImportState;

    // Prepares and runs one statement with its bound values; the driver's text on failure.
    bool exec(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error) const;
    bool exec(const QString &sql, const QVariantList &values, QVector<StoreMessage> &messages) const;
    StoreResult writeColumn(const QString &trackName, const QString &column, const QString &value);
    void note(const QString &title, const QString &text) const;
    StoreMessage queryFailed(const QString &error) const;
    bool rowExists(const QString &trackName, QString *error) const;
    // The statements that would complete the schema; none when it is complete.
    QStringList missingSchema() const;
    void createSchema(QVector<StoreMessage> &messages);
    bool execImport(ImportState &state, const QString &sql, const QVariantList &values);
    void runImport(QFile &temp, ImportState &state, const ImportOptions &options);
    bool prepareCopy(QFile &temp, ImportState &state);
    void writeMetadata(ImportState &state);
    void finishImport(ImportState &state, const ImportOptions &options);
    void cleanUpInterruptedImports();
    bool removeTrackFile(const QString &trackName);

    QString m_basePath;
    QString m_connectionName;
    QSqlDatabase m_db;
    mutable QVector<StoreMessage> m_pending;
    // While an import reads its track: it makes the row first, and reports its own failure
    // when it cannot.
    bool m_importing = false;
};

// True for 32 lower-case hexadecimal digits, the form of every track name.
bool isTrackName(const QString &text);
