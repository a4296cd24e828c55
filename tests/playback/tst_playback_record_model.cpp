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

// Window 1 searching device 3, channel 2 from begin to end for a record class.
PlaybackRecordModel::Binding searchOf(const char *begin, const char *end, int recordClass = 0)
{
    PlaybackRecordModel::Binding binding = bind(1, 3, 2);
    binding.beginTime = at(begin);
    binding.endTime = at(end);
    binding.recordClass = recordClass;
    return binding;
}

// An ordinary device search's record class, and the motion search's.
constexpr int kAllTypes = 0;
constexpr int kMotion = 2;

// A new search of window 1 on device 3, channel 2, over the same span and
// types as the one before it, which was released unended after it had taken
// records (07:00 and 08:00). It goes out at once: the records are the same.
// The rest of the old answer, where the device answers on, fills the new
// window; the new answer lists what the old one took before its end, so an
// end before that is not its own, and a batch that lists it again proves the
// old answer past: the end after it is the new one's, whole.
void searchAgainGetsItsOwnAnswer(PlaybackRecordModel &model, qint64 &now, bool oldEnds)
{
    model.reset();
    QCOMPARE(model.addQuery(bind(1, 3, 2)).searches.size(), 1);
    QVERIFY(!model.queryWaits(1));
    const RecordAttribute old = span("2024-05-01 10:00:00", "2024-05-01 11:00:00");
    if (oldEnds) {
        now += 30000;
        const PlaybackRecordModel::Delivery rest = model.deliver(3, 2, &old, 1);
        QCOMPARE(rest.wndIndex, 0);
        QCOMPARE(rest.alsoFilled, QList<int>{1});
        const PlaybackRecordModel::Delivery oldEnd = model.deliver(3, 2, nullptr, 0);
        QCOMPARE(oldEnd.wndIndex, 0);
        QVERIFY(!oldEnd.ended);
        // Released already: the old end releases nothing more.
        QVERIFY(oldEnd.requests.isEmpty());
        QVERIFY(!model.hasUncertainEnds());
    }
    now += 1000;
    const RecordAttribute answer[] = {span("2024-05-01 07:00:00", "2024-05-01 08:00:00"),
                                      span("2024-05-01 08:00:00", "2024-05-01 09:00:00"), old,
                                      span("2024-05-02 08:00:00", "2024-05-02 09:00:00")};
    QCOMPARE(model.deliver(3, 2, answer, 4).wndIndex, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.wndIndex, 1);
    QVERIFY(end.ended);
    QVERIFY(!end.untold);
    QCOMPARE(end.requests.releases, (QList<QPair<int, int>>{{3, 2}}));
    QVERIFY(model.binding(1).searchDone);
    QCOMPARE(model.recordCount(1), 4);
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
    void cancelledSearchOfAnotherDayLetsTheNextOutAtOnce();
    void aRecordOverMidnightAfterACancel_data();
    void aRecordOverMidnightAfterACancel();
    void aLateAnswerAfterTheGiveUpThenASearchOfOtherTypes_data();
    void aLateAnswerAfterTheGiveUpThenASearchOfOtherTypes();
    void aLostEndThenTheSameSearchAgain();
    void aSilentSearchThenTheSameSearchAgain_data();
    void aSilentSearchThenTheSameSearchAgain();
    void anAfternoonCancelledThenAMorningEndingAtNoon();
    void aRecordEndingOneSecondIntoTheSearch_data();
    void aRecordEndingOneSecondIntoTheSearch();
    void daysOfARecord_data();
    void daysOfARecord();
    void firstDayWithRecords();
    void recordsKeepTheirAddress();
    void aDayOfManyRecordsListsEveryOneInOrder_data();
    void aDayOfManyRecordsListsEveryOneInOrder();
    void changedWindowsAreTakenOnce();
    void aGivenUpSearchOfAnEndedConnectionTakesNoLaterAnswer_data();
    void aGivenUpSearchOfAnEndedConnectionTakesNoLaterAnswer();
    void aLateAnswerOfAnEndedConnection_data();
    void aLateAnswerOfAnEndedConnection();
    void aBatchThatCouldNotBeKeptLeavesNoWholeAnswer();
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
    // Window 1's answer, or window 2's where the recorder lost the end of
    // an empty first answer: both windows keep it.
    const PlaybackRecordModel::Delivery batch = model.deliver(3, 2, &first, 1);
    QCOMPARE(batch.wndIndex, 0);
    QCOMPARE(batch.alsoFilled, (QList<int>{1, 2}));
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.wndIndex, 1);
    QVERIFY(end.ended);
    // Window 2's query of the channel is still answered: no release yet.
    QVERIFY(end.requests.releases.isEmpty());
    QVERIFY(model.binding(1).searchDone);
    // Whichever query's end it was, window 2's query asks the same over the
    // same span and nothing had come before it went out: its window is whole
    // too, though its own answer may still come, and is kept.
    QCOMPARE(end.alsoWhole, QList<int>{2});
    QVERIFY(model.binding(2).searchDone);
    QCOMPARE(model.deliver(3, 2, &second, 1).wndIndex, 2);
    QCOMPARE(model.pendingQueries(), 1);
    const PlaybackRecordModel::Delivery secondEnd = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(secondEnd.wndIndex, 2);
    QCOMPARE(secondEnd.requests.releases, (QList<QPair<int, int>>{{3, 2}}));
    const PlaybackRecordModel::Delivery otherEnd = model.deliver(3, 4, nullptr, 0);
    QCOMPARE(otherEnd.wndIndex, 3);
    QCOMPARE(otherEnd.requests.releases, (QList<QPair<int, int>>{{3, 4}}));
    // The same query twice: the first's records are the second's too (a
    // recorder whose end of the first was lost could have sent them for it).
    QCOMPARE(model.recordCount(1), 1);
    QCOMPARE(model.recordCount(2), 2);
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
    // A new search of the same channel, of other record types, before the
    // old one ended: the old one is answered to its end, the new query goes
    // out behind it at once.
    QVERIFY(model.reset().isEmpty());
    PlaybackRecordModel::Binding motion = bind(1, 3, 2);
    motion.recordClass = 2;
    QVERIFY(model.addQuery(motion).searches.size() == 1);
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
    // Answering again: the next search of the channel over the same span
    // and types goes out at once; its answer lists the late record before
    // its end, so the end that comes first is the late answer's.
    model.reset();
    QCOMPARE(model.addQuery(bind(1, 3, 2)).searches.size(), 1);
    const PlaybackRecordModel::Delivery lateEnd = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(lateEnd.wndIndex, 0);
    QVERIFY(!model.hasUncertainEnds());
    // Channel 2's late answer says nothing of channel 4's given-up query
    // (nothing orders the channels): the next search of channel 4 goes out at once.
    QCOMPARE(model.addQuery(bind(2, 3, 4)).searches.size(), 1);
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

    // A second search, of other types, waits; a third replaces it before it
    // went out.
    PlaybackRecordModel::Binding motion = bind(1, 3, 2);
    motion.recordClass = kMotion;
    model.reset();
    model.addQuery(motion);
    QVERIFY(model.queryWaits(1));
    model.reset();
    motion.wndIndex = 2;
    model.addQuery(motion);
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
// The reply ends connection 1 alone: its queries take no release, and the
// windows whose records came over it are emptied; what went out on
// connection 2 takes its own answers, told from a late rest of the old one's.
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
    // Channel 2's next answer may be the rest of the replaced one's, come
    // after its connection ended, in no order with window 1's: of the same
    // types, its record fills window 1 all the same. The end may be either
    // one's, but window 1's own answer lists the record the ended one listed
    // before it went out: it was the ended one's. Its own answer then tells
    // it whole, with every record.
    const RecordAttribute rest = span("2024-05-03 10:00:00", "2024-05-03 11:00:00");
    const PlaybackRecordModel::Delivery late = model.deliver(3, 2, &rest, 1);
    QCOMPARE(late.wndIndex, 0);
    QCOMPARE(late.alsoFilled, QList<int>{1});
    QVERIFY(model.hasUncertainEnds());
    const PlaybackRecordModel::Delivery either = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(either.wndIndex, 0);
    QVERIFY(!model.binding(1).searchDone);
    QVERIFY(!model.hasUncertainEnds());
    const RecordAttribute own[] = {record, rest};
    QCOMPARE(model.deliver(3, 2, own, 2).wndIndex, 1);
    const PlaybackRecordModel::Delivery ownEnd = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(ownEnd.wndIndex, 1);
    QVERIFY(ownEnd.ended);
    QVERIFY(!ownEnd.untold);
    QCOMPARE(model.recordCount(1), 2);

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

