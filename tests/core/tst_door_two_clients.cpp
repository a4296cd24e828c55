// Seeded sequences of one door driven by several clients of one data folder,
// each the real request path (DeviceRequests over the record), as a desk
// drives it: the door switched on, its off 2.00 s later. The clients open at
// the same moments and a few ms apart; one of them stops for longer than any
// bound and then goes on; one is another process, killed at a step of its
// opening; one write of the record fails (its lock held past the wait); the
// record is rewritten under one modification time (the inode reused); the
// recorder answers every device-information question with a failure; its
// link dies unnoticed for up to the bound of such a link and comes back;
// this process stands still in a lease round, between the clients' turns,
// for longer than the lease bound (a busy machine).
// What is judged is what the simulated device heard (its output switches and
// their times) and what the desks said: the door is never left on past every
// opening's end plus the bounds, no opening of a running client is cut short
// by another client's off, no desk says it shut a door whose opener posted
// the off, and no client sends more offs after an opening than its repeats.
// The clients live on the simulator's clock, leases too: the simulated time
// does not see a stall of the process.
// TALVEX_DOOR_CLIENTS_SEED replays one seed.

#include "bridge_fixture.h"
#include "door_clients_fixture.h"

#include "core/DeviceRequests.h"
#include "core/LogicRequest.h"
#include "core/LogicLibraryCalls.h"
#include "core/RequestPoster.h"
#include "core/SwitchedOnOutputs.h"

#include "FileAge.h"
#include "TestDataFolder.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <QtTest>

#include <functional>
#include <limits>
#include <map>
#include <memory>

// Named, not anonymous: the cases of this folder are compiled together.
namespace DoorTwoClients {

using DoorClients::Client;
using DoorClients::Heard;
using DoorClients::Notice;
using DoorClients::Opening;

const QString kRecorder = QStringLiteral("1");
const QString kSerial = QStringLiteral("SIM-NVR-0001");
const QString kRecord = QStringLiteral("alarmoutputs.json");
// How often a client pumps (its offs that wait or repeat go then).
const qint64 kPumpMs = 20;

// The door's switches the recorder heard, in order, on the simulator's clock.
QList<Heard> heardSwitches()
{
    return DoorClients::heardSwitches(kRecorder, 0);
}

using ProcessClient = DoorClients::RecordProcess;

enum class Road { Together, WriteFails, Stopped, Killed, EqualTimes, InfoRefused, DeadLink, ProcessStalls };

class Sequence
{
public:
    Sequence(BridgeFixture &fixture, Vellix *library, Road road, int killStep, quint32 seed)
        : m_fixture(fixture), m_library(library), m_road(road), m_killStep(killStep), m_random(seed)
    {
    }

    QString play();

private:
    qint64 now() const { return qint64(VellixSim_now()); }
    int pick(int bound) { return int(m_random.bounded(quint32(bound))); }
    void at(qint64 when, std::function<void()> what) { m_events.emplace(std::make_pair(when, m_order++), std::move(what)); }
    Client *addClient(const QString &name);
    ProcessClient *addProcess();
    void open(Client *client);
    void openInProcess(ProcessClient *client, int killStep);
    void close(Client *client);
    void pump();
    void leaseRound();
    void runUntil(qint64 end);
    QString judge(const QList<Heard> &heard) const;
    qint64 bound() const;

