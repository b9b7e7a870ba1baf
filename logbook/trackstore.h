#pragma once

#include "logbook/pendingcopy.h"
#include "logbook/preparedimport.h"
#include "track/pipelinesettings.h"
#include "track/trackreader.h"
#include "track/trackvaluestore.h"

#include <QSqlDatabase>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include <functional>
#include <vector>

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

// One per-track value as read: the stored text (empty when absent or not readable) and the
// failure, if reading failed.
struct TrackValueRead
{
    QString value;
    QVector<StoreMessage> messages;
    bool ok() const { return messages.isEmpty(); }
};

struct ImportOptions
{
    // Off: a file already in the logbook is imported afresh (its row and references
    // are dropped and worked out again).
    bool useDatabase = true;
    PipelineSettings pipeline;
    // Threads reading and deriving the files of a folder import ahead of the one that writes
    // them into the logbook (0: one per core; 1: every file in turn on the caller's thread).
    int readers = 0;
    // Files of a folder import written in one transaction, each in a savepoint of its own, so
    // that a failed file still leaves the logbook as it was before that file. Above 1, the
    // hooks' afterFile runs for the files of a transaction once it is committed, after
    // `loaded` has run for all of them; the viewer, which shows each file as it is done,
    // commits each. A transaction's files are lost together if the program stops before its
    // end, as a single file is.
    int filesPerCommit = 1;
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
    QVector<ImportResult> files; // each file's outcome; the samples went to the hooks only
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
class TrackStore
{
public:
    TrackStore();
    ~TrackStore();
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
    // The same for a file prepareImport has read and derived: the write lock is taken only here,
    // where the row is looked for (a re-import derives again with the row's references).
    ImportResult writeImport(PreparedImport &prepared, const ImportOptions &options);
    // The folder's "*.csv" files sorted by name, then its subfolders sorted by name, recursively,
    // read by options.readers threads and written in that order on the caller's thread; the
    // hooks run on the caller's thread, file by file.
    FolderImportResult importFolder(const QString &folderName, const ImportOptions &options,
                                    const FolderImportHooks &hooks = {});
    // Reads a stored track (its references are read, nothing is written).
    LoadResult loadTrack(const QString &trackName, const PipelineSettings &settings);

    // The per-track values "exit", "ground", "course", "wind_e", "wind_n", "t_min" and
    // "t_max"; any other column name is refused. An empty or NULL value reads as absent.
    TrackValueRead readTrackValue(const QString &trackName, const QString &column) const;
    // Writes one of those values; unchanged when the row already holds the text.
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
    StoreMessage queryFailed(const QString &error) const;
    bool rowExists(const QString &trackName, QString *error) const;
    // The import inside a transaction already open: the row looked for again, then runImport.
    bool startImport(PreparedImport &prepared, ImportState &state, const ImportOptions &options);
    void runImport(PreparedImport &prepared, ImportState &state, const ImportOptions &options);
    // Makes sure a copy will carry the track's name once the import is committed: the
    // prepared one, or one written now; none when the right one is there already.
    bool prepareCopy(PreparedImport &prepared, ImportState &state);
    void writeMetadata(const TrackMetadata &metadata, ImportState &state);
    void finishImport(ImportState &state, const ImportOptions &options);
    // A committed import's copy takes the track's name.
    void placeCopy(ImportState &state, const ImportOptions &options,
                   PendingCopy::FolderSync sync = PendingCopy::FolderSync::Now);
    bool execImport(ImportState &state, const QString &sql, const QVariantList &values);
    // The statements that would complete the schema; none when it is complete.
    QStringList missingSchema() const;
    void createSchema(QVector<StoreMessage> &messages);
    void cleanUpInterruptedImports();
    struct BatchEntry;
    // Writes the files of one transaction; their outcomes, in order.
    QVector<ImportResult> writeBatch(std::vector<PreparedImport> &batch, const ImportOptions &options);
    bool removeTrackFile(const QString &trackName);

    QString m_basePath;
    QString m_connectionName;
    QSqlDatabase m_db;
    // While an import writes its track's values: it makes the row first, and reports its own
    // failure when it cannot.
    bool m_importing = false;
    // Tracks whose copies wait for the commit of the transaction being written.
    QSet<QString> m_copiesPending;
};

// True for 32 lower-case hexadecimal digits, the form of every track name.
bool isTrackName(const QString &text);
