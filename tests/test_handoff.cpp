// The hand-off of file names between processes: the block's encoding, and the viewer's
// worker receiving from `kestrova-tool send` run as a separate process; objects another user
// made under its keys, and counts a dead or hostile sender left.
//
// The block and semaphores have fixed names, so the test resets their counts before each
// case (a crashed earlier run may have left them anywhere) and deletes them at the end. Its
// runtime folder (XDG_RUNTIME_DIR, set by CMake) is its own, which keeps it apart from a viewer
// of the same user and from other build trees: the names' key files live there.
#include "app/handoffblock.h"
#include "app/handofffolder.h"
#include "app/handoffsegment.h"
#include "app/handoffsemaphore.h"
#include "app/importhandoff.h"
#include "app/importworker.h"

#include <QMutex>
#include <QProcess>
#include <QSystemSemaphore>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString freeKey = QString::fromLatin1(Handoff::freeKey);
const QString usedKey = QString::fromLatin1(Handoff::usedKey);
const QString sharedKey = QString::fromLatin1(Handoff::sharedKey);

// Long enough for a slow machine; no case waits this long unless it fails.
constexpr int processWaitMs = 60000;
const QString generousTimeout = QStringLiteral("30");

// An absolute path of exactly `bytes` UTF-8 bytes, with two-byte characters in it.
QString pathOfBytes(int bytes)
{
    QString path = QStringLiteral("/tmp/gleitflüge/");
    while (path.toUtf8().size() + 2 + 4 <= bytes)
        path += QStringLiteral("é");
    while (path.toUtf8().size() + 4 < bytes)
        path += QLatin1Char('x');
    return path + QStringLiteral(".csv");
}

struct SendResult
{
    int exitCode = -1;
    QString errorOutput;
};

SendResult finish(QProcess &process)
{
    SendResult result;
    if (!process.waitForFinished(processWaitMs) || process.exitStatus() != QProcess::NormalExit)
        return result;
    result.exitCode = process.exitCode();
    result.errorOutput = QString::fromUtf8(process.readAllStandardError());
    return result;
}

void startSend(QProcess &process, const QStringList &args)
{
    process.start(QStringLiteral(KV_TOOL_PATH), QStringList{QStringLiteral("send")} + args);
    QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
}

SendResult send(const QStringList &args)
{
    QProcess process;
    startSend(process, args);
    return finish(process);
}

// The viewer's receiving side, in this process: the worker on its thread, and the names it
// passes on, collected on the test's thread through the queued signal. Each name is done at
// once, as the window does after importing it, unless `holdNames`.
class Receiver
{
public:
    explicit Receiver(QObject *context, int stallTimeoutMs = 0, bool holdNames = false)
    {
        ImportWorker *worker = m_handoff.worker();
        QObject::connect(worker, &ImportWorker::importFile, context,
                         [this, worker, holdNames](const QString &name) {
                             received.append(name);
                             if (!holdNames)
                                 worker->nameDone();
                         });
        worker->setStallTimeout(stallTimeoutMs);
        m_handoff.start();
    }
    ImportWorker *worker() { return m_handoff.worker(); }
    QStringList received;

private:
    ImportHandoff m_handoff;
};

