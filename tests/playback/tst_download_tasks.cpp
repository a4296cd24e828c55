/*
 * Checks how a download queue groups, starts and hands out its tasks, and how it formats file
 * names and time spans. Tasks are written as short keys: task() expands a key into a TaskDownInfo,
 * listOf() queues several, and keyOf() and keysOf() turn tasks back into keys, so expected and
 * actual lists compare as readable text. Positions matter in the state tests, because states are
 * set and looked up by index after the list has done its grouping.
 */
#include "playback/DownloadTaskList.h"

#include <QtTest>

namespace {

// "d.c@h": device d, channel c, one hour starting at hour h of 2020-05-01.
TaskDownInfo task(const QString &key)
{
    // "1.2@5" gives device "1", channel 2 and the hour from 05:00 to 06:00. All three parts must
    // be present, since at() requires a valid index.
    const QStringList parts = key.split(QRegularExpression(QStringLiteral("[.@]")));
    TaskDownInfo info;
    info.deviceId = parts.at(0);
    info.channel = parts.at(1).toInt();
    info.start = QDateTime(QDate(2020, 5, 1), QTime(parts.at(2).toInt(), 0));
    info.end = info.start.addSecs(3600);
    info.filePath = QStringLiteral("/downloads");
    return info;
}

// Reverses task() for whole hours; the date, the minutes and the end time are not part of the key.
QString keyOf(const TaskDownInfo &info)
{
    return QStringLiteral("%1.%2@%3").arg(info.deviceId).arg(info.channel).arg(info.start.time().hour());
}

DownloadTaskList listOf(const QStringList &keys)
{
    DownloadTaskList list;
    // The result of add() is dropped, so a repeated key would leave the list shorter than the keys
    // and shift the indices callers rely on.
    for (const QString &key : keys)
        list.add(task(key));
    return list;
}

QStringList keysOf(const DownloadTaskList &list)
{
    QStringList keys;
    for (const DownloadTaskList::Entry &entry : list.entries())
        keys << keyOf(entry.task);
    return keys;
}

DownloadTaskList::State stateOf(QChar letter)
{
    switch (letter.toLatin1()) {
    case 'R':
        return DownloadTaskList::State::Running;
    case 'P':
        return DownloadTaskList::State::Paused;
    case 'F':
        return DownloadTaskList::State::Finished;
    // 'Q' lands here, and so does any other letter without a case.
    default:
        return DownloadTaskList::State::Queued;
    }
}

} // namespace

// QtTest runs the private slots as tests. A slot with the suffix _data runs first and supplies the
// rows, whose column names must match the QFETCH names.
class TestDownloadTasks : public QObject
{
    Q_OBJECT

private slots:
    void addKeepsChannelsTogether_data();
    void addKeepsChannelsTogether();
    void startsOnePerChannel_data();
    void startsOnePerChannel();
    void nextQueuedSkipsPausedAndRunning();
    void takeDeviceLeavesOtherDevices();
    void fileNameOfTask();
    void spanAsTheListsShowIt_data();
    void spanAsTheListsShowIt();
};

void TestDownloadTasks::addKeepsChannelsTogether_data()
{
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<int>("refused");
    QTest::newRow("one channel") << QStringList{"1.1@0", "1.1@2"} << QStringList{"1.1@0", "1.1@2"} << 0;
    // Grouping goes by device and channel together: 1.1@5 moves up to index 1, while 1.2@0 stays
    // behind 2.1@0 although it shares device 1.
    QTest::newRow("later task joins its channel")
        << QStringList{"1.1@0", "2.1@0", "1.2@0", "1.1@5"} << QStringList{"1.1@0", "1.1@5", "2.1@0", "1.2@0"} << 0;
    QTest::newRow("same channel of other device stays apart")
        << QStringList{"1.1@0", "2.1@0", "2.1@1", "1.1@1"} << QStringList{"1.1@0", "1.1@1", "2.1@0", "2.1@1"} << 0;
    QTest::newRow("duplicate kept once") << QStringList{"1.1@0", "1.2@0", "1.1@0"} << QStringList{"1.1@0", "1.2@0"}
                                         << 1;
}

void TestDownloadTasks::addKeepsChannelsTogether()
{
    QFETCH(QStringList, added);
    QFETCH(QStringList, order);
    QFETCH(int, refused);
    DownloadTaskList list;
    int refusals = 0;
    // add() returns false for a refused task, so this counts the duplicates.
    for (const QString &key : added)
        refusals += list.add(task(key)) ? 0 : 1;
    QCOMPARE(keysOf(list), order);
    QCOMPARE(refusals, refused);
    for (const DownloadTaskList::Entry &entry : list.entries()) {
        QCOMPARE(entry.state, DownloadTaskList::State::Queued);
        QCOMPARE(entry.progress, 0);
        QCOMPARE(entry.folder, QStringLiteral("/downloads"));
    }
}

