#include "tools/kestrovatool/freshimport.h"

#include "track/trackloader.h"
#include "track/trackpipeline.h"
#include "track/trackvaluestore.h"

#include <QFile>

FreshImport readFreshImport(const QString &path, const PipelineSettings &settings)
{
    FreshImport result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return result;
    }
    NamedTrackSamples named = readNamedTrackSamples(bytes, settings.threads);
    result.trackName = named.trackName;
    result.read = std::move(named.read);
    MemoryTrackValueStore values;
    runPipeline(result.read.track, result.trackName, true, values, settings);
    return result;
}
