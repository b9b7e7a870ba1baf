#pragma once

#include <QObject>
#include <QString>

#include <atomic>

class HandoffSemaphore;

// Receives file names that other processes hand over through the hand-off block and passes
// each one on by a signal. Lives on its own thread; process() blocks there until stop().
//
// The viewer owns the block: counts out of range (a forged Used, a Free released twice) and a
// block left taken with nothing to read (a sender killed in the instant of handing over) are
// put back to Free 1, Used 0, so a jammed hand-off comes right by itself. At most
// maxQueuedNames names are passed on and not yet done (nameDone()); more are dropped and
// counted (takeDropped()), so a flood cannot grow the viewer's memory.
class ImportWorker : public QObject
{
    Q_OBJECT

public:
    ImportWorker() = default;

    // Asks process() to return; safe to call from any thread. It returns within
    // stopLatencyMs, or as soon as the name it is reading has been passed on.
    void stop() { m_stop.store(true); }
    static constexpr int stopLatencyMs = 200;
    static constexpr int maxQueuedNames = 1000;

    // From any thread: one name passed on has been imported or given up.
    void nameDone() { m_queued.fetch_sub(1); }
    // The names dropped since the last call.
    int takeDropped() { return m_dropped.exchange(0); }
    // How long the block may stay taken with nothing to read before the counts are restored;
    // the longest a sender waits by default unless set (before process() starts).
    void setStallTimeout(int milliseconds) { m_stallTimeoutMs = milliseconds; }

public slots:
    void process();

signals:
    void importFile(QString fileName);

private:
    void pass(const QString &name);

    std::atomic<bool> m_stop{false};
    std::atomic<int> m_queued{0};
    std::atomic<int> m_dropped{0};
    int m_stallTimeoutMs = 0; // 0: Handoff::sendTimeoutMs
};
