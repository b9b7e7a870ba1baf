#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A fixed set of threads, the calling one among them, that run the jobs of one round at a time:
// the optimiser's candidates of one generation. Jobs are handed out in order to whichever thread
// is free; the calling thread hears of every finished job, so it can report progress and stop
// the round.
class CandidatePool
{
public:
    // threads >= 1: threads - 1 workers are started, the caller of run() is the last one.
    explicit CandidatePool(int threads);
    ~CandidatePool();
    CandidatePool(const CandidatePool &) = delete;
    CandidatePool &operator=(const CandidatePool &) = delete;

    int threads() const { return int(m_workers.size()) + 1; }

    // Runs job(index, thread) for every index from 0 to jobs - 1, thread (0 .. threads() - 1)
    // naming the thread for its scratch space. Whenever jobs have finished, finished(count) is
    // called on the calling thread; when it returns false no further job starts. Returns once
    // no job is running: with every job done unless finished returned false.
    void run(int jobs, const std::function<void(int index, int thread)> &job,
             const std::function<bool(int count)> &finished);

private:
    void work(int thread);
    // Takes and runs jobs of the current round until none is left or the round is stopped.
    void runJobs(int thread);

    std::vector<std::thread> m_workers;
    std::mutex m_mutex;
    std::condition_variable m_start;  // a round began, or the pool closes
    std::condition_variable m_change; // a job finished, or a worker left the round
    // The current round, guarded by m_mutex.
    const std::function<void(int, int)> *m_job = nullptr;
    std::atomic<long> m_round{0}; // also read without the lock by workers waiting for the next
    std::atomic<bool> m_closing{false};
    int m_jobs = 0;
    int m_next = 0;     // the next job to hand out
    int m_finished = 0; // jobs done
    int m_busy = 0;     // workers inside the round
    bool m_stopped = false;
};
