#include "playback/PlaybackRecordModel.h"
#include "records_fixture.h"

#include <QtTest>

namespace {

using PlaybackRecords::at;

RecordAttribute span(const char *begin, const char *end)
{
    return RecordAttribute::forRange(at(begin).toSecsSinceEpoch(), at(end).toSecsSinceEpoch());
}

PlaybackRecordModel::Binding bind(int window, int device, int channel)
{
    PlaybackRecordModel::Binding binding;
    binding.wndIndex = window;
    binding.deviceId = device;
    binding.channel = channel;
    return binding;
}

// A new search of window 1 on device 3, channel 2, after the one before it
// was released unended, on a recorder with no other channel to fence it.
// Its query waits until the old one has ended (a device that answers on,
// after a pause) or was given up (one that stopped answering); then its
// answer and its end are its own.
void searchAgainGetsItsOwnAnswer(PlaybackRecordModel &model, qint64 &now, bool oldEnds)
{
    model.reset();
    model.addQuery(bind(1, 3, 2));
    QVERIFY(model.queryWaits(1));
    QCOMPARE(model.pendingQueries(), 1);
    QVERIFY(model.advance().isEmpty());
    QList<PlaybackRecordModel::Binding> released;
    if (oldEnds) {
        // The rest of the old answer, after a long pause.
        const RecordAttribute old = span("2024-05-01 10:00:00", "2024-05-01 11:00:00");
        now += 30000;
        QVERIFY(model.advance().isEmpty());
        QCOMPARE(model.deliver(3, 2, &old, 1).wndIndex, 0);
        now += 30000;
        QVERIFY(model.advance().isEmpty());
        const PlaybackRecordModel::Delivery oldEnd = model.deliver(3, 2, nullptr, 0);
        QCOMPARE(oldEnd.wndIndex, 0);
        QVERIFY(!oldEnd.ended);
        // Released already: the old end releases nothing more, and the held query goes out.
        QVERIFY(oldEnd.requests.releases.isEmpty());
        released = oldEnd.requests.searches;
    } else {
        now += RecorderSearchSession::kGiveUpMs - 1;
        QVERIFY(model.advance().isEmpty());
        now += 1;
        QCOMPARE(model.recordCount(1), 0);
        QVERIFY(!model.binding(1).searchDone);
        released = model.advance().searches;
    }
    QCOMPARE(released.size(), 1);
    QCOMPARE(released.first().wndIndex, 1);
    QCOMPARE(released.first().channel, 2);
    QVERIFY(!model.queryWaits(1));
    QVERIFY(!model.hasWaitingQueries());
    QVERIFY(model.advance().isEmpty());

    const RecordAttribute next = span("2024-05-02 08:00:00", "2024-05-02 09:00:00");
    QCOMPARE(model.deliver(3, 2, &next, 1).wndIndex, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.wndIndex, 1);
    QVERIFY(end.ended);
    QCOMPARE(end.requests.releases, (QList<QPair<int, int>>{{3, 2}}));
    QVERIFY(model.binding(1).searchDone);
    QCOMPARE(model.recordCount(1), 1);
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 2)).size(), 1);
    QCOMPARE(model.pendingQueries(), 0);
}

} // namespace

class TestPlaybackRecordModel : public QObject
{
    Q_OBJECT

private slots:
    void answersGoToQueriesInRequestOrder();
    void lateAnswersOfAReplacedSearchAreDropped();
    void searchGivenUpHoldsNoLaterSearchBack();
    void cancelledSearchHoldsNoLaterSearchBack_data();
    void cancelledSearchHoldsNoLaterSearchBack();
    void waitingQueriesGoWithAResetACancelOrTheirDevice();
    void anEndedConnectionTakesOnlyWhatWentOutOnIt();
    void cancelledSearchFencedOnAFreeChannel();
    void daysOfARecord_data();
    void daysOfARecord();
    void firstDayWithRecords();
    void recordsKeepTheirAddress();
    void aDayOfManyRecordsListsEveryOneInOrder();
    void changedWindowsAreTakenOnce();
};

