// The record of the outputs (doors) switched on, as several clients on one
// data folder keep it in one file: no client's write loses another's owed
// off, a client that ended leaves its offs to the next, a running client's
// opening is not cut by another's owed off, an off owed to a device goes to
// no other device that took its id, a file that cannot be read is set aside
// and told, one that cannot be written is told.

#include "core/SwitchedOnOutputs.h"

#include "door_clients_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <QSysInfo>
#include <QTemporaryDir>
#include "FileAge.h"

#include <QtTest>

#include <array>

#include <fcntl.h>
#include <sys/stat.h>

// Named, not anonymous: the cases of this folder are compiled together.
namespace SwitchedOnOutputsCases {

const QString kRecorder = QStringLiteral("1");
const QString kSerial = QStringLiteral("SIM-NVR-0001");

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &fileName, const QByteArray &bytes)
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The file last written that many seconds ago: a lease no longer renewed.
bool ageFile(const QString &fileName, int seconds)
{
    return ageFileBy(fileName, qint64(seconds) * 1000);
}

using DoorClients::answerOf;
using DoorClients::leasesOf;

// Sleeps until that time on the wall clock (ms since 1970), both clients' common clock.
void sleepUntil(qint64 epochMs)
{
    while (QDateTime::currentMSecsSinceEpoch() < epochMs)
        QThread::usleep(200);
}

// This client, on a clock the case moves, and another client of the same record.
struct OwnAndOther
{
    explicit OwnAndOther(const QString &fileName) : own(fileName), other(fileName)
    {
        own.setClock([this] { return clock; });
    }
    qint64 clock = 1000;
    SwitchedOnOutputs own;
    SwitchedOnOutputs other;
};

} // namespace SwitchedOnOutputsCases

class TestSwitchedOnOutputs : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void anotherClientsWritesKeepTheOwedOff();
    void offsFallingDueTogetherLeaveOneToGo_data();
    void offsFallingDueTogetherLeaveOneToGo();
    void offWaitsNoLongerThanTheOpening();
    void takenOverOpeningWrittenAgainHoldsNothing();
    void recordChangedUnderTheSameStampIsRead();
    void killedClientsOffIsTakenOver_data();
    void killedClientsOffIsTakenOver();
    void runningClientTakesOverOnceTheLeaseRunsOut();
    void renewedLeaseKeepsTheClientRunning();
    void stallOfEveryClientEndsNone();
    void leaseAgesByItsOwnTime_data();
    void leaseAgesByItsOwnTime();
    void ownOpeningOutlivesATakeOver();
    void loginTouchesTheRecordOnlyForWhatItHolds();
    void owedAtLogin_data();
    void owedAtLogin();
    void unreadableRecordIsSetAsideAndTold();
    void unwritableRecordIsTold();
    void readerTakesWhatItCan_data();
    void readerTakesWhatItCan();

private:
    QString fileName() const { return m_folder->filePath(QStringLiteral("alarmoutputs.json")); }
    // The one lease mark that is not among those before; empty when not one.
    QString newLease(const QStringList &before) const
    {
        QStringList marks = DoorClients::leasesOf(fileName());
        for (const QString &mark : before)
            marks.removeAll(mark);
        return marks.size() == 1 ? marks.first() : QString();
    }
    std::unique_ptr<QTemporaryDir> m_folder;
};

void TestSwitchedOnOutputs::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

