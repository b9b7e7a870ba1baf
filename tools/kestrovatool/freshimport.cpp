/*
 * Turns a file path into a result holding either an error text or a parsed track that has been
 * through the pipeline. Reading, the header check, parsing and the pipeline run in that order, and
 * a failed read or parse returns before the pipeline starts.
 */
#include "tools/kestrovatool/freshimport.h"

#include "track/inputfile.h"
#include "track/trackloader.h"
#include "track/trackpipeline.h"
#include "track/trackvaluestore.h"


FreshImport readFreshImport(const QString &path, const PipelineSettings &settings)
{
    FreshImport result;
    const InputFile::Contents contents = InputFile::read(path, InputFile::maxTrackBytes);
    if (!contents.ok()) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, contents.error);
        return result;
    }
    const QByteArray &bytes = contents.bytes;
    // Set before parsing, so the flag is valid even when the parse fails below.
    result.trackHeader = hasTrackHeader(bytes);
    NamedTrackSamples named = readNamedTrackSamples(bytes, settings.threads);
    result.trackName = named.trackName;
    result.read = std::move(named.read);
    if (!result.read.error.isEmpty()) {
        result.error = QStringLiteral("cannot read %1: %2").arg(path, result.read.error);
        return result;
    }
    MemoryTrackValueStore values;
    runPipeline(result.read.track, result.trackName, true, values, settings);
    return result;
}
