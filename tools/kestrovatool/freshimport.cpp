#include "tools/kestrovatool/freshimport.h"

#include "track/inputfile.h"
#include "track/trackloader.h"
#include "track/trackvaluestore.h"

#include <QCryptographicHash>

FreshImport readFreshImport(const QString &path, const PipelineSettings &settings)
{
    FreshImport result;
    const InputFile::Contents contents = InputFile::read(path, InputFile::maxTrackBytes);
    if (!contents.ok()) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, contents.error);
        return result;
    }
    const QByteArray &bytes = contents.bytes;
    result.trackHeader = hasTrackHeader(bytes);
    result.trackName = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
    MemoryTrackValueStore values;
    result.read = readTrack(bytes, result.trackName, true, values, settings);
    if (!result.read.error.isEmpty())
        result.error = QStringLiteral("cannot read %1: %2").arg(path, result.read.error);
    return result;
}