// Client B's switch-on goes and comes back while A's door is open, then A
// ends without its off: the next client owes A's off.
void TestSwitchedOnOutputs::anotherClientsWritesKeepTheOwedOff()
{
    using namespace SwitchedOnOutputsCases;
    auto a = std::make_unique<SwitchedOnOutputs>(fileName());
    QVERIFY(a->switchedOn(kRecorder, kSerial, 1));
    // The record and the mark of its running client are the operator's alone.
    const QFileInfoList files = QDir(m_folder->path()).entryInfoList(QDir::Files);
    QCOMPARE(files.size(), 2);
    for (const QFileInfo &file : files)
        QCOMPARE(file.permissions() & 0x0077, QFileDevice::Permissions());
    {
        SwitchedOnOutputs b(fileName());
        // A runs: B takes nothing of it.
        QVERIFY(b.owedAtLogin(kRecorder, kSerial).isEmpty());
        QVERIFY(b.switchedOn(kRecorder, kSerial, 2));
        b.remove(kRecorder, 2);
        QVERIFY(b.outputsOf(kRecorder).isEmpty());
    }
    // A opens again: written again, whatever it knew.
    QVERIFY(QFile::remove(fileName()));
    QVERIFY(a->switchedOn(kRecorder, kSerial, 1));
    a.reset();

    SwitchedOnOutputs next(fileName());
    QCOMPARE(next.owedAtLogin(kRecorder, kSerial), QList<int>{1});
    // Taken over: a third client finds it kept by a running one.
    SwitchedOnOutputs third(fileName());
    QVERIFY(third.owedAtLogin(kRecorder, kSerial).isEmpty());
    QCOMPARE(next.outputsOf(kRecorder), QList<int>{1});
}

void TestSwitchedOnOutputs::offsFallingDueTogetherLeaveOneToGo_data()
{
    QTest::addColumn<int>("apartMs");
    QTest::addColumn<bool>("lockHeld");
    QTest::newRow("at the same moment") << 0 << false;
    QTest::newRow("3 ms apart") << 3 << false;
    QTest::newRow("10 ms apart") << 10 << false;
    // Both come while another hand holds the record: both wait for it.
    QTest::newRow("at the same moment, the record held") << 0 << true;
    QTest::newRow("3 ms apart, the record held") << 3 << true;
}

// Two clients of the folder, each in a process of its own, have the door on
// and take their offs' turns at the same moment or a few ms apart: each
// turn is one transaction on the record, so one of them sees the other's
// off already taken and sends its own. The other waits no longer than an
// opening.
void TestSwitchedOnOutputs::offsFallingDueTogetherLeaveOneToGo()
{
    using namespace SwitchedOnOutputsCases;
    QFETCH(int, apartMs);
    QFETCH(bool, lockHeld);
    std::array<QProcess, 2> clients;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALVEX_RECORD_CLIENT"), fileName());
    for (QProcess &client : clients) {
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(QCoreApplication::applicationFilePath(), QStringList());
        QVERIFY(client.waitForStarted());
    }
    for (int round = 0; round < 8; ++round) {
        for (QProcess &client : clients) {
            client.write("on\n");
            QCOMPARE(answerOf(client), QByteArray("on"));
        }
        const qint64 at = QDateTime::currentMSecsSinceEpoch() + 100;
        clients[0].write("off " + QByteArray::number(at) + "\n");
        clients[1].write("off " + QByteArray::number(at + apartMs) + "\n");
        for (QProcess &client : clients)
            QVERIFY(client.waitForBytesWritten(5000));
        if (lockHeld) {
            QLockFile lock(fileName() + QStringLiteral(".lock"));
            QVERIFY(lock.tryLock(1000));
            sleepUntil(at + apartMs + 150);
        }
        std::array<qint64, 2> waits{};
        for (int client = 0; client < 2; ++client) {
            bool read = false;
            waits[client] = answerOf(clients[client]).toLongLong(&read);
            QVERIFY(read);
            QVERIFY(waits[client] <= SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs);
        }
        QVERIFY2(waits[0] == 0 || waits[1] == 0,
                 qPrintable(QStringLiteral("round %1: both offs wait (%2 and %3 ms)").arg(round).arg(waits[0]).arg(waits[1])));
    }
    for (QProcess &client : clients) {
        client.write("quit\n");
        QVERIFY(client.waitForFinished());
    }
}

