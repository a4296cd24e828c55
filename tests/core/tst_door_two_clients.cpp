// Seeded sequences of one door driven by several clients of one data folder,
// each the real request path (DeviceRequests over the record), as a desk
// drives it: the door switched on, its off 2.00 s later. The clients open at
// the same moments and a few ms apart; one of them stops for longer than any
// bound and then goes on; one is another process, killed at a step of its
// opening; one write of the record fails (its lock held past the wait); the
// record is rewritten under one modification time (the inode reused); the
// recorder answers every device-information question with a failure; its
// link dies unnoticed for up to the bound of such a link and comes back.
// What is judged is what the simulated device heard (its output switches and
// their times) and what the desks said: the door is never left on past every
// opening's end plus the bounds, no opening of a running client is cut short
// by another client's off, no desk says it shut a door whose opener posted
// the off, and no client sends more offs after an opening than its repeats.
// TALVEX_DOOR_CLIENTS_SEED replays one seed.

#include "bridge_fixture.h"

#include "core/DeviceRequests.h"
#include "core/LogicRequest.h"
#include "core/LogicLibraryCalls.h"
#include "core/RequestPoster.h"
#include "core/SwitchedOnOutputs.h"

#include "FileAge.h"
#include "TestDataFolder.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QLockFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>

#include <QtTest>

#include <functional>
#include <limits>
#include <map>
#include <memory>

// Named, not anonymous: the cases of this folder are compiled together.
namespace DoorTwoClients {

const QString kRecorder = QStringLiteral("1");
const QString kSerial = QStringLiteral("SIM-NVR-0001");
const QString kRecord = QStringLiteral("alarmoutputs.json");
// How often a client pumps (its offs that wait or repeat go then).
const qint64 kPumpMs = 20;

struct Heard
{
    qint64 at;
    int value;
};

// The door's switches the recorder heard, in order, on the simulator's clock.
QList<Heard> heardSwitches()
{
    QByteArray text(1 << 22, '\0');
    VellixSim_outputHistory(text.data(), text.size());
    QList<Heard> heard;
    for (const QJsonValue &value : QJsonDocument::fromJson(text.constData()).array()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("id")).toString() == kRecorder && entry.value(QStringLiteral("output")).toInt() == 0
            && entry.value(QStringLiteral("known")).toBool())
            heard.append({qint64(entry.value(QStringLiteral("time")).toDouble()), entry.value(QStringLiteral("value")).toInt()});
    }
    return heard;
}

QSet<qint64> openingsInRecord()
{
    QFile file(kRecord);
    QList<SwitchedOnOutputs::Entry> entries;
    if (file.open(QIODevice::ReadOnly))
        SwitchedOnOutputs::parse(file.readAll(), &entries);
    QSet<qint64> opened;
    for (const SwitchedOnOutputs::Entry &entry : qAsConst(entries)) {
        if (entry.on && entry.opened > 0)
            opened.insert(entry.opened);
    }
    return opened;
}

QStringList leases()
{
    return QDir().entryList({kRecord + QStringLiteral(".*.running")}, QDir::Files);
}

// One client of the folder.
struct Client
{
    QString name;
    std::unique_ptr<LogicLibraryCalls> calls;
    std::unique_ptr<RequestPoster> poster;
    std::unique_ptr<DeviceRequests> requests;
    // Another process (the record's real class; its switches posted for it).
    std::unique_ptr<QProcess> process;
    bool killed = false;
    bool stopped = false;
    // What it would have done while stopped, done as it goes on.
    QList<std::function<void()>> late;
    QString lease;
    qint64 renewedAt = 0;
    // Its latest opening: an opening again restarts the time to its off, as a desk's door does.
    int openings = 0;
    // Its offs posted, on the simulator's clock.
    QList<qint64> offsPosted;
};

// An opening as the device heard it.
struct Opening
{
    Client *client = nullptr;
    qint64 at = 0;       // heard on
    qint64 opened = 0;   // its time in the record (0: not recorded)
    bool judged = true;  // its client ran through it, its entry written
};

struct Notice
{
    QString by;
    qint64 at;
    qint64 opened;
};

enum class Road { Together, WriteFails, Stopped, Killed, EqualTimes, InfoRefused, DeadLink };

class Sequence
{
public:
    Sequence(BridgeFixture &fixture, Vellix *const &library, Road road, int killStep, quint32 seed)
        : m_fixture(fixture), m_library(library), m_road(road), m_killStep(killStep), m_random(seed)
    {
    }