// A search of another day after a cancelled one of its channel goes out at
// once, on any recorder: the records tell whose they are. The cancelled
// answer's rest goes nowhere; the new one's end, before any record of its
// own, can't be told from the cancelled one's, and the model says so.
void TestPlaybackRecordModel::cancelledSearchOfAnotherDayLetsTheNextOutAtOnce()
{
    PlaybackRecordModel model;
    model.setClock([] { return qint64(1000); });
    PlaybackRecordModel::Binding first = bind(1, 3, 2);
    first.beginTime = at("2024-05-01 00:00:00");
    first.endTime = at("2024-05-01 23:59:59");
    model.addQuery(first);
    const RecordAttribute old = span("2024-05-01 07:00:00", "2024-05-01 08:00:00");
    QCOMPARE(model.deliver(3, 2, &old, 1).wndIndex, 1);
    QCOMPARE(model.cancelPendingQueries().releases, (QList<QPair<int, int>>{{3, 2}}));
    model.reset();

    PlaybackRecordModel::Binding next = first;
    next.beginTime = first.beginTime.addDays(1);
    next.endTime = first.endTime.addDays(1);
    const PlaybackRecordModel::Requests sent = model.addQuery(next);
    QVERIFY(!model.queryWaits(1));
    QCOMPARE(sent.searches.size(), 1);
    QCOMPARE(sent.searches.at(0).wndIndex, 1);
    QVERIFY(model.hasUncertainEnds());
    const RecordAttribute rest = span("2024-05-01 09:00:00", "2024-05-01 10:00:00");
    QCOMPARE(model.deliver(3, 2, &rest, 1).records, 0);
    QCOMPARE(model.deliver(3, 2, nullptr, 0).wndIndex, 0);
    const RecordAttribute fresh = span("2024-05-02 08:00:00", "2024-05-02 09:00:00");
    const PlaybackRecordModel::Delivery own = model.deliver(3, 2, &fresh, 1);
    QCOMPARE(own.wndIndex, 1);
    QCOMPARE(own.records, 1);
    QVERIFY(!model.hasUncertainEnds());
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.wndIndex, 1);
    QVERIFY(end.ended);
    QCOMPARE(end.requests.releases, (QList<QPair<int, int>>{{3, 2}}));
    QCOMPARE(model.recordCount(1), 1);
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 1)).size(), 0);
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 2)).size(), 1);
}

