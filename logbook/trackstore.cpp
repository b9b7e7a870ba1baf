#include "logbook/trackstore.h"

#include "app/settingskeys.h"
#include "logbook/trackmetadata.h"
#include "logbook/tracksearch.h"
#include "track/isotime.h"
#include "track/trackloader.h"

#include <QAtomicInt>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

const QString ImportFailed = QStringLiteral("Import failed");
const QString QueryFailed = QStringLiteral("Query failed");
const QString OperationFailed = QStringLiteral("Operation failed");
const QString OpenFailed = QStringLiteral("Failed to open database");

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

// Copies what is left of `from` into `to`; false when reading or writing fails.
enum class CopyStatus { Ok, ReadFailed, WriteFailed };
CopyStatus copyRest(QIODevice &from, QIODevice &to)
{
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = from.read(buffer, sizeof buffer);
        if (n < 0)
            return CopyStatus::ReadFailed;
        if (n == 0)
            return CopyStatus::Ok;
        if (to.write(buffer, n) != n)
            return CopyStatus::WriteFailed;
    }
}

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

bool syncToDisk(QFile &file)
{
    if (!file.flush())
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return true;
#endif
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
    return QDir(trackFolder()).filePath(trackName + QStringLiteral(".csv"));
}

StoreMessage TrackStore::queryFailed(const QString &error) const
{
    return {QueryFailed, error};
}

void TrackStore::note(const QString &title, const QString &text) const
{
    m_pending.append({title, text});
}

QVector<StoreMessage> TrackStore::takeMessages()
{
    QVector<StoreMessage> messages;
    messages.swap(m_pending);
    return messages;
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
        result.messages.append({OpenFailed, m_db.lastError().text()});
        close();
        return result;
    }

    // SQLite opens lazily: a file that is no database only fails on the first statement.
    QSqlQuery probe(m_db);
    probe.prepare(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = ?"));
    probe.addBindValue(QStringLiteral("files"));
    if (!probe.exec() || !probe.next()) {
        result.messages.append({OpenFailed, probe.lastError().text()});
        probe = QSqlQuery();
        close();
        return result;
    }
    const bool hasTable = probe.value(0).toInt() > 0;
    probe = QSqlQuery();

    QSqlQuery query(m_db);
    if (!hasTable && !query.exec(CreateTable))
        result.messages.append(queryFailed(query.lastError().text()));
    // Each fails harmlessly when the column exists already.
    for (const char *column : LaterColumns)
        query.exec(QStringLiteral("ALTER TABLE files ADD COLUMN %1").arg(QLatin1String(column)));
    // Every operation looks rows up by name; without an index each one scans the table.
    query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS files_file_name ON files (file_name)"));
    result.changed = true;
    return result;
}

bool TrackStore::rowExists(const QString &trackName, QString *error) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id FROM files WHERE file_name = ?"));
    query.addBindValue(trackName);
    if (!query.exec()) {
        *error = query.lastError().text();
        return false;
    }
    error->clear();
    return query.next();
}

ImportResult TrackStore::importFile(const QString &fileName, const ImportOptions &options)
{
    ImportState state;
    state.result.fileName = fileName;
    const QFileInfo info(fileName);
    if (options.settings)
        options.settings->setValue(Settings::Folder.path, info.absoluteFilePath());

    QTemporaryFile temp;
    if (!temp.open()) {
        state.fail(ImportFailed, QStringLiteral("Couldn't create temporary file"));
        return state.result;
    }
    // Only plain files: a device or a pipe could be read forever.
    QFile source(fileName);
    if (!info.isFile() || !source.open(QIODevice::ReadOnly)) {
        state.fail(ImportFailed, QStringLiteral("Couldn't read file"));
        return state.result;
    }
    const CopyStatus copied = copyRest(source, temp);
    source.close();
    if (copied != CopyStatus::Ok || !temp.flush()) {
        state.fail(ImportFailed, copied == CopyStatus::ReadFailed
                                     ? QStringLiteral("Couldn't read file")
                                     : QStringLiteral("Couldn't create temporary file"));
        return state.result;
    }

    bool hashed = temp.seek(0);
    const QString trackName = md5Text(temp, &hashed);
    if (!hashed) {
        state.fail(ImportFailed, QStringLiteral("Couldn't generate hash"));
        return state.result;
    }
    state.result.trackName = trackName;

    // One transaction per import: a failed import leaves the logbook as it was.
    QSqlQuery begin(m_db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        state.fail(queryFailed(begin.lastError().text()));
        return state.result;
    }
    QString error;
    state.rowExisted = rowExists(trackName, &error);
    if (!error.isEmpty()) {
        state.fail(queryFailed(error));
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        return state.result;
    }

    runImport(temp, state, options);
    finishImport(temp, state);
    return state.result;
}