    QString play();

private:
    qint64 now() const { return qint64(VellixSim_now()); }
    int pick(int bound) { return int(m_random.bounded(quint32(bound))); }
    void at(qint64 when, std::function<void()> what) { m_events.emplace(std::make_pair(when, m_order++), std::move(what)); }
    Client *addClient(const QString &name);
    Client *addProcess();
    // As the client would do it: now, or when it goes on if stopped.
    void as(Client *client, std::function<void()> what);
    void open(Client *client);
    void openInProcess(Client *client, int killStep);
    void close(Client *client);
    void pump();
    void leaseRound();
    void runUntil(qint64 end);
    QString judge(const QList<Heard> &heard) const;
    qint64 bound() const;

    BridgeFixture &m_fixture;
    Vellix *const &m_library;
    Road m_road;
    int m_killStep;
    QRandomGenerator m_random;
    std::multimap<std::pair<qint64, int>, std::function<void()>> m_events;
    int m_order = 0;
    std::vector<std::unique_ptr<Client>> m_clients;
    QList<Opening> m_openings;
    QList<Notice> m_notices;
    QStringList m_log;
    qint64 m_nextRound = 0;
    bool m_holdLockOnce = false;
    bool m_linkDead = false;
    QDateTime m_sameStamp;
};

Client *Sequence::addClient(const QString &name)
{
    const QStringList before = leases();
    auto client = std::make_unique<Client>();
    Client *c = client.get();
    c->name = name;
    c->calls = std::make_unique<LogicLibraryCalls>(m_library);
    c->poster = std::make_unique<RequestPoster>(*c->calls);
    c->requests = std::make_unique<DeviceRequests>(*c->poster, *c->calls, kRecord, [this](const QString &deviceId) {
        return m_fixture.bridge()->connectionOf(deviceId.toInt());
    });
    c->requests->setClock([this] { return now(); });
    c->poster->setObserver([this, c](const LogicMessage &block, int) {
        if (block.code == CMD_ALARM_OUTPUT && block.param2 == 0)
            c->offsPosted << now();
    });
    c->requests->setOthersOpeningSwitchedOff([this, c](const QString &, int, qint64 opened) {
        m_notices.append({c->name, now(), opened});
    });
    c->requests->sendOwedOffs(kRecorder, kSerial);
    for (const QString &lease : leases()) {
        if (!before.contains(lease))
            c->lease = lease;
    }
    c->renewedAt = now();
    m_clients.push_back(std::move(client));
    return c;
}

Client *Sequence::addProcess()
{
    auto client = std::make_unique<Client>();
    Client *c = client.get();
    c->name = QStringLiteral("process");
    c->process = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TALVEX_RECORD_CLIENT"), QDir::current().absoluteFilePath(kRecord));
    c->process->setProcessEnvironment(environment);
    c->process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The record's own client of its case (the same runner).
    c->process->start(QCoreApplication::applicationFilePath(), {QStringLiteral("tst_switched_on_outputs")});
    c->process->waitForStarted();
    m_clients.push_back(std::move(client));
    return c;
}

void Sequence::as(Client *client, std::function<void()> what)
{
    if (client->killed)
        return;
    if (client->stopped)
        client->late.append(std::move(what));
    else
        what();
}

QByteArray answerOf(QProcess &process)
{
    if (!process.canReadLine() && !process.waitForReadyRead(10000))
        return QByteArray();
    return process.readLine().trimmed();
}

void Sequence::open(Client *client)
{
    as(client, [this, client] {
        const QSet<qint64> before = openingsInRecord();
        const int heardBefore = heardSwitches().size();
        if (client->requests->setAlarmOutput(1, 1, kRecorder) != 0)
            return;
        Opening opening;
        opening.client = client;
        const QList<Heard> heard = heardSwitches();
        if (heard.size() == heardBefore) // over a dead link: no opening
            return;
        opening.at = heard.last().at;
        const QSet<qint64> after = openingsInRecord() - before;
        opening.opened = after.isEmpty() ? 0 : *after.begin();
        opening.judged = opening.opened > 0 && client->requests->outputsRecordKept();
        m_openings.append(opening);
        m_log << QStringLiteral("%1 %2 opens").arg(now()).arg(client->name);
        const int nth = ++client->openings;
        at(now() + SwitchedOnOutputs::kOpeningMs, [this, client, nth] {
            if (client->openings == nth)
                close(client);
        });
    });
}