void TestPlaybackRecordModel::aRecordOverMidnightAfterACancel_data()
{
    QTest::addColumn<int>("recordClass");
    QTest::addColumn<bool>("ignoresStop");
    QTest::addColumn<bool>("ownRecordAfter");
    QTest::newRow("same types, the stop honoured, a record of the day after it") << kAllTypes << false << true;
    QTest::newRow("same types, the stop honoured, that record alone") << kAllTypes << false << false;
    QTest::newRow("same types, the stop ignored") << kAllTypes << true << true;
    QTest::newRow("motion, the stop honoured, a record of the day after it") << kMotion << false << true;
    QTest::newRow("motion, the stop ignored") << kMotion << true << true;
}

// Day 1 searched, a batch, Cancel; then day 2. A recording from 23:30 to
// 00:30 meets both days: whichever answer carries it, it is day 2's when
// both ask the same types, kept once; else day 2's window can't be told
// whole unless an end proves it the cancelled search's.
void TestPlaybackRecordModel::aRecordOverMidnightAfterACancel()
{
    QFETCH(int, recordClass);
    QFETCH(bool, ignoresStop);
    QFETCH(bool, ownRecordAfter);
    qint64 now = 1000;
    PlaybackRecordModel model;
    model.setClock([&now] { return now; });
    model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59"));
    const RecordAttribute early = span("2024-05-01 07:00:00", "2024-05-01 08:00:00");
    QCOMPARE(model.deliver(3, 2, &early, 1).wndIndex, 1);
    model.cancelPendingQueries();
    model.reset();
    QCOMPARE(model.addQuery(searchOf("2024-05-02 00:00:00", "2024-05-02 23:59:59", recordClass)).searches.size(), 1);

    const RecordAttribute overMidnight = span("2024-05-01 23:30:00", "2024-05-02 00:30:00");
    const RecordAttribute next = span("2024-05-02 08:00:00", "2024-05-02 09:00:00");
    const bool sameTypes = recordClass == kAllTypes;
    if (ignoresStop) {
        // The cancelled answer's rest, its end, then the new answer whole.
        QCOMPARE(model.deliver(3, 2, &overMidnight, 1).wndIndex, 0);
        QCOMPARE(model.recordCount(1), sameTypes ? 1 : 0);
        QCOMPARE(model.deliver(3, 2, nullptr, 0).wndIndex, 0);
        const RecordAttribute own[] = {overMidnight, next};
        QCOMPARE(model.deliver(3, 2, own, 2).wndIndex, 1);
    } else {
        QCOMPARE(model.deliver(3, 2, &overMidnight, 1).wndIndex, 0);
        QCOMPARE(model.recordCount(1), sameTypes ? 1 : 0);
        QCOMPARE(model.mayLackRecords(1), !sameTypes);
        if (ownRecordAfter)
            QCOMPARE(model.deliver(3, 2, &next, 1).wndIndex, 1);
    }
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    if (!ownRecordAfter) {
        // That end may have been the cancelled one's: given up, saying so.
        QCOMPARE(end.wndIndex, 0);
        QVERIFY(model.hasUncertainEnds());
        now += RecorderSearchSession::kGiveUpMs;
        const PlaybackRecordModel::Requests givenUp = model.advance();
        QCOMPARE(givenUp.givenUpWindows, QList<int>{1});
        QCOMPARE(givenUp.endTakenWindows, QList<int>{1});
    } else {
        QCOMPARE(end.wndIndex, 1);
        QVERIFY(end.ended);
        // Other types, the stop honoured: the recording may have been its own.
        QCOMPARE(end.untold, !sameTypes && !ignoresStop);
    }
    const bool kept = sameTypes || ignoresStop;
    QCOMPARE(model.recordCount(1), (kept ? 1 : 0) + (ownRecordAfter ? 1 : 0));
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 1)).size(), 0);
    const QList<RecordAttribute *> dayTwo = model.recordsOfDay(1, QDate(2024, 5, 2));
    QCOMPARE(dayTwo.size(), model.recordCount(1));
    if (kept)
        QCOMPARE(dayTwo.first()->startTime(), overMidnight.startTime());
}