// The warnings of every thread while it lives.
class WarningLog
{
public:
    WarningLog() : m_previous(qInstallMessageHandler(&WarningLog::record)) { s_log = this; }
    ~WarningLog()
    {
        qInstallMessageHandler(m_previous);
        s_log = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    bool contains(const QString &text) const { return !lines().filter(text).isEmpty(); }

private:
    static void record(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg && s_log) {
            QMutexLocker lock(&s_log->m_mutex);
            s_log->m_lines << text;
        }
    }
    static inline WarningLog *s_log = nullptr;
    QtMessageHandler m_previous;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// The System V key the objects of a key file get (ftok as Qt calls it).
key_t keyOf(const QString &keyFile)
{
    QFile file(keyFile);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    return ftok(QFile::encodeName(keyFile).constData(), 'Q');
}

// Makes a semaphore or a segment under `key` with `mode`, as user `uid` (in a child that drops
// to it) or as this user when uid is this user's. True when it was made.
bool makeObjectAs(uid_t uid, key_t key, bool segment, int mode)
{
    const auto make = [&] {
        const int id = segment ? shmget(key, Handoff::blockSize, IPC_CREAT | IPC_EXCL | mode)
                               : semget(key, 1, IPC_CREAT | IPC_EXCL | mode);
        return id != -1;
    };
    if (uid == geteuid())
        return make();
    const pid_t child = fork();
    if (child == 0)
        _exit(setgid(uid) == 0 && setuid(uid) == 0 && make() ? 0 : 1);
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void removeObject(key_t key, bool segment)
{
    const int id = segment ? shmget(key, 0, 0) : semget(key, 0, 0);
    if (id != -1)
        segment ? shmctl(id, IPC_RMID, nullptr) : semctl(id, 0, IPC_RMID);
}

} // namespace

class TestHandoff : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void encodesNames_data();
    void encodesNames();
    void decodesBlocks_data();
    void decodesBlocks();
    void opensTheSemaphoresThatQtOpens();

    void handsOverNames_data();
    void handsOverNames();
    void secondSenderWaitsForTheFirst();
    void twoReceiversTakeEachNameOnce();
    void failsWithoutReceiverAndLeavesNothingInFlight();
    void receivesFromSegmentOfKilledSender();
    void failsWhenUsedIsRemovedWhileWaiting();
    void failsWhileBlockIsBusy();
    void lateLockDoesNotWriteTheBlock();
    void receivesRawBlocks_data();
    void receivesRawBlocks();
    void refusesEmptyAndOverlongNames_data();
    void refusesEmptyAndOverlongNames();

    void keysLiveInTheUsersOwnFolder();
    void refusesAFolderThatIsNotTheUsers_data();
    void refusesAFolderThatIsNotTheUsers();
    void refusesObjectsThatAreNotTheUsers_data();
    void refusesObjectsThatAreNotTheUsers();
    void killedSenderGivesFreeBack();
    void restoresTheCountsOfADeadSender();
    void forgedUsedCountPassesTheNameOnce();
    void floodOfNamesIsBounded();

private:
    void expectIdleCounts();
};

void TestHandoff::init()
{
    // Counts as a fresh system has them: the block may be written, no name is pending.
    HandoffSemaphore freeSlot(freeKey, 1);
    HandoffSemaphore usedSlot(usedKey, 0);
    QVERIFY2(freeSlot.setValue(1), qPrintable(freeSlot.errorString()));
    QVERIFY2(usedSlot.setValue(0), qPrintable(usedSlot.errorString()));
}

void TestHandoff::cleanupTestCase()
{
    // The segment with its lock, and the two semaphores, with their key files.
    HandoffSegment().remove();
    HandoffSemaphore(freeKey, 1).remove();
    HandoffSemaphore(usedKey, 0).remove();
}

void TestHandoff::expectIdleCounts()
{
    QTRY_COMPARE(HandoffSemaphore(freeKey, 1).value(), 1);
    QCOMPARE(HandoffSemaphore(usedKey, 0).value(), 0);
}

void TestHandoff::encodesNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("plain path") << QStringLiteral("/home/pilot/tracks/04-05-33.csv") << true;
    QTest::newRow("999 bytes with two-byte characters") << pathOfBytes(999) << true;
    QTest::newRow("1000 bytes") << pathOfBytes(1000) << false;
    QTest::newRow("two-byte character crossing the limit")
        << QString(998, QLatin1Char('a')) + QStringLiteral("é") << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("NUL inside") << QStringLiteral("/a.csv") + QChar(0) + QStringLiteral("/b.csv") << false;
}