    BridgeFixture &m_fixture;
    Vellix *m_library;
    Road m_road;
    int m_killStep;
    QRandomGenerator m_random;
    std::multimap<std::pair<qint64, int>, std::function<void()>> m_events;
    int m_order = 0;
    std::vector<std::unique_ptr<Client>> m_clients;
    std::vector<std::unique_ptr<ProcessClient>> m_processes;
    // Each client's latest opening: an opening again restarts the time to its off, as a desk's door does.
    QHash<const Client *, int> m_openingsOf;
    QList<Opening> m_openings;
    QList<Notice> m_notices;
    QStringList m_log;
    qint64 m_nextRound = 0;
    bool m_holdLockOnce = false;
    // The next lease round stands still after this many clients' turns (0: none).
    int m_stallAfter = 0;
    QDateTime m_sameStamp;
};

Client *Sequence::addClient(const QString &name)
{
    auto client = std::make_unique<Client>(
        name, m_library, kRecord, [this](const QString &deviceId) { return m_fixture.bridge()->connectionOf(deviceId.toInt()); },
        [this] { return now(); });
    client->requests()->sendOwedOffs(kRecorder, kSerial);
    m_clients.push_back(std::move(client));
    return m_clients.back().get();
}

ProcessClient *Sequence::addProcess()
{
    auto client = std::make_unique<ProcessClient>();
    client->setClock([this] { return now(); });
    // The record's own client of its case (the same runner).
    client->start(kRecord, QStringLiteral("tst_switched_on_outputs"));
    m_processes.push_back(std::move(client));
    return m_processes.back().get();
}

void Sequence::open(Client *client)
{
    client->as([this, client] {
        const QSet<DoorClients::RecordOpening> before = DoorClients::openingsInRecord(kRecord);
        const int heardBefore = heardSwitches().size();
        if (client->requests()->setAlarmOutput(1, 1, kRecorder) != 0)
            return;
        Opening opening;
        opening.client = client->name;
        const QList<Heard> heard = heardSwitches();
        // Over a dead link: no opening heard. Its client still holds the
        // opening and never switches it off here, which asks more of the
        // others than a desk does (it switches off at its time).
        if (heard.size() == heardBefore)
            return;
        opening.at = heard.last().at;
        const QSet<DoorClients::RecordOpening> after = DoorClients::openingsInRecord(kRecord) - before;
        opening.opened = after.isEmpty() ? 0 : after.begin()->second;
        opening.owner = after.isEmpty() ? QString() : after.begin()->first;
        opening.judged = opening.opened > 0 && client->requests()->outputsRecordKept();
        m_openings.append(opening);
        m_log << QStringLiteral("%1 %2 opens").arg(now()).arg(client->name);
        const int nth = ++m_openingsOf[client];
        at(now() + SwitchedOnOutputs::kOpeningMs, [this, client, nth] {
            if (m_openingsOf.value(client) == nth)
                close(client);
        });
    });
}

void Sequence::close(Client *client)
{
    client->as([this, client] {
        m_log << QStringLiteral("%1 %2 switches off").arg(now()).arg(client->name);
        if (m_holdLockOnce) {
            // Another hand holds the record past the client's wait: this write fails.
            m_holdLockOnce = false;
            QLockFile lock(kRecord + QStringLiteral(".lock"));
            lock.setStaleLockTime(0);
            if (lock.tryLock(0)) {
                client->requests()->setAlarmOutput(1, 0, kRecorder);
                if (!client->requests()->outputsRecordKept())
                    m_log << QStringLiteral("  the record held past its wait");
                return;
            }
        }
        client->requests()->setAlarmOutput(1, 0, kRecorder);
    });
}

// Another process opens the door and is killed at one step of its opening:
// 0 its entry written, the switch-on not yet posted; 1 inside the opening;
// 2 its off's turn taken, the off not yet posted; 3 its off posted.
void Sequence::openInProcess(ProcessClient *client, int killStep)
{
    const qint64 opened = client->open();
    if (!client->answered())
        m_log << QStringLiteral("the other process did not answer");
    auto kill = [this, client] {
        m_log << QStringLiteral("%1 the other process is killed").arg(now());
        client->kill();
    };
    if (killStep == 0) {
        kill();
        return;
    }
    LogicMessage on = LogicRequest::setAlarmOutput(kRecorder, 1, 1);
    m_fixture.bridge()->logicLibrary()->postMessage(&on, LogicRequest::waitFlag(CMD_ALARM_OUTPUT));
    VellixSim_waitIdle(5000);
    Opening opening;
    opening.client = client->name;
    opening.at = now();
    opening.opened = opened;
    opening.owner = client->owner();
    opening.judged = false;
    m_openings.append(opening);
    m_log << QStringLiteral("%1 the other process opens").arg(now());
    if (killStep == 1) {
        at(now() + 1 + pick(DeviceRequests::kOffRepeatMs - 1), kill);
        return;
    }
    at(now() + SwitchedOnOutputs::kOpeningMs, [this, client, killStep, kill] {
        // Its off goes when its turn is taken in the record; otherwise it waits.
        if (client->offGoes() && killStep == 3) {
            LogicMessage off = LogicRequest::setAlarmOutput(kRecorder, 1, 0);
            m_fixture.bridge()->logicLibrary()->postMessage(&off, LogicRequest::waitFlag(CMD_ALARM_OUTPUT));
            VellixSim_waitIdle(5000);
            client->offsPosted << now();
        }
        kill();
    });
}

void Sequence::pump()
{
    m_fixture.settle();
    for (const auto &client : m_clients)
        client->pump();
    if (m_road == Road::EqualTimes && QFile::exists(kRecord)) {
        // Every rewrite under one stamp: a coarse clock, or a folder whose
        // attributes another computer caches.
        QFile record(kRecord);
        if (record.open(QIODevice::ReadWrite))
            record.setFileTime(m_sameStamp, QFileDevice::FileModificationTime);
    }
}

// The lease timers' round: a client that stands still or was killed renews
// nothing, and its lease ages as the simulated time goes on.
void Sequence::leaseRound()
{
    int turns = 0;
    for (const auto &client : m_clients) {
        client->leaseRound();
        if (++turns == m_stallAfter) {
            m_stallAfter = 0;
            m_log << QStringLiteral("%1 the process stands still after %2's lease round").arg(now()).arg(client->name);
            QThread::msleep(SwitchedOnOutputs::kLeaseBoundMs + 1000);
        }
    }
    m_fixture.bridge()->takeOverEndedClients();
}

void Sequence::runUntil(qint64 end)
{
    while (now() < end) {
        qint64 next = std::min(end, now() + kPumpMs);
        if (!m_events.empty())
            next = std::min(next, m_events.begin()->first.first);
        next = std::min(next, m_nextRound);
        if (next > now())
            m_fixture.advance(next - now());
        while (!m_events.empty() && m_events.begin()->first.first <= now()) {
            auto event = std::move(m_events.begin()->second);
            m_events.erase(m_events.begin());
            event();
            m_fixture.settle();
        }
        if (now() >= m_nextRound) {
            leaseRound();
            m_nextRound = now() + SwitchedOnOutputs::kLeaseRenewMs;
        }
        pump();
    }
}

qint64 Sequence::bound() const
{
    // Its own off at its time; one that waits for another's opening goes
    // when that should have ended; an opening whose client stands still or
    // was killed is found by a lease round and shut once it should have ended.
    qint64 bound = SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs
                   + 2 * SwitchedOnOutputs::kLeaseRenewMs + 2 * kPumpMs;
    // An off posted and killed before it was heard: the lease runs out.
    if (m_road == Road::Killed)
        bound += SwitchedOnOutputs::kLeaseBoundMs;
    // An off lost on a link dead unnoticed: a repeat carries it once it is back.
    if (m_road == Road::DeadLink)
        bound += DeviceRequests::kUnnoticedDeadLinkMs + DeviceRequests::kOffRepeatMs;
    return bound;
}

QString Sequence::judge(const QList<Heard> &heard) const
{
    QList<Notice> notices = m_notices;
    QMap<QString, QList<qint64>> offs;
    for (const auto &client : m_clients) {
        offs.insert(client->name, client->offsPosted);
        notices += client->noticed;
    }
    for (const auto &client : m_processes)
        offs.insert(client->name, client->offsPosted);
    return DoorClients::judgeDoor(heard, m_openings, notices, offs, bound());
}

QString Sequence::play()
{
    const int infoAsked = BridgeFixture::requests(CMD_GET_DEVICE_INFO).size();
    m_sameStamp = QDateTime::currentDateTime().addSecs(-60);
    if (m_road == Road::InfoRefused)
        VellixSim_postResult(CMD_GET_DEVICE_INFO, -1, 1000);
    // The bridge's own requests are a client too: it opens nothing, and may shut what is overdue.
    const QMetaObject::Connection told = QObject::connect(
        m_fixture.bridge(), &CCommon::signalOtherDesksDoorSwitchedOff,
        [this](const QString &, int, qint64 opened, const QString &openedBy) {
            m_notices.append({QStringLiteral("the bridge"), now(), opened, openedBy});
        });
    Client *a = addClient(QStringLiteral("A"));
    Client *b = addClient(QStringLiteral("B"));
    Client *c = pick(2) == 0 ? addClient(QStringLiteral("C")) : nullptr;
    m_nextRound = now() + pick(int(SwitchedOnOutputs::kLeaseRenewMs));
    const qint64 start = now() + 100;
    qint64 t = start;
    for (int round = 0; round < 3; ++round) {
        // The desks open at the same moment, a few ms apart, or one inside the other's opening.
        Client *first = pick(2) == 0 ? a : b;
        Client *second = first == a ? b : a;
        const int apart = QList<int>{0, 0, 1, 3, 10, 30, 700, 1500, 1990, 2500}.at(pick(10));
        at(t, [this, first] { open(first); });
        at(t + apart, [this, second] { open(second); });
        if (c)
            at(t + pick(3000), [this, c] { open(c); });
        if (m_road == Road::WriteFails && round == 1)
            at(t, [this] { m_holdLockOnce = true; });
        if (m_road == Road::ProcessStalls && round == 1) {
            // In the next lease round, which falls inside the second opening.
            const int after = 1 + pick(c ? 3 : 2);
            at(t + apart, [this, after] { m_stallAfter = after; });
        }
        if (m_road == Road::Stopped && round == 1) {
            // Stands still longer than any bound, then goes on.
            const qint64 stopAt = t + apart + pick(2200);
            const qint64 stops = SwitchedOnOutputs::kLeaseBoundMs + 1000 + pick(8000);
            at(stopAt, [this, second] {
                m_log << QStringLiteral("%1 %2 stops").arg(now()).arg(second->name);
                second->stop();
                // Its opening running now is no longer a running client's.
                for (Opening &opening : m_openings) {
                    if (opening.client == second->name && opening.at + SwitchedOnOutputs::kOpeningMs > now())
                        opening.judged = false;
                }
            });
            at(stopAt + stops, [this, second] {
                m_log << QStringLiteral("%1 %2 goes on").arg(now()).arg(second->name);
                second->goOn();
            });
            // The running desk opens while the other stands still.
            at(stopAt + 4000 + pick(4000), [this, first] { open(first); });
            t += stops;
        }
        if (m_road == Road::Killed && round == 1) {
            const int step = m_killStep;
            at(t + pick(2500), [this, step] { openInProcess(addProcess(), step); });
        }
        if (m_road == Road::DeadLink && round >= 1) {
            // Dies unnoticed around an off and comes back within the bound.
            const qint64 dies = t + 1500 + pick(1500);
            const qint64 back = dies + pick(int(DeviceRequests::kUnnoticedDeadLinkMs) + 1);
            at(dies, [this] {
                m_log << QStringLiteral("%1 the link dies unnoticed").arg(now());
                VellixSim_dropLink(kSimDevices[0].address, kSimDevices[0].port, -1);
            });
            at(back, [this] {
                m_log << QStringLiteral("%1 the link is back").arg(now());
                VellixSim_restoreLink(kSimDevices[0].address, kSimDevices[0].port);
            });
            t = back;
        }
        t += 2000 + pick(4000);
    }
    // Everything ran out: every repeat, every lease.
    runUntil(t + 30000);
    QObject::disconnect(told);
    QString broken = judge(heardSwitches());
    // The road was taken.
    if (m_road == Road::WriteFails && !m_log.join(QString()).contains(QLatin1String("held past its wait")))
        broken = QStringLiteral("no write of the record failed");
    if (m_road == Road::ProcessStalls && !m_log.join(QString()).contains(QLatin1String("stands still after")))
        broken = QStringLiteral("the process did not stand still");
    if (m_road == Road::Killed && (!m_log.join(QString()).contains(QLatin1String("the other process is killed"))
                                   || m_log.join(QString()).contains(QLatin1String("did not answer"))))
        broken = QStringLiteral("the other process did not run");
    const int infoAskedNow = BridgeFixture::requests(CMD_GET_DEVICE_INFO).size();
    if (broken.isEmpty() && infoAskedNow != infoAsked)
        broken = QStringLiteral("%1 device-information questions asked").arg(infoAskedNow - infoAsked);
    if (!broken.isEmpty()) {
        QStringList heard;
        for (const Heard &switched : heardSwitches())
            heard << QStringLiteral("%1 %2").arg(switched.at).arg(switched.value ? "on" : "off");
        QString detail = QStringLiteral("\n  played: %1\n  heard: %2").arg(m_log.join(QStringLiteral("; ")), heard.join(QStringLiteral(", ")));
        auto offsOf = [](const QString &name, const QList<qint64> &posted) {
            QStringList offs;
            for (qint64 at : posted)
                offs << QString::number(at);
            return QStringLiteral("\n  %1 posted offs at: %2").arg(name, offs.join(QStringLiteral(", ")));
        };
        for (const auto &client : m_clients)
            detail += offsOf(client->name, client->offsPosted);
        for (const auto &client : m_processes)
            detail += offsOf(client->name, client->offsPosted);
        // Longer than a failure's message may be.
        qInfo().noquote() << broken << detail;
    }
    for (auto &client : m_processes)
        client->quit();
    return broken;
}

} // namespace DoorTwoClients

