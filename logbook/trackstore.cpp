#include "logbook/trackstore.h"

#include "logbook/filemessages.h"
#include "logbook/importreaders.h"
#include "logbook/pendingcopy.h"
#include "logbook/trackfolder.h"
#include "logbook/trackmetadata.h"
#include "logbook/tracksearch.h"
#include "logbook/trackstorevalues.h"
#include "track/inputfile.h"
#include "track/isotime.h"
#include "track/trackloader.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Every text a user sees goes through the translator (with none installed it is the text itself).
QString userText(const char *source)
{
    return QCoreApplication::translate("TrackStore", source);
}

QString importFailedTitle()
{
    return userText("Import failed");
}
QString queryFailedTitle()
{
    return userText("Query failed");
}
QString operationFailedTitle()
{
    return userText("Operation failed");
}
QString openFailedTitle()
{
    return userText("Failed to open database");
}

// The only column names that ever vary in a statement's text.
const QStringList &valueColumns()
{
    static const QStringList columns{QStringLiteral("exit"),   QStringLiteral("ground"),
                                     QStringLiteral("course"), QStringLiteral("wind_e"),
                                     QStringLiteral("wind_n"), QStringLiteral("t_min"),
                                     QStringLiteral("t_max")};
    return columns;
}

const QString CreateTable = QStringLiteral(
    "CREATE TABLE IF NOT EXISTS files (id integer primary key, file_name text, description text, "
    "start_time text, duration integer, sample_period integer, min_lat integer, max_lat integer, "
    "min_lon integer, max_lon integer, import_time text)");

const QString CreateIndex = QStringLiteral("CREATE INDEX IF NOT EXISTS files_file_name ON files (file_name)");

// Long enough for another program's import of a long track to finish.
constexpr int BusyTimeoutMs = 30000;

// Columns added after the first release, in this order, to old and new databases alike.
const char *const LaterColumns[] = {"exit text",   "ground real", "course real", "wind_e real",
                                    "wind_n real", "t_min real",  "t_max real"};

QAtomicInt connectionCounter;

QString md5Text(QIODevice &device, bool *ok)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    *ok = hash.addData(&device);
    return QString::fromLatin1(hash.result().toHex());
}

bool fileHasName(const QString &path, const QString &trackName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    return md5Text(file, &ok) == trackName && ok;
}

// A folder of the user's own (new ones only: an existing one keeps what its owner chose).
bool makePrivateFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkpath(path) &&
           QFile::setPermissions(path,
                                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void reached(const ImportOptions &options, ImportStep step)
{
    if (options.stepReached)
        options.stepReached(step);
}

QVariant intOrNull(bool valid, qint64 value)
{
    return valid ? QVariant(value) : QVariant();
}

} // namespace