void TestPlaybackRecordModel::aLateAnswerAfterTheGiveUpThenASearchOfOtherTypes_data()
{
    QTest::addColumn<bool>("lateAnswer");
    QTest::newRow("the device answers the given-up search late") << true;
    QTest::newRow("the device dropped the given-up search") << false;
}

// "All" of a day given up, then "Motion detect" of the same day: a marker
// goes out ahead of it, since the given-up answer may still come; the late
// "All" answer never fills the motion window, and the motion answer is its
// own, whole at its end.
void TestPlaybackRecordModel::aLateAnswerAfterTheGiveUpThenASearchOfOtherTypes()
{
    QFETCH(bool, lateAnswer);
    qint64 now = 1000;
    PlaybackRecordModel model;
    model.setClock([&now] { return now; });
    model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59"));
    now += RecorderSearchSession::kGiveUpMs;
    QCOMPARE(model.advance().givenUpWindows, QList<int>{1});
    now += 1000;
    model.reset();
    const PlaybackRecordModel::Requests asked =
        model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59", kMotion));
    QCOMPARE(asked.searches.size(), 2);
    QCOMPARE(asked.searches.first().wndIndex, 0);
    QCOMPARE(asked.searches.last().wndIndex, 1);
    const RecordAttribute motion = span("2024-05-01 10:15:00", "2024-05-01 10:16:00");
    if (lateAnswer) {
        now += 8000;
        const RecordAttribute all[] = {span("2024-05-01 08:00:00", "2024-05-01 09:00:00"),
                                       span("2024-05-01 09:00:00", "2024-05-01 10:00:00")};
        const PlaybackRecordModel::Delivery late = model.deliver(3, 2, all, 2);
        QCOMPARE(late.wndIndex, 0);
        QVERIFY(late.alsoFilled.isEmpty());
        QCOMPARE(model.recordCount(1), 0);
        QCOMPARE(model.deliver(3, 2, nullptr, 0).wndIndex, 0);
        QCOMPARE(model.deliver(3, 2, &motion, 1).wndIndex, 1);
        const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
        QCOMPARE(end.wndIndex, 1);
        QVERIFY(end.ended);
        QVERIFY(!end.untold);
        QCOMPARE(model.recordCount(1), 1);
        QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 1)).first()->startTime(), motion.startTime());
        return;
    }
    // The marker's end with nothing there, then its own answer: the recorder
    // answers the marker before it, so that answer is its own.
    QCOMPARE(model.deliver(3, 2, nullptr, 0).wndIndex, 0);
    QCOMPARE(model.deliver(3, 2, &motion, 1).wndIndex, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.wndIndex, 1);
    QVERIFY(end.ended);
    QVERIFY(!end.untold);
    QCOMPARE(model.recordCount(1), 1);
    QVERIFY(!model.mayLackRecords(1));
}

