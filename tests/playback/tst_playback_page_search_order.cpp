// The playback page's searches one after another on one recorder: each
// search shows only its own records, through Cancel, give-up, a replaced
// search, a device drop and a channel bound twice, whether the recorder
// honours the release of a query or not.

#include "core/CCommon.h"
#include "db/ConfigFile.h"
#include "db/PlanViewDatabase.h"
#include "playback/ChannelWindowWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/RowGeometry.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadTaskList.h"
#include "widgets/GroupPosTree.h"
#include "playback/LocalFilesModel.h"
#include "playback/LocalInfoWidget.h"
#include "playback/LocalTableWidget.h"
#include "playback/PlaybackSearchRules.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/SearchBusyOverlay.h"
#include "playback/VideoDownloadWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "playback_page_fixture.h"
#include "players_fixture.h"
#include "shell/BottomWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/ViewWidget.h"
#include "widgets/MsgBox.h"
#include "widgets/PushButton.h"

#include "VellixSim.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>
#include <QTreeWidgetItemIterator>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace PlaybackPage;

class TestPlaybackPageSearchOrder : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void lateAnswerOfAReplacedSearchChangesNothing();
    void cancelEndsTheSearch();
    void searchAfterACancelTheDeviceHonouredShowsItsRecords_data();
    void searchAfterACancelTheDeviceHonouredShowsItsRecords();
    void searchAfterACancelShowsOnlyItsOwnRecords_data();
    void searchAfterACancelShowsOnlyItsOwnRecords();
    void searchBehindAnOrderMarker_data();
    void searchBehindAnOrderMarker();
    void searchAfterAGivenUpOneShowsOnlyItsOwnRecords_data();
    void searchAfterAGivenUpOneShowsOnlyItsOwnRecords();
    void searchReplacingAnAnsweringOneShowsOnlyItsOwnRecords_data();
    void searchReplacingAnAnsweringOneShowsOnlyItsOwnRecords();
    void channelInTwoWindowsFillsBoth_data();
    void channelInTwoWindowsFillsBoth();
    void playingAChannelLeavesItsAnswerWhole_data();
    void playingAChannelLeavesItsAnswerWhole();
    void searchAfterTheDeviceDroppedMidAnswerShowsItsRecords();
    void aLateAnswerOfAnEndedConnectionIsNoLaterSearchsOfOtherTypes();
    void theSameSearchAfterACancelledBegunAnswer_data();
    void theSameSearchAfterACancelledBegunAnswer();
    void resetRowTakesNothingOfTheReleasedSearch_data();
    void resetRowTakesNothingOfTheReleasedSearch();
};

void TestPlaybackPageSearchOrder::lateAnswerOfAReplacedSearchChangesNothing()
{
    listChannelsInPanel();
    const QDateTime now = simulatedNow();
    // The first search's answers are still under way when the second replaces it.
    searchInPanel({1}, now.addDays(-2), now.addDays(-2).addSecs(3600));
    searchInPanel({1}, now.addSecs(-1800), now);
    answer();
    QVERIFY(m_page->wndRecordCount(1) > 0);
    const QList<RecordAttribute *> today = m_page->records().recordsOfDay(1, now.date());
    QCOMPARE(today.size(), m_page->wndRecordCount(1));
    for (RecordAttribute *record : today)
        QVERIFY(record->endTime() > now.addSecs(-1800).toSecsSinceEpoch());
    QCOMPARE(m_page->currentDay().date(), now.date());
    // Released once, after the new search's end: the replaced search's end
    // came while the new query was out.
    QCOMPARE(BridgeFixture::requests(502).size(), 1);
}

