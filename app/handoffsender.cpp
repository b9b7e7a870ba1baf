#include "app/handoffsender.h"

#include "app/handoffblock.h"
#include "app/handoffsemaphore.h"

#include <QDeadlineTimer>
#include <QSharedMemory>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <thread>

// The sender's side of the hand-off: acquire "Free", lock the block, write the name and a
// NUL byte, unlock, release "Used". Two things make a bounded sender more than that:
//
// - The acquire of Free is Reversible (SEM_UNDO) until the name is committed, so a sender
//   that gives up, crashes or is killed while waiting or writing returns the unit when it
//   ends; at the commit it becomes lasting together with the release of Used, so the
//   hand-over survives the sender (see handoffsemaphore.h for why Qt's own semaphore
//   cannot do this).
// - QSharedMemory's attach, lock and detach wait without a time limit, so the block is
//   written on a helper thread. If the helper does not finish in time the sender gives up;
//   should the helper get the lock later, it sees that it was abandoned and writes nothing
//   (the check is made under the same mutex as the decision to give up), so a late write
//   can never overwrite the name of a later hand-off. It then returns the Free unit itself;
//   if it never gets the lock, the kernel returns it when the process ends.
//
// "Taken" is seen as Used falling back to 0 (a SysV wait-for-zero). When no viewer takes
// the name in time, the sender takes its Used unit back and releases Free, leaving the
// counts as they were; if a viewer took it in that instant, the hand-off has succeeded.

namespace {

struct BlockWriter
{
    std::mutex mutex;
    std::condition_variable changed;
    bool written = false;
    bool failed = false;
    bool abandoned = false;
    bool finish = false;
    bool done = false;
    QString error;
};

void writeBlock(const std::shared_ptr<BlockWriter> &state, const std::shared_ptr<HandoffSemaphore> &freeSlot,
                const QByteArray &bytes)
{
    QSharedMemory block(QString::fromLatin1(Handoff::sharedKey));
    // Attach first: create() resets the segment's lock, which another process may hold.
    const bool attached = block.attach() || block.create(Handoff::blockSize) || block.attach();
    const bool locked = attached && block.lock();
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->abandoned) {
            // Given up on: write nothing, and hand the Free unit back now rather than at exit.
            freeSlot->release(HandoffSemaphore::Undo::Reversible);
        } else if (!locked) {
            state->failed = true;
            state->error =
                QStringLiteral("Cannot %1 the hand-off block: %2")
                    .arg(attached ? QStringLiteral("lock") : QStringLiteral("open"), block.errorString());
        } else if (block.size() < bytes.size()) {
            state->failed = true;
            state->error = QStringLiteral("The hand-off block holds only %1 bytes.").arg(block.size());
        } else {
            std::memcpy(block.data(), bytes.constData(), size_t(bytes.size()));
            state->written = true;
        }
    }
    if (locked)
        block.unlock();
    state->changed.notify_all();

    // Stay attached until the name has been taken: when no viewer is attached, detaching
    // would delete the segment with the name in it.
    std::unique_lock<std::mutex> lock(state->mutex);
    state->changed.wait(lock, [&] { return state->finish || state->abandoned; });
    lock.unlock();
    block.detach();
    lock.lock();
    state->done = true;
    state->changed.notify_all();
}

// Blocks the asynchronous signals for the calling thread (and threads it then creates), so
// that an interrupt cannot fall between making the Free unit lasting and releasing Used.
class SignalBlocker
{
public:
    SignalBlocker()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &m_previous);
    }
    ~SignalBlocker() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    SignalBlocker(const SignalBlocker &) = delete;
    SignalBlocker &operator=(const SignalBlocker &) = delete;

private:
    sigset_t m_previous;
};

std::chrono::nanoseconds remaining(const QDeadlineTimer &deadline)
{
    return std::chrono::nanoseconds(deadline.remainingTimeNSecs());
}

