#include "logbook/trackstore.h"

#include "logbook/importreaders.h"
#include "logbook/trackfolder.h"
#include "logbook/trackmetadata.h"
#include "logbook/tracksearch.h"
#include "logbook/trackstorevalues.h"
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
    "CREATE TABLE files (id integer primary key, file_name text, description text, start_time text, "
    "duration integer, sample_period integer, min_lat integer, max_lat integer, min_lon integer, "
    "max_lon integer, import_time text)");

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
    bool fileDeleted = false; // the old copy was removed for an import afresh
    bool filePlaced = false;  // this import placed the copy

    void fail(const QString &title, const QString &text) { result.messages.append({title, text}); }
    void fail(const StoreMessage &m) { result.messages.append(m); }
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
    // Names come from the database and from callers; only a hash may become a path.
    if (!isTrackName(trackName))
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
    close();
    m_basePath = basePath;
    QDir().mkpath(QDir(basePath).filePath(QStringLiteral("Kestrova")));

    m_connectionName = QStringLiteral("kestrova-%1").arg(connectionCounter.fetchAndAddRelaxed(1) + 1);
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(databaseFileName());
    if (!m_db.open()) {
        result.messages.append({openFailedTitle(), m_db.lastError().text()});
        close();
        return result;
    }

    // SQLite opens lazily: a file that is no database only fails on the first statement.
    bool hasTable = false;
    {
        QSqlQuery probe;
        QString error;
        if (!exec(probe,
                  QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"),
                  {QStringLiteral("files")}, &error) ||
            !probe.next()) {
            result.messages.append({openFailedTitle(), error.isEmpty() ? probe.lastError().text() : error});
            probe = QSqlQuery();
            close();
            return result;
        }
        hasTable = probe.value(0).toInt() > 0;
    }
    if (!hasTable)
        exec(CreateTable, {}, result.messages);
    // Each fails harmlessly when the column exists already.
    QVector<StoreMessage> ignored;
    for (const char *column : LaterColumns)
        exec(QStringLiteral("ALTER TABLE files ADD COLUMN %1").arg(QLatin1String(column)), {}, ignored);
    // The logbook view reads every row on each rebuild; keep a large logbook's pages in memory.
    exec(QStringLiteral("PRAGMA cache_size = -16384"), {}, ignored);
    // Every operation looks rows up by name; without an index each one scans the table.
    exec(QStringLiteral("CREATE INDEX IF NOT EXISTS files_file_name ON files (file_name)"), {}, ignored);
    result.changed = true;
    return result;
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
    if (prepared.readFailed) {
        state.fail(importFailedTitle(), userText("Couldn't read file"));
        return state.result;
    }
    state.result.trackName = prepared.trackName;

    // One short transaction per import: a failed import leaves the logbook as it was.
    if (!exec(QStringLiteral("BEGIN IMMEDIATE"), {}, state.result.messages))
        return state.result;
    if (!startImport(prepared, state, options)) {
        exec(QStringLiteral("ROLLBACK"), {}, state.result.messages);
        return state.result;
    }
    finishImport(prepared, state);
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
    return true;
}

// A file of a batch, kept until its transaction ends: a rollback of the whole may have to
// put its copies back.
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
    for (size_t i = 0; i < batch.size(); ++i) {
        BatchEntry &entry = entries[i];
        entry.prepared = std::move(batch[i]);
        ImportState &state = entry.state;
        state.result.fileName = entry.prepared.fileName;
        if (entry.prepared.readFailed) {
            state.fail(importFailedTitle(), userText("Couldn't read file"));
            continue;
        }
        state.result.trackName = entry.prepared.trackName;
        if (!begun) {
            state.result.messages += beginFailure;
            continue;
        }
        if (!exec(QStringLiteral("SAVEPOINT import"), {}, state.result.messages))
            continue;
        const bool started = startImport(entry.prepared, state, options);
        if (started && state.result.ok()) {
            entry.pending = exec(QStringLiteral("RELEASE import"), {}, state.result.messages);
            continue;
        }
        // This file only: what the files before it wrote stays.
        QVector<StoreMessage> ignored;
        exec(QStringLiteral("ROLLBACK TO import"), {}, ignored);
        exec(QStringLiteral("RELEASE import"), {}, ignored);
        if (started)
            undoImport(entry.prepared, state);
    }
    batch.clear();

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
            state.result.description = trackDescription(state.result.trackName);
        } else if (entry.pending) {
            state.result.messages += commitFailure;
            // A row this batch found may have been an earlier file's of the same batch.
            QString ignored;
            state.rowExisted = rowExists(state.result.trackName, &ignored);
            undoImport(entry.prepared, state);
        } else if (!committed && state.result.stored) {
            QString ignored;
            state.result.stored = rowExists(state.result.trackName, &ignored);
        }
        results.append(std::move(state.result));
    }
    return results;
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
            if (removeTrackFile(trackName))
                state.fileDeleted = true;
            else
                state.fail(operationFailedTitle(), userText("Couldn't delete track"));
            exec(QStringLiteral("DELETE FROM files WHERE file_name = ?"), {trackName}, state.result.messages);
        }
        exec(QStringLiteral("INSERT INTO files (id, file_name) VALUES (?, ?)"), {freshId, trackName},
             state.result.messages);
        // The row holds no references: the derivation made beforehand is this one.
        state.result.read = std::move(prepared.read);
        for (const auto &reference : qAsConst(prepared.references))
            state.result.messages += writeTrackValue(trackName, reference.first, reference.second).messages;
    } else {
        // A re-import derives with the references the row holds.
        TrackStoreValues values(*this, state.result.messages);
        state.result.read = readTrack(prepared.bytes, trackName, true, values, options.pipeline);
    }
    prepared.read = TrackReadResult();

    state.result.loaded = true;
    if (options.loaded)
        options.loaded(state.result);

    if (state.result.isNew) {
        if (placeCopy(prepared.bytes, state, prepared.staged.get()))
            writeMetadata(prepared.metadata, state);
    } else if (!QFileInfo::exists(trackFileName(trackName))) {
        // The row's copy went missing behind our back; this file is that track (same digest),
        // so importing it again makes the copy anew.
        placeCopy(prepared.bytes, state, prepared.staged.get());
    }
}