void TestPlaybackPageSearchOrder::cancelEndsTheSearch()
{
    listChannelsInPanel();
    const QDateTime now = simulatedNow();
    searchInPanel({1, 2}, now.addSecs(-3 * 3600), now);
    QVERIFY(m_page->busyOverlay()->isVisible());
    BridgeFixture::clearLog();
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QVERIFY(!m_page->isSearching());
    // Both channels' query objects are released ...
    const QList<QJsonObject> released = BridgeFixture::requests(502);
    QCOMPARE(released.size(), 2);
    QCOMPARE(released.at(0).value("p1").toInt() + released.at(1).value("p1").toInt(), 0 + 1);
    // ... and their answers, arriving later, fill nothing.
    m_fixture->advance(500);
    for (int turn = 0; turn < 20; ++turn) {
        QTest::qWait(10);
        m_fixture->advance(100);
    }
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QCOMPARE(m_page->wndRecordCount(2), 0);
    QVERIFY(!m_page->timeLine()->hasRecordAt(1, now.addSecs(-3600)));
    QVERIFY(!m_page->busyOverlay()->isVisible());

    // The next search of the same channel gets its own answers only.
    searchInPanel({1}, now.addSecs(-1800), now);
    answer();
    QVERIFY(m_page->wndRecordCount(1) > 0);
    for (RecordAttribute *record : m_page->records().recordsOfDay(1, now.date()))
        QVERIFY(record->endTime() > now.addSecs(-1800).toSecsSinceEpoch());
}

void TestPlaybackPageSearchOrder::searchAfterACancelTheDeviceHonouredShowsItsRecords_data()
{
    QTest::addColumn<bool>("sameSpan");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("another span") << false << true;
    QTest::newRow("the same span") << true << true;
    QTest::newRow("another span, nothing recorded there") << false << false;
}

// A device that honours the release of a cancelled search never ends its
// answer, nor begins it when cancelled before it began. A search of another
// span goes out at once: its records are known by their times; so does one
// of the same span and types: its records are the cancelled one's. Either
// way it shows its own records. Where its span holds none, the
// one end the device sends can't be told from the cancelled search's: the
// search waits, and an order marker's answer tells it whole.
void TestPlaybackPageSearchOrder::searchAfterACancelTheDeviceHonouredShowsItsRecords()
{
    QFETCH(bool, sameSpan);
    QFETCH(bool, recorded);
    listChannelsInPanel();
    VellixSim_honourSearchStop(1);
    m_page->setSearchGiveUpSeconds(5);
    const QDateTime now = simulatedNow();
    SingleScreen *first = m_page->monitor()->singleScreen(1);
    QDateTime begin = sameSpan ? now.addSecs(-3 * 3600) : now.addSecs(-6 * 3600);
    QDateTime end = sameSpan ? now : now.addSecs(-3 * 3600 - 1);
    if (!recorded) {
        // Hours ahead of the recorder: nothing is recorded there yet.
        begin = now.addSecs(3 * 3600);
        end = now.addSecs(4 * 3600);
    }

    // The first search's answer is still to begin when the operator cancels it.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({1}, now.addSecs(-3 * 3600), now);
    QCOMPARE(BridgeFixture::requests(501).size(), 1);
    QVERIFY(m_page->busyOverlay()->isVisible());
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    QCOMPARE(BridgeFixture::requests(502).size(), 1);
    // The device sends nothing more for the cancelled search.
    m_fixture->advance(1500);
    QCoreApplication::processEvents();
    QCOMPARE(m_page->wndRecordCount(1), 0);

    searchInPanel({1}, begin, end);
    if (!recorded) {
        QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));
        m_fixture->advance(500);
        // Its end came, or the cancelled one's did: it waits for its give-up.
        QVERIFY(m_page->isSearching());
        // The window shows none: the busy box claims none.
        QCOMPARE(m_page->busyOverlay()->text(),
                 QStringLiteral("Waiting for the device to end this search after an earlier one..."));
        // The channel quiet, an order marker goes out after the spans; the
        // answers that follow pass the search in every order the device may
        // keep, its answer empty: whole, with nothing found.
        QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 10000));
        QCOMPARE(searchRequests(), (QList<int>{501, 502, 501, 501, 502}));
        QCOMPARE(m_page->wndRecordCount(1), 0);
        QVERIFY(m_page->records().binding(1).searchDone);
        QTRY_VERIFY(first->noticeLabel()->isVisible());
        QCOMPARE(first->noticeLabel()->text(), QStringLiteral("No record found!"));
        VellixSim_honourSearchStop(0);
        return;
    }
    // Out at once, the same span too: its records are the cancelled one's.
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));
    m_fixture->advance(500);
    QTRY_VERIFY(!m_page->isSearching());
    if (sameSpan) {
        // The cancelled search had sent nothing, so whichever's the one end
        // that came, the records before it are the span's whole answer. Its
        // own answer may still come: its release waits for its give-up.
        QVERIFY(runUntil([] { return searchRequests().size() == 4; }, 10000));
    }
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501, 502}));
    QVERIFY(!m_page->busyOverlay()->isVisible());
    // The hours the span touches: its own records either way.
    QVERIFY(m_page->wndRecordCount(1) >= hoursIn(begin, end));
    QVERIFY(m_page->wndRecordCount(1) <= hoursIn(begin, end) + 1);
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, end.addSecs(-1800)));
    QVERIFY(m_page->records().binding(1).searchDone);
    QVERIFY(!first->noticeLabel()->isVisible());
    VellixSim_honourSearchStop(0);
}