// Makes the Free unit lasting and releases Used: from here on the name outlives this process.
QString commitName(HandoffSemaphore &freeSlot, HandoffSemaphore &usedSlot)
{
    const SignalBlocker blocked;
    if (!freeSlot.keepAcquired())
        return freeSlot.errorString(); // still Reversible: returned at exit
    if (!usedSlot.release()) {
        freeSlot.release(); // nothing was handed over
        return usedSlot.errorString();
    }
    return QString();
}

// Waits for a viewer to take the committed name; takes it back when none does in time.
QString awaitTaken(HandoffSemaphore &freeSlot, HandoffSemaphore &usedSlot, const QDeadlineTimer &deadline,
                   double seconds)
{
    const HandoffSemaphore::Wait taken = usedSlot.waitForZero(int(deadline.remainingTime()));
    if (taken == HandoffSemaphore::Wait::Failed)
        return usedSlot.errorString();
    // Not taken back: a viewer took it in the instant after the wait ended.
    if (taken == HandoffSemaphore::Wait::Done || !usedSlot.tryAcquire())
        return QString();
    freeSlot.release();
    return QStringLiteral("No viewer took the name within %1 s; is the viewer running?").arg(seconds);
}

} // namespace

HandoffSendResult sendHandoffName(const QString &name, int timeoutMs)
{
    HandoffSendResult result;
    const HandoffEncodeResult encoded = encodeHandoffName(name);
    if (!encoded.error.isEmpty()) {
        result.error = encoded.error;
        return result;
    }
    auto freeSlot = std::make_shared<HandoffSemaphore>(QString::fromLatin1(Handoff::freeKey), 1);
    HandoffSemaphore usedSlot(QString::fromLatin1(Handoff::usedKey), 0);
    if (!freeSlot->isValid() || !usedSlot.isValid()) {
        result.error = QStringLiteral("Cannot open the hand-off semaphores: %1")
                           .arg(freeSlot->isValid() ? usedSlot.errorString() : freeSlot->errorString());
        return result;
    }
    const QDeadlineTimer deadline(qMax(timeoutMs, 0));
    const double seconds = timeoutMs / 1000.0;

    switch (freeSlot->acquire(int(deadline.remainingTime()), HandoffSemaphore::Undo::Reversible)) {
    case HandoffSemaphore::Wait::Done:
        break;
    case HandoffSemaphore::Wait::TimedOut:
        result.error = QStringLiteral("The hand-off block stayed busy for %1 s: an earlier name is still "
                                      "waiting for a viewer to take it.")
                           .arg(seconds);
        return result;
    case HandoffSemaphore::Wait::Failed:
        result.error = freeSlot->errorString();
        return result;
    }

    auto state = std::make_shared<BlockWriter>();
    std::thread writer;
    {
        const SignalBlocker blocked; // the helper inherits the blocked mask for good
        writer = std::thread(writeBlock, state, freeSlot, encoded.bytes);
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    if (!state->changed.wait_for(lock, remaining(deadline),
                                 [&] { return state->written || state->failed; })) {
        state->abandoned = true;
        state->changed.notify_all();
        lock.unlock();
        writer.detach(); // it may stay blocked in QSharedMemory until the process ends
        result.helperRunning = true;
        result.error = QStringLiteral("The hand-off block stayed locked for %1 s.").arg(seconds);
        return result;
    }
    const bool written = state->written;
    result.error = state->error;
    lock.unlock();

    if (!written)
        freeSlot->release(HandoffSemaphore::Undo::Reversible);
    else if ((result.error = commitName(*freeSlot, usedSlot)).isEmpty())
        result.error = awaitTaken(*freeSlot, usedSlot, deadline, seconds);
    result.ok = written && result.error.isEmpty();

    lock.lock();
    state->finish = true;
    state->changed.notify_all();
    // Detaching locks the block as well; do not let that hold up the result for long.
    const bool finished = state->changed.wait_for(lock, std::chrono::seconds(1), [&] { return state->done; });
    lock.unlock();
    if (finished)
        writer.join();
    else
        writer.detach();
    result.helperRunning = !finished;
    return result;
}
