// Two clients on one data folder, each the real program in a process of its
// own, drive one door: output 1 of the recorder "NVR", which each one's
// visitor desk switches on when the simulated face camera shows an enrolled
// person. Each process runs its own simulated site, so the door is their two
// simulated recorders together: each simulator appends every switch of an
// output it is posted to one shared log (the site's "outputLog"), stamped on
// the machine's monotonic clock, and the door's switches are that log merged
// in time. A switch counts for the door when the recorder heard it.
//
// Every road ends with the door's last heard switch an off, within 15 s of
// the last switch-on, and no heard switch-on cut short of the 2.00 s an
// opening lasts (a client stopped or killed runs no opening: its door is
// shut once its time and margin are past). A desk says it switched off
// another desk's door only where that desk's off was not recorded.

#include "faults_fixture.h"
#include "app_fixture.h"
#include "VisitorDeskHand.h"

#include "TestDataFolder.h"

#include "core/DeviceRequests.h"
#include "core/SwitchedOnOutputs.h"
#include "visitor/DoorOutput.h"
#include "visitor/SqlVistorDatabase.h"
#include "visitor/VisitorMatchRules.h"

#include "Vellix.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <ctime>
#include <sys/resource.h>

// Named, not anonymous: the cases of this folder are compiled together.
namespace TwoClientsOneDoor {

const char *const kRecorder = "192.168.1.10";
const char *const kCamera = "192.168.1.20";
// The person enrolled in the data folder, and her face as the camera sees it.
const int kPersonId = 1;
const int kFace = 101;
// The door as the recorder is told it: device 1 ("NVR"), output 0 (the
// desk's output 1).
const QString kDoorDevice = QStringLiteral("1");
const int kDoorOutput = DoorOutput::kDoorOutput - 1;
// What a desk logs when it switched off a door another desk of the folder
// opened and did not shut (the notice it shows says the same).
const QString kShutForOtherDesk = QStringLiteral("that another desk opened at");
// How soon after the last switch-on the door must hear it switched off.
const qint64 kShutWithinMs = 15000;

enum class Road {
    Together,
    DeferralWriteFails,
    Stopped,
    Killed,
    DeadLink,
    Quit,
    RefusedOffs,
    SilentRecorder,
};

// One switch of the door as the shared log holds it.
struct DoorSwitch
{
    qint64 atMs = 0; // the machine's monotonic clock
    qint64 pid = 0;
    int value = 0;
    bool heard = false;
    bool refused = false;
};

QList<DoorSwitch> doorSwitches(const QString &logFile)
{
    QList<DoorSwitch> switches;
    QFile file(logFile);
    if (!file.open(QIODevice::ReadOnly))
        return switches;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.isEmpty() || entry.value(QStringLiteral("id")).toString() != kDoorDevice
            || entry.value(QStringLiteral("output")).toInt() != kDoorOutput)
            continue;
        switches.append({qint64(entry.value(QStringLiteral("mono")).toDouble()),
                         qint64(entry.value(QStringLiteral("pid")).toDouble()), entry.value(QStringLiteral("value")).toInt(),
                         entry.value(QStringLiteral("known")).toBool(), entry.value(QStringLiteral("refused")).toBool()});
    }
    // Two processes append: a line may come a moment after a later stamp.
    std::stable_sort(switches.begin(), switches.end(),
                     [](const DoorSwitch &a, const DoorSwitch &b) { return a.atMs < b.atMs; });
    return switches;
}

QList<DoorSwitch> heardOnly(const QList<DoorSwitch> &switches)
{
    QList<DoorSwitch> heard;
    std::copy_if(switches.cbegin(), switches.cend(), std::back_inserter(heard),
                 [](const DoorSwitch &entry) { return entry.heard; });
    return heard;
}

// The machine's monotonic clock, which the shared log is stamped on.
qint64 nowMs()
{
    timespec monotonic{};
    clock_gettime(CLOCK_MONOTONIC, &monotonic);
    return qint64(monotonic.tv_sec) * 1000 + monotonic.tv_nsec / 1000000;
}

// The door's heard switch-ons that the next heard off came to sooner than an
// opening's time after, each as "on at +a ms, off at +b ms".
QStringList openingsCutShort(const QList<DoorSwitch> &heard, qint64 origin)
{
    QStringList cut;
    for (int on = 0; on < heard.size(); ++on) {
        if (heard.at(on).value != 1)
            continue;
        for (int off = on + 1; off < heard.size(); ++off) {
            if (heard.at(off).value != 0)
                continue;
            if (heard.at(off).atMs - heard.at(on).atMs < DoorOutput::kPulseMs)
                cut << QStringLiteral("on at +%1 ms, off at +%2 ms")
                           .arg(heard.at(on).atMs - origin)
                           .arg(heard.at(off).atMs - origin);
            break;
        }
    }
    return cut;
}