// Another client's opening holds this client's off back only until it should
// have ended, by this client's clock from when it first saw it, though that
// client writes nothing more (stopped, killed, or its own writes failing).
// A later opening of it holds the off back anew.
void TestSwitchedOnOutputs::offWaitsNoLongerThanTheOpening()
{
    using namespace SwitchedOnOutputsCases;
    OwnAndOther clients(fileName());
    auto &[clock, own, other] = clients;
    QVERIFY(other.switchedOn(kRecorder, kSerial, 1));
    clock += 500;
    QVERIFY(own.switchedOn(kRecorder, kSerial, 1));
    const qint64 ends = clock + SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs;
    clock += SwitchedOnOutputs::kOpeningMs;
    QCOMPARE(own.offTurn(kRecorder, 1, kSerial, 1), ends - clock);
    QCOMPARE(own.owedBy(kRecorder), QList<int>{1});
    // Deferred in the record too: the other client's off goes at its turn.
    QList<SwitchedOnOutputs::Entry> entries;
    QVERIFY(SwitchedOnOutputs::parse(readAll(fileName()), &entries));
    QCOMPARE(std::count_if(entries.cbegin(), entries.cend(), [](const SwitchedOnOutputs::Entry &e) { return e.on; }), 1);
    clock = ends - 1;
    QCOMPARE(own.offTurn(kRecorder, 1, kSerial, 1), qint64(1));
    clock = ends;
    QCOMPARE(own.offTurn(kRecorder, 1, kSerial, 1), qint64(0));
    QVERIFY(own.owedBy(kRecorder).isEmpty());
    // Its next opening is another: waited for from when it is seen.
    other.sent(kRecorder, 1, 1);
    QVERIFY(other.switchedOn(kRecorder, kSerial, 1));
    clock += 10;
    QCOMPARE(own.offTurn(kRecorder, 1, kSerial, 1),
             qint64(SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs));
}

// An opening this client took over once it should have ended holds nothing
// back when its client, standing still till then, writes it again.
void TestSwitchedOnOutputs::takenOverOpeningWrittenAgainHoldsNothing()
{
    using namespace SwitchedOnOutputsCases;
    OwnAndOther clients(fileName());
    auto &[clock, own, other] = clients;
    QVERIFY(other.switchedOn(kRecorder, kSerial, 1));
    QVERIFY(!own.takeOverOverdue());
    clock += SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs;
    QVERIFY(own.takeOverOverdue());
    QCOMPARE(own.offTurn(kRecorder, 1, kSerial, 1), qint64(0));
    // The other goes on: its next write of the record brings its entry back.
    QVERIFY(other.switchedOn(kRecorder, kSerial, 2));
    QList<SwitchedOnOutputs::Entry> entries;
    QVERIFY(SwitchedOnOutputs::parse(readAll(fileName()), &entries));
    QVERIFY(std::any_of(entries.cbegin(), entries.cend(),
                        [](const SwitchedOnOutputs::Entry &e) { return e.on && e.output == 1; }));
    clock += 10;
    QCOMPARE(own.offTurn(kRecorder, 1, kSerial, 1), qint64(0));
}

// Another client rewrites the record between two writes of this one, at the
// same size, and the file keeps the inode and modification time this client
// last saw (a reused inode, a coarse clock, a network folder's cached
// times): this client's next write still keeps what the other wrote.
void TestSwitchedOnOutputs::recordChangedUnderTheSameStampIsRead()
{
    using namespace SwitchedOnOutputsCases;
    SwitchedOnOutputs own(fileName());
    SwitchedOnOutputs other(fileName());
    QVERIFY(other.switchedOn(kRecorder, kSerial, 8));
    QVERIFY(own.switchedOn(kRecorder, kSerial, 1));
    struct stat seen = {};
    QCOMPARE(::stat(QFile::encodeName(fileName()).constData(), &seen), 0);
    // The other client ended door 8's opening and opened door 9.
    QByteArray bytes = readAll(fileName());
    QCOMPARE(bytes.count("\"output\":8"), 1);
    bytes.replace("\"output\":8", "\"output\":9");
    {
        QFile file(fileName());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }
    const struct timespec times[2] = {seen.st_atim, seen.st_mtim};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(fileName()).constData(), times, 0), 0);
    struct stat now = {};
    QCOMPARE(::stat(QFile::encodeName(fileName()).constData(), &now), 0);
    QCOMPARE(qint64(now.st_ino), qint64(seen.st_ino));
    QCOMPARE(qint64(now.st_size), qint64(seen.st_size));

    own.sent(kRecorder, 1, 1);
    QList<SwitchedOnOutputs::Entry> entries;
    QVERIFY(SwitchedOnOutputs::parse(readAll(fileName()), &entries));
    QList<int> othersOn;
    for (const SwitchedOnOutputs::Entry &entry : qAsConst(entries)) {
        if (entry.output != 1 && entry.on)
            othersOn << entry.output;
    }
    QCOMPARE(othersOn, QList<int>{9});
}