bool isTrackName(const QString &text)
{
    if (text.size() != 32)
        return false;
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

bool FolderImportResult::ok() const
{
    for (const ImportResult &r : files) {
        if (!r.ok())
            return false;
    }
    return true;
}

struct TrackStore::ImportState
{
    ImportResult result;
    bool rowExisted = false;
    bool failed = false;                // the import is rolled back
    std::unique_ptr<PendingCopy> copy; // the copy to place once the import is committed

    // Each failure makes the import fail; the same message twice (a read-only logbook refuses
    // every write alike) is shown once.
    void fail(const StoreMessage &m)
    {
        failed = true;
        note(m);
    }
    void fail(const QString &title, const QString &text) { fail(StoreMessage{title, text}); }
    void fail(const QVector<StoreMessage> &messages)
    {
        for (const StoreMessage &m : messages)
            fail(m);
    }
    // A message for the user that does not stop the import.
    void note(const StoreMessage &m)
    {
        const auto same = [&m](const StoreMessage &o) { return o.title == m.title && o.text == m.text; };
        if (std::none_of(result.messages.cbegin(), result.messages.cend(), same))
            result.messages.append(m);
    }
};

TrackStore::TrackStore() = default;

TrackStore::~TrackStore()
{
    close();
}

void TrackStore::close()
{
    if (m_connectionName.isEmpty())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
}

bool TrackStore::isOpen() const
{
    return m_db.isOpen();
}

QString TrackStore::databaseFileName() const
{
    return QDir(m_basePath).filePath(QStringLiteral("Kestrova/Kestrova.db"));
}

QString TrackStore::trackFolder() const
{
    return QDir(m_basePath).filePath(QStringLiteral("Kestrova/Tracks"));
}

QString TrackStore::trackFileName(const QString &trackName) const
{
    // Names come from the database and from callers; only a hash may become a path, and only
    // below a base folder (never one relative to the working folder).
    if (!isTrackName(trackName) || m_basePath.isEmpty())
        return QString();
    return storedCopyPath(trackFolder(), trackName);
}

StoreMessage TrackStore::queryFailed(const QString &error) const
{
    return {queryFailedTitle(), error};
}

bool TrackStore::exec(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error) const
{
    if (!m_db.isOpen()) {
        *error = userText("No logbook database is open");
        return false;
    }
    query = QSqlQuery(m_db);
    query.setForwardOnly(true);
    if (query.prepare(sql)) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    *error = query.lastError().text();
    return false;
}

bool TrackStore::exec(const QString &sql, const QVariantList &values, QVector<StoreMessage> &messages) const
{
    QSqlQuery query;
    QString error;
    if (exec(query, sql, values, &error))
        return true;
    messages.append(queryFailed(error));
    return false;
}

StoreResult TrackStore::openDatabase(const QString &basePath)
{
    StoreResult result;
    // An empty base would put the logbook in whatever the working folder is.
    if (basePath.isEmpty()) {
        result.messages.append({openFailedTitle(), userText("No logbook folder given")});
        return result;
    }
    // The logbook open now stays open until the new one is: a folder that cannot hold a
    // logbook leaves the store as it was.
    const QString previousBase = m_basePath;
    const QString previousConnection = m_connectionName;
    QSqlDatabase previous = m_db;
    m_connectionName.clear();
    m_db = QSqlDatabase();
    const auto keepPrevious = [&] {
        close();
        // Without one before, the paths keep pointing where the logbook was looked for.
        m_basePath = previousConnection.isEmpty() ? basePath : previousBase;
        m_connectionName = previousConnection;
        m_db = previous;
    };

    m_basePath = basePath;
    QDir().mkpath(QDir(basePath).filePath(QStringLiteral("Kestrova")));

    m_connectionName = QStringLiteral("kestrova-%1").arg(connectionCounter.fetchAndAddRelaxed(1) + 1);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(databaseFileName());
    // Another importer may hold the logbook for a whole import; wait for it rather than fail.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!m_db.open()) {
        result.messages.append({openFailedTitle(), m_db.lastError().text()});
        keepPrevious();
        return result;
    }

    // SQLite opens lazily: a file that is no database only fails on the first statement.
    {
        QSqlQuery probe;
        QString error;
        if (!exec(probe,
                  QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                  {QStringLiteral("files")}, &error) ||
            !probe.next()) {
            result.messages.append({openFailedTitle(), error.isEmpty() ? probe.lastError().text() : error});
            probe = QSqlQuery();
            keepPrevious();
            return result;
        }
    }
    if (!previousConnection.isEmpty()) {
        previous.close();
        previous = QSqlDatabase();
        QSqlDatabase::removeDatabase(previousConnection);
    }
    createSchema(result.messages);
    // The logbook view reads every row on each rebuild; keep a large logbook's pages in memory.
    QVector<StoreMessage> ignored;
    exec(QStringLiteral("PRAGMA cache_size = -16384"), {}, ignored);
    cleanUpInterruptedImports();
    result.changed = true;
    return result;
}

QStringList TrackStore::missingSchema() const
{
    QStringList statements;
    QSqlQuery query;
    QString error;
    QStringList columns;
    if (exec(query, QStringLiteral("PRAGMA table_info(files)"), {}, &error)) {
        while (query.next())
            columns << query.value(1).toString();
    }
    if (columns.isEmpty())
        statements << CreateTable;
    for (const char *column : LaterColumns) {
        const QString definition = QLatin1String(column);
        if (!columns.contains(definition.section(QLatin1Char(' '), 0, 0)))
            statements << QStringLiteral("ALTER TABLE files ADD COLUMN %1").arg(definition);
    }
    if (!exec(query, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"),
              {QStringLiteral("files_file_name")}, &error) ||
        !query.next() || query.value(0).toInt() == 0)
        statements << CreateIndex;
    return statements;
}

