// The playback page's search after a Cancel, on recorders that honour the
// stop of a search and on those that ignore it: the same day again (of the
// same record type or another) or another day ends with its own records and
// its true word at the recorder's pace, not after give-ups. And two roads of
// answers that come after their query's end: a late "All" answer of a lost
// connection while a motion search of the same day runs on the new one, and
// a batch of a cancelled day that reaches the page after a motion search of
// the next day went out. And a cancelled "All" answer that comes late on a
// live connection, still ahead of the motion search asked after it. And an
// order marker's record that settles the search ahead of it while the
// marker's own answer is still paused.

#include "playback/DeviceVideoWidget.h"
#include "playback/PlaybackWidget.h"
#include "playback/SearchBusyOverlay.h"
#include "playback/YKTimeLineWidget.h"
#include "playback_page_fixture.h"
#include "players_fixture.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"

#include "VellixSim.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

using namespace PlaybackPage;

namespace {

const QString kNoRecord = QStringLiteral("No record found!");
const QString kMayBeIncomplete = QStringLiteral(
    "The device's answer could not be told from an earlier search's: what is shown may be incomplete!");
const QString kSearchAgainWord = QStringLiteral("The connection to the device ended: search again!");

// The recorder's answers pass at its own pace here (the manual clock sends
// them at once); the page has this much simulated time to end with its word,
// far short of one give-up (a minute).
constexpr int kRecorderPaceMs = 5000;
// The cancelled answer stalls this long: after its first batch, or before it.
constexpr int kCancelledStallMs = 3000;

const SimDevice &recorder()
{
    return kSimDevices[0];
}

int motionType()
{
    return 2;   // "Motion detect" in the panel's list
}

// Counts the record batches the bridge hands to the page.
class RecordBatches : public QObject
{
public:
    RecordBatches()
    {
        connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, [this](void *data) {
            const auto *notice = static_cast<const DEVICENOTICE *>(data);
            if (notice->subType == 1010 && notice->count > 0)
                ++count;
        });
    }

    int count = 0;
};

} // namespace

class TestSearchAfterCancelRoads : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void searchAfterACancelEndsAtTheRecordersPace_data();
    void searchAfterACancelEndsAtTheRecordersPace();
    void lateAllAnswerOfALostConnectionStaysOutOfAMotionSearch_data();
    void lateAllAnswerOfALostConnectionStaysOutOfAMotionSearch();
    void lateCancelledAllAnswerOnALiveConnectionStaysOutOfAMotionSearch_data();
    void lateCancelledAllAnswerOnALiveConnectionStaysOutOfAMotionSearch();
    void cancelledDaysBatchAfterTheNextDaysMotionSearchLeavesItWhole_data();
    void cancelledDaysBatchAfterTheNextDaysMotionSearchLeavesItWhole();
    void orderMarkersRecordEndsTheSearchAheadOfIt();

private:
    SingleScreen *firstWindow() const { return m_page->monitor()->singleScreen(1); }
    // Window 1's word: its notice, empty when it shows none.
    QString firstWindowWord() const
    {
        QLabel *notice = firstWindow()->noticeLabel();
        return notice && notice->isVisible() ? notice->text() : QString();
    }
};

void TestSearchAfterCancelRoads::searchAfterACancelEndsAtTheRecordersPace_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::addColumn<QString>("retry");
    QTest::addColumn<bool>("begun");
    for (const bool honoursStop : {true, false}) {
        for (const char *retry : {"the same day and type", "the same day, motion", "another day"}) {
            for (const bool begun : {true, false}) {
                QTest::addRow("%s, %s, the cancelled answer %s", honoursStop ? "device stops" : "device answers on",
                              retry, begun ? "begun" : "not begun")
                    << honoursStop << QString::fromLatin1(retry) << begun;
            }
        }
    }
}