void TestHandoff::encodesNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);

    const HandoffEncodeResult encoded = encodeHandoffName(name);
    QCOMPARE(encoded.error.isEmpty(), accepted);
    if (!accepted) {
        QVERIFY(encoded.bytes.isEmpty());
        return;
    }
    QCOMPARE(encoded.bytes.size(), name.toUtf8().size() + 1);
    QVERIFY(encoded.bytes.size() <= Handoff::blockSize);
    QCOMPARE(encoded.bytes.back(), '\0');
    QCOMPARE(decodeHandoffName(encoded.bytes.constData(), encoded.bytes.size()), name);
}

void TestHandoff::decodesBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("name");

    const QByteArray leftover = QByteArray("/short.csv\0", 11) + "ger/name/from/before.csv";
    QTest::newRow("name and NUL") << QByteArray("/a.csv\0", 7) << 7 << QStringLiteral("/a.csv");
    QTest::newRow("rest of a longer earlier name")
        << leftover << leftover.size() << QStringLiteral("/short.csv");
    QTest::newRow("NUL first") << QByteArray(1000, '\0') << 1000 << QString();
    QTest::newRow("no NUL: read to the end")
        << QByteArray(1000, 'a') << 1000 << QString(1000, QLatin1Char('a'));
    // The bytes after `size` must not be read although they are there.
    QTest::newRow("no NUL within the size") << QByteArray("abcdef") << 3 << QStringLiteral("abc");
    QTest::newRow("size zero") << QByteArray("abc") << 0 << QString();
    QTest::newRow("UTF-8") << QByteArray("/fl\xc3\xbc"
                                         "ge.csv")
                           << 11 << QStringLiteral("/flüge.csv");
    QTest::newRow("character cut by the end of the block")
        << QByteArray("ab\xc3") << 3 << QStringLiteral("ab") + QChar(QChar::ReplacementCharacter);
}

void TestHandoff::decodesBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(int, size);
    QFETCH(QString, name);
    QCOMPARE(decodeHandoffName(block.constData(), size), name);
}

void TestHandoff::opensTheSemaphoresThatQtOpens()
{
    // A sender built on QSystemSemaphore, whose temporary folder is the user's runtime folder,
    // must meet the viewer on the same semaphore.
    HandoffSemaphore ours(usedKey, 0);
    const QByteArray tmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", qgetenv("XDG_RUNTIME_DIR"));
    QSystemSemaphore qts(usedKey, 0, QSystemSemaphore::Open);
    qputenv("TMPDIR", tmp);
    QVERIFY(qts.release());
    QCOMPARE(ours.value(), 1);
    QVERIFY(ours.release());
    QVERIFY(qts.acquire());
    QVERIFY(qts.acquire()); // would block for ever if the two were different semaphores
    QCOMPARE(ours.value(), 0);
}

void TestHandoff::handsOverNames_data()
{
    QTest::addColumn<QStringList>("names");

    QTest::newRow("one path") << QStringList{QStringLiteral("/home/pilot/tracks/04-05-33.csv")};
    QTest::newRow("999 bytes") << QStringList{pathOfBytes(999)};
    QTest::newRow("spaces and non-Latin letters")
        << QStringList{QStringLiteral("/home/pilot/Прыжки 2026/трек 1.csv")};
    // Each name must come out alone, without the tail of the longer one before it.
    QTest::newRow("shorter after longer") << QStringList{
        QStringLiteral("/home/pilot/tracks/a-rather-long-file-name.csv"), QStringLiteral("/b.csv")};
}

void TestHandoff::handsOverNames()
{
    QFETCH(QStringList, names);
    Receiver receiver(this);
    for (const QString &name : names) {
        const SendResult sent = send({QStringLiteral("--timeout"), generousTimeout, name});
        QVERIFY2(sent.exitCode == 0, qPrintable(sent.errorOutput));
    }
    QTRY_COMPARE(receiver.received, names);
    // The counts survive the senders' exits: Free is back at exactly one unit.
    expectIdleCounts();
}

