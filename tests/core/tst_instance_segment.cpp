#include "core/InstanceSegment.h"

#include <QSharedMemory>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <map>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

// Each case uses a key of its own so that a client running on this machine is never touched.
static QString uniqueKey(const char *name)
{
    return QStringLiteral("talvex-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(QLatin1String(name));
}

// Forks a process that claims the segment and then waits on a pipe (or dies at once).
static pid_t forkHolder(const QString &key, bool killSelf, int *readyFd)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        InstanceSegment segment(key);
        const char outcome = segment.claim() == InstanceSegment::Outcome::Owner ? 'O' : 'X';
        [[maybe_unused]] ssize_t written = write(pipeFds[1], &outcome, 1);
        if (killSelf)
            raise(SIGKILL);
        pause();
        _exit(0);
    }
    close(pipeFds[1]);
    *readyFd = pipeFds[0];
    return child;
}

// Another program's segment at a slot's key, as an ftok() key shared with an
// unrelated file puts one there: ftok() keeps only 16 bits of the inode.
class PlantedSegment
{
public:
    PlantedSegment(const QString &keyFile, const QByteArray &content, bool held)
    {
        QFile file(keyFile);
        if (!file.exists() && file.open(QIODevice::WriteOnly)) {
            file.close();
            m_keyFile = keyFile;
        }
        m_id = shmget(ftok(QFile::encodeName(keyFile).constData(), 'Q'), size_t(content.size()),
                      0600 | IPC_CREAT | IPC_EXCL);
        if (m_id == -1)
            return;
        void *address = shmat(m_id, nullptr, 0);
        memcpy(address, content.constData(), size_t(content.size()));
        if (held)
            m_address = address;
        else
            shmdt(address);
    }
    ~PlantedSegment() { remove(); }
    void remove()
    {
        if (m_address)
            shmdt(m_address);
        m_address = nullptr;
        if (m_id != -1)
            shmctl(m_id, IPC_RMID, nullptr);
        m_id = -1;
        if (!m_keyFile.isEmpty())
            QFile::remove(m_keyFile);
    }
    bool planted() const { return m_id != -1; }
    // The whole segment as it is now; empty once it is gone.
    QByteArray content() const
    {
        struct shmid_ds status;
        if (m_id == -1 || shmctl(m_id, IPC_STAT, &status) == -1)
            return QByteArray();
        const void *address = shmat(m_id, nullptr, SHM_RDONLY);
        const QByteArray content(static_cast<const char *>(address), int(status.shm_segsz));
        shmdt(address);
        return content;
    }

private:
    int m_id = -1;
    void *m_address = nullptr;
    QString m_keyFile;
};

// A client process: it claims when told to go, tells its outcome, then holds on
// until it is told to end (normally, its segment let go) or is killed.
class ClientProcess
{
public:
    explicit ClientProcess(const QString &key)
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0)
            return;
        m_pid = fork();
        if (m_pid == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            char command = 0;
            if (::read(toChild[0], &command, 1) == 1) {
                InstanceSegment segment(key);
                const InstanceSegment::Outcome outcome = segment.claim();
                const char letter = outcome == InstanceSegment::Outcome::Owner ? 'O'
                                    : outcome == InstanceSegment::Outcome::AlreadyRunning ? 'A' : 'R';
                [[maybe_unused]] ssize_t written = write(fromChild[1], &letter, 1);
                [[maybe_unused]] ssize_t ended = ::read(toChild[0], &command, 1);
            }
            _exit(0);
        }
        close(toChild[0]);
        close(fromChild[1]);
        m_commands = toChild[1];
        m_outcomes = fromChild[0];
    }
    ~ClientProcess() { end(); }
    void go() { [[maybe_unused]] ssize_t written = write(m_commands, "g", 1); }
    char outcome()
    {
        char letter = 0;
        return ::read(m_outcomes, &letter, 1) == 1 ? letter : '?';
    }
    void end() { stop(0); }
    void kill() { stop(SIGKILL); }

private:
    void stop(int signal)
    {
        if (m_pid <= 0)
            return;
        // Told by a byte: the end of the pipe is no signal, as the clients forked
        // after this one hold its write end too.
        if (signal) {
            ::kill(m_pid, signal);
        } else {
            [[maybe_unused]] ssize_t written = write(m_commands, "e", 1);
        }
        close(m_commands);
        waitpid(m_pid, nullptr, 0);
        close(m_outcomes);
        m_pid = -1;
    }

    pid_t m_pid = -1;
    int m_commands = -1;
    int m_outcomes = -1;
};