void TestSwitchedOnOutputs::killedClientsOffIsTakenOver_data()
{
    QTest::addColumn<QString>("lease");
    QTest::addColumn<QList<int>>("owed");
    // A restart in a container gives the new client the killed one's process id.
    QTest::newRow("run out, its process id alive") << "run out" << QList<int>{1};
    QTest::newRow("an older client's mark never renewed") << "never renewed" << QList<int>{1};
    QTest::newRow("none") << "none" << QList<int>{1};
    // Whatever its process id: a lease renewed within the bound is a running client.
    QTest::newRow("renewed, its process gone") << "renewed" << QList<int>();
}

// A client killed mid-opening leaves its entry and its lease, which stops
// being renewed: once it is older than the bound, the next client owes its
// off, and the mark goes.
void TestSwitchedOnOutputs::killedClientsOffIsTakenOver()
{
    using namespace SwitchedOnOutputsCases;
    QFETCH(QString, lease);
    QFETCH(QList<int>, owed);
    const QString killed = QStringLiteral("0123456789abcdef0123456789abcdef");
    const QString mark = fileName() + QLatin1Char('.') + killed + QStringLiteral(".running");
    qint64 pid = QCoreApplication::applicationPid();
    if (lease == QLatin1String("renewed")) {
        QProcess gone;
        gone.start(QStringLiteral("true"), QStringList());
        QVERIFY(gone.waitForStarted());
        pid = gone.processId();
        QVERIFY(gone.waitForFinished());
    }
    if (lease != QLatin1String("none")) {
        QVERIFY(writeAll(mark, QByteArray::number(pid) + "\n" + QCoreApplication::applicationName().toUtf8() + "\n"
                                   + QSysInfo::machineHostName().toUtf8() + "\n"));
        if (lease != QLatin1String("renewed"))
            QVERIFY(ageFile(mark, SwitchedOnOutputs::kLeaseBoundMs / 1000 + (lease == QLatin1String("run out") ? 2 : 3600)));
    }
    QVERIFY(writeAll(fileName(), R"([{"device":"1","serial":"SIM-NVR-0001","output":1,"owner":")" + killed.toLatin1()
                                     + R"(","on":true}])"));
    SwitchedOnOutputs next(fileName());
    QCOMPARE(next.owedAtLogin(kRecorder, kSerial), owed);
    QCOMPARE(QFile::exists(mark), lease == QLatin1String("renewed"));
}

// A client keeps running while another is killed: its lease runs out, and
// the running client takes over its entries without any start or login.
void TestSwitchedOnOutputs::runningClientTakesOverOnceTheLeaseRunsOut()
{
    using namespace SwitchedOnOutputsCases;
    SwitchedOnOutputs running(fileName());
    const QStringList before = leasesOf(fileName());
    // Killed after its switch-on: it renews nothing from here on.
    SwitchedOnOutputs killed(fileName());
    QVERIFY(killed.switchedOn(kRecorder, kSerial, 1));
    const QString mark = newLease(before);
    QVERIFY(!mark.isEmpty());
    running.renewLease();
    QVERIFY(!running.takeOverEnded());
    QVERIFY(running.outputsOf(kRecorder).isEmpty());
    QVERIFY(ageFile(mark, SwitchedOnOutputs::kLeaseBoundMs / 1000 + 2));
    running.renewLease();
    QVERIFY(running.takeOverEnded());
    QVERIFY(running.takenOver(kRecorder, 1));
    QCOMPARE(running.owedBy(kRecorder), QList<int>{1});
    QVERIFY(!QFile::exists(mark));
    // Taken once: nothing more to take.
    QVERIFY(!running.takeOverEnded());
}