void TestPlaybackPageSearchOrder::searchAfterACancelShowsOnlyItsOwnRecords_data()
{
    addReleaseAndSpanRows("device answers on", "device stops");
    // The rows again, the device mixing its channels' answers after its
    // first search looked ordered.
    for (const bool honoursStop : {false, true}) {
        for (const bool sameSpan : {false, true}) {
            QTest::addRow("%s, %s, then mixing", honoursStop ? "device stops" : "device answers on",
                          sameSpan ? "the same span" : "another day")
                << honoursStop << sameSpan;
        }
    }
}

// Cancel while the answers are under way, then a search of the same channel,
// after a search of four channels the device answered one after the other:
// the new window holds its own records, and its search ends with its own
// end, whether the device honours the release of the cancelled search or
// answers it to its end (the simulator's default), and whether it goes on
// answering its channels in order or mixes them. Another day, or the same
// span and types, goes out at once.
void TestPlaybackPageSearchOrder::searchAfterACancelShowsOnlyItsOwnRecords()
{
    QFETCH(bool, honoursStop);
    QFETCH(bool, sameSpan);
    const bool mixesLater = QByteArray(QTest::currentDataTag()).endsWith("then mixing");
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    m_page->setSearchGiveUpSeconds(5);
    listChannelsInPanel();
    showChannelOrder();
    if (mixesLater)
        QCOMPARE(VellixSim_interleaveSearches(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
    const EarlierAndLaterSpans spans(sameSpan);
    const QDateTime &begin = spans.begin;
    const QDateTime &end = spans.end;

    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    QVERIFY(m_page->busyOverlay()->isVisible());
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    QCOMPARE(searchRequests(), (QList<int>{501, 502}));

    searchInPanel({1}, begin, end);
    QVERIFY(m_page->isSearching());
    // Out at once, another day or the same span and types.
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));
    QCOMPARE(m_page->wndRecordCount(1), 0);

    // The cancelled one had sent nothing: whichever's the one end that
    // comes, the records before it are the span's whole answer.
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 10000));
    QVERIFY(m_page->records().binding(1).searchDone);
    // Its own records, each once.
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    // Where the end may have been the cancelled one's, its own answer may
    // still come: the release waits for its give-up.
    QVERIFY(runUntil([] { return searchRequests().size() == 4; }, 10000));
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501, 502}));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, begin.addSecs(1800)));
    QVERIFY(!m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
}

void TestPlaybackPageSearchOrder::searchBehindAnOrderMarker_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("honoursStop");
    QTest::newRow("a third search replaces it") << "third search" << false;
    QTest::newRow("the tab is switched and back, then searched") << "tab switch" << false;
    QTest::newRow("its device drops") << "device drop" << true;
    QTest::newRow("the page closes") << "page closes" << false;
    QTest::newRow("it is cancelled too") << "cancel" << false;
}

