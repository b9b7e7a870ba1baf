#include "app/importworker.h"

#include "app/handoffblock.h"
#include "app/handoffsemaphore.h"

#include <QSharedMemory>
#include <QThread>

void ImportWorker::process()
{
    QSharedMemory block(QString::fromLatin1(Handoff::sharedKey));
    HandoffSemaphore freeSlot(QString::fromLatin1(Handoff::freeKey), 1);
    HandoffSemaphore usedSlot(QString::fromLatin1(Handoff::usedKey), 0);
    // A segment left behind by a crashed process makes create() fail while attach() works.
    if (!block.create(Handoff::blockSize))
        block.attach();

    if (!block.isAttached() || !freeSlot.isValid() || !usedSlot.isValid()) {
        // Without the block or its semaphores nothing can arrive: end the loop rather than
        // spin or pass on empty names.
        qWarning("File hand-off is not available: %s",
                 qPrintable(!block.isAttached() ? block.errorString()
                                                : (freeSlot.isValid() ? usedSlot : freeSlot).errorString()));
        QThread::currentThread()->quit();
        return;
    }

    while (!m_stop.load()) {
        // A bounded wait, so that stop() is seen. Waking the worker by releasing Used instead
        // could hand that unit to another running viewer, which would import a stale name.
        const HandoffSemaphore::Wait wait = usedSlot.acquire(stopLatencyMs);
        if (wait == HandoffSemaphore::Wait::TimedOut)
            continue;
        if (wait == HandoffSemaphore::Wait::Failed) {
            qWarning("File hand-off stopped: %s", qPrintable(usedSlot.errorString()));
            break;
        }
        block.lock();
        const QString name = decodeHandoffName(static_cast<const char *>(block.constData()), block.size());
        // An empty block (a sender that wrote nothing, a fresh segment) names no file.
        if (!name.isEmpty())
            emit importFile(name);
        block.unlock();
        freeSlot.release();
    }
    QThread::currentThread()->quit();
}
