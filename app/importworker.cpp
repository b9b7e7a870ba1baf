#include "app/importworker.h"

#include "app/handoffblock.h"
#include "app/handoffsegment.h"
#include "app/handoffsemaphore.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

// A sender holds the lock for the time it takes to copy a thousand bytes.
constexpr int lockTimeoutMs = 1000;

void restoreCounts(HandoffSemaphore &freeSlot, HandoffSemaphore &usedSlot, const char *why)
{
    qWarning("File hand-off: %s (Free %d, Used %d); counts restored", why, freeSlot.value(),
             usedSlot.value());
    freeSlot.setValue(1);
    usedSlot.setValue(0);
}

} // namespace

void ImportWorker::pass(const QString &name)
{
    if (m_queued.load() >= maxQueuedNames) {
        m_dropped.fetch_add(1);
        return;
    }
    m_queued.fetch_add(1);
    emit importFile(name);
}

void ImportWorker::process()
{
    HandoffSemaphore freeSlot(QString::fromLatin1(Handoff::freeKey), 1);
    HandoffSemaphore usedSlot(QString::fromLatin1(Handoff::usedKey), 0);
    HandoffSegment block;
    if (!block.isValid() || !freeSlot.isValid() || !usedSlot.isValid()) {
        // Without the block or its semaphores (or with ones another user could have made or
        // may use) nothing may arrive: end the loop rather than spin or pass on their names.
        qWarning("File hand-off is off: %s", qPrintable(!freeSlot.isValid()   ? freeSlot.errorString()
                                                        : !usedSlot.isValid() ? usedSlot.errorString()
                                                                              : block.errorString()));
        QThread::currentThread()->quit();
        return;
    }

    const int stallTimeoutMs = m_stallTimeoutMs > 0 ? m_stallTimeoutMs : Handoff::sendTimeoutMs;
    QElapsedTimer stalled; // since when the block is taken with nothing to read
    while (!m_stop.load()) {
        // A bounded wait, so that stop() is seen. Waking the worker by releasing Used instead
        // could hand that unit to another running viewer, which would import a stale name.
        const HandoffSemaphore::Wait wait = usedSlot.acquire(stopLatencyMs);
        if (wait == HandoffSemaphore::Wait::Failed) {
            qWarning("File hand-off stopped: %s", qPrintable(usedSlot.errorString()));
            break;
        }
        if (wait == HandoffSemaphore::Wait::TimedOut) {
            const int free = freeSlot.value();
            if (free > 1) {
                restoreCounts(freeSlot, usedSlot, "the block was free more than once");
            } else if (free == 0 && usedSlot.value() == 0) {
                if (!stalled.isValid())
                    stalled.start();
                else if (stalled.elapsed() > stallTimeoutMs) {
                    restoreCounts(freeSlot, usedSlot, "the block stayed taken with nothing to read");
                    stalled.invalidate();
                }
            } else {
                stalled.invalidate();
            }
            continue;
        }
        stalled.invalidate();
        if (block.lock(lockTimeoutMs) != HandoffSemaphore::Wait::Done) {
            usedSlot.release(); // the name stays for the next try
            continue;
        }
        const QString name = decodeHandoffName(block.data(), block.size());
        block.unlock();
        // An empty block (a sender that wrote nothing, a fresh segment) names no file.
        if (!name.isEmpty())
            pass(name);
        // One name at a time: with it taken, nothing else can be pending and the block cannot
        // be free. Counts that say otherwise were forged or released twice; raising Free for
        // each of them would let that many senders write at once.
        if (usedSlot.value() != 0 || freeSlot.value() != 0)
            restoreCounts(freeSlot, usedSlot, "counts out of range");
        else
            freeSlot.release();
    }
    QThread::currentThread()->quit();
}
