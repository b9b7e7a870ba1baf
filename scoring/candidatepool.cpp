#include "scoring/candidatepool.h"

#include <chrono>

namespace {

// A hint to the processor that this is a wait loop.
inline void pause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

CandidatePool::CandidatePool(int threads)
{
    for (int t = 1; t < threads; ++t)
        m_workers.emplace_back([this, t] { work(t); });
}

CandidatePool::~CandidatePool()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closing = true;
    }
    m_start.notify_all();
    for (std::thread &worker : m_workers)
        worker.join();
}

void CandidatePool::run(int jobs, const std::function<void(int index, int thread)> &job,
                        const std::function<bool(int count)> &finished)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_job = &job;
    m_jobs = jobs;
    m_next = 0;
    m_finished = 0;
    m_stopped = false;
    m_busy = int(m_workers.size());
    ++m_round;
    lock.unlock();
    m_start.notify_all();

    int reported = 0;
    const auto report = [&] {
        // Called with the lock held; the hook runs without it.
        if (m_finished == reported || m_stopped)
            return;
        reported = m_finished;
        lock.unlock();
        const bool more = finished(reported);
        lock.lock();
        if (!more)
            m_stopped = true;
    };
    lock.lock();
    while (!m_stopped && m_next < m_jobs) {
        const int index = m_next++;
        lock.unlock();
        job(index, 0);
        lock.lock();
        ++m_finished;
        report();
    }
    for (;;) {
        report();
        if (m_busy == 0 && (m_stopped || m_finished == reported))
            break;
        m_change.wait(lock, [&] { return m_busy == 0 || (!m_stopped && m_finished != reported); });
    }
    m_job = nullptr;
}

void CandidatePool::work(int thread)
{
    long seen = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        // Rounds follow each other within microseconds while a search runs: watch for the
        // next one for a while before sleeping, as waking a sleeping thread takes longer. After
        // the first few microseconds the watch yields, so that a busy machine's other work
        // (or this pool's busy threads) can have the processor.
        lock.unlock();
        const auto start = std::chrono::steady_clock::now();
        for (int spin = 1; m_round.load() == seen && !m_closing.load(); ++spin) {
            if (spin % 64 == 0) {
                const auto waited = std::chrono::steady_clock::now() - start;
                if (waited > std::chrono::milliseconds(1))
                    break;
                if (waited > std::chrono::microseconds(50))
                    std::this_thread::yield();
            }
            pause();
        }
        lock.lock();
        m_start.wait(lock, [&] { return m_closing || m_round != seen; });
        if (m_closing)
            return;
        seen = m_round;
        while (!m_stopped && m_next < m_jobs) {
            const int index = m_next++;
            lock.unlock();
            (*m_job)(index, thread);
            lock.lock();
            ++m_finished;
            m_change.notify_one();
        }
        --m_busy;
        m_change.notify_one();
    }
}
