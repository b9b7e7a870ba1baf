#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

// For readers that take a file name: a folder of this process's own under the system's
// temporary folder, removed at exit, and a file in it rewritten with each input.
QString fuzzFolder();
// Writes the bytes to `name` in fuzzFolder() and returns the file's path.
QString writeFuzzFile(const QString &name, const uint8_t *data, size_t size);