void TestHandoff::secondSenderWaitsForTheFirst()
{
    const QString first = QStringLiteral("/tracks/first.csv");
    const QString second = QStringLiteral("/tracks/second.csv");
    HandoffSemaphore freeSlot(freeKey, 1);
    HandoffSemaphore usedSlot(usedKey, 0);

    // No viewer yet: the first sender fills the block and waits for it to be taken...
    QProcess firstSender;
    startSend(firstSender, {QStringLiteral("--timeout"), generousTimeout, first});
    QTRY_COMPARE_WITH_TIMEOUT(usedSlot.value(), 1, processWaitMs);
    // ...and the second one waits for the block to become free.
    QProcess secondSender;
    startSend(secondSender, {QStringLiteral("--timeout"), generousTimeout, second});
    QTRY_COMPARE_WITH_TIMEOUT(freeSlot.waitingCount(), 1, processWaitMs);

    Receiver receiver(this);
    const SendResult firstResult = finish(firstSender);
    const SendResult secondResult = finish(secondSender);
    QVERIFY2(firstResult.exitCode == 0, qPrintable(firstResult.errorOutput));
    QVERIFY2(secondResult.exitCode == 0, qPrintable(secondResult.errorOutput));
    QTRY_COMPARE(receiver.received, (QStringList{first, second}));
    expectIdleCounts();
}

void TestHandoff::twoReceiversTakeEachNameOnce()
{
    // Two running viewers share the block: each name goes to whichever takes it first.
    Receiver first(this);
    Receiver second(this);
    const QStringList names{QStringLiteral("/1.csv"), QStringLiteral("/2.csv"), QStringLiteral("/3.csv"),
                            QStringLiteral("/4.csv")};
    for (const QString &name : names) {
        const SendResult sent = send({QStringLiteral("--timeout"), generousTimeout, name});
        QVERIFY2(sent.exitCode == 0, qPrintable(sent.errorOutput));
    }
    QTRY_COMPARE(first.received.size() + second.received.size(), names.size());
    QStringList all = first.received + second.received;
    all.sort();
    QCOMPARE(all, names);
    expectIdleCounts();
}

void TestHandoff::failsWithoutReceiverAndLeavesNothingInFlight()
{
    const SendResult sent =
        send({QStringLiteral("--timeout"), QStringLiteral("0.5"), QStringLiteral("/lost.csv")});
    QCOMPARE(sent.exitCode, 1);
    QVERIFY(!sent.errorOutput.isEmpty());
    // The name was taken back: a viewer started now does not import it.
    expectIdleCounts();
    Receiver receiver(this);
    const SendResult later =
        send({QStringLiteral("--timeout"), generousTimeout, QStringLiteral("/later.csv")});
    QVERIFY2(later.exitCode == 0, qPrintable(later.errorOutput));
    QTRY_COMPARE(receiver.received, QStringList{QStringLiteral("/later.csv")});
}

void TestHandoff::receivesFromSegmentOfKilledSender()
{
    // A sender killed after handing over, with no viewer running, leaves the segment behind
    // (create() then fails while attach() works) with its name pending: the next viewer
    // takes that name from it.
    const QString name = QStringLiteral("/tracks/sent-before-the-viewer-started.csv");
    HandoffSemaphore usedSlot(usedKey, 0);
    QProcess sender;
    startSend(sender, {QStringLiteral("--timeout"), generousTimeout, name});
    QTRY_COMPARE_WITH_TIMEOUT(usedSlot.value(), 1, processWaitMs);
    sender.kill();
    QVERIFY(sender.waitForFinished(processWaitMs));

    Receiver receiver(this);
    QTRY_COMPARE(receiver.received, QStringList{name});
    expectIdleCounts();
}

