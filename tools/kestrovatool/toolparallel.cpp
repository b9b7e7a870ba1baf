/*
 * Counts the CPUs the process may use and spreads indexed work over threads while the results are
 * handed on in index order. Workers draw indices from a shared counter and mark each finished item
 * in a ready list; the calling thread waits for the items one after another. With one thread, work
 * and done simply alternate.
 */
#include "tools/kestrovatool/toolparallel.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

int usableCpuCount()
{
    // The mask may be larger than the default cpu_set_t on big machines: grow until it fits.
    for (int cpus = 1024; cpus <= (1 << 20); cpus *= 2) {
        cpu_set_t *set = CPU_ALLOC(cpus);
        if (!set)
            break;
        const size_t size = CPU_ALLOC_SIZE(cpus);
        CPU_ZERO_S(size, set);
        const int status = sched_getaffinity(0, size, set);
        const int count = status == 0 ? CPU_COUNT_S(size, set) : 0;
        // errno is read before CPU_FREE can change it. EINVAL means the mask is too small, so the
        // next pass doubles it.
        const bool tooSmall = status != 0 && errno == EINVAL;
        CPU_FREE(set);
        if (status == 0)
            return std::max(count, 1);
        if (!tooSmall)
            break;
    }
    // hardware_concurrency may give 0 when the number is unknown.
    return std::max(int(std::thread::hardware_concurrency()), 1);
}

void runInOrder(int count, int threads, const std::function<void(int)> &work,
                const std::function<void(int)> &done)
{
    if (count <= 0)
        return;
    threads = std::clamp(threads, 1, count);
    if (threads == 1) {
        for (int i = 0; i < count; ++i) {
            work(i);
            done(i);
        }
        return;
    }

    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<char> ready(size_t(count), 0);
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            for (int i = next++; i < count; i = next++) {
                work(i);
                {
                    // Set under the mutex, or the caller could check the flag, miss the wake-up
                    // and sleep on.
                    const std::lock_guard<std::mutex> lock(mutex);
                    ready[size_t(i)] = 1;
                }
                finished.notify_one();
            }
        });
    }
    for (int i = 0; i < count; ++i) {
        {
            std::unique_lock<std::mutex> lock(mutex);
            finished.wait(lock, [&] { return ready[size_t(i)] != 0; });
        }
        // Called without the lock, so slow output does not hold up the workers.
        done(i);
    }
    for (std::thread &t : pool)
        t.join();
}