// The door's heard switches as "+ms pid value" lines, for a failure's message.
QString told(const QList<DoorSwitch> &switches, qint64 origin)
{
    QStringList lines;
    for (const DoorSwitch &entry : switches)
        lines << QStringLiteral("+%1 ms %2 %3%4%5")
                     .arg(entry.atMs - origin)
                     .arg(entry.pid)
                     .arg(entry.value ? QStringLiteral("on") : QStringLiteral("off"))
                     .arg(entry.heard ? QString() : QStringLiteral(" (not heard)"))
                     .arg(entry.refused ? QStringLiteral(" (refused)") : QString());
    return lines.join(QLatin1Char('\n'));
}

// A client of the folder: the program, its simulator writing to the door's log.
class DeskClient : public ClientProcess
{
public:
    DeskClient(const QString &folder, const char *name, const QString &doorLog) : ClientProcess(folder, name)
    {
        // The built-in site, whose recorder the folder names "NVR".
        setEnvironment(QStringLiteral("VELLIX_SIM_SITE"), QString());
        setEnvironment(QStringLiteral("VELLIX_SIM_OUTPUT_LOG"), doorLog);
    }

    // Started, its simulator answering, the person in its face library and
    // the recorder and the camera logged in.
    bool startReady()
    {
        return start() && waitForSimulator() && waitReady();
    }

    bool waitReady()
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 60000) {
            const QJsonArray persons =
                sim({{QStringLiteral("cmd"), QStringLiteral("faceLibrary")}}).value(QStringLiteral("persons")).toArray();
            const bool enrolled = std::any_of(persons.cbegin(), persons.cend(), [](const QJsonValue &person) {
                return person.toObject().value(QStringLiteral("person")).toInt() == kPersonId;
            });
            if (enrolled && loggedIn(kRecorder) && loggedIn(kCamera))
                return true;
            QTest::qWait(100);
        }
        return false;
    }

    // The camera shows the enrolled person to the desk.
    QJsonObject showFace() const { return sim(faceCommand()); }

    static QJsonObject faceCommand()
    {
        return {{QStringLiteral("cmd"), QStringLiteral("injectSmart")},
                {QStringLiteral("address"), QString::fromLatin1(kCamera)},
                {QStringLiteral("channel"), 1},
                {QStringLiteral("type"), 151},
                {QStringLiteral("seed"), kFace},
                {QStringLiteral("raw"), true}};
    }

    // The recorder's link dies unnoticed (no loss is ever told), or comes back.
    bool dropLink() const
    {
        return sim({{QStringLiteral("cmd"), QStringLiteral("dropLink")},
                    {QStringLiteral("address"), QString::fromLatin1(kRecorder)},
                    {QStringLiteral("noticeAfterMs"), -1}})
            .value(QStringLiteral("ok"))
            .toBool();
    }
    bool restoreLink() const
    {
        return sim({{QStringLiteral("cmd"), QStringLiteral("restoreLink")},
                    {QStringLiteral("address"), QString::fromLatin1(kRecorder)}})
            .value(QStringLiteral("ok"))
            .toBool();
    }

    int notices() { return output().count(kShutForOtherDesk); }

private:
    // An alarm's end sent to the device: a logged-in session takes it.
    bool loggedIn(const char *address) const
    {
        return sim({{QStringLiteral("cmd"), QStringLiteral("injectAlarm")},
                    {QStringLiteral("address"), QString::fromLatin1(address)},
                    {QStringLiteral("channel"), 1},
                    {QStringLiteral("type"), 2},
                    {QStringLiteral("raised"), 0}})
                   .value(QStringLiteral("sent"))
                   .toInt()
               > 0;
    }
};

// Waits until the door heard a switch-on from that process; its time, or -1.
qint64 heardOpenedBy(const QString &log, qint64 pid, qint64 since, int timeoutMs = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        for (const DoorSwitch &entry : doorSwitches(log)) {
            if (entry.pid == pid && entry.value == 1 && entry.heard && entry.atMs >= since)
                return entry.atMs;
        }
        QTest::qWait(10);
    }
    return -1;
}

// Waits until the ms of the monotonic clock.
void waitUntil(qint64 atMs)
{
    while (nowMs() < atMs)
        QTest::qWait(int(qMin<qint64>(50, atMs - nowMs())));
}