// A running client's lease last written long ago is written again at its
// renewal: another client takes nothing it owes.
void TestSwitchedOnOutputs::renewedLeaseKeepsTheClientRunning()
{
    using namespace SwitchedOnOutputsCases;
    const QStringList before = leasesOf(fileName());
    SwitchedOnOutputs running(fileName());
    QVERIFY(running.switchedOn(kRecorder, kSerial, 1));
    running.sent(kRecorder, 1, 1);
    running.connectionsEnded(kRecorder, 2);
    const QString mark = newLease(before);
    QVERIFY(!mark.isEmpty());
    QVERIFY(ageFile(mark, SwitchedOnOutputs::kLeaseBoundMs / 1000 + 5));
    running.renewLease();
    SwitchedOnOutputs next(fileName());
    QVERIFY(next.owedAtLogin(kRecorder, kSerial).isEmpty());
    QVERIFY(!next.takeOverEnded());
    QCOMPARE(running.owedBy(kRecorder), QList<int>{1});
}

// Every client of the folder stood still past the lease bound (the computer
// asleep): the first back renews and takes the others for running; one that
// then renews nothing for a renewal's time more has ended.
void TestSwitchedOnOutputs::stallOfEveryClientEndsNone()
{
    using namespace SwitchedOnOutputsCases;
    const QStringList before = leasesOf(fileName());
    SwitchedOnOutputs first(fileName());
    const QString firstMark = newLease(before);
    const QStringList withFirst = leasesOf(fileName());
    SwitchedOnOutputs other(fileName());
    QVERIFY(other.switchedOn(kRecorder, kSerial, 1));
    const QString otherMark = newLease(withFirst);
    QVERIFY(!firstMark.isEmpty() && !otherMark.isEmpty());
    first.renewLease();
    for (const QString &mark : {firstMark, otherMark})
        QVERIFY(ageFile(mark, SwitchedOnOutputs::kLeaseBoundMs / 1000 + 2));
    first.renewLease();
    QVERIFY(!first.takeOverEnded());
    QVERIFY(QFile::exists(otherMark));
    // Its opening holds this client's off back as a running one does.
    QVERIFY(first.offTurn(kRecorder, 1, kSerial, 1) > 0);
    // The other stays still while this one renews on.
    first.renewLease();
    QVERIFY(first.takeOverEnded());
    QVERIFY(first.takenOver(kRecorder, 1));
}

void TestSwitchedOnOutputs::leaseAgesByItsOwnTime_data()
{
    QTest::addColumn<int>("recordAgeSeconds");
    QTest::newRow("the record written just now") << 0;
    QTest::newRow("the record last written long before") << 600;
}

// A killed client's lease, run out, against the running client's own lease:
// whenever the record itself was last written, the killed client has ended.
void TestSwitchedOnOutputs::leaseAgesByItsOwnTime()
{
    using namespace SwitchedOnOutputsCases;
    QFETCH(int, recordAgeSeconds);
    SwitchedOnOutputs running(fileName());
    const QStringList before = leasesOf(fileName());
    SwitchedOnOutputs killed(fileName());
    QVERIFY(killed.switchedOn(kRecorder, kSerial, 1));
    const QString mark = newLease(before);
    QVERIFY(!mark.isEmpty());
    QVERIFY(ageFile(mark, SwitchedOnOutputs::kLeaseBoundMs / 1000 + 2));
    if (recordAgeSeconds > 0)
        QVERIFY(ageFile(fileName(), recordAgeSeconds));
    running.renewLease();
    QVERIFY(running.takeOverEnded());
    QCOMPARE(running.owedBy(kRecorder), QList<int>{1});
}

