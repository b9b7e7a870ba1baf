#include "logbook/preparedimport.h"

#include "logbook/filemessages.h"
#include "track/inputfile.h"
#include "track/trackloader.h"
#include "track/trackpipeline.h"
#include "track/trackvaluestore.h"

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
    // Only regular files of a bounded size: a device or a pipe could be read for ever.
    InputFile::Contents contents = InputFile::read(fileName, InputFile::maxTrackBytes);
    if (!contents.ok()) {
        prepared.refused = couldNotRead(fileName, contents.error);
        return prepared;
    }
    prepared.bytes = std::move(contents.bytes);
    // A file that names none of the receiver's columns is no track log: it would be read as a
    // track at 0 degrees, 0 degrees in 1970.
    if (!hasTrackHeader(prepared.bytes)) {
        prepared.refused = notATrackLog(fileName);
        prepared.bytes.clear();
        return prepared;
    }
    NamedTrackSamples named = readNamedTrackSamples(prepared.bytes, settings.threads);
    prepared.trackName = named.trackName;
    prepared.read = std::move(named.read);
    if (!prepared.read.error.isEmpty()) {
        prepared.refused = refusedFile(fileName, prepared.read.error);
        prepared.bytes.clear();
        return prepared;
    }
    PendingReferences references(prepared.references);
    runPipeline(prepared.read.track, prepared.trackName, true, references, settings);
    prepared.metadata = trackMetadata(prepared.read.track);
    if (!trackFolder.isEmpty() && !QFileInfo::exists(storedCopyPath(trackFolder, prepared.trackName))) {
        prepared.copy = std::make_unique<PendingCopy>();
        if (!prepared.copy->write(prepared.bytes, trackFolder, prepared.trackName))
            prepared.copy.reset(); // the writer tries again and reports it
    }
    return prepared;
}
