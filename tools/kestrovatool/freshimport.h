#pragma once

#include "track/pipelinesettings.h"
#include "track/trackreader.h"

#include <QString>

// A track file read as a fresh import into the logbook would read it: named by the MD5 digest
// of its content, with nothing stored for it before, the store flag set (into a store that the
// caller does not keep), and the whole derived-quantity pipeline run with the given settings.
struct FreshImport
{
    QString error; // empty on success: the file could not be opened or read
    // The first line names a receiver's column (hasTrackHeader); the logbook's import refuses
    // a file without one.
    bool trackHeader = false;
    QString trackName;
    TrackReadResult read;
};

FreshImport readFreshImport(const QString &path, const PipelineSettings &settings);