// This client opened the door a killed client had left on: taken over, the
// killed client's off waits for the opening's own.
void TestSwitchedOnOutputs::ownOpeningOutlivesATakeOver()
{
    using namespace SwitchedOnOutputsCases;
    SwitchedOnOutputs own(fileName());
    QVERIFY(own.switchedOn(kRecorder, kSerial, 1));
    QList<SwitchedOnOutputs::Entry> entries;
    QVERIFY(SwitchedOnOutputs::parse(readAll(fileName()), &entries));
    entries.append({kRecorder, kSerial, 1, QStringLiteral("0123456789abcdef0123456789abcdef"), true});
    QVERIFY(writeAll(fileName(), SwitchedOnOutputs::format(entries)));
    QVERIFY(own.owedAtLogin(kRecorder, kSerial).isEmpty());
    QVERIFY(own.isOn(kRecorder, 1));
    QVERIFY(!own.takenOver(kRecorder, 1));
}

// A thousand devices log in after an outage: the record is read under its
// lock each time, and written only when something in it changed.
void TestSwitchedOnOutputs::loginTouchesTheRecordOnlyForWhatItHolds()
{
    using namespace SwitchedOnOutputsCases;
    SwitchedOnOutputs own(fileName());
    QVERIFY(own.switchedOn(kRecorder, kSerial, 1));
    own.sent(kRecorder, 1, 1);
    own.connectionsEnded(kRecorder, 2);
    // A trace another hand leaves, which a rewrite would drop.
    QFile file(fileName());
    QVERIFY(file.open(QIODevice::Append));
    QCOMPARE(file.write(" "), qint64(1));
    file.close();
    QVERIFY(own.owedAtLogin(QStringLiteral("2"), QStringLiteral("SIM-IPC-0020")).isEmpty());
    QVERIFY(readAll(fileName()).endsWith(' '));
    // The device it keeps an entry for: read, and nothing in it changed.
    QCOMPARE(own.owedAtLogin(kRecorder, kSerial), QList<int>{1});
    QVERIFY(readAll(fileName()).endsWith(' '));
    // Written once something changed.
    QVERIFY(own.switchedOn(kRecorder, kSerial, 1));
    QVERIFY(!readAll(fileName()).endsWith(' '));
}

void TestSwitchedOnOutputs::owedAtLogin_data()
{
    QTest::addColumn<QString>("serialAtSwitchOn");
    QTest::addColumn<QString>("serialAtLogin");
    QTest::addColumn<QString>("otherClient");
    QTest::addColumn<QList<int>>("owed");
    const QString serial = SwitchedOnOutputsCases::kSerial;
    QTest::newRow("the same device") << serial << serial << "none" << QList<int>{1};
    QTest::newRow("another device took its id") << serial << "SIM-NVR-0999" << "none" << QList<int>();
    QTest::newRow("serial unknown at the switch-on") << QString() << serial << "none" << QList<int>{1};
    QTest::newRow("serial not told at the login") << serial << QString() << "none" << QList<int>{1};
    // Owed all the same: whether it waits for that opening is its off's turn.
    QTest::newRow("another running client's opening") << serial << serial << "opening" << QList<int>{1};
    QTest::newRow("another running client's off") << serial << serial << "off sent" << QList<int>{1};
}

void TestSwitchedOnOutputs::owedAtLogin()
{
    using namespace SwitchedOnOutputsCases;
    QFETCH(QString, serialAtSwitchOn);
    QFETCH(QString, serialAtLogin);
    QFETCH(QString, otherClient);
    QFETCH(QList<int>, owed);
    SwitchedOnOutputs own(fileName());
    QVERIFY(own.switchedOn(kRecorder, serialAtSwitchOn, 1));
    own.sent(kRecorder, 1, 3);
    own.connectionsEnded(kRecorder, 4);
    std::unique_ptr<SwitchedOnOutputs> other;
    if (otherClient != QLatin1String("none")) {
        other = std::make_unique<SwitchedOnOutputs>(fileName());
        QVERIFY(other->switchedOn(kRecorder, kSerial, 1));
        if (otherClient == QLatin1String("off sent"))
            other->sent(kRecorder, 1, 1);
    }
    QCOMPARE(own.owedAtLogin(kRecorder, serialAtLogin), owed);
    // Not sent is not forgotten.
    QCOMPARE(own.owedBy(kRecorder), QList<int>{1});
    // The other client's opening holds the off back; its off taken, nothing does.
    QCOMPARE(own.offTurn(kRecorder, 1, serialAtLogin, 5) > 0, otherClient == QLatin1String("opening"));
}