void TestPlaybackRecordModel::answersGoToQueriesInRequestOrder()
{
    PlaybackRecordModel model;
    // The same channel twice, then another.
    model.addQuery(bind(1, 3, 2));
    model.addQuery(bind(2, 3, 2));
    model.addQuery(bind(3, 3, 4));
    QCOMPARE(model.binding(2).searchKey, QStringLiteral("3,2,2"));
    QCOMPARE(model.pendingQueries(), 3);
    const RecordAttribute first = span("2024-05-03 08:00:00", "2024-05-03 09:00:00");
    const RecordAttribute second = span("2024-05-03 10:00:00", "2024-05-03 11:00:00");
    QCOMPARE(model.deliver(3, 2, &first, 1).wndIndex, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.wndIndex, 1);
    QVERIFY(end.ended);
    // Window 2's query of the channel is still answered: no release yet.
    QVERIFY(end.requests.releases.isEmpty());
    QVERIFY(model.binding(1).searchDone);
    QCOMPARE(model.deliver(3, 2, &second, 1).wndIndex, 2);
    QCOMPARE(model.pendingQueries(), 2);
    const PlaybackRecordModel::Delivery secondEnd = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(secondEnd.wndIndex, 2);
    QCOMPARE(secondEnd.requests.releases, (QList<QPair<int, int>>{{3, 2}}));
    const PlaybackRecordModel::Delivery otherEnd = model.deliver(3, 4, nullptr, 0);
    QCOMPARE(otherEnd.wndIndex, 3);
    QCOMPARE(otherEnd.requests.releases, (QList<QPair<int, int>>{{3, 4}}));
    QCOMPARE(model.recordCount(1), 1);
    QCOMPARE(model.recordCount(2), 1);
    QCOMPARE(model.recordCount(3), 0);
    QCOMPARE(model.pendingQueries(), 0);
    // An answer nobody asked for goes nowhere.
    QCOMPARE(model.deliver(9, 1, &first, 1).wndIndex, 0);
}

void TestPlaybackRecordModel::lateAnswersOfAReplacedSearchAreDropped()
{
    PlaybackRecordModel model;
    model.addQuery(bind(1, 3, 2));
    const RecordAttribute old = span("2024-05-01 08:00:00", "2024-05-01 09:00:00");
    model.deliver(3, 2, &old, 1);
    // A new search of the same channel before the old one ended: the old one
    // is answered to its end, the new query goes out behind it at once.
    QVERIFY(model.reset().isEmpty());
    QVERIFY(model.addQuery(bind(1, 3, 2)).searches.size() == 1);
    QVERIFY(!model.queryWaits(1));
    QCOMPARE(model.pendingQueries(), 1);
    QCOMPARE(model.deliver(3, 2, &old, 1).wndIndex, 0);
    const PlaybackRecordModel::Delivery oldEnd = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(oldEnd.wndIndex, 0);
    // The new search's query is out on the channel: no release yet.
    QVERIFY(oldEnd.requests.isEmpty());
    QCOMPARE(model.recordCount(1), 0);
    QVERIFY(!model.binding(1).searchDone);
    QCOMPARE(model.pendingQueries(), 1);
    const RecordAttribute fresh = span("2024-05-03 08:00:00", "2024-05-03 09:00:00");
    QCOMPARE(model.deliver(3, 2, &fresh, 1).wndIndex, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QVERIFY(end.ended);
    QCOMPARE(end.requests.releases, (QList<QPair<int, int>>{{3, 2}}));
    QCOMPARE(model.recordCount(1), 1);
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 3)).size(), 1);
    QCOMPARE(model.pendingQueries(), 0);
}