void TrackStore::createSchema(QVector<StoreMessage> &messages)
{
    // Nothing is written to a logbook that has it all (it may be read-only).
    if (missingSchema().isEmpty())
        return;
    // One transaction, which waits for any other writer: two programs creating the logbook
    // at once would otherwise both create the table, and one of them fail.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE"), {}, messages))
        return;
    QVector<StoreMessage> failures;
    for (const QString &statement : missingSchema()) {
        // Every operation looks rows up by name; without the index each one scans the table.
        // The index is a help only: a logbook that cannot take it still works.
        QVector<StoreMessage> indexFailures;
        exec(statement, {}, statement == CreateIndex ? indexFailures : failures);
    }
    if (failures.isEmpty() && exec(QStringLiteral("COMMIT"), {}, failures))
        return;
    messages += failures;
    QVector<StoreMessage> ignored;
    exec(QStringLiteral("ROLLBACK"), {}, ignored);
}

bool TrackStore::rowExists(const QString &trackName, QString *error) const
{
    QSqlQuery query;
    error->clear();
    return exec(query, QStringLiteral("SELECT id FROM files WHERE file_name = ?"), {trackName}, error) &&
           query.next();
}

ImportResult TrackStore::importFile(const QString &fileName, const ImportOptions &options)
{
    PreparedImport prepared = prepareImport(fileName, options.pipeline);
    return writeImport(prepared, options);
}

ImportResult TrackStore::writeImport(PreparedImport &prepared, const ImportOptions &options)
{
    ImportState state;
    state.result.fileName = prepared.fileName;
    if (!prepared.refused.isEmpty()) {
        state.fail(importFailedTitle(), prepared.refused);
        return state.result;
    }
    state.result.trackName = prepared.trackName;

    // One short transaction per import: a failed import leaves the logbook as it was.
    QVector<StoreMessage> failures;
    if (!exec(QStringLiteral("BEGIN IMMEDIATE"), {}, failures)) {
        state.fail(failures);
        return state.result;
    }
    startImport(prepared, state, options);
    finishImport(state, options);
    return state.result;
}

bool TrackStore::startImport(PreparedImport &prepared, ImportState &state, const ImportOptions &options)
{
    // The row is looked for again here, where no other import can add or change it.
    QString error;
    state.rowExisted = rowExists(prepared.trackName, &error);
    if (!error.isEmpty()) {
        state.fail(queryFailed(error));
        return false;
    }
    runImport(prepared, state, options);
    return !state.failed;
}

// A file of a batch, kept until its transaction ends: its copy is placed after the commit.
struct TrackStore::BatchEntry
{
    PreparedImport prepared;
    ImportState state;
    bool pending = false; // written and released, waiting for the commit
};

QVector<ImportResult> TrackStore::writeBatch(std::vector<PreparedImport> &batch, const ImportOptions &options)
{
    std::vector<BatchEntry> entries(batch.size());
    QVector<StoreMessage> beginFailure;
    const bool begun = exec(QStringLiteral("BEGIN IMMEDIATE"), {}, beginFailure);
    m_copiesPending.clear();
    for (size_t i = 0; i < batch.size(); ++i) {
        BatchEntry &entry = entries[i];
        entry.prepared = std::move(batch[i]);
        ImportState &state = entry.state;
        state.result.fileName = entry.prepared.fileName;
        if (!entry.prepared.refused.isEmpty()) {
            state.fail(importFailedTitle(), entry.prepared.refused);
            continue;
        }
        state.result.trackName = entry.prepared.trackName;
        if (!begun) {
            state.fail(beginFailure);
            continue;
        }
        QVector<StoreMessage> failures;
        if (!exec(QStringLiteral("SAVEPOINT import"), {}, failures)) {
            state.fail(failures);
            continue;
        }
        if (startImport(entry.prepared, state, options) &&
            exec(QStringLiteral("RELEASE import"), {}, failures)) {
            entry.pending = true;
            if (state.copy)
                m_copiesPending.insert(state.result.trackName);
            continue;
        }
        state.fail(failures);
        // This file only: what the files before it wrote stays.
        QVector<StoreMessage> ignored;
        exec(QStringLiteral("ROLLBACK TO import"), {}, ignored);
        exec(QStringLiteral("RELEASE import"), {}, ignored);
        state.copy.reset();
        state.result.stored = state.rowExisted;
    }
    batch.clear();
    m_copiesPending.clear();

    QVector<StoreMessage> commitFailure;
    const bool committed = begun && exec(QStringLiteral("COMMIT"), {}, commitFailure);
    if (begun && !committed) {
        QVector<StoreMessage> ignored;
        exec(QStringLiteral("ROLLBACK"), {}, ignored);
    }
    QVector<ImportResult> results;
    for (BatchEntry &entry : entries) {
        ImportState &state = entry.state;
        if (entry.pending && committed) {
            state.result.stored = true;
            state.result.committed = true;
            // The folder is synced once for the whole transaction.
            placeCopy(state, options, PendingCopy::FolderSync::ByCaller);
            state.result.description = trackDescription(state.result.trackName);
        } else if (entry.pending) {
            state.fail(commitFailure);
            state.copy.reset();
            // A row this batch found may have been an earlier file's of the same batch.
            QString ignored;
            state.result.stored = rowExists(state.result.trackName, &ignored);
        } else if (!committed && state.result.stored) {
            QString ignored;
            state.result.stored = rowExists(state.result.trackName, &ignored);
        }
        results.append(std::move(state.result));
    }
    if (committed)
        PendingCopy::syncFolder(trackFolder());
    return results;
}