bool TrackStore::placeCopy(const QByteArray &bytes, ImportState &state, StagedCopy *staged)
{
    const QString finalName = trackFileName(state.result.trackName);
    QDir().mkpath(trackFolder());
    const auto copyFailed = [&state] {
        state.fail(importFailedTitle(), userText("Couldn't copy temporary file"));
    };

    // Copies are named by their content, so one already there with the same hash is this
    // track's copy (left by a logbook that was removed, or by a copy that could not be
    // deleted). Anything else under that name is not ours to replace.
    if (QFileInfo::exists(finalName)) {
        if (fileHasName(finalName, state.result.trackName))
            return true;
        copyFailed();
        return false;
    }
    std::unique_ptr<StagedCopy> own;
    if (!staged) {
        own = std::make_unique<StagedCopy>(trackFolder(), bytes);
        staged = own.get();
    }
    if (!staged->placeAs(finalName)) {
        copyFailed();
        return false;
    }
    // Temporary files are private; a stored copy is an ordinary file.
    QFile::setPermissions(finalName, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ReadOther);
    state.filePlaced = true;
    return true;
}

void TrackStore::writeMetadata(const TrackMetadata &m, ImportState &state)
{
    exec(QStringLiteral(
             "UPDATE files SET description = ?, start_time = ?, duration = ?, sample_period = ?, "
             "min_lat = ?, max_lat = ?, min_lon = ?, max_lon = ?, import_time = ? WHERE file_name = ?"),
         {QFileInfo(state.result.fileName).fileName(), m.valid ? QVariant(isoUtcText(m.start)) : QVariant(),
          intOrNull(m.valid, m.duration), intOrNull(m.valid, m.samplePeriod), intOrNull(m.valid, m.minLat),
          intOrNull(m.valid, m.maxLat), intOrNull(m.valid, m.minLon), intOrNull(m.valid, m.maxLon),
          isoUtcText(QDateTime::currentDateTimeUtc()), state.result.trackName},
         state.result.messages);
}

void TrackStore::finishImport(const PreparedImport &prepared, ImportState &state)
{
    if (state.result.ok() && exec(QStringLiteral("COMMIT"), {}, state.result.messages)) {
        state.result.stored = true;
        state.result.description = trackDescription(state.result.trackName);
        return;
    }
    QVector<StoreMessage> ignored; // nothing to add when even the rollback fails
    exec(QStringLiteral("ROLLBACK"), {}, ignored);
    undoImport(prepared, state);
}

void TrackStore::undoImport(const PreparedImport &prepared, ImportState &state)
{
    state.result.stored = state.rowExisted;
    if (state.rowExisted) {
        // The earlier row is back; it keeps a copy even when this import removed it.
        if (state.fileDeleted && !state.filePlaced)
            placeCopy(prepared.bytes, state);
        state.result.description = trackDescription(state.result.trackName);
    } else if (state.filePlaced) {
        removeTrackFile(state.result.trackName);
    }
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
    const bool staging = isOpen() && !files.isEmpty() && QDir().mkpath(trackFolder());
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
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        result.messages.append({importFailedTitle(), userText("Couldn't read file")});
        return result;
    }
    result.opened = true;
    TrackStoreValues values(*this, result.messages);
    result.read = readTrack(file, trackName, false, values, settings);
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
    result.changed = exec(QStringLiteral("UPDATE files SET %1 = ? WHERE file_name = ?").arg(column),
                          {value, trackName}, result.messages);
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