namespace {

void addOldSearchEndsRows()
{
    QTest::addColumn<bool>("oldEnds");
    QTest::newRow("the device answers the old search to its end") << true;
    QTest::newRow("the device sends nothing more") << false;
}

} // namespace

// Once a search was given up, a late answer is still kept, and the next
// search of the channel goes out at once and gets its own answers: a query
// given no answer for its give-up time is taken as dropped by the recorder.
void TestPlaybackRecordModel::searchGivenUpHoldsNoLaterSearchBack()
{
    qint64 now = 1000;
    PlaybackRecordModel model;
    model.setClock([&now] { return now; });
    model.addQuery(bind(1, 3, 2));
    model.addQuery(bind(2, 3, 4));
    // Released with the give-up, a minute after they went out.
    now += RecorderSearchSession::kGiveUpMs - 1;
    QVERIFY(model.advance().isEmpty());
    now += 1;
    const PlaybackRecordModel::Requests givenUp = model.advance();
    QCOMPARE(givenUp.releases, (QList<QPair<int, int>>{{3, 2}, {3, 4}}));
    QCOMPARE(givenUp.givenUpWindows, (QList<int>{1, 2}));
    QCOMPARE(model.pendingQueries(), 0);
    const RecordAttribute late = span("2024-05-01 08:00:00", "2024-05-01 09:00:00");
    QCOMPARE(model.deliver(3, 2, &late, 1).wndIndex, 1);
    QCOMPARE(model.recordCount(1), 1);
    // Answering again, the recorder holds the next search of the channel back
    // (no other channel to fence it) until that answer's end.
    model.reset();
    model.addQuery(bind(1, 3, 2));
    QVERIFY(model.queryWaits(1));
    const PlaybackRecordModel::Delivery lateEnd = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(lateEnd.wndIndex, 0);
    QCOMPARE(lateEnd.requests.searches.size(), 1);
    QVERIFY(!model.queryWaits(1));
    // The recorder never ends channel 4's, sent behind that late answer: the
    // next search of that channel goes out once it had its time again.
    QVERIFY(model.addQuery(bind(2, 3, 4)).searches.isEmpty());
    QVERIFY(model.queryWaits(2));
    now += RecorderSearchSession::kGiveUpMs;
    QCOMPARE(model.advance().searches.size(), 1);
    QVERIFY(!model.queryWaits(2));

    // Each answer is the new search's own.
    QCOMPARE(model.deliver(3, 2, &late, 1).wndIndex, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.wndIndex, 1);
    QVERIFY(end.ended);
    QCOMPARE(model.recordCount(1), 1);
}

void TestPlaybackRecordModel::cancelledSearchHoldsNoLaterSearchBack_data()
{
    addOldSearchEndsRows();
}

// The operator cancelled while the answers were under way; the device may
// honour the release or not. The next search of the channel gets its own
// answers all the same.
void TestPlaybackRecordModel::cancelledSearchHoldsNoLaterSearchBack()
{
    QFETCH(bool, oldEnds);
    qint64 now = 1000;
    PlaybackRecordModel model;
    model.setClock([&now] { return now; });
    model.addQuery(bind(1, 3, 2));
    model.addQuery(bind(2, 3, 4));
    const RecordAttribute early = span("2024-05-01 07:00:00", "2024-05-01 08:00:00");
    QCOMPARE(model.deliver(3, 2, &early, 1).wndIndex, 1);
    QCOMPARE(model.cancelPendingQueries().releases, (QList<QPair<int, int>>{{3, 2}, {3, 4}}));
    QCOMPARE(model.pendingQueries(), 0);
    // Until the next search, a late answer fills nothing.
    const RecordAttribute late = span("2024-05-01 08:00:00", "2024-05-01 09:00:00");
    QCOMPARE(model.deliver(3, 2, &late, 1).wndIndex, 0);
    QCOMPARE(model.recordCount(1), 1);

    searchAgainGetsItsOwnAnswer(model, now, oldEnds);
}

