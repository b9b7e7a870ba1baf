#pragma once

#include <QString>

// A named system semaphore of the hand-off, opened under the same name as a
// QSystemSemaphore of that key, so it interoperates with senders built on Qt.
//
// Why not QSystemSemaphore itself: on Linux it is a SysV semaphore and every acquire and
// release carries SEM_UNDO, so the kernel reverses all of a process's changes when that
// process exits. Measured here with Qt 5.15 (counts read with semctl GETVAL):
//   - a sender that acquires "Free" and releases "Used" and exits before a receiver reads
//     leaves Free = 1, Used = 0: the name it handed over is gone;
//   - with a receiver waiting, the receiver takes the name and releases Free (Free = 1),
//     then the sender's exit adds its acquire back: Free = 2, so two later senders can
//     write the block at once and one name overwrites the other;
//   - when the receiver exits, its own changes are reversed too (Used is raised again by
//     every name it took, Free lowered and clamped at 0): a later receiver would import a
//     stale name and senders would wait for a Free unit that never comes.
//   The kernel clamps an undo at 0, so an undo can also eat a unit another process added.
// A hand-over must outlive the process that made it, so this class changes the counts
// without SEM_UNDO unless asked to (Undo::Reversible), and waits with a timeout
// (semtimedop), which QSystemSemaphore::acquire() cannot.
class HandoffSemaphore
{
public:
    enum class Undo { Lasting, Reversible };
    enum class Wait { Done, TimedOut, Failed };

    // Opens the semaphore, creating it with `initialValue` when it does not exist yet; an
    // existing one keeps its count. One that is not the user's alone (another owner or
    // creator, access for group or others) is refused: not valid, errorString() says why.
    HandoffSemaphore(const QString &key, int initialValue);
    HandoffSemaphore(const HandoffSemaphore &) = delete;
    HandoffSemaphore &operator=(const HandoffSemaphore &) = delete;

    bool isValid() const { return m_id != -1; }
    QString errorString() const { return m_error; }

    // Takes one unit; timeoutMs < 0 waits without limit. A Reversible acquire is given back
    // by the kernel if this process ends before it calls keepAcquired().
    Wait acquire(int timeoutMs, Undo undo = Undo::Lasting);
    // Takes one unit only if one is there now (lasting).
    bool tryAcquire();
    // Turns the one Reversible acquire this process holds into a lasting one, atomically.
    bool keepAcquired();
    // Adds one unit. A Reversible release cancels this process's pending Reversible acquire.
    bool release(Undo undo = Undo::Lasting);
    // Waits until the count is 0.
    Wait waitForZero(int timeoutMs);

    // Current count and number of processes waiting for it to rise; -1 on error.
    int value() const;
    int waitingCount() const;
    // Sets the count and clears every process's pending undo of this semaphore.
    bool setValue(int value);
    // Deletes the semaphore and its key file; processes still using it get an error.
    bool remove();

    // The file whose identity names the semaphore (as QSystemSemaphore names it, but in the
    // user's own hand-off folder); empty when there is no such folder.
    static QString keyFileName(const QString &key, const char *prefix = "qipc_systemsem_");

private:
    bool open();
    Wait operate(short delta, short flags, int timeoutMs);
    int control(int command, int argument) const;

    QString m_key;
    int m_initialValue;
    int m_id = -1;
    QString m_error;
};