class InstanceSegmentTest : public QObject
{
    Q_OBJECT

private slots:
    void firstClientOwnsTheSegment();
    void liveOwnerRefusesWithMessage();
    void restartingOwnerRefusesSilently();
    void segmentOfAKilledClientDoesNotBlock();
    void anotherProgramsSegmentAtTheKeyIsLeftAlone_data();
    void anotherProgramsSegmentAtTheKeyIsLeftAlone();
    void clientInALaterSlotKeepsTheNextAwayWhenTheFirstFrees();
    void everySlotTakenRefusesAndTouchesNothing();
    void segmentOfAnEarlierClientIsRecognised();
    void clientsStartingTogetherGetOneOwner();
    void segmentMadeButNotYetWritten_data();
    void segmentMadeButNotYetWritten();
    void seededStartsEndsKillsAndForeignSegments();
};

void InstanceSegmentTest::firstClientOwnsTheSegment()
{
    const QString key = uniqueKey("first");
    InstanceSegment segment(key);
    QCOMPARE(segment.claim(), InstanceSegment::Outcome::Owner);
    QCOMPARE(InstanceSegment::read(key), QByteArray("AAA"));
}

void InstanceSegmentTest::liveOwnerRefusesWithMessage()
{
    const QString key = uniqueKey("live");
    int ready = -1;
    const pid_t holder = forkHolder(key, false, &ready);
    char outcome = 0;
    QCOMPARE(read(ready, &outcome, 1), ssize_t(1));
    QCOMPARE(outcome, 'O');
    InstanceSegment second(key);
    QCOMPARE(second.claim(), InstanceSegment::Outcome::AlreadyRunning);
    QCOMPARE(InstanceSegment::read(key), QByteArray("AAA"));
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    close(ready);
    // As the next start would: the killed holder's segment is taken over and goes
    // with its new owner (left, it would outlive the file its key is made from).
    QCOMPARE(second.claim(), InstanceSegment::Outcome::Owner);
}

void InstanceSegmentTest::restartingOwnerRefusesSilently()
{
    const QString key = uniqueKey("restart");
    InstanceSegment owner(key);
    QCOMPARE(owner.claim(), InstanceSegment::Outcome::Owner);
    QVERIFY(InstanceSegment::markRestart(key));
    QCOMPARE(InstanceSegment::read(key), QByteArray("BBB"));
    InstanceSegment second(key);
    QCOMPARE(second.claim(), InstanceSegment::Outcome::Refused);
}

void InstanceSegmentTest::segmentOfAKilledClientDoesNotBlock()
{
    const QString key = uniqueKey("killed");
    int ready = -1;
    const pid_t holder = forkHolder(key, true, &ready);
    char outcome = 0;
    QCOMPARE(read(ready, &outcome, 1), ssize_t(1));
    QCOMPARE(outcome, 'O');
    waitpid(holder, nullptr, 0);
    close(ready);
    // The killed client's segment is still there, holding "AAA".
    QCOMPARE(InstanceSegment::read(key), QByteArray("AAA"));
    InstanceSegment next(key);
    QCOMPARE(next.claim(), InstanceSegment::Outcome::Owner);
}

void InstanceSegmentTest::anotherProgramsSegmentAtTheKeyIsLeftAlone_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("held");
    QTest::newRow("another program's, let go") << QByteArray("another program's shared memory") << false;
    QTest::newRow("another program's, held") << QByteArray("another program's shared memory") << true;
    QTest::newRow("another program's 3 bytes, held") << QByteArray("xyz") << true;
    QTest::newRow("another instance key's client")
        << QByteArray("AAA" + InstanceSegment::tagOf(QStringLiteral("talvex-other-installation"))) << true;
}

void InstanceSegmentTest::anotherProgramsSegmentAtTheKeyIsLeftAlone()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, held);
    const QString key = uniqueKey("foreign");
    PlantedSegment foreign(InstanceSegment::slotKeyFile(key, 0), content, held);
    QVERIFY(foreign.planted());
    QVERIFY(!InstanceSegment::held(key));
    QCOMPARE(InstanceSegment::read(key), QByteArray());
    QVERIFY(!InstanceSegment::markRestart(key));
    {
        InstanceSegment owner(key);
        QCOMPARE(owner.claim(), InstanceSegment::Outcome::Owner);
        QCOMPARE(InstanceSegment::read(key), QByteArray("AAA"));
        QVERIFY(InstanceSegment::held(key));
        InstanceSegment second(key);
        QCOMPARE(second.claim(), InstanceSegment::Outcome::AlreadyRunning);
        QVERIFY(InstanceSegment::markRestart(key));
        QCOMPARE(InstanceSegment::read(key), QByteArray("BBB"));
        QCOMPARE(second.claim(), InstanceSegment::Outcome::Refused);
        QCOMPARE(foreign.content(), content);
    }
    QVERIFY(!InstanceSegment::held(key));
    QCOMPARE(InstanceSegment::read(key), QByteArray());
    QCOMPARE(foreign.content(), content);
}