Q_DECLARE_METATYPE(DoorTwoClients::Road)

class TestDoorTwoClients : public QObject
{
    Q_OBJECT

private slots:
    // Each off that waits says so: thousands of lines.
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("talvex.core.info=false"));
        DoorClients::leasesOnTheSimulatedClock();
        // Data folders in memory where there is such a folder: no disk syncs,
        // and clients opening together do so within one millisecond.
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        if (memory.isDir() && memory.isWritable())
            qputenv("TMPDIR", QByteArrayLiteral("/dev/shm"));
    }
    void doorEndsShutWhateverTheClientsDo_data();
    void doorEndsShutWhateverTheClientsDo();
};

void TestDoorTwoClients::doorEndsShutWhateverTheClientsDo_data()
{
    using DoorTwoClients::Road;
    QTest::addColumn<Road>("road");
    QTest::addColumn<int>("killStep");
    QTest::addColumn<int>("seeds");
    QTest::newRow("together and a few ms apart") << Road::Together << 0 << 40;
    QTest::newRow("a write of the record fails once") << Road::WriteFails << 0 << 4;
    QTest::newRow("a client stopped past every bound") << Road::Stopped << 0 << 12;
    QTest::newRow("killed before its switch-on") << Road::Killed << 0 << 4;
    QTest::newRow("killed inside its opening") << Road::Killed << 1 << 6;
    QTest::newRow("killed with its off's turn taken") << Road::Killed << 2 << 6;
    QTest::newRow("killed with its off posted") << Road::Killed << 3 << 4;
    QTest::newRow("equal times, the inode reused") << Road::EqualTimes << 0 << 20;
    QTest::newRow("device information refused") << Road::InfoRefused << 0 << 6;
    QTest::newRow("link dead unnoticed up to the bound") << Road::DeadLink << 0 << 20;
    // Each stands still for real seconds.
    QTest::newRow("the process stands still past the lease bound") << Road::ProcessStalls << 0 << 2;
}

void TestDoorTwoClients::doorEndsShutWhateverTheClientsDo()
{
    using namespace DoorTwoClients;
    QFETCH(Road, road);
    QFETCH(int, killStep);
    QFETCH(int, seeds);
    int first = 1;
    int last = seeds;
    if (qEnvironmentVariableIsSet("TALVEX_DOOR_CLIENTS_SEED"))
        first = last = qEnvironmentVariableIntValue("TALVEX_DOOR_CLIENTS_SEED");
    for (int seed = first; seed <= last; ++seed) {
        TestDataFolder folder;
        BridgeFixture fixture;
        fixture.create()->addDevice(BridgeFixture::device(1, kSimDevices[0]));
        QVERIFY(fixture.logIn());
        Vellix *library = fixture.bridge()->logicLibrary();
        QString broken;
        {
            Sequence sequence(fixture, library, road, killStep, quint32(seed) * 7919u + quint32(killStep));
            broken = sequence.play();
        }
        QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("seed %1 (TALVEX_DOOR_CLIENTS_SEED=%1): %2").arg(seed).arg(broken)));
    }
}

QTEST_MAIN(TestDoorTwoClients)
#include "tst_door_two_clients.moc"