// A search whose end the device lost, then the same search again within the
// minute: the new one's answer may come carried as the old one's; the
// records are its own (same span, same types), kept once, and its end,
// taken for the old one's, is given up saying so.
void TestPlaybackRecordModel::aLostEndThenTheSameSearchAgain()
{
    qint64 now = 1000;
    PlaybackRecordModel model;
    model.setClock([&now] { return now; });
    const PlaybackRecordModel::Binding day = searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59");
    model.addQuery(day);
    const RecordAttribute records[] = {span("2024-05-01 08:00:00", "2024-05-01 09:00:00"),
                                       span("2024-05-01 10:00:00", "2024-05-01 11:00:00")};
    QCOMPARE(model.deliver(3, 2, records, 2).records, 2);
    now += 20000;
    model.reset();
    QCOMPARE(model.addQuery(day).searches.size(), 1);
    now += 1000;
    const PlaybackRecordModel::Delivery again = model.deliver(3, 2, records, 2);
    QCOMPARE(again.alsoFilled, QList<int>{1});
    QCOMPARE(model.recordCount(1), 2);
    QCOMPARE(model.deliver(3, 2, nullptr, 0).wndIndex, 0);
    QVERIFY(model.hasUncertainEnds());
    now += RecorderSearchSession::kGiveUpMs;
    const PlaybackRecordModel::Requests givenUp = model.advance();
    QCOMPARE(givenUp.givenUpWindows, QList<int>{1});
    QCOMPARE(givenUp.endTakenWindows, QList<int>{1});
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 1)).size(), 2);
}

void TestPlaybackRecordModel::aSilentSearchThenTheSameSearchAgain_data()
{
    QTest::addColumn<QString>("first");   // "silent": given up with nothing sent; "answered": a batch came first
    QTest::addColumn<int>("againClass");  // the record types of the search after it
    QTest::addColumn<bool>("toldWhole"); // its window whole at the one end that comes
    QTest::newRow("silent, the same search") << "silent" << kAllTypes << true;
    QTest::newRow("silent, another type") << "silent" << kMotion << false;
    QTest::newRow("a batch before its give-up, the same search") << "answered" << kAllTypes << false;
}

// A search given up, then the same day searched again: whichever of the two
// the one end that comes belongs to, the records before it were a whole
// answer of the same types over the day, and all reached the new window,
// unless the old search had sent records to its own window first, or asked
// other types. Its own answer may still come and is kept.
void TestPlaybackRecordModel::aSilentSearchThenTheSameSearchAgain()
{
    QFETCH(QString, first);
    QFETCH(int, againClass);
    QFETCH(bool, toldWhole);
    qint64 now = 1000;
    PlaybackRecordModel model;
    model.setClock([&now] { return now; });
    model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59"));
    const RecordAttribute morning = span("2024-05-01 08:00:00", "2024-05-01 09:00:00");
    if (first == QLatin1String("answered"))
        QCOMPARE(model.deliver(3, 2, &morning, 1).records, 1);
    now += RecorderSearchSession::kGiveUpMs;
    QCOMPARE(model.advance().givenUpWindows, QList<int>{1});
    model.reset();
    // Of other types, a marker goes out ahead of it: the given-up answer may still come.
    QCOMPARE(model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59", againClass)).searches.size(),
             againClass == kAllTypes ? 1 : 2);
    now += 1000;
    const RecordAttribute evening = span("2024-05-01 20:00:00", "2024-05-01 21:00:00");
    model.deliver(3, 2, &evening, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.alsoWhole.contains(1) || (end.wndIndex == 1 && end.ended && !end.untold), toldWhole);
    QCOMPARE(model.binding(1).searchDone, toldWhole);
    QCOMPARE(model.pendingQueries(), toldWhole ? 0 : 1);
    if (!toldWhole)
        return;
    QCOMPARE(model.recordCount(1), 1);
    // Its own answer after all: the window is whole in every history, so
    // it adds nothing, and its end changes nothing.
    model.deliver(3, 2, &evening, 1);
    QCOMPARE(model.recordCount(1), 1);
    model.deliver(3, 2, nullptr, 0);
    QCOMPARE(model.recordCount(1), 1);
    QVERIFY(model.binding(1).searchDone);
    QCOMPARE(model.pendingQueries(), 0);
}

