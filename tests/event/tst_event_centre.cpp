// The event centre's intake: notices become rows in one batch a second, the
// stored rows become cards, nothing is lost when the store fails for a while,
// and a storm sends each list only what it keeps.

#include "event_fixture.h"

#include "core/DEVICENOTICE.h"
#include "core/MessageCenter.h"
#include "db/SqlEventDatabase.h"
#include "event/EventCenterWidget.h"
#include "event/EventListWidget.h"
#include "event/EventViewWidget.h"
#include "event/PreviewEventWidget.h"
#include "widgets/FlowLayoutWidget.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

// Each test gets its own store and its own centre. The batch tick is called by hand, so a test
// decides which alarms share a batch and can look at the queue in between.
class EventCentreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tenAlarmsMakeOneBatchAndTenCards();
    void refusedBatchStaysQueuedInOrder();
    void refusedMediaRowsAreWrittenLater();
    void teardownWritesTheQueue();
    void alarmsDuringAWriteFollowIt();
    void stormSendsEachListOnlyItsSurvivors();
    void pausedEventsAreStoredWithoutCards();
    void firstAlarmTime_data();
    void firstAlarmTime();
    void raiseFromProcessing_data();
    void raiseFromProcessing();

private:
    void dispatch(int code, int channel, const QString &time = QStringLiteral("2026-12-14 10:20:30"));
    // One batch tick, answered once the writer thread has committed (or been refused).
    void writeBatch();
    // List 0 shows every event; lists 1 to 4 show stored levels 4 down to 1, so an event of level
    // 2 is in list 3.
    QList<int> cardIds(int list) const;
    QList<int> cardChannels(int list) const;

    std::unique_ptr<EventStoreFixture> m_store;
    std::unique_ptr<EventCenterWidget> m_centre;
    // Plan level by channel, so a test chooses each alarm's list.
    QMap<int, int> m_planLevels;
};

void EventCentreTest::init()
{
    // The store comes first because the centre writes into it.
    m_store = std::make_unique<EventStoreFixture>();
    m_planLevels.clear();
    m_centre = std::make_unique<EventCenterWidget>();
    // The map is keyed by the one-based channel the lookup is asked with, so a plan for notice
    // channel 0 is entered under 1. A channel without an entry answers -1, meaning no plan.
    m_centre->setLevelLookup([this](int, int, int channel) { return m_planLevels.value(channel, -1); });
    m_centre->resize(1024, 700);
}

void EventCentreTest::cleanup()
{
    // The centre goes before the store it writes to; the store is dropped last.
    m_centre.reset();
    // Objects let go with deleteLater() wait for an event loop, and none runs here, so they are
    // deleted now rather than in the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MessageCenter::release();
    m_store.reset();
}

void EventCentreTest::dispatch(int code, int channel, const QString &time)
{
    DEVICENOTICE notice;
    fillNotice(notice, code, channel, time);
    // The notice lives only until this function returns, so the centre must take over all it needs
    // during the call.
    m_centre->dispatchAlarmMessage(&notice);
}

void EventCentreTest::writeBatch()
{
    // The spy is made before the tick, so the signal cannot slip by unseen. It is expected for
    // refused batches and for ticks with nothing queued as well.
    QSignalSpy written(m_centre.get(), &EventCenterWidget::batchWritten);
    m_centre->onSlotTimerRunning();
    QVERIFY(written.wait());
}

QList<int> EventCentreTest::cardIds(int list) const
{
    QList<int> ids;
    for (FlowEventCard *card : m_centre->view()->list(list)->container()->cards())
        ids << card->eventId();
    return ids;
}

QList<int> EventCentreTest::cardChannels(int list) const
{
    QList<int> channels;
    // The cast holds because the cards in these lists are PreviewEventWidgets. Cards carry the
    // one-based channel while the table keeps the zero-based one, hence the shift by one between
    // the two in the tests.
    for (FlowEventCard *card : m_centre->view()->list(list)->container()->cards())
        channels << static_cast<PreviewEventWidget *>(card)->eventInfo().chan;
    return channels;
}

