/*
 * Gives fuzz input to code that reads by path: each input overwrites a named file in one temporary
 * folder that all calls share.
 */
#include "fuzz/fuzzfile.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort(); // nothing can be fuzzed without it; fail loudly rather than pass
    return dir;
}

} // namespace

QString fuzzFolder()
{
    return folder().path();
}

QString writeFuzzFile(const QString &name, const uint8_t *data, size_t size)
{
    const QString path = folder().filePath(name);
    QFile file(path);
    // Truncate drops the tail of a longer earlier input.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char *>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}