// "All" of a day on channel 1, cancelled with its answer begun (its first
// batch on the page, the rest stalled) or not begun; then the same day of the
// same type, the same day "Motion detect" (none recorded) or another day. The
// search ends with its own records and its true word as soon as the recorder
// has answered, whether the recorder honours the stop or not.
void TestSearchAfterCancelRoads::searchAfterACancelEndsAtTheRecordersPace()
{
    QFETCH(bool, honoursStop);
    QFETCH(QString, retry);
    QFETCH(bool, begun);
    QCOMPARE(VellixSim_honourSearchStopOf(recorder().address, recorder().port, honoursStop ? 1 : 0), 0);
    // A day's 24 hourly records come in three batches.
    QCOMPARE(VellixSim_searchBatchSize(recorder().address, recorder().port, 8), 0);
    listChannelsInPanel();
    const QDate day = simulatedNow().date().addDays(-2);
    const QDateTime begin(day, QTime(0, 0));
    const QDateTime end(day, QTime(23, 59, 59));
    RecordBatches batches;

    if (begun)
        VellixSim_shapeSearches(0, kCancelledStallMs, 0, 1);
    else
        VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, kCancelledStallMs, 1);
    searchInPanel({1}, begin, end);
    m_fixture->advance(100);
    QCOMPARE(batches.count, begun ? 1 : 0);
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);

    const bool anotherDay = retry == QLatin1String("another day");
    const bool motion = retry == QLatin1String("the same day, motion");
    const QDateTime retryBegin = anotherDay ? begin.addDays(-2) : begin;
    const QDateTime retryEnd = anotherDay ? end.addDays(-2) : end;
    if (motion)
        m_page->deviceSearch()->recordTypeList()->setCurrentIndex(motionType());
    searchInPanel({1}, retryBegin, retryEnd);
    // A recorder that ignores the stop sends the rest of the cancelled answer
    // first: its pace includes the stall.
    const int paceMs = kRecorderPaceMs + (honoursStop ? 0 : kCancelledStallMs);
    QVERIFY2(runUntil([this] { return !m_page->isSearching(); }, paceMs, 500),
             "the search after the Cancel outlasted the recorder");
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QVERIFY(m_page->records().binding(1).searchDone);
    QVERIFY(recordsWithin(m_page->records(), retryBegin, retryEnd));
    QCOMPARE(m_page->wndRecordCount(1), motion ? 0 : hoursIn(retryBegin, retryEnd));
    QTRY_COMPARE(firstWindowWord(), motion ? kNoRecord : QString());
    if (!motion)
        QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, retryBegin.addSecs(1800)));
    // Nothing that still comes changes what it says.
    runUntil([] { return false; }, 2 * kCancelledStallMs, 1000);
    QCOMPARE(m_page->wndRecordCount(1), motion ? 0 : hoursIn(retryBegin, retryEnd));
    QCOMPARE(firstWindowWord(), motion ? kNoRecord : QString());
}

void TestSearchAfterCancelRoads::lateAllAnswerOfALostConnectionStaysOutOfAMotionSearch_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::newRow("device answers on") << false;
    QTest::newRow("device stops") << true;
}

// Today "All" on channel 1, the recorder's answer held back 25 s. After 1 s
// the recorder is lost, after 4 s it is back and the client logs in again;
// then "Motion detect" of today (none recorded). The late "All" answer of
// the lost connection comes while the motion search runs or after its end:
// the motion window shows none of its records as its own, and says "No
// record found!", or a doubt word where the answers could not tell.
void TestSearchAfterCancelRoads::lateAllAnswerOfALostConnectionStaysOutOfAMotionSearch()
{
    QFETCH(bool, honoursStop);
    QCOMPARE(VellixSim_honourSearchStopOf(recorder().address, recorder().port, honoursStop ? 1 : 0), 0);
    listChannelsInPanel();
    const QDateTime now = simulatedNow();
    const QDateTime begin(now.date(), QTime(0, 0));
    const QDateTime end(now.date(), QTime(23, 59, 59));
    QVERIFY(hoursIn(begin, now) > 0);

    VellixSim_lateReplies(501, 25000, 1);
    searchInPanel({1}, begin, end);
    m_fixture->advance(1000);
    QCOMPARE(VellixSim_setOnline(recorder().address, recorder().port, 0), 0);
    QVERIFY(runUntil([this] { return firstWindowWord() == kSearchAgainWord; }, 2000, 500));
    m_fixture->advance(3000);
    QCOMPARE(VellixSim_setOnline(recorder().address, recorder().port, 1), 0);
    m_fixture->bridge()->reloginDevices();
    QVERIFY(runUntil([this] { return m_fixture->bridge()->getDeviceStatus(1) == 1; }, 5000, 500));

    m_page->deviceSearch()->recordTypeList()->setCurrentIndex(motionType());
    searchInPanel({1}, begin, end);
    // Past the late answer, and past anything the page may ask to tell.
    runUntil([] { return false; }, 30000, 1000);
    QVERIFY(!m_page->isSearching());
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QVERIFY(!m_page->timeLine()->hasRecordAt(1, begin.addSecs(1800)));
    const QString word = firstWindowWord();
    QVERIFY2(word == kNoRecord || word == kMayBeIncomplete, qPrintable(word));
}

