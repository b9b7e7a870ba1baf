#include "logbook/preparedimport.h"

#include "track/trackloader.h"
#include "track/trackpipeline.h"
#include "track/trackvaluestore.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The per-track values of one derivation, written nowhere yet. Reads see earlier writes, as
// the logbook's row would.
class PendingReferences : public TrackValueStore
{
public:
    explicit PendingReferences(QVector<QPair<QString, QString>> &writes) : m_writes(writes) {}

    QString trackValue(const QString &, const QString &column) const override
    {
        for (int i = m_writes.size() - 1; i >= 0; --i) {
            if (m_writes[i].first == column)
                return m_writes[i].second;
        }
        return QString();
    }
    bool setTrackValue(const QString &, const QString &column, const QString &value) override
    {
        m_writes.append({column, value});
        return true;
    }

private:
    QVector<QPair<QString, QString>> &m_writes;
};

} // namespace

PreparedImport prepareImport(const QString &fileName, const PipelineSettings &settings,
                             const QString &trackFolder)
{
    PreparedImport prepared;
    prepared.fileName = fileName;
    // Only plain files: a device or a pipe could be read forever.
    QFile source(fileName);
    if (!QFileInfo(fileName).isFile() || !source.open(QIODevice::ReadOnly)) {
        prepared.readFailed = true;
        return prepared;
    }
    prepared.bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        prepared.readFailed = true;
        prepared.bytes.clear();
        return prepared;
    }
    NamedTrackSamples named = readNamedTrackSamples(prepared.bytes, settings.threads);
    prepared.trackName = named.trackName;
    prepared.read = std::move(named.read);
    PendingReferences references(prepared.references);
    runPipeline(prepared.read.track, prepared.trackName, true, references, settings);
    prepared.metadata = trackMetadata(prepared.read.track);
    if (!trackFolder.isEmpty() && !QFileInfo::exists(storedCopyPath(trackFolder, prepared.trackName))) {
        prepared.staged = std::make_unique<StagedCopy>(trackFolder, prepared.bytes);
        if (!prepared.staged->isValid())
            prepared.staged.reset(); // the writer tries again and reports it
    }
    return prepared;
}