void EventCentreTest::tenAlarmsMakeOneBatchAndTenCards()
{
    // Odd channels send a plain alarm and even ones an intelligent alarm, so both kinds pass
    // through the same batch. The first two rows are therefore of type 103 and 3.
    for (int channel = 0; channel < 10; ++channel)
        dispatch(channel % 2 ? 2 : 151, channel);
    QCOMPARE(EventStoreFixture::count("table_alarm"), 0);
    writeBatch();

    const QList<QVariant> ids = EventStoreFixture::column("select id from table_alarm order by id");
    QCOMPARE(ids.size(), 10);
    // Ids without gaps, counted from whatever the first one is, show ten rows written in a row and
    // in order of arrival.
    for (int i = 1; i < ids.size(); ++i)
        QCOMPARE(ids.at(i).toInt(), ids.first().toInt() + i);
    QCOMPARE(EventStoreFixture::column("select chan from table_alarm order by id"),
             (QList<QVariant>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    QCOMPARE(EventStoreFixture::column("select alarmid from table_alarm_media order by alarmid"), ids);
    QCOMPARE(EventStoreFixture::column("select alarmtype from table_alarm order by id").mid(0, 2),
             (QList<QVariant>{103, 3}));

    QList<int> newestFirst;
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        newestFirst << it->toInt();
    QCOMPARE(cardIds(0), newestFirst);
    // No plan covers them: notice level, the Notice list (stack index 4).
    QCOMPARE(cardIds(4), newestFirst);
    QCOMPARE(cardChannels(0), (QList<int>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1}));
    QVERIFY(cardIds(1).isEmpty());
    QCOMPARE(m_centre->queue().pendingCount(), 0);
}

void EventCentreTest::refusedBatchStaysQueuedInOrder()
{
    EventStoreFixture::refuse("table_alarm");
    for (int channel = 0; channel < 3; ++channel)
        dispatch(1, channel);
    writeBatch();
    QCOMPARE(EventStoreFixture::count("table_alarm"), 0);
    QVERIFY(cardIds(0).isEmpty());
    // A refused batch goes back to the queue whole, and no card is shown for an event that has no
    // row yet.
    QCOMPARE(m_centre->queue().pendingCount(), 3);
    QVERIFY(m_centre->queue().isFailing());

    // These two must line up behind the three refused ones, which the channel order 0 to 4 proves
    // once the store accepts rows again.
    for (int channel = 3; channel < 5; ++channel)
        dispatch(1, channel);
    writeBatch();
    QCOMPARE(m_centre->queue().pendingCount(), 5);

    EventStoreFixture::allow("table_alarm");
    writeBatch();
    QCOMPARE(EventStoreFixture::column("select chan from table_alarm order by id"), (QList<QVariant>{0, 1, 2, 3, 4}));
    // Five media rows, not more: the two refused attempts left nothing behind.
    QCOMPARE(EventStoreFixture::count("table_alarm_media"), 5);
    QCOMPARE(cardChannels(0), (QList<int>{5, 4, 3, 2, 1}));
    // A card made before its row was stored would have no valid id to refer to.
    for (int id : cardIds(0))
        QVERIFY(id > 0);
    QVERIFY(!m_centre->queue().isFailing());
}

void EventCentreTest::refusedMediaRowsAreWrittenLater()
{
    // Only the second table refuses. The alarm rows are kept and their cards shown, while the
    // media rows wait in a queue of their own.
    EventStoreFixture::refuse("table_alarm_media");
    for (int channel = 0; channel < 3; ++channel)
        dispatch(152, channel);
    writeBatch();
    QCOMPARE(EventStoreFixture::count("table_alarm"), 3);
    QCOMPARE(EventStoreFixture::count("table_alarm_media"), 0);
    QCOMPARE(cardIds(0).size(), 3);
    QCOMPARE(m_centre->queue().mediaPendingCount(), 3);

    // The store counts as failing although the alarm rows went in, because media rows are still
    // owed.
    QVERIFY(m_centre->queue().isFailing());

    // A tick with no new alarms catches up on the media rows: the store works again.
    EventStoreFixture::allow("table_alarm_media");
    writeBatch();
    QCOMPARE(EventStoreFixture::column("select alarmid from table_alarm_media order by alarmid"),
             EventStoreFixture::column("select id from table_alarm order by id"));
    // fillNotice gave channel 0 the path "/alarm pictures/1_0_snapshot.jpg"; the base name gets
    // "pre_" in front and the suffix is joined without its dot.
    QCOMPARE(EventStoreFixture::column("select hispicture from table_alarm_media order by alarmid").first().toString(),
             QStringLiteral("/alarm pictures/pre_1_0_snapshotjpg"));
    QVERIFY(!m_centre->queue().isFailing());

    // So a new failure right after is reported again.
    EventStoreFixture::refuse("table_alarm_media");
    dispatch(152, 5);
    // Must be set before the batch runs. The test fails if the warning does not come, so this
    // checks that recovery has made the failure worth reporting again.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("alarm store refuses media rows")));
    writeBatch();
    QVERIFY(m_centre->queue().isFailing());
}

void EventCentreTest::teardownWritesTheQueue()
{
    for (int channel = 0; channel < 4; ++channel)
        dispatch(3, channel);
    // The rows are counted straight after the call with no wait for a signal, so writePending()
    // may return only once they are stored.
    m_centre->writePending();
    QCOMPARE(EventStoreFixture::count("table_alarm"), 4);
    QCOMPARE(EventStoreFixture::count("table_alarm_media"), 4);
    QCOMPARE(m_centre->queue().pendingCount(), 0);
}

void EventCentreTest::alarmsDuringAWriteFollowIt()
{
    // The test holds the file's write lock, so the writer waits inside its batch
    // while newer alarms arrive and the next tick asks for them.
    QSqlQuery lock(EventStoreFixture::database());
    // "begin immediate" takes SQLite's write lock at once, without waiting for a first write, so
    // the writer is blocked from the start.
    QVERIFY(lock.exec(QStringLiteral("begin immediate")));
    // writeBatch() cannot be used here: it would wait for a signal that cannot come while this
    // test holds the lock.
    QSignalSpy written(m_centre.get(), &EventCenterWidget::batchWritten);
    for (int channel = 0; channel < 3; ++channel)
        dispatch(1, channel);
    m_centre->onSlotTimerRunning();
    // The queue is empty as soon as the writer has taken the batch, even though nothing is
    // committed. Waiting for that makes sure the next three alarms miss the first batch.
    QTRY_COMPARE(m_centre->queue().pendingCount(), 0);
    for (int channel = 3; channel < 6; ++channel)
        dispatch(1, channel);
    // This tick finds the first batch still unwritten. Its alarms have to follow that batch,
    // neither overtaking it nor getting lost.
    m_centre->onSlotTimerRunning();
    QVERIFY(lock.exec(QStringLiteral("commit")));
    // One signal for each of the two batches, so both are in the store before the rows are read.
    QTRY_COMPARE(written.size(), 2);

    const QList<QVariant> ids = EventStoreFixture::column("select id from table_alarm order by id");
    QCOMPARE(EventStoreFixture::column("select chan from table_alarm order by id"),
             (QList<QVariant>{0, 1, 2, 3, 4, 5}));
    QCOMPARE(EventStoreFixture::column("select alarmid from table_alarm_media order by id"), ids);
    QCOMPARE(cardChannels(0), (QList<int>{6, 5, 4, 3, 2, 1}));
    QList<int> newestFirst;
    for (auto it = ids.crbegin(); it != ids.crend(); ++it)
        newestFirst << it->toInt();
    QCOMPARE(cardIds(0), newestFirst);
}

void EventCentreTest::stormSendsEachListOnlyItsSurvivors()
{
    // Channel % 4 picks the plan level: 0 alarm, 1 important, 2 normal, 3 notification.
    for (int channel = 0; channel < 4; ++channel)
        m_planLevels.insert(channel + 1, channel);
    for (int i = 0; i < 1000; ++i)
        dispatch(2, i % 4);
    writeBatch();
    QCOMPARE(EventStoreFixture::count("table_alarm"), 1000);
    const QList<QVariant> ids = EventStoreFixture::column("select id from table_alarm order by id desc");
    QList<int> newest;
    // A list keeps 18 cards. List 0 takes the 18 newest of all 1000 alarms, each other list the 18
    // newest of the 250 on its channel.
    for (int i = 0; i < 18; ++i)
        newest << ids.at(i).toInt();
    QCOMPARE(cardIds(0), newest);
    for (int list = 1; list <= 4; ++list) {
        const QList<int> shown = cardIds(list);
        QCOMPARE(shown.size(), 18);
        // Every shown card is of the list's channel, newest first, and the list's newest.
        const int channel = list - 1;
        QCOMPARE(cardChannels(list), QVector<int>(18, channel + 1).toList());
        const QList<QVariant> ofChannel = EventStoreFixture::column(
            QStringLiteral("select id from table_alarm where chan=%1 order by id desc limit 18").arg(channel));
        QList<int> expected;
        for (const QVariant &id : ofChannel)
            expected << id.toInt();
        QCOMPARE(shown, expected);
    }
    // Only survivors were ever made: no card widgets beyond the lists' limits.
    QCOMPARE(m_centre->findChildren<PreviewEventWidget *>().size(), 5 * 18);
}

void EventCentreTest::pausedEventsAreStoredWithoutCards()
{
    // The same slot pauses and resumes, so the second call below ends the pause.
    m_centre->onSlotPauseCardAlarm();
    dispatch(1, 0);
    writeBatch();
    m_centre->onSlotPauseCardAlarm();
    // An empty batch after resuming: the event stored during the pause must not turn up as a card
    // afterwards.
    writeBatch();
    QCOMPARE(EventStoreFixture::count("table_alarm"), 1);
    QVERIFY(cardIds(0).isEmpty());
    dispatch(1, 1);
    writeBatch();
    QCOMPARE(cardChannels(0), QList<int>{2});
}

void EventCentreTest::firstAlarmTime_data()
{
    QTest::addColumn<int>("firstCode");
    QTest::addColumn<QString>("firstTime");
    QTest::addColumn<qint64>("expected");
    // Built in local time from the same date the notices carry as text, so the expected seconds
    // follow the time zone of the machine.
    const qint64 first = QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)).toSecsSinceEpoch();
    const qint64 second = QDateTime(QDate(2026, 12, 14), QTime(11, 0, 0)).toSecsSinceEpoch();
    QTest::newRow("readable") << 1 << "2026-12-14 10:00:00" << first;
    // Code 40 is never stored, but its time still counts as the first alarm's; the test then finds
    // one row instead of two.
    QTest::newRow("dropped code still sets it") << 40 << "2026-12-14 10:00:00" << first;
    // A time in another format is skipped and the 11:00 notice sets the value instead, though the
    // first alarm is stored all the same.
    QTest::newRow("unreadable waits for the next") << 1 << "14.12.2026" << second;
}