// The afternoon searched and cancelled, then the morning up to 12:00:00: the
// two share their noon second, so an order marker goes out ahead of the
// morning, bound to no window, over a moment before both; the cancelled rest
// fills it only with the recording over noon (its own types), the marker's
// answer with nothing, and then the morning's answer is its own, the
// recording over noon kept once.
void TestPlaybackRecordModel::anAfternoonCancelledThenAMorningEndingAtNoon()
{
    PlaybackRecordModel model;
    model.setClock([] { return qint64(1000); });
    model.addQuery(searchOf("2024-05-01 12:00:00", "2024-05-01 23:59:59"));
    const RecordAttribute afternoon = span("2024-05-01 13:00:00", "2024-05-01 13:30:00");
    QCOMPARE(model.deliver(3, 2, &afternoon, 1).wndIndex, 1);
    model.cancelPendingQueries();
    model.reset();
    const PlaybackRecordModel::Requests asked = model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 12:00:00"));
    QCOMPARE(asked.searches.size(), 2);
    const PlaybackRecordModel::Binding marker = asked.searches.first();
    QCOMPARE(marker.wndIndex, 0);
    QCOMPARE(marker.channel, 2);
    QVERIFY(marker.endTime < QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    QCOMPARE(asked.searches.last().wndIndex, 1);
    QVERIFY(!model.queryWaits(1));
    const RecordAttribute overNoon = span("2024-05-01 11:50:00", "2024-05-01 12:10:00");
    const RecordAttribute rest[] = {overNoon, span("2024-05-01 14:00:00", "2024-05-01 14:30:00")};
    QCOMPARE(model.deliver(3, 2, rest, 2).wndIndex, 0);
    QCOMPARE(model.deliver(3, 2, nullptr, 0).wndIndex, 0);
    const RecordAttribute marked =
        RecordAttribute::forRange(marker.beginTime.toSecsSinceEpoch() - 600, marker.beginTime.toSecsSinceEpoch() + 600);
    const PlaybackRecordModel::Delivery markerBatch = model.deliver(3, 2, &marked, 1);
    QCOMPARE(markerBatch.wndIndex, 0);
    QVERIFY(markerBatch.alsoFilled.isEmpty());
    QCOMPARE(model.deliver(3, 2, nullptr, 0).wndIndex, 0);
    // The recording over noon, of the morning's types, is its own whoever's
    // answer carried it: shown at once, and kept once.
    QCOMPARE(model.recordCount(1), 1);
    const RecordAttribute own[] = {span("2024-05-01 09:00:00", "2024-05-01 09:30:00"), overNoon};
    QCOMPARE(model.deliver(3, 2, own, 2).records, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QVERIFY(end.ended);
    QVERIFY(!end.untold);
    QCOMPARE(model.recordCount(1), 2);
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 1)).size(), 2);
}

void TestPlaybackRecordModel::aRecordEndingOneSecondIntoTheSearch_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("recordBegin");
    QTest::addColumn<QString>("recordEnd");
    QTest::addColumn<int>("kept");
    QTest::newRow("the afternoon, a recording whose last second is noon")
        << "2024-05-01 12:00:00" << "2024-05-01 11:30:00" << "2024-05-01 12:00:01" << 1;
    QTest::newRow("the afternoon, a recording ending at noon")
        << "2024-05-01 12:00:00" << "2024-05-01 11:30:00" << "2024-05-01 12:00:00" << 0;
    QTest::newRow("the day, a recording whose last second is midnight")
        << "2024-05-01 00:00:00" << "2024-04-30 23:30:00" << "2024-05-01 00:00:01" << 1;
}