// While it lives, a write of that process past the given size of a file
// fails, as on a full disk (the process ignores the signal that raises,
// from its launcher on).
class WriteLimit
{
public:
    WriteLimit(qint64 pid, qint64 bytes) : m_pid(pid)
    {
        rlimit limit{bytes > 0 ? rlim_t(bytes) : 0, RLIM_INFINITY};
        m_set = prlimit(pid_t(pid), RLIMIT_FSIZE, &limit, nullptr) == 0;
    }
    ~WriteLimit() { lift(); }
    WriteLimit(const WriteLimit &) = delete;
    WriteLimit &operator=(const WriteLimit &) = delete;
    bool isSet() const { return m_set; }
    void lift()
    {
        if (!m_set)
            return;
        rlimit none{RLIM_INFINITY, RLIM_INFINITY};
        prlimit(pid_t(m_pid), RLIMIT_FSIZE, &none, nullptr);
        m_set = false;
    }

private:
    qint64 m_pid;
    bool m_set = false;
};

} // namespace TwoClientsOneDoor

using TwoClientsOneDoor::Road;
Q_DECLARE_METATYPE(TwoClientsOneDoor::Road)

class TwoClientsOneDoorTest : public QObject
{
    Q_OBJECT

private slots:
    void doorEndsShutWithNoOpeningCutShort_data();
    void doorEndsShutWithNoOpeningCutShort();
};

void TwoClientsOneDoorTest::doorEndsShutWithNoOpeningCutShort_data()
{
    QTest::addColumn<Road>("road");
    // How many times the second client's desk says it shut the first one's door.
    QTest::addColumn<int>("notices");
    const bool full = Faults::fullForm();
    QTest::newRow("both desks open at once") << Road::Together << 0;
    QTest::newRow("a client's write of its deferral fails once") << Road::DeferralWriteFails << -1;
    QTest::newRow("a client stopped 15 s mid-opening") << Road::Stopped << 1;
    QTest::newRow("a client killed mid-opening") << Road::Killed << 1;
    QTest::newRow("the link dead unnoticed mid-opening, back after 5 s") << Road::DeadLink << 0;
    QTest::newRow("a client quits mid-opening, and starts again") << Road::Quit << 0;
    if (full) {
        QTest::newRow("the library refuses the offs a while") << Road::RefusedOffs << 0;
        QTest::newRow("a recorder that never hears the offs") << Road::SilentRecorder << 0;
    }
}