void InstanceSegmentTest::clientInALaterSlotKeepsTheNextAwayWhenTheFirstFrees()
{
    const QString key = uniqueKey("later-slot");
    PlantedSegment foreign(InstanceSegment::slotKeyFile(key, 0), QByteArray("another program's"), true);
    QVERIFY(foreign.planted());
    InstanceSegment owner(key);
    QCOMPARE(owner.claim(), InstanceSegment::Outcome::Owner);
    foreign.remove();
    // The first slot is free now, but the running client is in the second.
    InstanceSegment second(key);
    QCOMPARE(second.claim(), InstanceSegment::Outcome::AlreadyRunning);
    QCOMPARE(InstanceSegment::read(key), QByteArray("AAA"));
    QVERIFY(InstanceSegment::markRestart(key));
    QCOMPARE(second.claim(), InstanceSegment::Outcome::Refused);
}

void InstanceSegmentTest::everySlotTakenRefusesAndTouchesNothing()
{
    const QString key = uniqueKey("all-taken");
    std::vector<std::unique_ptr<PlantedSegment>> foreign;
    for (int slot = 0; slot < InstanceSegment::kSlots; ++slot) {
        foreign.push_back(std::make_unique<PlantedSegment>(InstanceSegment::slotKeyFile(key, slot),
                                                           QByteArray("other ") + QByteArray::number(slot), false));
        QVERIFY(foreign.back()->planted());
    }
    InstanceSegment segment(key);
    QCOMPARE(segment.claim(), InstanceSegment::Outcome::Refused);
    for (int slot = 0; slot < InstanceSegment::kSlots; ++slot)
        QCOMPARE(foreign.at(size_t(slot))->content(), QByteArray("other ") + QByteArray::number(slot));
}

void InstanceSegmentTest::segmentOfAnEarlierClientIsRecognised()
{
    // An earlier client made a bare 3-byte segment through QSharedMemory.
    const QString key = uniqueKey("earlier");
    QSharedMemory earlier(key);
    QVERIFY(earlier.create(InstanceSegment::kSize));
    memcpy(earlier.data(), "AAA", 3);
    InstanceSegment next(key);
    QCOMPARE(next.claim(), InstanceSegment::Outcome::AlreadyRunning);
    QVERIFY(InstanceSegment::markRestart(key));
    QCOMPARE(QByteArray(static_cast<const char *>(earlier.constData()), 3), QByteArray("BBB"));
    QCOMPARE(next.claim(), InstanceSegment::Outcome::Refused);
    earlier.detach();

    // And a reader written against QSharedMemory finds ours and its three bytes first.
    QCOMPARE(next.claim(), InstanceSegment::Outcome::Owner);
    QSharedMemory reader(key);
    QVERIFY(reader.attach(QSharedMemory::ReadOnly));
    QCOMPARE(QByteArray(static_cast<const char *>(reader.constData()), 3), QByteArray("AAA"));
}

void InstanceSegmentTest::clientsStartingTogetherGetOneOwner()
{
    const QString key = uniqueKey("together");
    std::vector<std::unique_ptr<ClientProcess>> clients;
    for (int i = 0; i < 6; ++i)
        clients.push_back(std::make_unique<ClientProcess>(key));
    for (auto &client : clients)
        client->go();
    // Each holds on to what it has until all have decided.
    QByteArray letters;
    for (auto &client : clients)
        letters.append(client->outcome());
    QCOMPARE(letters.count('O'), 1);
    QCOMPARE(letters.count('?'), 0);
    clients.clear();
    QVERIFY(!InstanceSegment::held(key));
}

void InstanceSegmentTest::segmentMadeButNotYetWritten_data()
{
    QTest::addColumn<bool>("makerAlive");
    QTest::addColumn<bool>("starts");
    // A client starting this moment: the next start stays away, or two would run.
    QTest::newRow("its maker starting") << true << false;
    // Its maker died between making and writing it: it must not keep every start away.
    QTest::newRow("its maker died") << false << true;
}