void TestHandoff::failsWhenUsedIsRemovedWhileWaiting()
{
    // Deleting the semaphore (as a Qt process that created it does when it ends) takes the
    // pending name with it: that is not a name taken by a viewer.
    HandoffSemaphore usedSlot(usedKey, 0);
    QProcess sender;
    startSend(sender, {QStringLiteral("--timeout"), generousTimeout, QStringLiteral("/gone.csv")});
    QTRY_COMPARE_WITH_TIMEOUT(usedSlot.value(), 1, processWaitMs);
    QVERIFY(usedSlot.remove());
    const SendResult sent = finish(sender);
    QCOMPARE(sent.exitCode, 1);
    QVERIFY(!sent.errorOutput.isEmpty());
}

void TestHandoff::failsWhileBlockIsBusy()
{
    Receiver receiver(this);
    {
        // Another sender holds the Free unit (its name not yet taken).
        HandoffSemaphore freeSlot(freeKey, 1);
        QCOMPARE(freeSlot.acquire(0, HandoffSemaphore::Undo::Reversible), HandoffSemaphore::Wait::Done);
        const SendResult sent =
            send({QStringLiteral("--timeout"), QStringLiteral("0.5"), QStringLiteral("/x.csv")});
        QCOMPARE(sent.exitCode, 1);
        QVERIFY(!sent.errorOutput.isEmpty());
        QCOMPARE(freeSlot.value(), 0); // the failed sender returned nothing it did not take
        QVERIFY(freeSlot.release(HandoffSemaphore::Undo::Reversible));
    }
    const SendResult sent = send({QStringLiteral("--timeout"), generousTimeout, QStringLiteral("/y.csv")});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.errorOutput));
    QTRY_COMPARE(receiver.received, QStringList{QStringLiteral("/y.csv")});
}

void TestHandoff::lateLockDoesNotWriteTheBlock()
{
    Receiver receiver(this);
    HandoffSegment block;
    QVERIFY2(block.isValid(), qPrintable(block.errorString()));
    const QByteArray before = QByteArray("/before.csv\0", 12);
    QCOMPARE(block.lock(0), HandoffSemaphore::Wait::Done);
    std::memcpy(block.data(), before.constData(), size_t(before.size()));

    // The block stays locked past the sender's time limit: it gives up...
    QProcess sender;
    startSend(sender, {QStringLiteral("--timeout"), QStringLiteral("0.5"), QStringLiteral("/late.csv")});
    const SendResult sent = finish(sender);
    QCOMPARE(sent.exitCode, 1);
    QVERIFY(!sent.errorOutput.isEmpty());
    // ...without having written the block, and its Free unit is back.
    QCOMPARE(QByteArray(block.data(), before.size()), before);
    QVERIFY(block.unlock());
    expectIdleCounts();
    QVERIFY(receiver.received.isEmpty());
}

void TestHandoff::receivesRawBlocks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("imported");

    QTest::newRow("empty name") << QByteArray(1, '\0') << QStringList();
    QTest::newRow("no NUL in the whole block")
        << QByteArray(Handoff::blockSize, 'z') << QStringList{QString(Handoff::blockSize, QLatin1Char('z'))};
}

void TestHandoff::receivesRawBlocks()
{
    // A sender other than ours writes the block as the protocol says, with these bytes.
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, imported);
    Receiver receiver(this);
    HandoffSegment block;
    QVERIFY2(block.isValid(), qPrintable(block.errorString()));
    HandoffSemaphore freeSlot(freeKey, 1);
    HandoffSemaphore usedSlot(usedKey, 0);
    QVERIFY(freeSlot.tryAcquire());
    QCOMPARE(block.lock(0), HandoffSemaphore::Wait::Done);
    std::memcpy(block.data(), bytes.constData(), size_t(bytes.size()));
    QVERIFY(block.unlock());
    QVERIFY(usedSlot.release());

    // Read (Free given back), then one ordinary name to show that nothing else came first.
    QTRY_COMPARE(freeSlot.value(), 1);
    const SendResult sent = send({QStringLiteral("--timeout"), generousTimeout, QStringLiteral("/next.csv")});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.errorOutput));
    QTRY_COMPARE(receiver.received, imported + QStringList{QStringLiteral("/next.csv")});
}

