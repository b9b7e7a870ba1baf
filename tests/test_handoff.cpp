// The hand-off of file names between processes: the block's encoding, and the viewer's
// worker receiving from `kestrova-tool send` run as a separate process.
//
// The block and semaphores have fixed names, so the test resets their counts before each
// case (a crashed earlier run may have left them anywhere) and deletes them at the end. Its
// temporary folder (TMPDIR, set by CMake) is its own, which keeps it apart from a viewer of
// the same user and from other build trees: the names' key files live there.
#include "app/handoffblock.h"
#include "app/handoffsemaphore.h"
#include "app/importhandoff.h"
#include "app/importworker.h"

#include <QProcess>
#include <QSharedMemory>
#include <QSystemSemaphore>
#include <QtTest>

#include <cstring>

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
// passes on, collected on the test's thread through the queued signal.
class Receiver
{
public:
    explicit Receiver(QObject *context)
    {
        QObject::connect(m_handoff.worker(), &ImportWorker::importFile, context,
                         [this](const QString &name) { received.append(name); });
        m_handoff.start();
    }
    QStringList received;

private:
    ImportHandoff m_handoff;
};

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
    // A segment nobody else holds goes with its last detach; then its lock and the two
    // semaphores, with their key files.
    QSharedMemory leftover(sharedKey);
    if (leftover.attach())
        leftover.detach();
    HandoffSemaphore(sharedKey, 1).remove();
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
    // A sender built on QSystemSemaphore must meet the viewer on the same semaphore.
    HandoffSemaphore ours(usedKey, 0);
    QSystemSemaphore qts(usedKey, 0, QSystemSemaphore::Open);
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
    QSharedMemory block(sharedKey);
    QTRY_VERIFY(block.isAttached() || block.attach()); // once the receiver has created it
    const QByteArray before = QByteArray("/before.csv\0", 12);
    QVERIFY(block.lock());
    std::memcpy(block.data(), before.constData(), size_t(before.size()));

    // The block stays locked past the sender's time limit: it gives up...
    QProcess sender;
    startSend(sender, {QStringLiteral("--timeout"), QStringLiteral("0.5"), QStringLiteral("/late.csv")});
    const SendResult sent = finish(sender);
    QCOMPARE(sent.exitCode, 1);
    QVERIFY(!sent.errorOutput.isEmpty());
    // ...without having written the block, and its Free unit is back.
    QCOMPARE(QByteArray(static_cast<const char *>(block.constData()), before.size()), before);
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
    QSharedMemory block(sharedKey);
    QTRY_VERIFY(block.isAttached() || block.attach()); // once the receiver has created it
    HandoffSemaphore freeSlot(freeKey, 1);
    HandoffSemaphore usedSlot(usedKey, 0);
    QVERIFY(freeSlot.tryAcquire());
    QVERIFY(block.lock());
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

QTEST_GUILESS_MAIN(TestHandoff)
#include "test_handoff.moc"
