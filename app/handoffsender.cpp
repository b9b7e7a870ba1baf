#include "app/handoffsender.h"

#include "app/handoffblock.h"
#include "app/handoffsegment.h"
#include "app/handoffsemaphore.h"

#include <QDeadlineTimer>

#include <csignal>
#include <cstring>
#include <pthread.h>

// The sender's side of the hand-off: acquire "Free", lock the block, write the name and a
// NUL byte, unlock, release "Used". What makes a bounded sender more than that:
//
// - The acquire of Free is Reversible (SEM_UNDO) until the name is committed, so a sender
//   that gives up, crashes or is killed while waiting or writing returns the unit when it
//   ends; at the commit it becomes lasting together with the release of Used, so the
//   hand-over survives the sender (see handoffsemaphore.h for why Qt's own semaphore
//   cannot do this). The one instant that SIGKILL can still hit (between the two) leaves
//   Free taken with nothing to read; the viewer, which owns the block, restores the counts
//   when that lasts longer than a send may wait.
// - The block's lock is waited for with the same time limit, and is held with undo too.
//
// "Taken" is seen as Used falling back to 0 (a SysV wait-for-zero). When no viewer takes
// the name in time, the sender takes its Used unit back and releases Free, leaving the
// counts as they were; if a viewer took it in that instant, the hand-off has succeeded.

namespace {

// Blocks the asynchronous signals for the calling thread, so that an interrupt cannot fall
// between making the Free unit lasting and releasing Used.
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

// Writes the block under its lock; an error text when that could not be done in time.
QString writeBlock(const QByteArray &bytes, const QDeadlineTimer &deadline, double seconds)
{
    HandoffSegment block;
    if (!block.isValid())
        return QStringLiteral("The hand-off is off: %1.").arg(block.errorString());
    switch (block.lock(int(deadline.remainingTime()))) {
    case HandoffSemaphore::Wait::Done:
        break;
    case HandoffSemaphore::Wait::TimedOut:
        return QStringLiteral("The hand-off block stayed locked for %1 s.").arg(seconds);
    case HandoffSemaphore::Wait::Failed:
        return QStringLiteral("Cannot lock the hand-off block: %1").arg(block.errorString());
    }
    std::memcpy(block.data(), bytes.constData(), size_t(bytes.size()));
    block.unlock();
    return QString();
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
    HandoffSemaphore freeSlot(QString::fromLatin1(Handoff::freeKey), 1);
    HandoffSemaphore usedSlot(QString::fromLatin1(Handoff::usedKey), 0);
    if (!freeSlot.isValid() || !usedSlot.isValid()) {
        result.error = QStringLiteral("The hand-off is off: %1.")
                           .arg(freeSlot.isValid() ? usedSlot.errorString() : freeSlot.errorString());
        return result;
    }
    const QDeadlineTimer deadline(qMax(timeoutMs, 0));
    const double seconds = timeoutMs / 1000.0;

    switch (freeSlot.acquire(int(deadline.remainingTime()), HandoffSemaphore::Undo::Reversible)) {
    case HandoffSemaphore::Wait::Done:
        break;
    case HandoffSemaphore::Wait::TimedOut:
        result.error = QStringLiteral("The hand-off block stayed busy for %1 s: an earlier name is still "
                                      "waiting for a viewer to take it.")
                           .arg(seconds);
        return result;
    case HandoffSemaphore::Wait::Failed:
        result.error = freeSlot.errorString();
        return result;
    }

    result.error = writeBlock(encoded.bytes, deadline, seconds);
    if (!result.error.isEmpty()) {
        freeSlot.release(HandoffSemaphore::Undo::Reversible); // nothing was written
        return result;
    }
    if ((result.error = commitName(freeSlot, usedSlot)).isEmpty())
        result.error = awaitTaken(freeSlot, usedSlot, deadline, seconds);
    result.ok = result.error.isEmpty();
    return result;
}