void TestHandoff::refusesEmptyAndOverlongNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("exitCode");

    QTest::newRow("empty") << QString() << 2;
    QTest::newRow("1000 bytes") << pathOfBytes(1000) << 1;
}

void TestHandoff::refusesEmptyAndOverlongNames()
{
    QFETCH(QString, name);
    QFETCH(int, exitCode);
    Receiver receiver(this);
    const SendResult sent = send({QStringLiteral("--timeout"), generousTimeout, name});
    QCOMPARE(sent.exitCode, exitCode);
    QVERIFY(!sent.errorOutput.isEmpty());
    expectIdleCounts();
    QVERIFY(receiver.received.isEmpty());
}

void TestHandoff::keysLiveInTheUsersOwnFolder()
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    QVERIFY(!runtime.isEmpty());
    QCOMPARE(handoffFolder().path, runtime);
    for (const QString &file : {HandoffSemaphore::keyFileName(freeKey),
                                HandoffSemaphore::keyFileName(usedKey), HandoffSegment::keyFileName()})
        QVERIFY2(file.startsWith(runtime + QLatin1Char('/')), qPrintable(file));

    // Without a runtime folder (or with one others may enter): a private folder of the user's
    // in the temporary folder, made closed.
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir open;
    QVERIFY(QFile::setPermissions(open.path(), QFileDevice::Permissions(0x7755)));
    const QString own = QDir::tempPath() + QStringLiteral("/kestrova-%1").arg(geteuid());
    for (const QByteArray &value : {QByteArray(), QFile::encodeName(open.path())}) {
        qputenv("XDG_RUNTIME_DIR", value);
        const HandoffFolder folder = handoffFolder();
        QVERIFY2(folder.ok(), qPrintable(folder.error));
        QCOMPARE(folder.path, own);
        struct stat info;
        QCOMPARE(lstat(QFile::encodeName(own).constData(), &info), 0);
        QVERIFY(S_ISDIR(info.st_mode));
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
    }
    qputenv("XDG_RUNTIME_DIR", saved);
    QDir().rmdir(own);
}

void TestHandoff::refusesAFolderThatIsNotTheUsers_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reason");
    QTest::newRow("open to others") << "mode 0777"
                                    << "is open to other users (mode 777)";
    QTest::newRow("another user's") << "owner"
                                    << "belongs to another user (uid 65534)";
    QTest::newRow("a link") << "link"
                            << "is not a folder";
}

// Found by attack: the key files lived in the shared temporary folder, where another account
// made them (and the objects they name) first. Without a runtime folder the private folder in
// the temporary folder is taken only when it is the user's own and closed; else no hand-off.
void TestHandoff::refusesAFolderThatIsNotTheUsers()
{
    QFETCH(QString, fault);
    QFETCH(QString, reason);
    if (fault == QLatin1String("owner") && geteuid() != 0)
        QSKIP("giving a folder to another user needs root");
    const QString own = QDir::tempPath() + QStringLiteral("/kestrova-%1").arg(geteuid());
    QDir(own).removeRecursively();
    QFile::remove(own);
    QTemporaryDir elsewhere;
    if (fault == QLatin1String("link")) {
        QVERIFY(QFile::link(elsewhere.path(), own));
    } else {
        QVERIFY(QDir().mkdir(own));
        QCOMPARE(chmod(QFile::encodeName(own).constData(), 0777), 0);
        if (fault == QLatin1String("owner"))
            QCOMPARE(chown(QFile::encodeName(own).constData(), 65534, 65534), 0);
    }
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const HandoffFolder folder = handoffFolder();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QProcess sender;
    sender.setProcessEnvironment(env);
    startSend(sender, {QStringLiteral("--timeout"), QStringLiteral("1"), QStringLiteral("/x.csv")});
    const SendResult sent = finish(sender);
    qputenv("XDG_RUNTIME_DIR", saved);
    QFile::remove(own);
    QDir().rmdir(own);

    QVERIFY(!folder.ok());
    QVERIFY2(folder.error.contains(reason), qPrintable(folder.error));
    QCOMPARE(sent.exitCode, 1);
    QVERIFY2(sent.errorOutput.contains(QStringLiteral("The hand-off is off: ")) &&
                 sent.errorOutput.contains(reason),
             qPrintable(sent.errorOutput));
}