void EventCentreTest::firstAlarmTime()
{
    QFETCH(int, firstCode);
    QFETCH(QString, firstTime);
    QFETCH(qint64, expected);
    dispatch(firstCode, 0, firstTime);
    dispatch(1, 0, QStringLiteral("2026-12-14 11:00:00"));
    QCOMPARE(m_centre->firstAlarmTime(), expected);
    writeBatch();
    QCOMPARE(EventStoreFixture::count("table_alarm"), firstCode == 40 ? 1 : 2);
}

void EventCentreTest::raiseFromProcessing_data()
{
    QTest::addColumn<int>("newLevel");
    QTest::addColumn<int>("previousLevel");
    QTest::addColumn<bool>("moved");
    QTest::newRow("raised") << 2 << 1 << true;
    QTest::newRow("same level") << 1 << 1 << false;
}

void EventCentreTest::raiseFromProcessing()
{
    QFETCH(int, newLevel);
    QFETCH(int, previousLevel);
    QFETCH(bool, moved);
    // With no plan the alarm is stored at level 1, so its card starts in list 4.
    dispatch(1, 0);
    writeBatch();
    QCOMPARE(cardIds(4).size(), 1);
    EventDBInfo raised;
    static_cast<PreviewEventWidget *>(m_centre->view()->list(0)->container()->cards().first())->getEventInfo(&raised);
    // Raising from 1 to 2 moves the card from list 4 to list 3. With both levels 1 nothing has
    // changed and the card must stay where it is.
    raised.alarmlevel = newLevel;
    raised.lastlevel = previousLevel;
    m_centre->onSlotDealUpgradeEventInfo(raised);
    // A card given up with deleteLater() is destroyed only here, so the lists are counted after
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(cardIds(3).size(), moved ? 1 : 0);
    QCOMPARE(cardIds(4).size(), moved ? 0 : 1);
}

QTEST_MAIN(EventCentreTest)
#include "tst_event_centre.moc"