// The roads into and out of a search that goes out behind an order marker,
// after a cancelled one of its channel whose answer it can't tell apart.
void TestPlaybackPageSearchOrder::searchBehindAnOrderMarker()
{
    QFETCH(QString, road);
    QFETCH(bool, honoursStop);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    listChannelsInPanel();
    const EarlierAndLaterSpans spans(true);
    // Over the cancelled span's start: the cancelled answer holds a part of
    // its records.
    const QDateTime begin(spans.earlierBegin.date().addDays(-1), QTime(22, 0));
    const QDateTime end(spans.earlierBegin.date(), QTime(0, 59, 59));

    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 4);
    searchInPanel({1, 2, 3, 4}, spans.earlierBegin, spans.earlierEnd);
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    searchInPanel({1}, begin, end);
    // Out at once, behind the marker: nothing of channel 1 is known yet, so
    // it asks two seconds half an hour before the spans still due.
    QVERIFY(!m_page->records().queryWaits(1));
    const QList<int> cancelled{501, 501, 501, 501, 502, 502, 502, 502};
    const QList<int> markerAndSearch = cancelled + QList<int>{501, 501};
    QCOMPARE(searchRequests(), markerAndSearch);
    const QJsonObject marker = BridgeFixture::requests(501).at(4);
    QCOMPARE(marker.value("p2").toInt(), 0);
    QCOMPARE(qint64(marker.value("p3").toDouble()), begin.toSecsSinceEpoch() - 1800);
    QCOMPARE(qint64(marker.value("p4").toDouble()), begin.toSecsSinceEpoch() - 1799);

    if (road == QLatin1String("cancel")) {
        QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
        QVERIFY(!m_page->isSearching());
        QVERIFY(!m_page->records().hasWaitingQueries());
        runUntil([] { return false; }, 2000);
        // The channel's one release ends the marker and the search alike.
        QCOMPARE(searchRequests(), markerAndSearch + QList<int>({502}));
        QCOMPARE(m_page->wndRecordCount(1), 0);
        QVERIFY(!m_page->records().needsTime());
        return;
    }
    if (road == QLatin1String("page closes")) {
        m_page.reset();
        m_fixture->advance(1500);
        // Nobody is left to ask.
        QCOMPARE(searchRequests(), markerAndSearch);
        return;
    }
    if (road == QLatin1String("device drop")) {
        // The device keeps quiet after the cancel, then goes away with the
        // marker and the search asked on its connection.
        QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
        m_fixture->advance(1500);
        QCOMPARE(CCommon::Instance()->getDeviceStatus(1) == 1, false);
        QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 5000));
        QVERIFY(!m_page->busyOverlay()->isVisible());
        QCOMPARE(searchRequests(), markerAndSearch + QList<int>({502}));
        QCOMPARE(m_page->wndRecordCount(1), 0);
        QCOMPARE(m_page->monitor()->singleScreen(1)->noticeLabel()->text(),
                 QStringLiteral("The connection to the device ended: search again!"));
        QVERIFY(m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
        return;
    }
    if (road == QLatin1String("tab switch")) {
        QTabBar *tabs = m_page->tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QVERIFY(!m_page->records().hasWaitingQueries());
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QCOMPARE(m_page->tabs()->currentIndex(), 0);
    }
    // The same search again, behind the first: the same span and types go
    // out at once, with no second marker.
    searchInPanel({1}, begin, end);
    QVERIFY(!m_page->records().queryWaits(1));
    QCOMPARE(searchRequests(), markerAndSearch + QList<int>({501}));
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    m_fixture->advance(3000);
    QTRY_VERIFY(!m_page->isSearching());
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    QCOMPARE(searchRequests(), markerAndSearch + QList<int>({501, 502}));
    // Whole: the marker's answer told the cancelled answer's end from its own.
    QVERIFY(m_page->records().binding(1).searchDone);
    QVERIFY(!m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
}

void TestPlaybackPageSearchOrder::searchAfterAGivenUpOneShowsOnlyItsOwnRecords_data()
{
    QTest::addColumn<int>("givenUpAnswerMs");
    QTest::newRow("the device answers after the give-up") << 5000;
    QTest::newRow("the device never answers") << -1;
}