void TestHandoff::refusesObjectsThatAreNotTheUsers_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("otherUser"); // made by another user; else by this one, open to all
    for (const char *object : {"Free", "Used", "block", "lock"}) {
        QTest::addRow("%s open to all", object) << QString::fromLatin1(object) << false;
        QTest::addRow("%s of another user", object) << QString::fromLatin1(object) << true;
    }
}

// Found by attack: another local account made the block and its semaphores first, and the
// viewer took whatever it found, so that account could make it import a file of its choice.
// Each is used only when it is the user's alone; else the viewer runs without hand-off (with a
// warning) and `send` says why.
void TestHandoff::refusesObjectsThatAreNotTheUsers()
{
    QFETCH(QString, object);
    QFETCH(bool, otherUser);
    if (otherUser && geteuid() != 0)
        QSKIP("making objects as another user needs root (setuid in a child)");
    // Nothing of ours under the keys yet: the other user's object takes the key first.
    cleanupTestCase();
    const bool segment = object == QLatin1String("block");
    const QString keyFile = segment                           ? HandoffSegment::keyFileName()
                            : object == QLatin1String("Free") ? HandoffSemaphore::keyFileName(freeKey)
                            : object == QLatin1String("Used") ? HandoffSemaphore::keyFileName(usedKey)
                                                              : HandoffSemaphore::keyFileName(sharedKey);
    const key_t key = keyOf(keyFile);
    QVERIFY(key != -1);
    QVERIFY(makeObjectAs(otherUser ? 65534 : geteuid(), key, segment, 0666));
    const QString reason = otherUser ? QStringLiteral("belongs to another user (uid 65534)")
                                     : QStringLiteral("is open to other users (mode 666)");

    {
        WarningLog warnings;
        Receiver receiver(this);
        const QString off = QStringLiteral("File hand-off is off: ");
        QTRY_VERIFY2(warnings.contains(off), qPrintable(warnings.lines().join('\n')));
        QVERIFY2(warnings.contains(reason), qPrintable(warnings.lines().join('\n')));
        const SendResult sent =
            send({QStringLiteral("--timeout"), QStringLiteral("1"), QStringLiteral("/x.csv")});
        QCOMPARE(sent.exitCode, 1);
        const QString sendOff = QStringLiteral("The hand-off is off: ");
        QVERIFY2(sent.errorOutput.contains(sendOff) && sent.errorOutput.contains(reason),
                 qPrintable(sent.errorOutput));
        QTest::qWait(300);
        QVERIFY(receiver.received.isEmpty());
    }
    removeObject(key, segment);
    init();
}

// Found by attack: a sender killed while it held "Free" left it at 0 for good, and every later
// send failed until the next boot. Killed while it waits for the block's lock (so holding
// Free, nothing written), its unit comes back with it, without the viewer's help.
void TestHandoff::killedSenderGivesFreeBack()
{
    HandoffSegment block;
    QVERIFY2(block.isValid(), qPrintable(block.errorString()));
    QCOMPARE(block.lock(0), HandoffSemaphore::Wait::Done);
    HandoffSemaphore freeSlot(freeKey, 1);
    QProcess sender;
    startSend(sender, {QStringLiteral("--timeout"), generousTimeout, QStringLiteral("/killed.csv")});
    QTRY_COMPARE_WITH_TIMEOUT(freeSlot.value(), 0, processWaitMs);
    sender.kill();
    QVERIFY(sender.waitForFinished(processWaitMs));
    QVERIFY(block.unlock());
    expectIdleCounts();

    Receiver receiver(this);
    const SendResult later = send({QStringLiteral("--timeout"), generousTimeout, QStringLiteral("/later.csv")});
    QVERIFY2(later.exitCode == 0, qPrintable(later.errorOutput));
    QTRY_COMPARE(receiver.received, QStringList{QStringLiteral("/later.csv")});
}