void Sequence::close(Client *client)
{
    as(client, [this, client] {
        m_log << QStringLiteral("%1 %2 switches off").arg(now()).arg(client->name);
        if (m_holdLockOnce) {
            // Another hand holds the record past the client's wait: this write fails.
            m_holdLockOnce = false;
            QLockFile lock(kRecord + QStringLiteral(".lock"));
            lock.setStaleLockTime(0);
            if (lock.tryLock(0)) {
                client->requests->setAlarmOutput(1, 0, kRecorder);
                if (!client->requests->outputsRecordKept())
                    m_log << QStringLiteral("  the record held past its wait");
                return;
            }
        }
        client->requests->setAlarmOutput(1, 0, kRecorder);
    });
}

// Another process opens the door and is killed at one step of its opening:
// 0 its entry written, the switch-on not yet posted; 1 inside the opening;
// 2 its off's turn taken, the off not yet posted; 3 its off posted.
void Sequence::openInProcess(Client *client, int killStep)
{
    QProcess &process = *client->process;
    const QSet<qint64> before = openingsInRecord();
    process.write("on\n");
    if (answerOf(process) != "on")
        m_log << QStringLiteral("the other process did not answer");
    // Its lease: the one no other client has.
    for (const QString &lease : leases()) {
        bool known = false;
        for (const auto &other : m_clients)
            known = known || other->lease == lease;
        if (!known)
            client->lease = lease;
    }
    client->renewedAt = now();
    const QSet<qint64> after = openingsInRecord() - before;
    auto kill = [this, client] {
        m_log << QStringLiteral("%1 the other process is killed").arg(now());
        client->process->kill();
        client->process->waitForFinished();
        client->killed = true;
    };
    if (killStep == 0) {
        kill();
        return;
    }
    LogicMessage on = LogicRequest::setAlarmOutput(kRecorder, 1, 1);
    m_fixture.bridge()->logicLibrary()->postMessage(&on, LogicRequest::waitFlag(CMD_ALARM_OUTPUT));
    VellixSim_waitIdle(5000);
    Opening opening;
    opening.client = client;
    opening.at = now();
    opening.opened = after.isEmpty() ? 0 : *after.begin();
    opening.judged = false;
    m_openings.append(opening);
    m_log << QStringLiteral("%1 the other process opens").arg(now());
    if (killStep == 1) {
        at(now() + 1 + pick(DeviceRequests::kOffRepeatMs - 1), kill);
        return;
    }
    at(now() + SwitchedOnOutputs::kOpeningMs, [this, client, killStep, kill] {
        QProcess &process = *client->process;
        process.write("off " + QByteArray::number(QDateTime::currentMSecsSinceEpoch()) + "\n");
        // 0: its off goes (its turn taken in the record); otherwise it waits.
        const bool goes = answerOf(process) == "0";
        if (killStep == 3 && goes) {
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
    for (const auto &client : m_clients) {
        if (client->requests && !client->stopped && !client->killed)
            client->requests->sendDueOffs();
    }
    if (m_road == Road::EqualTimes && QFile::exists(kRecord)) {
        // Every rewrite under one stamp: a coarse clock, or a folder whose
        // attributes another computer caches.
        QFile record(kRecord);
        if (record.open(QIODevice::ReadWrite))
            record.setFileTime(m_sameStamp, QFileDevice::FileModificationTime);
    }
}

// The lease timers' round: a client that stands still or was killed renews
// nothing, its lease as old as that on the file system's clock.
void Sequence::leaseRound()
{
    for (const auto &client : m_clients) {
        if ((client->stopped || client->killed) && !client->lease.isEmpty())
            ageFileBy(client->lease, now() - client->renewedAt);
    }
    for (const auto &client : m_clients) {
        if (!client->requests || client->stopped || client->killed)
            continue;
        client->requests->takeOverEndedClients();
        client->renewedAt = now();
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
    // A door left on past every opening's end plus the bounds.
    for (int i = 0; i < heard.size(); ++i) {
        if (heard.at(i).value == 0 || (i > 0 && heard.at(i - 1).value != 0))
            continue;
        qint64 off = -1;
        qint64 latest = heard.at(i).at;
        for (int j = i + 1; j < heard.size(); ++j) {
            if (heard.at(j).value == 0) {
                off = heard.at(j).at;
                break;
            }
            latest = heard.at(j).at;
        }
        if (off < 0)
            return QStringLiteral("the door switched on at %1 was never heard off").arg(heard.at(i).at);
        if (off > latest + bound())
            return QStringLiteral("the door switched on at %1 (last at %2) heard off only at %3, %4 ms past its opening")
                .arg(heard.at(i).at)
                .arg(latest)
                .arg(off)
                .arg(off - latest);
    }
    // An opening of a running client cut short by another client's off.
    for (const Opening &opening : m_openings) {
        if (!opening.judged)
            continue;
        for (const Heard &switched : heard) {
            if (switched.value == 0 && switched.at > opening.at && switched.at < opening.at + SwitchedOnOutputs::kOpeningMs)
                return QStringLiteral("%1's opening at %2 was cut at %3").arg(opening.client->name).arg(opening.at).arg(switched.at);
        }
    }
    // A desk that says it shut a door whose opener had posted its off.
    for (const Notice &notice : m_notices) {
        for (const Opening &opening : m_openings) {
            if (notice.opened == 0 || opening.opened != notice.opened)
                continue;
            for (qint64 posted : opening.client->offsPosted) {
                if (posted >= opening.at && posted <= notice.at)
                    return QStringLiteral("%1 said at %2 it shut the door %3 opened at %4, whose off it posted at %5")
                        .arg(notice.by, QString::number(notice.at), opening.client->name)
                        .arg(opening.at)
                        .arg(posted);
            }
        }
    }
    // No client sends offs after an opening longer than its repeats last,
    // nor more than its own off's and one taken over, each with its repeats.
    QList<qint64> ons;
    for (const Heard &switched : heard) {
        if (switched.value == 1)
            ons << switched.at;
    }
    const qint64 repeatsLast = qint64(DeviceRequests::kOffRepeats) * DeviceRequests::kOffRepeatMs;
    for (const auto &client : m_clients) {
        for (int i = 0; i < ons.size(); ++i) {
            const qint64 from = ons.at(i);
            const qint64 to = i + 1 < ons.size() ? ons.at(i + 1) : std::numeric_limits<qint64>::max();
            int count = 0;
            for (qint64 posted : client->offsPosted) {
                if (posted < from || posted >= to)
                    continue;
                ++count;
                if (posted > from + bound() + repeatsLast)
                    return QStringLiteral("%1 sent an off at %2, past the repeats after the opening at %3")
                        .arg(client->name)
                        .arg(posted)
                        .arg(from);
            }
            if (count > 2 * (1 + DeviceRequests::kOffRepeats))
                return QStringLiteral("%1 sent %2 offs after the opening at %3").arg(client->name).arg(count).arg(from);
        }
    }
    return QString();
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
        [this](const QString &, int, qint64 opened) { m_notices.append({QStringLiteral("the bridge"), now(), opened}); });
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
        if (m_road == Road::Stopped && round == 1) {
            // Stands still longer than any bound, then goes on.
            const qint64 stopAt = t + apart + pick(2200);
            const qint64 stops = SwitchedOnOutputs::kLeaseBoundMs + 1000 + pick(8000);
            at(stopAt, [this, second] {
                m_log << QStringLiteral("%1 %2 stops").arg(now()).arg(second->name);
                second->stopped = true;
                // Its opening running now is no longer a running client's.
                for (Opening &opening : m_openings) {
                    if (opening.client == second && opening.at + SwitchedOnOutputs::kOpeningMs > now())
                        opening.judged = false;
                }
            });
            at(stopAt + stops, [this, second] {
                m_log << QStringLiteral("%1 %2 goes on").arg(now()).arg(second->name);
                second->stopped = false;
                const QList<std::function<void()>> late = second->late;
                second->late.clear();
                for (const auto &what : late)
                    what();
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
                m_linkDead = true;
            });
            at(back, [this] {
                m_log << QStringLiteral("%1 the link is back").arg(now());
                VellixSim_restoreLink(kSimDevices[0].address, kSimDevices[0].port);
                m_linkDead = false;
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
        for (const auto &client : m_clients) {
            QStringList offs;
            for (qint64 posted : client->offsPosted)
                offs << QString::number(posted);
            detail += QStringLiteral("\n  %1 posted offs at: %2").arg(client->name, offs.join(QStringLiteral(", ")));
        }
        // Longer than a failure's message may be.
        qInfo().noquote() << broken << detail;
    }
    for (auto &client : m_clients) {
        if (client->process && !client->killed) {
            client->process->write("quit\n");
            client->process->waitForFinished();
        }
    }
    return broken;
}

} // namespace DoorTwoClients

Q_DECLARE_METATYPE(DoorTwoClients::Road)

class TestDoorTwoClients : public QObject
{
    Q_OBJECT

private slots:
    // Each off that waits says so: thousands of lines.
    void initTestCase() { QLoggingCategory::setFilterRules(QStringLiteral("talvex.core.info=false")); }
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