// A query that waits was never sent: a reset, a cancel or its device gone
// drop it, and nothing is released for it later.
void TestPlaybackRecordModel::waitingQueriesGoWithAResetACancelOrTheirDevice()
{
    qint64 now = 1000;
    PlaybackRecordModel model;
    model.setClock([&now] { return now; });
    model.addQuery(bind(1, 3, 2));
    model.cancelPendingQueries();

    // A second search waits; a third replaces it before it went out.
    model.reset();
    model.addQuery(bind(1, 3, 2));
    QVERIFY(model.queryWaits(1));
    model.reset();
    model.addQuery(bind(2, 3, 2));
    QVERIFY(!model.queryWaits(1));
    QVERIFY(model.queryWaits(2));
    QCOMPARE(model.pendingQueries(), 1);
    // The cancelled search ends: only the third search's query goes out.
    const PlaybackRecordModel::Delivery cancelledEnd = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(cancelledEnd.wndIndex, 0);
    QCOMPARE(cancelledEnd.requests.searches.size(), 1);
    QCOMPARE(cancelledEnd.requests.searches.first().wndIndex, 2);
    QVERIFY(cancelledEnd.requests.releases.isEmpty());

    // The third search cancelled: its channel released. A fourth, held
    // behind it, cancelled while it waits: dropped, nothing released again.
    QCOMPARE(model.cancelPendingQueries().releases, (QList<QPair<int, int>>{{3, 2}}));
    model.reset();
    model.addQuery(bind(1, 3, 2));
    QVERIFY(model.queryWaits(1));
    QVERIFY(model.cancelPendingQueries().isEmpty());
    QVERIFY(!model.hasWaitingQueries());
    QCOMPARE(model.pendingQueries(), 0);

    // Another device's connection ended: its sent query is answered no more,
    // and the next query of that channel goes out at once; this device's
    // waiting query stays.
    model.reset();
    model.addQuery(bind(3, 5, 1));
    model.addQuery(bind(4, 3, 2));
    QVERIFY(model.queryWaits(4));
    model.connectionEnded(5, 1);
    QVERIFY(model.queryWaits(4));
    QCOMPARE(model.pendingQueries(), 1);
    // Nothing of the lost session comes after the news of its loss.
    model.reset();
    model.addQuery(bind(3, 5, 1));
    QVERIFY(!model.queryWaits(3));

    // Its device deleted while it waits.
    model.reset();
    model.addQuery(bind(1, 3, 2));
    QVERIFY(model.queryWaits(1));
    model.deviceRemoved(3);
    model.deviceRemoved(5);
    QVERIFY(!model.hasWaitingQueries());
    QCOMPARE(model.pendingQueries(), 0);
    QVERIFY(model.hasBinding(1));
    now += RecorderSearchSession::kGiveUpMs;
    QVERIFY(model.advance().isEmpty());
}

