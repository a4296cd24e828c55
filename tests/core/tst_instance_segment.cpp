#include "core/InstanceSegment.h"

#include <QtTest>

#include <csignal>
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

class InstanceSegmentTest : public QObject
{
    Q_OBJECT

private slots:
    void firstClientOwnsTheSegment();
    void liveOwnerRefusesWithMessage();
    void restartingOwnerRefusesSilently();
    void segmentOfAKilledClientDoesNotBlock();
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

QTEST_GUILESS_MAIN(InstanceSegmentTest)
#include "tst_instance_segment.moc"