// The end second is not recorded: a recording whose last second is the
// search's first is the search's, and listed on that day.
void TestPlaybackRecordModel::aRecordEndingOneSecondIntoTheSearch()
{
    QFETCH(QString, from);
    QFETCH(QString, recordBegin);
    QFETCH(QString, recordEnd);
    QFETCH(int, kept);
    PlaybackRecordModel model;
    model.addQuery(searchOf(qPrintable(from), "2024-05-01 23:59:59"));
    const RecordAttribute record = span(qPrintable(recordBegin), qPrintable(recordEnd));
    QCOMPARE(model.deliver(3, 2, &record, 1).records, kept);
    QCOMPARE(model.deliver(3, 2, nullptr, 0).wndIndex, 1);
    QCOMPARE(model.recordCount(1), kept);
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 5, 1)).size(), kept);
    QCOMPARE(model.recordsOfDay(1, QDate(2024, 4, 30)).size(), 0);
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
    // Another query's: never shown in this window.
    QTest::newRow("record outside the span not kept")
        << "2024-05-02 08:00:00" << "2024-05-02 09:00:00" << QList<QDate>{} << "2024-05-03 00:00:00"
        << "2024-05-03 23:59:59";
    QTest::newRow("record ending where the span begins not kept")
        << "2024-05-02 23:00:00" << "2024-05-03 00:00:00" << QList<QDate>{} << "2024-05-03 00:00:00"
        << "2024-05-03 23:59:59";
    QTest::newRow("record beginning at the span's last second kept")
        << "2024-05-03 23:59:59" << "2024-05-04 01:00:00" << QList<QDate>{may3} << "2024-05-03 00:00:00"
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

void TestPlaybackRecordModel::aDayOfManyRecordsListsEveryOneInOrder_data()
{
    QTest::addColumn<int>("records");
    QTest::newRow("70000 records, each its own start") << 70000;
    // More than one a second: neighbours, also across a batch's edge, are
    // alike byte for byte, and one answer lists each of them.
    QTest::newRow("120000 records, neighbours alike") << 120000;
}

void TestPlaybackRecordModel::aDayOfManyRecordsListsEveryOneInOrder()
{
    QFETCH(int, records);
    PlaybackRecordModel model;
    model.addQuery(bind(1, 1, 1));
    const int64_t dayStart = at("2024-05-03 00:00:00").toSecsSinceEpoch();
    const int kRecords = records;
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

void TestPlaybackRecordModel::aGivenUpSearchOfAnEndedConnectionTakesNoLaterAnswer_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<int>("recordClass");
    QTest::newRow("given up, the same types again") << false << kAllTypes;
    QTest::newRow("given up, motion detect") << false << kMotion;
    QTest::newRow("cancelled, the same types again") << true << kAllTypes;
    QTest::newRow("cancelled, motion detect") << true << kMotion;
}