// Found by attack: a sender that died holding "Free" (or anything that took it without undo)
// left it at 0 for good, and every later send failed until the next boot. The viewer gives
// the block back once it has stayed taken with nothing to read for longer than a send waits.
void TestHandoff::restoresTheCountsOfADeadSender()
{
    HandoffSemaphore freeSlot(freeKey, 1);
    QVERIFY(freeSlot.setValue(0));
    WarningLog warnings;
    Receiver receiver(this, 300);
    const SendResult sent =
        send({QStringLiteral("--timeout"), generousTimeout, QStringLiteral("/after.csv")});
    QVERIFY2(sent.exitCode == 0, qPrintable(sent.errorOutput));
    QTRY_COMPARE(receiver.received, QStringList{QStringLiteral("/after.csv")});
    QVERIFY(warnings.contains(QStringLiteral("the block stayed taken with nothing to read")));
    expectIdleCounts();
}

// Found by attack: a forged "Used" count made the viewer read the block and raise "Free"
// thousands of times (thousands of imports, and as many senders let in at once).
void TestHandoff::forgedUsedCountPassesTheNameOnce()
{
    HandoffSegment block;
    QVERIFY2(block.isValid(), qPrintable(block.errorString()));
    std::memcpy(block.data(), "/forged.csv", 12);
    HandoffSemaphore freeSlot(freeKey, 1);
    HandoffSemaphore usedSlot(usedKey, 0);
    QVERIFY(freeSlot.setValue(0) && usedSlot.setValue(5000));
    Receiver receiver(this);
    QTRY_COMPARE(receiver.received, QStringList{QStringLiteral("/forged.csv")});
    QTest::qWait(500);
    QCOMPARE(receiver.received.size(), 1);
    expectIdleCounts();
}

// Found by attack: 70 000 names handed over while a message box was open grew the viewer's
// memory without bound. At most ImportWorker::maxQueuedNames wait; the rest are counted.
void TestHandoff::floodOfNamesIsBounded()
{
    Receiver receiver(this, 0, true); // the window is busy: nothing is done
    HandoffSegment block;
    QVERIFY2(block.isValid(), qPrintable(block.errorString()));
    HandoffSemaphore freeSlot(freeKey, 1);
    HandoffSemaphore usedSlot(usedKey, 0);
    const int sent = ImportWorker::maxQueuedNames + 25;
    for (int i = 0; i < sent; ++i) {
        QCOMPARE(freeSlot.acquire(processWaitMs), HandoffSemaphore::Wait::Done);
        const QByteArray name = QStringLiteral("/flood/%1.csv").arg(i).toUtf8() + '\0';
        QCOMPARE(block.lock(processWaitMs), HandoffSemaphore::Wait::Done);
        std::memcpy(block.data(), name.constData(), size_t(name.size()));
        QVERIFY(block.unlock());
        QVERIFY(usedSlot.release());
    }
    expectIdleCounts();
    QTRY_COMPARE(receiver.received.size(), ImportWorker::maxQueuedNames);
    QCOMPARE(receiver.worker()->takeDropped(), sent - ImportWorker::maxQueuedNames);
    QCOMPARE(receiver.worker()->takeDropped(), 0);
    // Done with them, the worker passes names on again.
    for (int i = 0; i < ImportWorker::maxQueuedNames; ++i)
        receiver.worker()->nameDone();
    const SendResult later =
        send({QStringLiteral("--timeout"), generousTimeout, QStringLiteral("/later.csv")});
    QVERIFY2(later.exitCode == 0, qPrintable(later.errorOutput));
    QTRY_COMPARE(receiver.received.last(), QStringLiteral("/later.csv"));
}

QTEST_GUILESS_MAIN(TestHandoff)
#include "test_handoff.moc"
