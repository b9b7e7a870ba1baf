#include "track/parallelchunks.h"

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

#ifdef Q_OS_LINUX
#include <sched.h>
#endif

namespace {

// The pipeline's own pool, apart from the global one that other long work may fill.
QThreadPool &chunkPool()
{
    static QThreadPool pool; // one thread per core
    return pool;
}

// One forEachTask call. Every thread, the caller's included, claims task after task until
// none is left; a pool thread that starts late finds nothing to do and leaves. Shared, so that
// such a late thread never reads a finished call's state.
struct TaskJob
{
    int tasks = 0;
    const std::function<void(int)> *work = nullptr;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;

    void run()
    {
        for (int task = next.fetch_add(1); task < tasks; task = next.fetch_add(1)) {
            (*work)(task);
            if (done.fetch_add(1) + 1 == tasks) {
                const std::lock_guard<std::mutex> lock(mutex);
                finished.notify_all();
            }
        }
    }
};

} // namespace

namespace {

// The cores this process may run on (fewer than the machine's under taskset or a container's
// limit).
int usableCores()
{
#ifdef Q_OS_LINUX
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
#endif
    return std::max(1, QThread::idealThreadCount());
}

} // namespace

int workerThreads(int requested)
{
    // Asked once: the C library reads the count of cores from a file at every call.
    static const int cores = usableCores();
    return requested > 0 ? requested : cores;
}

int chunkCount(int count, int threads, int minChunk)
{
    constexpr int ChunksPerThread = 4;
    const int n = workerThreads(threads);
    if (n == 1 || count < MinParallelCount)
        return 1;
    return std::max(1, std::min(n * ChunksPerThread, count / std::max(1, minChunk)));
}

void forEachTask(int tasks, int threads, const std::function<void(int task)> &work)
{
    const int helpers = std::min(workerThreads(threads), tasks) - 1;
    if (helpers <= 0) {
        for (int task = 0; task < tasks; ++task)
            work(task);
        return;
    }
    const auto job = std::make_shared<TaskJob>();
    job->tasks = tasks;
    job->work = &work;
    QThreadPool &pool = chunkPool();
    for (int i = 0; i < helpers; ++i)
        pool.start(QRunnable::create([job] { job->run(); }));
    job->run();
    std::unique_lock<std::mutex> lock(job->mutex);
    job->finished.wait(lock, [&job] { return job->done.load() == job->tasks; });
}

void forEachChunk(int count, int threads, const std::function<void(int chunk, int begin, int end)> &work,
                  int minChunk)
{
    if (count <= 0)
        return;
    const int chunks = chunkCount(count, threads, minChunk);
    // Equal shares, the first ones one larger when count does not divide evenly.
    const int base = count / chunks, extra = count % chunks;
    forEachTask(chunks, threads, [&](int c) {
        const int begin = c * base + std::min(c, extra);
        work(c, begin, begin + base + (c < extra ? 1 : 0));
    });
}