// The page gave a search up in its time, the device answering later or never:
// the next search of the channel over another span goes out at once and
// shows only its own records.
void TestPlaybackPageSearchOrder::searchAfterAGivenUpOneShowsOnlyItsOwnRecords()
{
    QFETCH(int, givenUpAnswerMs);
    listChannelsInPanel();
    m_page->setSearchGiveUpSeconds(1);
    const EarlierAndLaterSpans spans(false);
    const QDateTime &begin = spans.begin;
    const QDateTime &end = spans.end;
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, givenUpAnswerMs, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    QVERIFY(runUntil([this] { return !m_page->busyOverlay()->isVisible(); }, 3000));
    QVERIFY(!m_page->isSearching());
    QCOMPARE(m_page->monitor()->singleScreen(1)->noticeLabel()->text(), QStringLiteral("The device did not answer!"));

    searchInPanel({1}, begin, end);
    QVERIFY(m_page->isSearching());
    // At once: the given-up query's late records are told by their times.
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));
    QCOMPARE(m_page->wndRecordCount(1), 0);
    m_fixture->advance(6000);
    QTRY_VERIFY(!m_page->isSearching());
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501, 502}));
}

void TestPlaybackPageSearchOrder::searchReplacingAnAnsweringOneShowsOnlyItsOwnRecords_data()
{
    addReleaseAndSpanRows("device ignores releases", "device honours releases");
}

// Search is pressed again, without Cancel, while the device still answers the
// first search of the channel: the first search's rest and its end are the
// replaced search's, and the release of its query object must not stop the
// new search on a device that honours releases.
void TestPlaybackPageSearchOrder::searchReplacingAnAnsweringOneShowsOnlyItsOwnRecords()
{
    QFETCH(bool, honoursStop);
    QFETCH(bool, sameSpan);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    listChannelsInPanel();
    const EarlierAndLaterSpans spans(sameSpan);
    const QDateTime &begin = spans.begin;
    const QDateTime &end = spans.end;
    const RecordAnswerEnds ends;

    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    m_fixture->advance(500);
    // The new search's answer comes a second after the replaced one's end.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({1}, begin, end);
    QCOMPARE(searchRequests(), (QList<int>{501, 501}));
    QVERIFY(m_page->isSearching());

    // The replaced search's rest and its end: over the same span, its records
    // are the new search's too.
    m_fixture->advance(600);
    QTRY_COMPARE(ends.count, 1);
    QCOMPARE(m_page->wndRecordCount(1) > 0, sameSpan);
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    // It had sent nothing before the new search went out: over the same
    // span, whichever's that end is, the new window holds a whole answer.
    QCOMPARE(m_page->isSearching(), !sameSpan);
    if (sameSpan)
        QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));

    // The new search's own answer and its end.
    m_fixture->advance(1500);
    QTRY_VERIFY(!m_page->isSearching());
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    // The channel's query object is released once, after the last search's end.
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 502}));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, begin.addSecs(1800)));
    QVERIFY(!m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
}

void TestPlaybackPageSearchOrder::channelInTwoWindowsFillsBoth_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::newRow("device ignores releases") << false;
    QTest::newRow("device honours releases") << true;
}