// A day's search the device never answers is given up (or cancelled, and a
// minute passes); the day is searched
// again (the session is idle then); the link is lost and the client logs in
// again; the day is searched a third time. A reply may come after its
// connection ended: what comes may be the first two's late answer. Of the
// same types over the same day, the records and the one end are a whole
// answer either way; of other types, a marker asks, and the window shows
// none of the others' records as its own.
void TestPlaybackRecordModel::aGivenUpSearchOfAnEndedConnectionTakesNoLaterAnswer()
{
    QFETCH(bool, cancelled);
    QFETCH(int, recordClass);
    qint64 now = 1000;
    int connection = 0;
    PlaybackRecordModel model;
    model.setClock([&now] { return now; });
    model.setConnectionOf([&connection](int) { return connection; });
    const PlaybackRecordModel::Binding day = searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59");
    QCOMPARE(model.addQuery(day).searches.size(), 1);
    if (cancelled)
        QCOMPARE(model.cancelPendingQueries().releases, (QList<QPair<int, int>>{{3, 2}}));
    now += RecorderSearchSession::kGiveUpMs;
    QCOMPARE(model.advance().givenUpWindows, cancelled ? QList<int>{} : QList<int>{1});
    QVERIFY(!model.needsTime());
    now += 1000;
    model.reset();
    QCOMPARE(model.addQuery(day).searches.size(), 1);
    now += 1000;
    connection = 1;
    QCOMPARE(model.connectionEnded(3, 1).emptiedWindows, QList<int>{1});
    now += 1000;
    model.reset();
    QCOMPARE(model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59", recordClass)).searches.size(), 1);
    const RecordAttribute record = span("2024-05-01 10:15:00", "2024-05-01 10:16:00");
    model.deliver(3, 2, &record, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    if (recordClass == kAllTypes) {
        QCOMPARE(model.recordCount(1), 1);
        QCOMPARE(end.wndIndex, 1);
        QVERIFY(end.ended);
        QVERIFY(!end.untold);
        QVERIFY(model.binding(1).searchDone);
    } else {
        // The record and the end may be the late answer's: none shown, and
        // once the channel is quiet a marker asks where the recorder stands.
        QCOMPARE(model.recordCount(1), 0);
        QVERIFY(!end.ended);
        QVERIFY(model.hasUncertainEnds());
        now += RecorderSearchSession::kQuietBeforeMarkerMs;
        const PlaybackRecordModel::Requests marker = model.advance();
        QCOMPARE(marker.searches.size(), 1);
        QCOMPARE(marker.searches.first().wndIndex, 0);
        // Unanswered: given up saying its end may have been taken.
        now += RecorderSearchSession::kGiveUpMs;
        const PlaybackRecordModel::Requests givenUp = model.advance();
        QCOMPARE(givenUp.givenUpWindows, QList<int>{1});
        QCOMPARE(givenUp.endTakenWindows, QList<int>{1});
        QCOMPARE(model.recordCount(1), 0);
    }
}

void TestPlaybackRecordModel::aLateAnswerOfAnEndedConnection_data()
{
    QTest::addColumn<bool>("lateBatch");
    QTest::addColumn<bool>("lateEnd");
    QTest::addColumn<bool>("begun"); // a batch of the old answer came before its connection ended
    QTest::newRow("a batch of the old answer") << true << false << true;
    QTest::newRow("the old answer's end") << false << true << true;
    QTest::newRow("its last batch and its end") << true << true << true;
    QTest::newRow("all of an answer not begun at the end") << true << true << false;
}

// "All" of a day, answered in part; the client logs in again (the login
// reply ends the connection) and searches the day with "Motion detect" on
// the new one. A reply may come after its connection ended: the rest of the
// "All" answer arrives then, before the motion answer. The motion window
// shows no "All" record, and is told whole only by an end proven its own,
// holding its own record then.
void TestPlaybackRecordModel::aLateAnswerOfAnEndedConnection()
{
    QFETCH(bool, lateBatch);
    QFETCH(bool, lateEnd);
    QFETCH(bool, begun);
    qint64 now = 1000;
    int connection = 0;
    PlaybackRecordModel model;
    model.setClock([&now] { return now; });
    model.setConnectionOf([&connection](int) { return connection; });
    const RecordAttribute all[] = {span("2024-05-01 08:00:00", "2024-05-01 09:00:00"),
                                   span("2024-05-01 09:00:00", "2024-05-01 10:00:00")};
    QCOMPARE(model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59")).searches.size(), 1);
    if (begun)
        QCOMPARE(model.deliver(3, 2, &all[0], 1).wndIndex, 1);
    now += 1000;
    connection = 1;
    model.connectionEnded(3, 1);
    now += 1000;
    model.reset();
    QCOMPARE(model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59", kMotion)).searches.size(), 1);
    now += 1000;
    bool toldWholeEarly = false;
    if (lateBatch)
        model.deliver(3, 2, &all[1], 1);
    if (lateEnd) {
        const PlaybackRecordModel::Delivery oldEnd = model.deliver(3, 2, nullptr, 0);
        toldWholeEarly = oldEnd.ended && !oldEnd.untold;
    }
    const RecordAttribute motion = span("2024-05-01 10:15:00", "2024-05-01 10:16:00");
    model.deliver(3, 2, &motion, 1);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QVERIFY(!toldWholeEarly);
    const QList<RecordAttribute *> shown = model.recordsOfDay(1, QDate(2024, 5, 1));
    for (const RecordAttribute *record : shown)
        QCOMPARE(record->startTime(), motion.startTime());
    // Told whole: then it holds its own answer.
    if (end.ended && !end.untold)
        QCOMPARE(shown.size(), 1);
}

// A batch whose records could not be copied (past the copy limit, or memory
// short) brings its count but no records, then the end comes: the window
// holds none of them, so it is not told whole (nor "No record found!").
void TestPlaybackRecordModel::aBatchThatCouldNotBeKeptLeavesNoWholeAnswer()
{
    PlaybackRecordModel model;
    model.setClock([] { return qint64(1000); });
    QCOMPARE(model.addQuery(searchOf("2024-05-01 00:00:00", "2024-05-01 23:59:59")).searches.size(), 1);
    QCOMPARE(model.deliver(3, 2, static_cast<const RecordAttribute *>(nullptr), 200000).records, 0);
    const PlaybackRecordModel::Delivery end = model.deliver(3, 2, nullptr, 0);
    QCOMPARE(end.wndIndex, 1);
    QVERIFY(end.ended);
    QCOMPARE(model.recordCount(1), 0);
    QVERIFY(end.untold || model.mayLackRecords(1));
}

QTEST_MAIN(TestPlaybackRecordModel)
#include "tst_playback_record_model.moc"