void InstanceSegmentTest::segmentMadeButNotYetWritten()
{
    QFETCH(bool, makerAlive);
    QFETCH(bool, starts);
    const QString key = uniqueKey("unwritten");
    const QString keyFile = InstanceSegment::slotKeyFile(key, 0);
    QFile file(keyFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const key_t ipcKey = ftok(QFile::encodeName(keyFile).constData(), 'Q');
    const size_t size = size_t(InstanceSegment::kSize + InstanceSegment::tagOf(key).size());
    if (makerAlive) {
        QVERIFY(shmget(ipcKey, size, 0600 | IPC_CREAT | IPC_EXCL) != -1);
    } else {
        const pid_t maker = fork();
        if (maker == 0)
            _exit(shmget(ipcKey, size, 0600 | IPC_CREAT | IPC_EXCL) == -1 ? 1 : 0);
        int status = -1;
        QCOMPARE(waitpid(maker, &status, 0), maker);
        QCOMPARE(status, 0);
    }
    const int made = shmget(ipcKey, 0, 0);
    QVERIFY(made != -1);
    {
        InstanceSegment segment(key);
        QCOMPARE(segment.claim() == InstanceSegment::Outcome::Owner, starts);
    }
    shmctl(made, IPC_RMID, nullptr);
    QFile::remove(keyFile);
}

// Clients start (one or three at once), end, are killed, mark a restart, while other
// programs' segments come and go at our keys. Judged from what happened: one client
// at most runs; a start fails exactly while one runs, silently once it marked its
// restart; the segment is held exactly while one runs; no other program's segment
// changes.
void InstanceSegmentTest::seededStartsEndsKillsAndForeignSegments()
{
    constexpr int seeds = 20;
    constexpr int steps = 25;
    for (int seed = 1; seed <= seeds; ++seed) {
        QRandomGenerator random{quint32(seed)};
        const QString key = uniqueKey("sequence");
        std::unique_ptr<ClientProcess> owner;
        bool deadClientsSegment = false; // a killed client's, until the next start takes it over
        bool restartMarked = false;
        std::map<int, std::unique_ptr<PlantedSegment>> foreign;
        for (int step = 0; step < steps; ++step) {
            const QByteArray where = QByteArray("seed ") + QByteArray::number(seed) + " step " + QByteArray::number(step);
            const int event = random.bounded(7);
            if (event <= 1) {
                const int together = event == 0 ? 1 : 3;
                std::vector<std::unique_ptr<ClientProcess>> starting;
                for (int i = 0; i < together; ++i)
                    starting.push_back(std::make_unique<ClientProcess>(key));
                for (auto &client : starting)
                    client->go();
                const bool wasRunning = bool(owner);
                for (auto &client : starting) {
                    const char outcome = client->outcome();
                    if (outcome == 'O') {
                        QVERIFY2(!owner, (where + ": a second client runs").constData());
                        owner = std::move(client);
                        restartMarked = false;
                        continue;
                    }
                    if (wasRunning)
                        QVERIFY2(outcome == (restartMarked ? 'R' : 'A'), (where + ": outcome " + outcome).constData());
                    client->end();
                }
                QVERIFY2(owner, (where + ": nobody runs after a start").constData());
                deadClientsSegment = false;
            } else if (event == 2 && owner) {
                owner->end();
                owner.reset();
            } else if (event == 3 && owner) {
                owner->kill();
                owner.reset();
                deadClientsSegment = true;
            } else if (event == 4) {
                QCOMPARE(InstanceSegment::markRestart(key), bool(owner) || deadClientsSegment);
                restartMarked = bool(owner);
            } else if (event == 5) {
                const int slot = random.bounded(3);
                if (!foreign.count(slot)) {
                    auto planted = std::make_unique<PlantedSegment>(InstanceSegment::slotKeyFile(key, slot),
                                                                    QByteArray("another program's ") + where,
                                                                    random.bounded(2) == 1);
                    if (planted->planted())
                        foreign[slot] = std::move(planted);
                }
            } else if (event == 6 && !foreign.empty()) {
                foreign.erase(foreign.begin());
            }
            QVERIFY2(InstanceSegment::held(key) == bool(owner), (where + ": held is not whether a client runs").constData());
            if (owner)
                QVERIFY2(InstanceSegment::read(key) == (restartMarked ? "BBB" : "AAA"), where.constData());
            for (const auto &entry : foreign)
                QVERIFY2(entry.second->content().startsWith("another program's "),
                         (where + ": another program's segment changed").constData());
        }
        owner.reset();
        foreign.clear();
        // What a killed client left is taken over and let go by the next start.
        InstanceSegment last(key);
        QCOMPARE(last.claim(), InstanceSegment::Outcome::Owner);
    }
    // A killed client's key file stays, as QSharedMemory's does; the test's go with it.
    for (int slot = 0; slot < InstanceSegment::kSlots; ++slot)
        QFile::remove(InstanceSegment::slotKeyFile(uniqueKey("sequence"), slot));
    QFile::remove(InstanceSegment::slotKeyFile(uniqueKey("sequence"), 0) + QStringLiteral(".lock"));
}

QTEST_GUILESS_MAIN(InstanceSegmentTest)
#include "tst_instance_segment.moc"