// One channel searched into two windows: the first window's end comes while
// the second window's query is out, and releases nothing.
void TestPlaybackPageSearchOrder::channelInTwoWindowsFillsBoth()
{
    QFETCH(bool, honoursStop);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    // Channel 2 is in a second group too: the tree lists it twice, both ticked.
    listChannelsInPanel();
    groupChannels(2, QStringLiteral("Gate"), {2}, 5);
    emit CCommon::Instance()->deviceTableChanged();
    QTreeWidget *tree = m_page->deviceSearch()->orgTree();
    QTRY_COMPARE([tree] {
        int listed = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            listed += (*it)->type() == GroupPosTree::ChannelItem && (*it)->text(0) == QLatin1String("channel 2");
        return listed;
    }(), 2);
    const RecordAnswerEnds ends;
    const QDateTime now = simulatedNow();
    // The second window's answer comes a second after the first's.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 0, 1);
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({2}, now.addSecs(-3 * 3600), now);
    QCOMPARE(m_page->records().binding(1).channel, 2);
    QCOMPARE(m_page->records().binding(2).channel, 2);
    m_fixture->advance(500);
    QTRY_COMPARE(ends.count, 1);
    QVERIFY(m_page->wndRecordCount(1) > 0);
    // The same query: whichever's the first end is, window 2 holds a whole
    // answer; its own still comes, kept once, and its release follows it.
    QVERIFY(!m_page->isSearching());
    QCOMPARE(m_page->wndRecordCount(2), m_page->wndRecordCount(1));
    QVERIFY(m_page->records().binding(2).searchDone);
    m_fixture->advance(1500);
    QTRY_COMPARE(ends.count, 2);
    QCOMPARE(m_page->wndRecordCount(2), m_page->wndRecordCount(1));
    QTRY_COMPARE(searchRequests(), (QList<int>{501, 501, 502}));
}

void TestPlaybackPageSearchOrder::playingAChannelLeavesItsAnswerWhole_data()
{
    QTest::addColumn<QString>("road");
    QTest::newRow("a second double click") << "double click";
    QTest::newRow("cut on and off") << "cut";
}

// A view plan shows channel 1 in windows 1 and 2 (bound twice). Window 1's
// answer has come and plays while window 2's is still under way: stopping or
// restarting window 1's playback must not release the channel's query object,
// which a device that honours releases would take as the end of window 2's
// search.
void TestPlaybackPageSearchOrder::playingAChannelLeavesItsAnswerWhole()
{
    QFETCH(QString, road);
    VellixSim_honourSearchStop(1);
    const int planviewId = 7;
    {
        PlanViewDatabase store;
        QVERIFY(store.connectSqlite());
        QVERIFY(store.createTable());
        PLANVIEW plan;
        plan.planviewId = planviewId;
        plan.name = QStringLiteral("Door twice");
        plan.wndNum = 4;
        plan.switch_ = 0;
        QList<CHANNELBIND> binds;
        for (int window = 1; window <= 2; ++window) {
            CHANNELBIND bind;
            bind.wndIndex = window;
            bind.deviceId = 1;
            bind.planViewId = planviewId;
            bind.channelId = 100 * window + 1;
            bind.waynum = 1;
            binds.append(bind);
        }
        QVERIFY(store.addPlanViewWithBinds(plan, binds));
        store.disconnectSqlite();
        m_page->deviceSearch()->viewTree()->addNewPlanViewSuccessSlot(planviewId);
    }
    // Window 2's answer comes five seconds after window 1's.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 0, 1);
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 5000, 1);
    searchViewPlan(planviewId, {});
    QCOMPARE(BridgeFixture::requests(501).size(), 2);
    m_fixture->advance(500);
    const QDateTime now = simulatedNow();
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, now.addSecs(-2 * 3600)));
    // The same query: window 1's records are window 2's too, and whichever's
    // that end is, window 2 holds a whole answer; its own is still to come.
    QCOMPARE(m_page->wndRecordCount(2), m_page->wndRecordCount(1));
    QVERIFY(m_page->records().binding(2).searchDone);

    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QPoint first = pointOnFirstBar();
    if (road == QLatin1String("double click")) {
        operatorDoubleClick(bars, first);
        m_fixture->advance(100);
        operatorDoubleClick(bars, first + QPoint(30, 0));
    } else {
        operatorDoubleClick(bars, first);
        m_fixture->advance(100);
        QTest::mouseClick(m_page->deviceSearch()->cutButton(), Qt::LeftButton);
        QVERIFY(m_page->isCutMode());
        QTest::mouseClick(m_page->deviceSearch()->cutButton(), Qt::LeftButton);
        QVERIFY(!m_page->isCutMode());
    }
    // Window 1's playback was stopped on the way; nothing was released.
    QVERIFY(!BridgeFixture::requests(505).isEmpty());
    QCOMPARE(searchRequests(), (QList<int>{501, 501}));

    m_fixture->advance(5000);
    QTRY_VERIFY(!m_page->isSearching());
    QVERIFY(m_page->records().binding(2).searchDone);
    QCOMPARE(m_page->wndRecordCount(2), m_page->wndRecordCount(1));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(2, now.addSecs(-2 * 3600)));
    // Released once the channel's last answer has ended.
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 502}));
}