bool TrackStore::execImport(ImportState &state, const QString &sql, const QVariantList &values)
{
    QVector<StoreMessage> failures;
    const bool ok = exec(sql, values, failures);
    state.fail(failures);
    return ok;
}

void TrackStore::runImport(PreparedImport &prepared, ImportState &state, const ImportOptions &options)
{
    const QString &trackName = state.result.trackName;
    state.result.isNew = !(state.rowExisted && options.useDatabase);
    if (state.result.isNew) {
        // A row imported afresh gets an id of its own, not the one of the row it replaces.
        QVariant freshId;
        if (state.rowExisted) {
            QSqlQuery last;
            QString ignored;
            if (exec(last, QStringLiteral("SELECT max(id) FROM files"), {}, &ignored) && last.next())
                freshId = last.value(0).toLongLong() + 1;
            // The old copy is replaced only once the new row is committed (a kill before that
            // must not cost the logbook its copy). One that is not there cannot be deleted:
            // that is said, and the import goes on.
            if (!QFileInfo::exists(trackFileName(trackName)) && !m_copiesPending.contains(trackName))
                state.note({operationFailedTitle(), userText("Couldn't delete track")});
            execImport(state, QStringLiteral("DELETE FROM files WHERE file_name = ?"), {trackName});
        }
        execImport(state, QStringLiteral("INSERT INTO files (id, file_name) VALUES (?, ?)"),
                   {freshId, trackName});
    }
    reached(options, ImportStep::RowWritten);

    QVector<StoreMessage> failures;
    m_importing = true;
    if (state.result.isNew) {
        // The row holds no references: the derivation made beforehand is this one.
        state.result.read = std::move(prepared.read);
        for (const auto &reference : qAsConst(prepared.references))
            failures += writeTrackValue(trackName, reference.first, reference.second).messages;
    } else {
        // A re-import derives with the references the row holds.
        TrackStoreValues values(*this, failures);
        state.result.read = readTrack(prepared.bytes, trackName, true, values, options.pipeline);
    }
    m_importing = false;
    prepared.read = TrackReadResult();
    state.fail(failures);
    if (!state.result.read.error.isEmpty()) {
        // Refused by the reader: nothing of it goes into the logbook.
        state.fail(importFailedTitle(), refusedFile(state.result.fileName, state.result.read.error));
        return;
    }

    state.result.loaded = true;
    if (options.loaded)
        options.loaded(state.result);
    reached(options, ImportStep::TrackRead);

    if (prepareCopy(prepared, state) && state.result.isNew)
        writeMetadata(prepared.metadata, state);
    reached(options, ImportStep::CopyWritten);
}

bool TrackStore::prepareCopy(PreparedImport &prepared, ImportState &state)
{
    const QString &trackName = state.result.trackName;
    const QString finalName = trackFileName(trackName);
    const auto copyFailed = [&state] {
        state.fail(importFailedTitle(), userText("Couldn't copy temporary file"));
        return false;
    };
    // An earlier file of this transaction (the same bytes) places the copy.
    if (m_copiesPending.contains(trackName))
        return true;
    // Copies are named by their content, so one already there with the same hash is this
    // track's copy (kept by an import afresh, left by a logbook that was removed, or by a copy
    // that could not be deleted).
    const QFileInfo existing(finalName);
    if (existing.exists()) {
        if (fileHasName(finalName, trackName))
            return true;
        // The row's copy whose bytes no longer match its name is damaged: this file, which
        // has that name, replaces it. Anything else under the name is not ours to replace.
        if (!state.rowExisted || !existing.isFile() || existing.isSymLink())
            return copyFailed();
    }
    if (prepared.copy && prepared.copy->isWritten()) {
        state.copy = std::move(prepared.copy);
        return true;
    }
    auto copy = std::make_unique<PendingCopy>();
    if (!makePrivateFolder(trackFolder()) || !copy->write(prepared.bytes, trackFolder(), trackName))
        return copyFailed();
    state.copy = std::move(copy);
    return true;
}