// A login replaced the recorder's connection 1 while channel 2 was being
// answered: the searches sent before its reply came went out on connection 2.
// The reply ends connection 1 alone: its queries are dropped, without a
// release, and the windows whose records came over it emptied; what went out
// on connection 2 takes the answers that follow.
void TestPlaybackRecordModel::anEndedConnectionTakesOnlyWhatWentOutOnIt()
{
    int connection = 1;
    PlaybackRecordModel model;
    model.setClock([] { return qint64(1000); });
    model.setConnectionOf([&connection](int) { return connection; });
    const RecordAttribute record = span("2024-05-03 08:00:00", "2024-05-03 09:00:00");
    // Window 1 answered whole, window 2 in part, on connection 1.
    model.addQuery(bind(1, 3, 1));
    model.deliver(3, 1, &record, 1);
    QVERIFY(model.deliver(3, 1, nullptr, 0).ended);
    model.addQuery(bind(2, 3, 2));
    QCOMPARE(model.deliver(3, 2, &record, 1).wndIndex, 2);
    QCOMPARE(model.binding(2).connection, 1);

    // A new search, channel 2 again, and channel 4, on connection 2.
    connection = 2;
    model.reset();
    model.addQuery(bind(1, 3, 2));
    model.addQuery(bind(2, 3, 4));
    QCOMPARE(model.binding(1).connection, 2);
    QVERIFY(model.connectionEnded(3, 1).emptiedWindows.isEmpty());
    const PlaybackRecordModel::Ended ended = model.connectionEnded(3, 2);
    QVERIFY(ended.emptiedWindows.isEmpty());
    QVERIFY(ended.requests.isEmpty());
    QCOMPARE(model.pendingQueries(), 2);
    // Channel 2's next answer is the new search's, not the replaced one's.
    QCOMPARE(model.deliver(3, 2, &record, 1).wndIndex, 1);
    QVERIFY(model.deliver(3, 2, nullptr, 0).ended);
    QCOMPARE(model.recordCount(1), 1);

    // Connection 2 ends too: window 2's query and window 1's records went
    // over it; a window never searched stays out of it.
    connection = 3;
    model.addQuery(bind(5, 4, 1));
    const PlaybackRecordModel::Ended second = model.connectionEnded(3, 3);
    QCOMPARE(second.emptiedWindows, (QList<int>{1, 2}));
    QCOMPARE(model.recordCount(1), 0);
    QVERIFY(model.hasBinding(1));
    QCOMPARE(model.pendingQueries(), 1);
    QCOMPARE(model.deliver(3, 4, &record, 1).wndIndex, 0);
}

// On a recorder that has shown it answers its channels one after the other,
// with another channel free, the next search of a cancelled channel goes out
// at once behind a fence: a search of that other channel over a span without
// recordings. What the channel answers before the fence's end was the
// cancelled search's; what follows is the new one's.
void TestPlaybackRecordModel::cancelledSearchFencedOnAFreeChannel()
{
    PlaybackRecordModel model;
    model.setClock([] { return qint64(1000); });
    model.setChannelList([](int deviceId) { return deviceId == 3 ? QList<int>{1, 2, 3, 4} : QList<int>{}; });
    // Its four channels asked together, answered one after the other.
    const RecordAttribute shown = span("2024-04-30 07:00:00", "2024-04-30 08:00:00");
    for (int channel = 1; channel <= 4; ++channel)
        model.addQuery(bind(channel, 3, channel));
    for (int channel = 1; channel <= 4; ++channel) {
        model.deliver(3, channel, &shown, 1);
        model.deliver(3, channel, &shown, 1);
        QVERIFY(model.deliver(3, channel, nullptr, 0).ended);
    }
    model.reset();

    model.addQuery(bind(1, 3, 2));
    const RecordAttribute old = span("2024-05-01 07:00:00", "2024-05-01 08:00:00");
    QCOMPARE(model.deliver(3, 2, &old, 1).wndIndex, 1);
    QCOMPARE(model.cancelPendingQueries().releases, (QList<QPair<int, int>>{{3, 2}}));
    model.reset();
    const PlaybackRecordModel::Requests sent = model.addQuery(bind(1, 3, 2));
    QVERIFY(!model.queryWaits(1));
    QCOMPARE(sent.searches.size(), 2);
    QCOMPARE(sent.searches.at(0).wndIndex, 0);
    QCOMPARE(sent.searches.at(0).deviceId, 3);
    QCOMPARE(sent.searches.at(0).channel, 4);
    QCOMPARE(sent.searches.at(1).wndIndex, 1);
    QCOMPARE(sent.searches.at(1).channel, 2);

    QCOMPARE(model.deliver(3, 2, &old, 1).wndIndex, 0);
    QCOMPARE(model.deliver(3, 2, nullptr, 0).wndIndex, 0);
    const PlaybackRecordModel::Delivery fenceEnd = model.deliver(3, 4, nullptr, 0);
    QCOMPARE(fenceEnd.wndIndex, 0);
    QCOMPARE(fenceEnd.requests.releases, (QList<QPair<int, int>>{{3, 4}}));
    const RecordAttribute fresh = span("2024-05-02 08:00:00", "2024-05-02 09:00:00");
    QCOMPARE(model.deliver(3, 2, &fresh, 1).wndIndex, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.wndIndex, 1);
    QVERIFY(end.ended);
    QCOMPARE(model.recordCount(1), 1);
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 2)).size(), 1);
}