void TestDownloadTasks::startsOnePerChannel_data()
{
    QTest::addColumn<QStringList>("tasks");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QStringList>("started");
    const QStringList a1a2b1{"1.1@0", "1.1@1", "2.1@0"};
    QTest::newRow("first of each channel") << a1a2b1 << "QQQ" << QStringList{"1.1@0", "2.1@0"};
    QTest::newRow("running channel skipped") << a1a2b1 << "RQQ" << QStringList{"2.1@0"};
    // A running task blocks its whole channel, even the queued task listed before it.
    QTest::newRow("second of a channel running") << a1a2b1 << "QRQ" << QStringList{"2.1@0"};
    // Paused counts as startable: index 0 is picked ahead of the queued index 1, and device 2 is
    // busy.
    QTest::newRow("paused task resumes first") << a1a2b1 << "PQR" << QStringList{"1.1@0"};
    QTest::newRow("all running") << a1a2b1 << "RQR" << QStringList{};
    QTest::newRow("empty") << QStringList{} << "" << QStringList{};
}

void TestDownloadTasks::startsOnePerChannel()
{
    QFETCH(QStringList, tasks);
    QFETCH(QString, states);
    QFETCH(QStringList, started);
    DownloadTaskList list = listOf(tasks);
    // Letter i applies to index i, so the keys must already be in grouped order.
    for (int i = 0; i < states.size(); ++i)
        list.setState(i, stateOf(states.at(i)));
    QStringList keys;
    for (int index : list.firstStartablePerChannel())
        keys << keyOf(list.at(index).task);
    QCOMPARE(keys, started);
}

void TestDownloadTasks::nextQueuedSkipsPausedAndRunning()
{
    DownloadTaskList list = listOf({"1.1@0", "1.1@1", "1.1@2", "1.2@0"});
    list.setState(0, DownloadTaskList::State::Running);
    list.setState(1, DownloadTaskList::State::Paused);
    QCOMPARE(list.nextQueuedOf("1", 1), 2);
    QCOMPARE(list.runningOf("1", 1), 0);
    QCOMPARE(list.runningOf("1", 2), -1);
    list.setState(2, DownloadTaskList::State::Running);
    // Index 3 is still queued but belongs to channel 2, so channel 1 has nothing left.
    QCOMPARE(list.nextQueuedOf("1", 1), -1);
    // The parentheses keep the macro from splitting the braced list at its comma.
    QCOMPARE(list.runningOfDevice("1"), (QList<int>{0, 2}));
}

void TestDownloadTasks::takeDeviceLeavesOtherDevices()
{
    DownloadTaskList list = listOf({"1.1@0", "2.1@0", "1.2@0", "1.1@1"});
    const QList<DownloadTaskList::Entry> taken = list.takeDevice("1");
    // Takes both channels of device 1; grouping had put 1.1@1 at index 1, ahead of 2.1@0.
    QCOMPARE(taken.size(), 3);
    QCOMPARE(keyOf(taken.at(0).task), QStringLiteral("1.1@0"));
    QCOMPARE(keysOf(list), QStringList{"2.1@0"});
    QVERIFY(list.takeDevice("9").isEmpty());
}

void TestDownloadTasks::fileNameOfTask()
{
    TaskDownInfo info;
    info.deviceId = QStringLiteral("12");
    info.channel = 3;
    info.start = QDateTime(QDate(2020, 5, 1), QTime(8, 0));
    info.end = QDateTime(QDate(2020, 5, 1), QTime(9, 30));
    // The name holds the channel less one, so channel 3 appears as 2.
    QCOMPARE(DownloadTaskList::baseName(info), QStringLiteral("12_2_20200501080000_20200501093000"));
}

void TestDownloadTasks::spanAsTheListsShowIt_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<QString>("shown");
    const QDate day(2020, 5, 1);
    QTest::newRow("within a day") << QDateTime(day, QTime(9, 30)) << QDateTime(day, QTime(9, 31, 5))
                                  << QString::fromUtf8("2020-05-01 09:30:00 \u2013 09:31:05");
    QTest::newRow("over midnight") << QDateTime(day, QTime(23, 59, 30)) << QDateTime(day.addDays(1), QTime(0, 0, 30))
                                   << QString::fromUtf8("2020-05-01 23:59:30 \u2013 2020-05-02 00:00:30");
    QTest::newRow("one second") << QDateTime(day, QTime(0, 0)) << QDateTime(day, QTime(0, 0))
                                << QString::fromUtf8("2020-05-01 00:00:00 \u2013 00:00:00");
}

void TestDownloadTasks::spanAsTheListsShowIt()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(QString, shown);
    // The QDateTime values are in local time, so spanText() must turn the seconds back into local
    // time for the text to match in any time zone.
    QCOMPARE(DownloadTaskList::spanText(start.toSecsSinceEpoch(), end.toSecsSinceEpoch()), shown);
}

QTEST_APPLESS_MAIN(TestDownloadTasks)
#include "tst_download_tasks.moc"