void TrackStore::writeMetadata(const TrackMetadata &m, ImportState &state)
{
    execImport(state,
               QStringLiteral(
                   "UPDATE files SET description = ?, start_time = ?, duration = ?, sample_period = ?, "
                   "min_lat = ?, max_lat = ?, min_lon = ?, max_lon = ?, import_time = ? WHERE file_name = ?"),
               {QFileInfo(state.result.fileName).fileName(),
                m.valid && m.start.isValid() ? QVariant(isoUtcText(m.start)) : QVariant(),
                intOrNull(m.valid && m.hasDuration, m.duration), intOrNull(m.valid, m.samplePeriod),
                intOrNull(m.valid, m.minLat), intOrNull(m.valid, m.maxLat), intOrNull(m.valid, m.minLon),
                intOrNull(m.valid, m.maxLon), isoUtcText(QDateTime::currentDateTimeUtc()), state.result.trackName});
}

void TrackStore::finishImport(ImportState &state, const ImportOptions &options)
{
    if (!state.failed && execImport(state, QStringLiteral("COMMIT"), {})) {
        state.result.stored = true;
        state.result.committed = true;
        placeCopy(state, options);
        state.result.description = trackDescription(state.result.trackName);
        return;
    }
    QVector<StoreMessage> ignored; // nothing to add when even the rollback fails
    exec(QStringLiteral("ROLLBACK"), {}, ignored);
    state.copy.reset();
    state.result.stored = state.rowExisted;
    if (state.rowExisted)
        state.result.description = trackDescription(state.result.trackName);
}

void TrackStore::placeCopy(ImportState &state, const ImportOptions &options, PendingCopy::FolderSync sync)
{
    reached(options, ImportStep::Committed);
    // Only now does the new copy take the track's name, replacing the old one; a kill
    // before this leaves the temporary file to the next start-up's clean-up.
    if (state.copy && !state.copy->place(trackFileName(state.result.trackName), sync))
        state.note({importFailedTitle(), userText("Couldn't copy temporary file")});
    state.copy.reset();
    reached(options, ImportStep::CopyPlaced);
}

void TrackStore::cleanUpInterruptedImports()
{
    // A temporary copy is put in place when its row is committed and the copy under the
    // track's name is missing or damaged (killed between the commit and the rename), and is
    // removed otherwise (killed before the commit).
    PendingCopy::cleanUp(trackFolder(), [this](const QString &trackName, const QString &path) {
        QString error;
        const QString finalName = trackFileName(trackName);
        if (finalName.isEmpty() || !rowExists(trackName, &error) || fileHasName(finalName, trackName) ||
            !fileHasName(path, trackName))
            return QString();
        const QFileInfo existing(finalName);
        return !existing.exists() || (existing.isFile() && !existing.isSymLink()) ? finalName : QString();
    });
}

bool TrackStore::removeTrackFile(const QString &trackName)
{
    const QString path = trackFileName(trackName);
    return !path.isEmpty() && QFile::remove(path);
}

FolderImportResult TrackStore::importFolder(const QString &folderName, const ImportOptions &options,
                                            const FolderImportHooks &hooks)
{
    const QStringList files = trackFilesInFolder(folderName);
    FolderImportResult result;
    const auto done = [&](ImportResult &imported) {
        if (hooks.afterFile)
            hooks.afterFile(imported);
        // Outcomes only: the samples of every file would make memory grow with the folder.
        imported.read.track = TrackData();
        result.files.append(std::move(imported));
    };
    std::vector<PreparedImport> batch;
    const auto writePending = [&] {
        if (batch.empty())
            return;
        QVector<ImportResult> written = writeBatch(batch, options);
        for (ImportResult &imported : written)
            done(imported);
    };
    // The readers write the new tracks' copies too, so the writer only renames them.
    const bool staging = isOpen() && !files.isEmpty() && makePrivateFolder(trackFolder());
    ImportReaders readers(files, options.pipeline, options.readers, staging ? trackFolder() : QString());
    for (int i = 0; i < files.size(); ++i) {
        if (hooks.beforeFile && !hooks.beforeFile(i, files.size(), files[i])) {
            result.cancelled = true;
            break;
        }
        PreparedImport prepared = readers.take(i);
        if (options.filesPerCommit <= 1) {
            ImportResult imported = writeImport(prepared, options);
            done(imported);
            continue;
        }
        batch.push_back(std::move(prepared));
        if (int(batch.size()) >= options.filesPerCommit)
            writePending();
    }
    writePending();
    return result;
}