void TestSearchAfterCancelRoads::lateCancelledAllAnswerOnALiveConnectionStaysOutOfAMotionSearch_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::addColumn<bool>("tabSwitch");
    for (const bool honoursStop : {false, true}) {
        for (const bool tabSwitch : {false, true}) {
            QTest::addRow("%s, %s", honoursStop ? "device stops" : "device answers on",
                          tabSwitch ? "the tab switched and back" : "Cancel")
                << honoursStop << tabSwitch;
        }
    }
}

// "All" of a day on channel 1, its answer begun late (a late reply that keeps
// the channel's order); Cancel, or the tab switched and back; then "Motion
// detect" of the same day (none recorded). The late "All" answer comes ahead
// of the motion one: the motion window shows none of its records as its own,
// and says "No record found!", or a doubt word where the answers could not tell.
void TestSearchAfterCancelRoads::lateCancelledAllAnswerOnALiveConnectionStaysOutOfAMotionSearch()
{
    QFETCH(bool, honoursStop);
    QFETCH(bool, tabSwitch);
    QCOMPARE(VellixSim_honourSearchStopOf(recorder().address, recorder().port, honoursStop ? 1 : 0), 0);
    listChannelsInPanel();
    const QDate day = simulatedNow().date().addDays(-2);
    const QDateTime begin(day, QTime(0, 0));
    const QDateTime end(day, QTime(23, 59, 59));

    VellixSim_lateReplies(501, kCancelledStallMs, 1);
    searchInPanel({1}, begin, end);
    m_fixture->advance(100);
    if (tabSwitch) {
        QTabBar *tabs = m_page->tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QCOMPARE(m_page->tabs()->currentIndex(), 0);
    } else {
        QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    }
    m_page->deviceSearch()->recordTypeList()->setCurrentIndex(motionType());
    searchInPanel({1}, begin, end);
    // Past the late answer, and past anything the page may wait for.
    runUntil([this] { return !m_page->isSearching(); }, 70000, 1000);
    QVERIFY(!m_page->isSearching());
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QVERIFY(!m_page->timeLine()->hasRecordAt(1, begin.addSecs(1800)));
    const QString word = firstWindowWord();
    QVERIFY2(word == kNoRecord || word == kMayBeIncomplete, qPrintable(word));
}

void TestSearchAfterCancelRoads::cancelledDaysBatchAfterTheNextDaysMotionSearchLeavesItWhole_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::newRow("device stops") << true;
    QTest::newRow("device answers on") << false;
}