void TestPlaybackRecordModel::daysOfARecord_data()
{
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QList<QDate>>("days");
    QTest::addColumn<QString>("searchedFrom"); // empty: no span given
    QTest::addColumn<QString>("searchedTo");
    const QDate may2(2024, 5, 2), may3(2024, 5, 3), may4(2024, 5, 4);
    const QString none;
    QTest::newRow("inside a day") << "2024-05-03 08:00:00" << "2024-05-03 09:00:00" << QList<QDate>{may3} << none
                                  << none;
    QTest::newRow("across midnight") << "2024-05-02 23:00:00" << "2024-05-03 01:00:00" << QList<QDate>{may2, may3}
                                     << none << none;
    QTest::newRow("ending at midnight") << "2024-05-02 23:00:00" << "2024-05-03 00:00:00" << QList<QDate>{may2}
                                        << none << none;
    QTest::newRow("two midnights") << "2024-05-02 23:00:00" << "2024-05-04 00:30:00"
                                   << QList<QDate>{may2, may3, may4} << none << none;
    QTest::newRow("empty span") << "2024-05-03 08:00:00" << "2024-05-03 08:00:00" << QList<QDate>{may3} << none
                                << none;
    // Records are kept only on the days of the searched span.
    QTest::newRow("searched span cuts a long record")
        << "2024-05-02 23:00:00" << "2024-05-04 00:30:00" << QList<QDate>{may3} << "2024-05-03 00:00:00"
        << "2024-05-03 23:59:59";
    QTest::newRow("absurd end time") << "2024-05-03 08:00:00" << "2106-02-07 06:28:15" << QList<QDate>{may3, may4}
                                     << "2024-05-03 00:00:00" << "2024-05-04 12:00:00";
    QTest::newRow("record outside the span stays on its day")
        << "2024-05-02 08:00:00" << "2024-05-02 09:00:00" << QList<QDate>{may2} << "2024-05-03 00:00:00"
        << "2024-05-03 23:59:59";
}

void TestPlaybackRecordModel::daysOfARecord()
{
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(QList<QDate>, days);
    QFETCH(QString, searchedFrom);
    QFETCH(QString, searchedTo);
    PlaybackRecordModel model;
    PlaybackRecordModel::Binding binding = bind(2, 1, 1);
    if (!searchedFrom.isEmpty()) {
        binding.beginTime = at(searchedFrom.toLatin1().constData());
        binding.endTime = at(searchedTo.toLatin1().constData());
    }
    model.addQuery(binding);
    const RecordAttribute record = span(begin.toLatin1().constData(), end.toLatin1().constData());
    model.deliver(1, 1, &record, 1);
    for (QDate day = QDate(2024, 5, 1); day <= QDate(2024, 5, 5); day = day.addDays(1))
        QCOMPARE(model.recordsOfDay(2, day).size(), days.contains(day) ? 1 : 0);
    QVERIFY(!model.firstDayWithRecords(QDate(2024, 5, 6), QDate(2200, 1, 1)).isValid());
}