void TrackStore::runImport(QFile &temp, ImportState &state, const ImportOptions &options)
{
    const QString &trackName = state.result.trackName;
    state.result.isNew = !(state.rowExisted && options.useDatabase);
    if (state.result.isNew) {
        if (state.rowExisted) {
            if (removeTrackFile(trackName))
                state.fileDeleted = true;
            else
                state.fail(OperationFailed, QStringLiteral("Couldn't delete track"));
            QSqlQuery remove(m_db);
            remove.prepare(QStringLiteral("DELETE FROM files WHERE file_name = ?"));
            remove.addBindValue(trackName);
            if (!remove.exec())
                state.fail(queryFailed(remove.lastError().text()));
        }
        QSqlQuery insert(m_db);
        insert.prepare(QStringLiteral("INSERT INTO files (file_name) VALUES (?)"));
        insert.addBindValue(trackName);
        if (!insert.exec())
            state.fail(queryFailed(insert.lastError().text()));
    }

    // The pipeline reads and writes the row's references through this store.
    const QVector<StoreMessage> earlier = takeMessages();
    temp.seek(0);
    state.result.read = readTrack(temp, trackName, true, *this, options.pipeline);
    state.result.messages += takeMessages();
    state.result.loaded = true;
    if (options.loaded)
        options.loaded(state.result);
    state.result.messages += takeMessages();
    m_pending = earlier;

    if (state.result.isNew && placeCopy(temp, state))
        writeMetadata(state);
}

bool TrackStore::placeCopy(QFile &temp, ImportState &state)
{
    const QString finalName = trackFileName(state.result.trackName);
    QDir().mkpath(trackFolder());
    const auto copyFailed = [&state] {
        state.fail(ImportFailed, QStringLiteral("Couldn't copy temporary file"));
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
    // Written in full under a temporary name, then renamed: no half-written copy ever
    // carries a track's name. The rename does not replace an existing file.
    QTemporaryFile part(QDir(trackFolder()).filePath(QStringLiteral(".import-XXXXXX.part")));
    if (!part.open() || !temp.seek(0) || copyRest(temp, part) != CopyStatus::Ok || !syncToDisk(part) ||
        !part.rename(finalName)) {
        copyFailed();
        return false;
    }
    part.setAutoRemove(false);
    state.filePlaced = true;
    return true;
}

void TrackStore::writeMetadata(ImportState &state)
{
    const TrackMetadata m = trackMetadata(state.result.read.track);
    QSqlQuery update(m_db);
    update.prepare(QStringLiteral("UPDATE files SET description = ?, start_time = ?, duration = ?, "
                                  "sample_period = ?, min_lat = ?, max_lat = ?, min_lon = ?, max_lon = ?, "
                                  "import_time = ? WHERE file_name = ?"));
    update.addBindValue(QFileInfo(state.result.fileName).fileName());
    update.addBindValue(m.valid ? QVariant(isoUtcText(m.start)) : QVariant());
    update.addBindValue(intOrNull(m.valid, m.duration));
    update.addBindValue(intOrNull(m.valid, m.samplePeriod));
    update.addBindValue(intOrNull(m.valid, m.minLat));
    update.addBindValue(intOrNull(m.valid, m.maxLat));
    update.addBindValue(intOrNull(m.valid, m.minLon));
    update.addBindValue(intOrNull(m.valid, m.maxLon));
    update.addBindValue(isoUtcText(QDateTime::currentDateTimeUtc()));
    update.addBindValue(state.result.trackName);
    if (!update.exec())
        state.fail(queryFailed(update.lastError().text()));
}

void TrackStore::finishImport(QFile &temp, ImportState &state)
{
    if (state.result.ok()) {
        QSqlQuery commit(m_db);
        if (commit.exec(QStringLiteral("COMMIT"))) {
            state.result.stored = true;
            state.result.description = trackDescription(state.result.trackName);
            return;
        }
        state.fail(queryFailed(commit.lastError().text()));
    }
    QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
    state.result.stored = state.rowExisted;
    if (state.rowExisted) {
        // The earlier row is back; it keeps a copy even when this import removed it.
        if (state.fileDeleted && !state.filePlaced)
            placeCopy(temp, state);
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
    QStringList files;
    QSet<QString> visited;
    collectFolder(folderName, files, visited);
    FolderImportResult result;
    for (int i = 0; i < files.size(); ++i) {
        if (hooks.beforeFile && !hooks.beforeFile(i, files.size(), files[i])) {
            result.cancelled = true;
            break;
        }
        result.files.append(importFile(files[i], options));
        if (hooks.afterFile)
            hooks.afterFile(result.files.last());
    }
    return result;
}

void TrackStore::collectFolder(const QString &folderName, QStringList &files, QSet<QString> &visited) const
{
    // A link back up the tree would otherwise be followed forever.
    const QString canonical = QFileInfo(folderName).canonicalFilePath();
    if (canonical.isEmpty() || visited.contains(canonical))
        return;
    visited.insert(canonical);
    const QDir dir(folderName);
    const QFileInfoList csvFiles = dir.entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
    for (const QFileInfo &f : csvFiles)
        files.append(f.absoluteFilePath());
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &d : folders)
        collectFolder(d.absoluteFilePath(), files, visited);
}

LoadResult TrackStore::loadTrack(const QString &trackName, const PipelineSettings &settings)
{
    LoadResult result;
    const QString path = trackFileName(trackName);
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        result.messages.append({ImportFailed, QStringLiteral("Couldn't read file")});
        return result;
    }
    const QVector<StoreMessage> earlier = takeMessages();
    result.read = readTrack(file, trackName, false, *this, settings);
    result.messages = takeMessages();
    m_pending = earlier;
    return result;
}