// The recorder drops while it answers a search, comes back, and the same
// channel is searched again: the dropped search's answer never ends, and the
// new search shows its own records all the same. A reply may come after its
// connection ended, in no order with the new one's: the one end that comes
// may be the dropped search's, and an order marker tells which.
void TestPlaybackPageSearchOrder::searchAfterTheDeviceDroppedMidAnswerShowsItsRecords()
{
    listChannelsInPanel();
    BridgeFixture &bridge = m_fixture->simulator();
    const EarlierAndLaterSpans spans(false);
    const QDateTime &begin = spans.begin;
    const QDateTime &end = spans.end;

    // The connection breaks before the answer leaves the device: none comes.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, -1, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    m_fixture->advance(500);
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
    m_fixture->advance(500);
    QTRY_VERIFY(CCommon::Instance()->getDeviceStatus(1) != 1);
    // Nothing more is to come of that search.
    QVERIFY(!m_page->isSearching());
    QVERIFY(!m_page->busyOverlay()->isVisible());
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
    QVERIFY(bridge.logIn());

    // Asked once the old session's answers can no longer be on their way.
    searchInPanel({1}, begin, end);
    QVERIFY(runUntil([] { return BridgeFixture::requests(501).size() == 2; }, 3000));
    m_fixture->advance(500);
    // The channel quiet, an order marker goes out before the span; its
    // answer passes the search in every order the replies may come: whole.
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 5000));
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(begin, end));
    QVERIFY(recordsWithin(m_page->records(), begin, end));
    QVERIFY(!m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 501, 502}));
}

// "All" of today, its reply held back 8 s; the recorder drops, comes back
// and the client logs in again; then "motion detect" of today. A reply may
// come after its connection ended, in no order with the new one's: the late
// "All" answer comes after the motion answer. The motion window shows none
// of its records; the one end before it being either one's, an order
// marker tells it whole, nothing found.
void TestPlaybackPageSearchOrder::aLateAnswerOfAnEndedConnectionIsNoLaterSearchsOfOtherTypes()
{
    listChannelsInPanel();
    BridgeFixture &bridge = m_fixture->simulator();
    const QDateTime now = simulatedNow();
    const QDateTime begin(now.date(), QTime(0, 0));
    VellixSim_lateReplies(501, 8000, 1);
    searchInPanel({1}, begin, now);
    m_fixture->advance(500);
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
    m_fixture->advance(500);
    QTRY_VERIFY(CCommon::Instance()->getDeviceStatus(1) != 1);
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
    QVERIFY(bridge.logIn());

    m_page->deviceSearch()->recordTypeList()->setCurrentIndex(2);
    searchInPanel({1}, begin, now);
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 5000));
    // An order marker of the motion search's types goes out before its span;
    // its answer passes the search in every order the replies may come:
    // whole, its answer empty.
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 501, 502}));
    QCOMPARE(m_page->wndRecordCount(1), 0);
    SingleScreen *window = m_page->monitor()->singleScreen(1);
    const QString noneFound = QStringLiteral("No record found!");
    QTRY_COMPARE(window->noticeLabel()->text(), noneFound);
    // The late "All" answer, records and end, fills nothing.
    RecordAnswerEnds ends;
    QVERIFY(runUntil([&ends] { return ends.count > 0; }, 15000));
    m_fixture->advance(500);
    QCOMPARE(m_page->wndRecordCount(1), 0);
    QVERIFY(!m_page->isSearching());
    QCOMPARE(window->noticeLabel()->text(), noneFound);
}