LoadResult TrackStore::loadTrack(const QString &trackName, const PipelineSettings &settings)
{
    LoadResult result;
    const QString path = trackFileName(trackName);
    QFile file(path);
    const QString refused = path.isEmpty() ? QStringLiteral("no track") : InputFile::open(file, InputFile::maxTrackBytes);
    if (!refused.isEmpty()) {
        result.messages.append({importFailedTitle(), couldNotRead(path, refused)});
        return result;
    }
    result.opened = true;
    TrackStoreValues values(*this, result.messages);
    result.read = readTrack(file, trackName, false, values, settings);
    if (!result.read.error.isEmpty())
        result.messages.append({importFailedTitle(), refusedFile(path, result.read.error)});
    return result;
}

TrackValueRead TrackStore::readTrackValue(const QString &trackName, const QString &column) const
{
    TrackValueRead read;
    if (!valueColumns().contains(column)) {
        read.messages.append({queryFailedTitle(), userText("No such column: %1").arg(column)});
        return read;
    }
    QSqlQuery query;
    QString error;
    if (!exec(query, QStringLiteral("SELECT %1 FROM files WHERE file_name = ?").arg(column), {trackName},
              &error)) {
        read.messages.append(queryFailed(error));
        return read;
    }
    if (query.next())
        read.value = query.value(0).toString();
    return read;
}

StoreResult TrackStore::writeTrackValue(const QString &trackName, const QString &column, const QString &value)
{
    if (!valueColumns().contains(column)) {
        StoreResult refused;
        refused.messages.append({queryFailedTitle(), userText("No such column: %1").arg(column)});
        return refused;
    }
    return writeColumn(trackName, column, value);
}

StoreResult TrackStore::writeColumn(const QString &trackName, const QString &column, const QString &value)
{
    // `column` is one of the fixed names; the caller checked it.
    StoreResult result;
    QSqlQuery query;
    QString error;
    if (!exec(query, QStringLiteral("SELECT id FROM files WHERE file_name = ? AND %1 = ?").arg(column),
              {trackName, value}, &error)) {
        result.messages.append(queryFailed(error));
        return result;
    }
    if (query.next())
        return result; // holds that text already: nothing to write, nothing to announce
    if (!exec(query, QStringLiteral("UPDATE files SET %1 = ? WHERE file_name = ?").arg(column),
              {value, trackName}, &error)) {
        result.messages.append(queryFailed(error));
        return result;
    }
    // No row of that name (gone behind the window, or in another logbook): nothing was written.
    if (query.numRowsAffected() == 0) {
        if (!m_importing)
            result.messages.append({operationFailedTitle(), userText("Couldn't find track in the logbook")});
        return result;
    }
    result.changed = true;
    return result;
}

QString TrackStore::trackDescription(const QString &trackName) const
{
    QSqlQuery query;
    QString error;
    if (exec(query, QStringLiteral("SELECT description FROM files WHERE file_name = ?"), {trackName},
             &error) &&
        query.next())
        return query.value(0).toString();
    return QString();
}

StoreResult TrackStore::setTrackDescription(const QString &trackName, const QString &description)
{
    return writeColumn(trackName, QStringLiteral("description"), description);
}

StoreResult TrackStore::deleteTracks(const QStringList &trackNames)
{
    StoreResult result;
    for (const QString &name : trackNames) {
        if (!removeTrackFile(name))
            result.messages.append({operationFailedTitle(), userText("Couldn't delete track")});
        exec(QStringLiteral("DELETE FROM files WHERE file_name = ?"), {name}, result.messages);
    }
    result.changed = true;
    return result;
}

TrackRows TrackStore::findTracks(const QString &searchText) const
{
    TrackRows result;
    const SqlStatement statement = trackSearchStatement(searchText);
    QSqlQuery query;
    QString error;
    if (!exec(query, statement.text, statement.values, &error)) {
        result.messages.append(queryFailed(error));
        return result;
    }
    const int fieldCount = trackFields().size();
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i)
            row.append(query.value(i));
        result.rows.append(row);
    }
    return result;
}