void TwoClientsOneDoorTest::doorEndsShutWithNoOpeningCutShort()
{
    using namespace TwoClientsOneDoor;
    QFETCH(Road, road);
    QFETCH(int, notices);
    // Both desks write their visit rows to the folder's one store before they
    // open: for both openings to come within a few ms, a folder in memory
    // (a disk's flush of the first row would hold the second back).
    const QByteArray temporary = qgetenv("TMPDIR");
    if (road == Road::Together && QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        qputenv("TMPDIR", "/dev/shm");
    TestDataFolder folder;
    qputenv("TMPDIR", temporary);
    QVERIFY(Faults::prepareSiteFolder(folder.path()));
    QVERIFY(storeAutomaticFirstUser());
    {
        SqlVistorDatabase store;
        perinfo person;
        person.personId = kPersonId;
        VisitorText::write(person.name, QStringLiteral("Alice"));
        person.org = 1;
        person.type = 1;
        giveSimulatedFace(person, kFace);
        QCOMPARE(store.addPersonInfo(person, 128), 0);
    }
    QTemporaryDir logFolder;
    const QString log = logFolder.filePath(QStringLiteral("door.log"));

    DeskClient first(folder.path(), "first", log);
    DeskClient second(folder.path(), "second", log);
    if (road == Road::DeferralWriteFails)
        first.setLauncher({QStringLiteral("/bin/sh"), QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; exec \"$0\" \"$@\"")});
    QVERIFY(first.start());
    QVERIFY(second.start());
    QVERIFY(first.waitForSimulator() && first.waitReady());
    QVERIFY(second.waitForSimulator() && second.waitReady());
    const qint64 origin = nowMs();
    const qint64 firstPid = first.processId();
    const qint64 secondPid = second.processId();
    QString played;

    // The first desk opens the door; where both do, their match replies are
    // held back to one moment (the second's a little later where its
    // opening is to begin inside the first's).
    qint64 opened = -1;
    qint64 secondOpened = -1;
    if (road == Road::Together || road == Road::DeferralWriteFails) {
        const qint64 answerAt = nowMs() + 4000;
        const qint64 secondLater = road == Road::Together ? 0 : 300;
        for (DeskClient *client : {&first, &second}) {
            const qint64 at = answerAt + (client == &second ? secondLater : 0);
            QVERIFY(client->sim({{QStringLiteral("cmd"), QStringLiteral("holdReplies")},
                                 {QStringLiteral("code"), CMD_FACE_MATCH},
                                 {QStringLiteral("untilMachineMs"), double(at)}})
                        .value(QStringLiteral("ok"))
                        .toBool());
        }
        QCOMPARE(first.showFace().value(QStringLiteral("sent")).toInt(), 1);
        QCOMPARE(second.showFace().value(QStringLiteral("sent")).toInt(), 1);
        opened = heardOpenedBy(log, firstPid, origin);
        secondOpened = heardOpenedBy(log, secondPid, origin);
        QVERIFY2(opened > 0 && secondOpened > 0, qPrintable(told(doorSwitches(log), origin)));
        played = QStringLiteral("switch-ons %1 ms apart").arg(qAbs(secondOpened - opened));
    } else {
        QCOMPARE(first.showFace().value(QStringLiteral("sent")).toInt(), 1);
        opened = heardOpenedBy(log, firstPid, origin);
    }
    QVERIFY2(opened > 0, qPrintable(first.output()));
    qint64 settleUntil = opened + kShutWithinMs;

    switch (road) {
    case Road::Together:
        break;
    case Road::DeferralWriteFails: {
        // The second desk opened inside the first's opening: the first's off
        // waits for it, and writing that down fails: the first may write no
        // file as long as the record holding both openings (its lock and
        // lease, shorter, still go).
        const qint64 recordSize = QFileInfo(folder.filePath(QStringLiteral("alarmoutputs.json"))).size();
        QVERIFY(recordSize > 0);
        WriteLimit full(firstPid, recordSize - 1);
        QVERIFY(full.isSet());
        QTRY_VERIFY_WITH_TIMEOUT(first.output().contains(QLatin1String("the outputs left on could not be written")),
                                 10000);
        full.lift();
        played += QStringLiteral("; write failed %1 ms after the first").arg(nowMs() - opened);
        break;
    }
    case Road::Stopped: {
        QVERIFY(::kill(pid_t(firstPid), SIGSTOP) == 0);
        // The second desk opens just before the first runs on: the first's
        // late off, which it holds back for the second's opening, must not
        // cut it.
        waitUntil(opened + 14000);
        QCOMPARE(second.showFace().value(QStringLiteral("sent")).toInt(), 1);
        secondOpened = heardOpenedBy(log, secondPid, origin);
        QVERIFY(secondOpened > 0);
        waitUntil(qMax(opened + 15000, secondOpened + 500));
        QVERIFY(::kill(pid_t(firstPid), SIGCONT) == 0);
        const qint64 resumed = nowMs();
        QTRY_VERIFY_WITH_TIMEOUT(first.output().contains(QLatin1String("another client of the folder has it on")), 10000);
        settleUntil = secondOpened + kShutWithinMs;
        played = QStringLiteral("stopped %1 ms; the second opened %2 ms before the first ran on")
                     .arg(resumed - opened)
                     .arg(resumed - secondOpened);
        break;
    }
    case Road::Killed:
        first.kill();
        played = QStringLiteral("killed %1 ms after the opening").arg(nowMs() - opened);
        break;
    case Road::DeadLink:
        QVERIFY(first.dropLink() && second.dropLink());
        waitUntil(nowMs() + 5000);
        QVERIFY(first.restoreLink() && second.restoreLink());
        played = QStringLiteral("link back %1 ms after the opening").arg(nowMs() - opened);
        break;
    case Road::Quit:
        QVERIFY(first.terminate());
        played = QStringLiteral("quit done %1 ms after the opening").arg(nowMs() - opened);
        break;
    case Road::RefusedOffs:
        QVERIFY(first.sim({{QStringLiteral("cmd"), QStringLiteral("refusePosts")},
                           {QStringLiteral("code"), CMD_ALARM_OUTPUT},
                           {QStringLiteral("times"), 3}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        break;
    case Road::SilentRecorder:
        QVERIFY(first.dropLink());
        break;
    }

    // The door shut, and no switch-on cut short; then the offs that follow
    // the last run out.
    const auto heardShut = [&] {
        const QList<DoorSwitch> heard = heardOnly(doorSwitches(log));
        return !heard.isEmpty() && heard.last().value == 0;
    };
    const bool shuts = road != Road::SilentRecorder;
    const bool counted = road == Road::RefusedOffs || road == Road::SilentRecorder;
    if (shuts)
        QTRY_VERIFY_WITH_TIMEOUT(heardShut(), int(settleUntil - nowMs() + 1000));
    // The offs taken by the libraries (heard or not).
    const auto offsTaken = [&] {
        const QList<DoorSwitch> switches = doorSwitches(log);
        return int(std::count_if(switches.cbegin(), switches.cend(),
                                 [](const DoorSwitch &entry) { return entry.value == 0 && !entry.refused; }));
    };
    // Where the offs are counted, until their repeats are over, and one
    // repeat's time more; elsewhere a late off of a client that ran on may
    // still come (its time and margin).
    if (counted)
        QTRY_VERIFY_WITH_TIMEOUT(offsTaken() >= 1 + DeviceRequests::kOffRepeats,
                                 DeviceRequests::kOffRepeatMs * (DeviceRequests::kOffRepeats + 8));
    waitUntil(nowMs()
              + (counted ? DeviceRequests::kOffRepeatMs + 1000
                         : SwitchedOnOutputs::kOpeningMs + SwitchedOnOutputs::kOffMarginMs));

    if (road == Road::Quit) {
        // The next start in the folder reports nothing either.
        DeskClient again(folder.path(), "again", log);
        QVERIFY(again.startReady());
        waitUntil(nowMs() + SwitchedOnOutputs::kLeaseBoundMs);
        QCOMPARE(again.notices(), 0);
        QVERIFY(again.terminate());
    }

    const QList<DoorSwitch> switches = doorSwitches(log);
    const QList<DoorSwitch> heard = heardOnly(switches);
    const QString history = told(switches, origin);
    QVERIFY2(!heard.isEmpty() && heard.first().value == 1, qPrintable(history));
    const QStringList cut = openingsCutShort(heard, origin);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1String("; ")) + QLatin1Char('\n') + history));
    qint64 lastOn = 0;
    qint64 shutAt = 0;
    for (const DoorSwitch &entry : heard) {
        if (entry.value == 1) {
            lastOn = entry.atMs;
            shutAt = 0;
        } else if (shutAt == 0) {
            shutAt = entry.atMs;
        }
    }
    if (shuts) {
        QVERIFY2(heard.last().value == 0, qPrintable(history));
        QVERIFY2(shutAt - lastOn <= kShutWithinMs, qPrintable(history));
    }
    // Every opening's off goes once and again a bounded number of times, no
    // more, whether or not the recorder hears them.
    if (counted) {
        const int taken = offsTaken();
        QVERIFY2(taken == 1 + DeviceRequests::kOffRepeats, qPrintable(history));
        played = QStringLiteral("%1 offs taken").arg(taken);
    }
    for (DeskClient *client : {&first, &second}) {
        // Every switch a simulator was posted is in the door's log.
        QVERIFY(!client->output().contains(QLatin1String("could not be appended to the shared log")));
        // A write that failed left the record as it was: nothing set aside, nothing lost.
        QVERIFY2(!client->output().contains(QLatin1String("the outputs record could not be read")),
                 qPrintable(client->output()));
    }
    // The second says it shut the first's door where the first's off was not
    // recorded (stopped or killed, which the second cannot tell apart), and
    // in these words; the first never says it.
    if (notices >= 0) {
        QCOMPARE(second.notices(), notices);
        QCOMPARE(first.notices(), 0);
    }
    // Both quit together, as the operators end them.
    for (DeskClient *client : {&first, &second}) {
        if (client->isRunning())
            ::kill(pid_t(client->processId()), SIGTERM);
    }
    QVERIFY(first.waitForFinished(30000) && second.waitForFinished(30000));

    Faults::recordFigures(QStringLiteral("two clients, one door: %1").arg(QString::fromLatin1(QTest::currentDataTag())),
                          QStringLiteral("door's last heard switch an off within 15 s of the last opening, no "
                                         "opening cut short of 2.00 s, notices of another desk's door"),
                          QStringLiteral("%1; %2; %3 heard switches")
                              .arg(played,
                                   shuts ? QStringLiteral("door shut %1 ms after the last opening").arg(shutAt - lastOn)
                                         : QStringLiteral("no off heard"))
                              .arg(heard.size()));
}

QTEST_MAIN(TwoClientsOneDoorTest)
#include "tst_two_clients_one_door.moc"
