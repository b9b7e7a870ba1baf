/*
 * Opens the hand-off's System V shared memory and reports how many processes are attached to it.
 * The constructor goes through lock, key file, ftok key, segment, ownership, size and attach in
 * that order; the first step that fails sets m_error and leaves the object invalid. A writer
 * checks isValid(), then holds lock() while it fills data().
 */
#include "app/handoffsegment.h"

#include "app/handoffblock.h"
#include "app/handofffolder.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

namespace {

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

QString HandoffSegment::keyFileName()
{
    return HandoffSemaphore::keyFileName(QString::fromLatin1(Handoff::sharedKey), "qipc_sharedmemory_");
}

int HandoffSegment::attachedProcesses()
{
    const QString name = keyFileName();
    if (name.isEmpty())
        return -1;
    const QByteArray fileName = QFile::encodeName(name);
    // Tested before ftok, so that a missing key file counts as no segment (0) and not as an error
    // (-1).
    if (::access(fileName.constData(), F_OK) != 0)
        return errno == ENOENT ? 0 : -1;
    const key_t key = ftok(fileName.constData(), 'Q');
    if (key == -1)
        return -1;
    const int id = shmget(key, 0, 0);
    if (id == -1)
        return errno == ENOENT ? 0 : -1;
    struct shmid_ds info
    {
    };
    if (shmctl(id, IPC_STAT, &info) == -1)
        return -1;
    return int(info.shm_nattch);
}

// QSharedMemory's lock is the semaphore of the segment's own key.
HandoffSegment::HandoffSegment() : m_lock(QString::fromLatin1(Handoff::sharedKey), 1)
{
    if (!m_lock.isValid()) {
        m_error = m_lock.errorString();
        return;
    }
    const QByteArray fileName = QFile::encodeName(keyFileName());
    const int fd = ::open(fileName.constData(), O_EXCL | O_CREAT | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd != -1)
        ::close(fd);
    else if (errno != EEXIST) {
        m_error = systemError("cannot create the hand-off block's key file");
        return;
    }
    const key_t key = ftok(fileName.constData(), 'Q');
    if (key == -1) {
        m_error = systemError("ftok");
        return;
    }
    // The exclusive create shows whether a segment is already there. The second shmget passes size
    // 0, which accepts an existing one of whatever size, so shm_segsz has to be checked before
    // attaching.
    int id = shmget(key, Handoff::blockSize, 0600 | IPC_CREAT | IPC_EXCL);
    if (id == -1 && errno == EEXIST)
        id = shmget(key, 0, 0600);
    if (id == -1) {
        m_error = systemError("shmget");
        if (errno == EACCES)
            m_error += QStringLiteral(" (the hand-off block belongs to another user)");
        return;
    }
    // Made in advance by another account under a colliding key, it could hand the viewer names
    // of that account's choice: only a segment that is the user's alone is used.
    struct shmid_ds info
    {
    };
    if (shmctl(id, IPC_STAT, &info) == -1) {
        m_error = systemError("shmctl IPC_STAT");
        return;
    }
    const QString foreign = foreignReason(info.shm_perm.uid, info.shm_perm.cuid, info.shm_perm.mode);
    if (!foreign.isEmpty()) {
        m_error = QStringLiteral("the hand-off block %1").arg(foreign);
        return;
    }
    if (info.shm_segsz < size_t(Handoff::blockSize)) {
        m_error = QStringLiteral("the hand-off block holds only %1 bytes").arg(qulonglong(info.shm_segsz));
        return;
    }
    void *address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        m_error = systemError("shmat");
        return;
    }
    // Stored only after every check has passed: remove() on an object that failed to open finds -1
    // here and leaves the refused segment alone.
    m_id = id;
    m_data = static_cast<char *>(address);
    m_size = Handoff::blockSize; // all that the protocol writes
}

HandoffSegment::~HandoffSegment()
{
    if (m_data)
        shmdt(m_data);
}

HandoffSemaphore::Wait HandoffSegment::lock(int timeoutMs)
{
    return m_lock.acquire(timeoutMs, HandoffSemaphore::Undo::Reversible);
}

// Must use the same undo mode as lock(). A lasting release would leave the kernel's undo pending,
// and at process exit the count would rise from 1 to 2, letting two holders in.
bool HandoffSegment::unlock()
{
    return m_lock.release(HandoffSemaphore::Undo::Reversible);
}

// Detaches first, because the kernel destroys a segment marked with IPC_RMID only after its last
// detach. The result covers the segment alone, not the key file or the lock.
bool HandoffSegment::remove()
{
    bool removed = true;
    if (m_data) {
        shmdt(m_data);
        m_data = nullptr;
    }
    if (m_id != -1)
        removed = shmctl(m_id, IPC_RMID, nullptr) == 0;
    m_id = -1;
    QFile::remove(keyFileName());
    m_lock.remove();
    return removed;
}