// A recorder that answers recordings whole, two a batch. Day D "All" is
// answered in part: both batches, [08:00-09:00, 10:00-11:00] and [D 22:00-
// 23:00, D 23:30-D+1 00:30], are on their way when the operator cancels and
// searches "Motion detect" of D+1, so that they reach the page after that
// search went out. A batch holding a record of D alone is not D+1's: the
// motion answer, one record at D+1 08:00, is whole and says so.
void TestSearchAfterCancelRoads::cancelledDaysBatchAfterTheNextDaysMotionSearchLeavesItWhole()
{
    QFETCH(bool, honoursStop);
    const QDate day = simulatedNow().date().addDays(-3);
    const QDate next = day.addDays(1);
    QVERIFY(recordDay(day, {}, 1, {{QTime(8, 0), QTime(9, 0)}, {QTime(10, 0), QTime(11, 0)}, {QTime(22, 0), QTime(23, 0)}}));
    QCOMPARE(VellixSim_addRecording(recorder().address, recorder().port, 1,
                                    QDateTime(day, QTime(23, 30)).toSecsSinceEpoch(),
                                    QDateTime(next, QTime(0, 30)).toSecsSinceEpoch(), 0),
             0);
    QCOMPARE(VellixSim_addRecording(recorder().address, recorder().port, 1,
                                    QDateTime(next, QTime(8, 0)).toSecsSinceEpoch(),
                                    QDateTime(next, QTime(8, 10)).toSecsSinceEpoch(), 2),
             0);
    QCOMPARE(VellixSim_wholeRecords(recorder().address, recorder().port, 1), 0);
    QCOMPARE(VellixSim_searchBatchSize(recorder().address, recorder().port, 2), 0);
    QCOMPARE(VellixSim_honourSearchStopOf(recorder().address, recorder().port, honoursStop ? 1 : 0), 0);
    listChannelsInPanel();

    // Both batches at once, the end of the answer later.
    VellixSim_shapeSearches(1, kCancelledStallMs, 0, 1);
    searchInPanel({1}, QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59)));
    // The recorder sent them; the page has not yet taken them in.
    QCOMPARE(VellixSim_waitIdle(5000), 1);
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    m_page->deviceSearch()->recordTypeList()->setCurrentIndex(motionType());
    searchInPanel({1}, QDateTime(next, QTime(0, 0)), QDateTime(next, QTime(23, 59, 59)));
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));

    const int paceMs = kRecorderPaceMs + (honoursStop ? 0 : kCancelledStallMs);
    QVERIFY2(runUntil([this] { return !m_page->isSearching(); }, paceMs, 500),
             "the motion search outlasted the recorder");
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), 1);
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, QDateTime(next, QTime(8, 5))));
    QVERIFY(!m_page->timeLine()->hasRecordAt(1, QDateTime(next, QTime(0, 15))));
    QCOMPARE(firstWindowWord(), QString());
}

// On a recorder that honours the stop, "All" of a day on channel 1 cancelled
// after its first batch, then "Motion detect" of two days before (none
// recorded): it goes out at once, and its end alone can't be told from the
// cancelled answer's, so an order marker goes out behind it, on a record the
// cancelled answer listed. The marker's answer pauses long after that record:
// the record alone proves the motion search ended, which then says "No record
// found!" and leaves the busy box. The release that follows cuts the
// marker's end off.
void TestSearchAfterCancelRoads::orderMarkersRecordEndsTheSearchAheadOfIt()
{
    constexpr int kMarkerPauseMs = 20000;
    QCOMPARE(VellixSim_honourSearchStopOf(recorder().address, recorder().port, 1), 0);
    QCOMPARE(VellixSim_searchBatchSize(recorder().address, recorder().port, 8), 0);
    listChannelsInPanel();
    const QDate day = simulatedNow().date().addDays(-2);
    RecordBatches batches;

    VellixSim_shapeSearches(0, kCancelledStallMs, 0, 1);
    searchInPanel({1}, QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59)));
    m_fixture->advance(100);
    QCOMPARE(batches.count, 1);
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    m_page->deviceSearch()->recordTypeList()->setCurrentIndex(motionType());
    const QDateTime begin(day.addDays(-2), QTime(0, 0));
    searchInPanel({1}, begin, QDateTime(begin.date(), QTime(23, 59, 59)));
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));
    VellixSim_shapeSearches(0, kMarkerPauseMs, 0, 1);

    QVERIFY2(runUntil([this] { return !m_page->isSearching() && !m_page->busyOverlay()->isVisible(); },
                      kRecorderPaceMs, 100),
             "the motion search waited for the marker's end");
    QCOMPARE(searchRequests().count(501), 3);
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QTRY_COMPARE(firstWindowWord(), kNoRecord);
}

QTEST_MAIN(TestSearchAfterCancelRoads)
#include "tst_search_after_cancel_roads.moc"
