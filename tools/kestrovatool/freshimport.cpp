#include "tools/kestrovatool/freshimport.h"

#include "track/trackloader.h"
#include "track/trackvaluestore.h"

#include <QCryptographicHash>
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
    result.trackHeader = hasTrackHeader(bytes);
    result.trackName = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    MemoryTrackValueStore values;
    result.read = readTrack(bytes, result.trackName, true, values, settings);
    return result;
}
