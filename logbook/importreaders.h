#pragma once

#include "logbook/preparedimport.h"

#include <QStringList>
#include <QThreadPool>

#include <condition_variable>
#include <mutex>
#include <vector>

// The readers of a folder import: a small pool prepares the files (prepareImport) a few ahead
// of the one thread that writes them into the logbook, which takes them in order. At most a
// few files are held at a time, however many the folder has. With one reader the files are
// prepared on the taking thread, one by one.
class ImportReaders
{
public:
    // The readers stage the copies of new tracks in trackFolder (none when it is empty).
    ImportReaders(const QStringList &files, const PipelineSettings &settings, int readers,
                  const QString &trackFolder = QString());
    // Files not taken yet are not read any more; the ones being read are waited for.
    ~ImportReaders();
    ImportReaders(const ImportReaders &) = delete;
    ImportReaders &operator=(const ImportReaders &) = delete;

    // The prepared file at index, which counts up from 0 by one each call.
    PreparedImport take(int index);

private:
    void startUpTo(int index);

    const QStringList m_files;
    const PipelineSettings m_settings;
    const QString m_trackFolder;
    const int m_readers;
    const int m_ahead; // files prepared or being prepared beyond the one being taken
    int m_started = 0;
    std::vector<PreparedImport> m_prepared;
    std::vector<char> m_ready;
    bool m_stopping = false;
    std::mutex m_mutex;
    std::condition_variable m_readyChanged;
    QThreadPool m_pool;
};