void TestPlaybackPageSearchOrder::theSameSearchAfterACancelledBegunAnswer_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::newRow("device answers on") << false;
    QTest::newRow("device stops") << true;
}

// A search cancelled once its first batch came (the rest after a pause),
// then the same span and types again: out at once. Its answer lists first
// the records the cancelled one took, which tells where the cancelled answer
// ends, so it is whole at its own end, with no word, long before any give-up.
void TestPlaybackPageSearchOrder::theSameSearchAfterACancelledBegunAnswer()
{
    QFETCH(bool, honoursStop);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    listChannelsInPanel();
    const EarlierAndLaterSpans spans(true);
    VellixSim_shapeSearches(0, 5000, 0, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    QVERIFY(runUntil([this] { return m_page->wndRecordCount(1) > 0; }, 3000));
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);

    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));
    // The recorder's own time: the paused rest first where it answers on.
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, honoursStop ? 3000 : 10000));
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(spans.earlierBegin, spans.earlierEnd));
    QVERIFY(recordsWithin(m_page->records(), spans.earlierBegin, spans.earlierEnd));
    QVERIFY(!m_page->records().hasUncertainEnds());
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, spans.earlierBegin.addSecs(1800)));
    QVERIFY(!m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501, 502}));
    VellixSim_honourSearchStop(0);
}

void TestPlaybackPageSearchOrder::resetRowTakesNothingOfTheReleasedSearch_data()
{
    QTest::addColumn<QString>("reset");
    QTest::newRow("a search of another channel") << "search";
    QTest::newRow("the device drops") << "device drop";
}

// Two rows of more records than the time line takes at once are reset before
// they took them: a new search, or the device going away. The records of the
// released search are freed (the bridge's recent notices aged), and the rows
// take none of them.
void TestPlaybackPageSearchOrder::resetRowTakesNothingOfTheReleasedSearch()
{
    QFETCH(QString, reset);
    constexpr int kRecords = 20000;
    const QDate day = simulatedNow().date().addDays(-1);
    QVERIFY(recordBusyDay(day, kRecords));
    listChannelsInPanel();
    const QDateTime begin(day, QTime(0, 0));
    const QDateTime end(day, QTime(23, 59, 59));
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    BridgeFixture &bridge = m_fixture->simulator();

    // The moment both rows were handed their lists, before they took a slice.
    bool resetDone = false;
    QObject hook;
    connect(m_page.get(), &PlaybackWidget::refreshPlaybackRecord, &hook,
            [&](int row, const QList<RecordAttribute *> &list) {
                if (resetDone || row != 2 || list.size() <= kRecords / 2)
                    return;
                resetDone = true;
                QCOMPARE(bars->rowRecordCount(1), 0);
                if (reset == QLatin1String("search")) {
                    searchInPanel({3}, begin, end);
                } else {
                    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
                    bridge.settle();
                }
                bridge.monotonicMs += 20000;
                CCommon::Instance()->ageNotices();
            });
    searchInPanel({1, 2}, begin, end);
    m_fixture->advance(500);
    QTRY_VERIFY(resetDone);
    QVERIFY(!QTest::currentTestFailed());

    if (reset == QLatin1String("device drop")) {
        QVERIFY(m_page->records().recordCount(1) == 0 && m_page->records().recordCount(2) == 0);
        // Back again, and the other channel searched.
        QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 1), 0);
        QVERIFY(bridge.logIn());
        searchInPanel({3}, begin, end);
    }
    m_fixture->advance(500);
    QTRY_VERIFY(!m_page->isSearching());
    // Row 1 shows channel 3's day (recorded in whole hours); row 2 was searched no more.
    QTRY_COMPARE(bars->rowRecordCount(1), 24);
    QCOMPARE(m_page->wndRecordCount(1), 24);
    QCOMPARE(bars->rowRecordCount(2), 0);
    QVERIFY(!m_page->timeLine()->hasRecordAt(2, begin.addSecs(4 * 100)));
}

QTEST_MAIN(TestPlaybackPageSearchOrder)
#include "tst_playback_page_search_order.moc"
