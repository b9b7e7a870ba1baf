#include "app/handoffsemaphore.h"

#include "app/handofffolder.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <unistd.h>

namespace {

// The fourth argument of semctl(), which callers must define themselves.
union SemaphoreArgument {
    int val;
    struct semid_ds *buf;
    unsigned short *array;
};

QString systemError(const char *what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

} // namespace

HandoffSemaphore::HandoffSemaphore(const QString &key, int initialValue)
    : m_key(key), m_initialValue(initialValue)
{
    open();
}

QString HandoffSemaphore::keyFileName(const QString &key, const char *prefix)
{
    const HandoffFolder folder = handoffFolder();
    if (!folder.ok())
        return QString();
    // Qt's rule for a platform-safe name: a prefix, the key's ASCII letters and the SHA-1 of the
    // whole key. So a sender built on Qt whose temporary folder is this one meets the same objects.
    QString name = QLatin1String(prefix);
    for (const QChar ch : key) {
        if ((ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) ||
            (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')))
            name += ch;
    }
    name += QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
    return folder.path + QLatin1Char('/') + name;
}

bool HandoffSemaphore::open()
{
    m_id = -1;
    const HandoffFolder folder = handoffFolder();
    if (!folder.ok()) {
        m_error = QStringLiteral("no private folder for the hand-off: %1").arg(folder.error);
        return false;
    }
    const QByteArray fileName = QFile::encodeName(keyFileName(m_key));
    const int fd = ::open(fileName.constData(), O_EXCL | O_CREAT | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd != -1)
        ::close(fd);
    else if (errno != EEXIST) {
        m_error = systemError("cannot create the semaphore's key file");
        return false;
    }
    const key_t unixKey = ftok(fileName.constData(), 'Q');
    if (unixKey == -1) {
        m_error = systemError("ftok");
        return false;
    }
    int id = semget(unixKey, 1, 0600 | IPC_CREAT | IPC_EXCL);
    const bool created = id != -1;
    if (!created && errno == EEXIST)
        id = semget(unixKey, 1, 0600 | IPC_CREAT);
    if (id == -1) {
        m_error = systemError("semget");
        if (errno == EACCES)
            m_error += QStringLiteral(" (the semaphore %1 belongs to another user)").arg(m_key);
        return false;
    }
    // Keys can collide (ftok folds a file's identity into 32 bits), and another account may
    // have made a semaphore under ours in advance: only one that is the user's alone is used.
    struct semid_ds info
    {
    };
    SemaphoreArgument argument;
    argument.buf = &info;
    if (semctl(id, 0, IPC_STAT, argument) == -1) {
        m_error = systemError("semctl IPC_STAT");
        return false;
    }
    const QString foreign = foreignReason(info.sem_perm.uid, info.sem_perm.cuid, info.sem_perm.mode);
    if (!foreign.isEmpty()) {
        m_error = QStringLiteral("the semaphore %1 %2").arg(m_key, foreign);
        return false;
    }
    m_id = id;
    if (created && !setValue(m_initialValue))
        return false;
    m_error.clear();
    return true;
}

HandoffSemaphore::Wait HandoffSemaphore::operate(short delta, short flags, int timeoutMs)
{
    if (m_id == -1 && !open())
        return Wait::Failed;
    const QDeadlineTimer deadline(timeoutMs < 0 ? qint64(QDeadlineTimer::Forever) : qint64(timeoutMs));
    bool reopened = false;
    for (;;) {
        sembuf operation{0, delta, flags};
        timespec remaining{};
        timespec *timeout = nullptr;
        if (!deadline.isForever()) {
            const qint64 ns = deadline.remainingTimeNSecs();
            remaining.tv_sec = time_t(ns / 1000000000);
            remaining.tv_nsec = long(ns % 1000000000);
            timeout = &remaining;
        }
        if (semtimedop(m_id, &operation, 1, timeout) == 0)
            return Wait::Done;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN)
            return Wait::TimedOut;
        // Removed under us (its creator cleaned up): open the name again, once, as Qt does.
        // Not for a wait for zero: a new semaphore starts at its initial count, which would
        // read as "taken" for a name that went with the old one.
        if ((errno == EIDRM || errno == EINVAL) && !reopened && delta != 0) {
            reopened = true;
            if (open())
                continue;
            return Wait::Failed;
        }
        m_error = systemError("semtimedop");
        return Wait::Failed;
    }
}

HandoffSemaphore::Wait HandoffSemaphore::acquire(int timeoutMs, Undo undo)
{
    return operate(-1, undo == Undo::Reversible ? SEM_UNDO : 0, timeoutMs);
}

bool HandoffSemaphore::tryAcquire()
{
    return operate(-1, IPC_NOWAIT, -1) == Wait::Done;
}

bool HandoffSemaphore::release(Undo undo)
{
    return operate(1, undo == Undo::Reversible ? SEM_UNDO : 0, -1) == Wait::Done;
}

HandoffSemaphore::Wait HandoffSemaphore::waitForZero(int timeoutMs)
{
    return operate(0, 0, timeoutMs);
}

bool HandoffSemaphore::keepAcquired()
{
    if (m_id == -1)
        return false;
    // Give the unit back with undo (cancelling the pending undo) and take it again without,
    // in one atomic step: no other process can see the count rise in between.
    sembuf operations[2] = {{0, 1, SEM_UNDO}, {0, -1, IPC_NOWAIT}};
    int status;
    do
        status = semop(m_id, operations, 2);
    while (status == -1 && errno == EINTR);
    if (status == -1) {
        m_error = systemError("semop");
        return false;
    }
    return true;
}

int HandoffSemaphore::control(int command, int argument) const
{
    if (m_id == -1)
        return -1;
    SemaphoreArgument value;
    value.val = argument;
    return semctl(m_id, 0, command, value);
}

int HandoffSemaphore::value() const
{
    return control(GETVAL, 0);
}

int HandoffSemaphore::waitingCount() const
{
    return control(GETNCNT, 0);
}

bool HandoffSemaphore::setValue(int value)
{
    if (control(SETVAL, value) == -1) {
        m_error = systemError("semctl SETVAL");
        return false;
    }
    return true;
}

bool HandoffSemaphore::remove()
{
    const bool removed = control(IPC_RMID, 0) != -1;
    if (!removed)
        m_error = systemError("semctl IPC_RMID");
    m_id = -1;
    QFile::remove(keyFileName(m_key));
    return removed;
}