QString TrackStore::trackValue(const QString &trackName, const QString &column) const
{
    if (!valueColumns().contains(column)) {
        note(QueryFailed, QStringLiteral("No such column: %1").arg(column));
        return QString();
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM files WHERE file_name = ?").arg(column));
    query.addBindValue(trackName);
    if (!query.exec()) {
        note(QueryFailed, query.lastError().text());
        return QString();
    }
    return query.next() ? query.value(0).toString() : QString();
}

bool TrackStore::setTrackValue(const QString &trackName, const QString &column, const QString &value)
{
    const StoreResult result = writeTrackValue(trackName, column, value);
    m_pending += result.messages;
    return result.ok();
}

StoreResult TrackStore::writeTrackValue(const QString &trackName, const QString &column, const QString &value)
{
    StoreResult result;
    if (!valueColumns().contains(column)) {
        result.messages.append({QueryFailed, QStringLiteral("No such column: %1").arg(column)});
        return result;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id FROM files WHERE file_name = ? AND %1 = ?").arg(column));
    query.addBindValue(trackName);
    query.addBindValue(value);
    if (!query.exec()) {
        result.messages.append(queryFailed(query.lastError().text()));
        return result;
    }
    if (query.next())
        return result;
    query.prepare(QStringLiteral("UPDATE files SET %1 = ? WHERE file_name = ?").arg(column));
    query.addBindValue(value);
    query.addBindValue(trackName);
    if (!query.exec())
        result.messages.append(queryFailed(query.lastError().text()));
    else
        result.changed = true;
    return result;
}

QString TrackStore::trackDescription(const QString &trackName) const
{
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT description FROM files WHERE file_name = ?"));
    query.addBindValue(trackName);
    if (query.exec() && query.next())
        return query.value(0).toString();
    return QString();
}

StoreResult TrackStore::setTrackDescription(const QString &trackName, const QString &description)
{
    StoreResult result;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT id FROM files WHERE file_name = ? AND description = ?"));
    query.addBindValue(trackName);
    query.addBindValue(description);
    if (!query.exec()) {
        result.messages.append(queryFailed(query.lastError().text()));
        return result;
    }
    if (query.next())
        return result;
    query.prepare(QStringLiteral("UPDATE files SET description = ? WHERE file_name = ?"));
    query.addBindValue(description);
    query.addBindValue(trackName);
    if (!query.exec())
        result.messages.append(queryFailed(query.lastError().text()));
    else
        result.changed = true;
    return result;
}

StoreResult TrackStore::deleteTracks(const QStringList &trackNames)
{
    StoreResult result;
    for (const QString &name : trackNames) {
        if (!removeTrackFile(name))
            result.messages.append({OperationFailed, QStringLiteral("Couldn't delete track")});
        QSqlQuery query(m_db);
        query.prepare(QStringLiteral("DELETE FROM files WHERE file_name = ?"));
        query.addBindValue(name);
        if (!query.exec())
            result.messages.append(queryFailed(query.lastError().text()));
    }
    result.changed = true;
    return result;
}

TrackRows TrackStore::findTracks(const QString &searchText) const
{
    TrackRows result;
    const SqlStatement statement = trackSearchStatement(searchText);
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.prepare(statement.text)) {
        result.messages.append(queryFailed(query.lastError().text()));
        return result;
    }
    for (const QVariant &value : statement.values)
        query.addBindValue(value);
    if (!query.exec()) {
        result.messages.append(queryFailed(query.lastError().text()));
        return result;
    }
    const int fieldCount = trackFields().size();
    while (query.next()) {
        QVariantList row;
        row.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i)
            row.append(query.value(i));
        result.rows.append(row);
    }
    return result;
}
