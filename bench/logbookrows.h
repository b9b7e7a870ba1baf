#pragma once

class TrackStore;

// Writes `count` full rows straight into an open logbook, in one transaction: distinct track
// names, descriptions "Jump N at the dropzone.csv", every column set. For the benchmarks that
// need a large logbook without importing thousands of files. Returns false on a failed insert.
bool insertLogbookRows(TrackStore &store, int count);
