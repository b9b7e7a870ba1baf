/*
 * Prepares files on a thread pool and hands them out in order. take() queues jobs some way past
 * the file asked for, then waits for that file's slot; a job fills its slot and sets the ready
 * flag under m_mutex, then wakes the taker. With one reader, take() prepares the file itself and
 * the pool stays idle.
 */
#include "logbook/importreaders.h"

#include "track/parallelchunks.h"

#include <QRunnable>

#include <algorithm>

namespace {

// With several readers the cores have a file each; one file is not split over them too.
PipelineSettings perFile(PipelineSettings settings, int readers)
{
    if (readers > 1)
        settings.threads = 1;
    return settings;
}

} // namespace

ImportReaders::ImportReaders(const QStringList &files, const PipelineSettings &settings, int readers,
                             const QString &trackFolder)
    : m_files(files), m_settings(perFile(settings, workerThreads(readers))), m_trackFolder(trackFolder),
      m_readers(workerThreads(readers)), m_ahead(2 * m_readers), m_prepared(size_t(files.size())),
      m_ready(size_t(files.size()), 0)
{
    m_pool.setMaxThreadCount(m_readers);
}

ImportReaders::~ImportReaders()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    // Jobs use this object's members, so they must end first; those still queued see m_stopping
    // and return at once.
    m_pool.waitForDone();
}

void ImportReaders::startUpTo(int index)
{
    for (; m_started <= index && m_started < m_files.size(); ++m_started) {
        const int i = m_started;
        m_pool.start(QRunnable::create([this, i] {
            {
                const std::lock_guard<std::mutex> lock(m_mutex);
                if (m_stopping)
                    return;
            }
            // Done without the lock, so that files are prepared in parallel.
            PreparedImport prepared = prepareImport(m_files[i], m_settings, m_trackFolder);
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_prepared[size_t(i)] = std::move(prepared);
            m_ready[size_t(i)] = 1;
            m_readyChanged.notify_all();
        }));
    }
}

PreparedImport ImportReaders::take(int index)
{
    if (m_readers == 1)
        return prepareImport(m_files[index], m_settings, m_trackFolder);
    // With 4 readers m_ahead is 8: take(0) queues files 0 to 8, and each later call one more until
    // the list ends.
    startUpTo(std::min(index + m_ahead, int(m_files.size()) - 1));
    std::unique_lock<std::mutex> lock(m_mutex);
    m_readyChanged.wait(lock, [&] { return m_ready[size_t(index)] != 0; });
    PreparedImport prepared = std::move(m_prepared[size_t(index)]);
    m_prepared[size_t(index)] = PreparedImport();
    return prepared;
}