void TestPlaybackRecordModel::firstDayWithRecords()
{
    PlaybackRecordModel model;
    model.addQuery(bind(1, 1, 1));
    model.addQuery(bind(2, 1, 2));
    const RecordAttribute late = span("2024-05-05 08:00:00", "2024-05-05 09:00:00");
    const RecordAttribute early = span("2024-05-03 23:30:00", "2024-05-04 00:30:00");
    model.deliver(1, 1, &late, 1);
    model.deliver(1, 2, &early, 1);
    QCOMPARE(model.firstDayWithRecords(QDate(2024, 5, 1), QDate(2024, 5, 10)), QDate(2024, 5, 3));
    QCOMPARE(model.firstDayWithRecords(QDate(2024, 5, 4), QDate(2024, 5, 10)), QDate(2024, 5, 4));
    QCOMPARE(model.firstDayWithRecords(QDate(2024, 5, 6), QDate(2024, 5, 10)), QDate());
    QCOMPARE(model.firstDayWithRecords(QDate(2024, 5, 1), QDate(2024, 5, 2)), QDate());
}

void TestPlaybackRecordModel::recordsKeepTheirAddress()
{
    PlaybackRecordModel model;
    model.addQuery(bind(1, 1, 1));
    const RecordAttribute first = span("2024-05-03 00:00:00", "2024-05-03 00:01:00");
    model.deliver(1, 1, &first, 1);
    RecordAttribute *held = model.recordsOfDay(1, QDate(2024, 5, 3)).first();
    std::vector<RecordAttribute> more;
    for (int i = 1; i < 2000; ++i)
        more.push_back(RecordAttribute::forRange(first.startTime() + i * 60, first.startTime() + i * 60 + 60));
    model.deliver(1, 1, more.data(), int(more.size()));
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 3)).first(), held);
    QCOMPARE(held->startTime(), first.startTime());
    QCOMPARE(model.recordCount(1), 2000);
}

void TestPlaybackRecordModel::aDayOfManyRecordsListsEveryOneInOrder()
{
    PlaybackRecordModel model;
    model.addQuery(bind(1, 1, 1));
    const int64_t dayStart = at("2024-05-03 00:00:00").toSecsSinceEpoch();
    constexpr int kRecords = 70000;
    // Batches of 64 as a device answers; the list is read between them too.
    std::vector<RecordAttribute> batch;
    QList<RecordAttribute *> seen;
    for (int i = 0; i < kRecords; ++i) {
        const int64_t start = dayStart + int64_t(i) * 86340 / kRecords;
        batch.push_back(RecordAttribute::forRange(start, start + 60));
        if (batch.size() == 64 || i == kRecords - 1) {
            model.deliver(1, 1, batch.data(), int(batch.size()));
            batch.clear();
            const QList<RecordAttribute *> day = model.recordsOfDay(1, QDate(2024, 5, 3));
            QCOMPARE(day.mid(0, seen.size()), seen);
            seen = day;
        }
    }
    QCOMPARE(seen.size(), kRecords);
    for (int i = 0; i < kRecords; ++i)
        QCOMPARE(seen.at(i)->startTime(), dayStart + int64_t(i) * 86340 / kRecords);
    QCOMPARE(model.recordCount(1), kRecords);
}

void TestPlaybackRecordModel::changedWindowsAreTakenOnce()
{
    PlaybackRecordModel model;
    model.addQuery(bind(1, 1, 1));
    model.addQuery(bind(2, 1, 2));
    model.takeChangedWindows();
    const RecordAttribute record = span("2024-05-03 08:00:00", "2024-05-03 09:00:00");
    model.deliver(1, 2, &record, 1);
    QCOMPARE(model.takeChangedWindows(), QList<int>{2});
    QVERIFY(model.takeChangedWindows().isEmpty());
    model.resetWindow(2);
    QCOMPARE(model.takeChangedWindows(), QList<int>{2});
    QCOMPARE(model.recordCount(2), 0);
    QVERIFY(model.hasBinding(2));
}

QTEST_MAIN(TestPlaybackRecordModel)
#include "tst_playback_record_model.moc"