void TestSwitchedOnOutputs::unreadableRecordIsSetAsideAndTold()
{
    using namespace SwitchedOnOutputsCases;
    const QByteArray damaged = R"([{"device":"1","output":1},{"dev)";
    QVERIFY(writeAll(fileName(), damaged));
    SwitchedOnOutputs outputs(fileName());
    QVERIFY(!outputs.setAside().isEmpty());
    QCOMPARE(readAll(outputs.setAside()), damaged);
    QVERIFY(outputs.switchedOn(kRecorder, kSerial, 1));
    QCOMPARE(readAll(outputs.setAside()), damaged);
    QVERIFY(outputs.kept());

    // Damaged while it runs: set aside at the next write, and told.
    QVERIFY(writeAll(fileName(), "garbage"));
    int told = 0;
    outputs.setChanged([&] { ++told; });
    const QString first = outputs.setAside();
    outputs.sent(kRecorder, 1, 1);
    QCOMPARE(told, 1);
    QVERIFY(outputs.setAside() != first);
    QCOMPARE(readAll(outputs.setAside()), QByteArray("garbage"));
    QList<SwitchedOnOutputs::Entry> entries;
    QVERIFY(SwitchedOnOutputs::parse(readAll(fileName()), &entries));
    QCOMPARE(entries.size(), 1);
}

void TestSwitchedOnOutputs::unwritableRecordIsTold()
{
    using namespace SwitchedOnOutputsCases;
    // Its folder turns into a file: nothing can be written under it, whoever runs.
    QDir folder(m_folder->path());
    QVERIFY(folder.mkdir(QStringLiteral("data")));
    const QString data = m_folder->filePath(QStringLiteral("data"));
    SwitchedOnOutputs outputs(data + QStringLiteral("/alarmoutputs.json"));
    QVERIFY(outputs.kept());
    QVERIFY(QDir(data).removeRecursively());
    QVERIFY(writeAll(data, "x"));
    QList<bool> told;
    outputs.setChanged([&] { told << outputs.kept(); });
    QVERIFY(!outputs.switchedOn(kRecorder, kSerial, 1));
    QVERIFY(!outputs.kept());
    QCOMPARE(told, QList<bool>{false});
    // Still owed while this client runs.
    outputs.owe(kRecorder, 1);
    QCOMPARE(outputs.owedBy(kRecorder), QList<int>{1});
    // Writable again: told.
    QVERIFY(QFile::remove(data));
    QVERIFY(folder.mkdir(QStringLiteral("data")));
    QVERIFY(outputs.switchedOn(kRecorder, kSerial, 1));
    QCOMPARE(told, (QList<bool>{false, true}));
}

void TestSwitchedOnOutputs::readerTakesWhatItCan_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<int>("entries");
    QTest::newRow("an older client's entries") << QByteArray(R"([{"device":"1","output":1}])") << true << 1;
    QTest::newRow("no device or output") << QByteArray(R"([{"device":"","output":1},{"device":"1","output":0},{}])")
                                         << true << 0;
    QTest::newRow("not a list") << QByteArray(R"({"device":"1","output":1})") << false << 0;
    QTest::newRow("empty") << QByteArray() << false << 0;
}

void TestSwitchedOnOutputs::readerTakesWhatItCan()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    QFETCH(int, entries);
    QList<SwitchedOnOutputs::Entry> read;
    QCOMPARE(SwitchedOnOutputs::parse(bytes, &read), readable);
    QCOMPARE(read.size(), entries);
    if (!read.isEmpty()) {
        QList<SwitchedOnOutputs::Entry> again;
        QVERIFY(SwitchedOnOutputs::parse(SwitchedOnOutputs::format(read), &again));
        QCOMPARE(again, read);
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariableIsSet("TALVEX_RECORD_CLIENT"))
        return DoorClients::runRecordClient(qEnvironmentVariable("TALVEX_RECORD_CLIENT"));
    TestSwitchedOnOutputs test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_switched_on_outputs.moc"
