// SIGTERM and SIGINT reach the event loop as a Qt signal, however many come
// while the loop is busy, and the code they interrupt keeps its errno.

#include "app/TerminationSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <cerrno>
#include <csignal>

class TerminationSignalsTest : public QObject
{
    Q_OBJECT

private slots:
    void signalsWhileTheLoopIsBusyKeepErrno_data();
    void signalsWhileTheLoopIsBusyKeepErrno();
};

void TerminationSignalsTest::signalsWhileTheLoopIsBusyKeepErrno_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TerminationSignalsTest::signalsWhileTheLoopIsBusyKeepErrno()
{
    QFETCH(int, signalNumber);
    TerminationSignals termination;
    QSignalSpy requested(&termination, &TerminationSignals::terminationRequested);
    QVERIFY(!TerminationSignals::requested());
    // Far more signals than the handler's socket holds before anything reads
    // it: each comes between a failing call and the read of its errno.
    int changed = 0;
    for (int count = 0; count < 5000; ++count) {
        errno = ERANGE;
        raise(signalNumber);
        if (errno != ERANGE)
            ++changed;
    }
    QCOMPARE(changed, 0);
    QVERIFY(TerminationSignals::requested());
    QTRY_VERIFY(!requested.isEmpty());
    QCOMPARE(requested.first().at(0).toInt(), signalNumber);
}

QTEST_MAIN(TerminationSignalsTest)
#include "tst_termination_signals.moc"
