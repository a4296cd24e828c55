// The playback page's search order on the roads one search of one channel
// used to miss: channels of one recorder cancelled together, a replaced
// search and its successor given up, a search held behind a cancelled one,
// and the event pane's save ending during a search of its channel.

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
#include "playback/EventRecordvideoWidget.h"
#include "playback/PlayCtrlBar.h"
#include "playback/PlayerVideoArea.h"
#include "players_fixture.h"
#include "shell/BottomWidget.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/GridWindowState.h"
#include "videogrid/LiveMediaCommands.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleCtrlBar.h"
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

class TestPlaybackPageSearchRoads : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void roadsOfTheSearchOrder_data();
    void roadsOfTheSearchOrder();
    void searchHeldBehindACancelledOneCountsItsGiveUpFromItsRequest();
    void eventPaneSaveLeavesASearchOfItsChannelWhole_data();
    void eventPaneSaveLeavesASearchOfItsChannelWhole();
    void searchAfterACancelledSlowAnswerShowsOnlyItsOwnRecords_data();
    void searchAfterACancelledSlowAnswerShowsOnlyItsOwnRecords();
    void releaseFromAnotherPageLeavesASearchOfItsChannelWhole();
    void aRecordingOverMidnightShowsAfterACancel_data();
    void aRecordingOverMidnightShowsAfterACancel();
    void aLateAnswerAfterTheGiveUpStaysOutOfAMotionSearch();

private:
    // A search of channel 1 answered after cancelledAnswerMs, cancelled at
    // once, then the channel searched again over other days; the recorder
    // first answered a search of every channel in order when orderShown.
    EarlierAndLaterSpans cancelAndSearchAgain(int cancelledAnswerMs, bool orderShown);
};

EarlierAndLaterSpans TestPlaybackPageSearchRoads::cancelAndSearchAgain(int cancelledAnswerMs, bool orderShown)
{
    listChannelsInPanel();
    if (orderShown)
        showChannelOrder();
    const EarlierAndLaterSpans spans(false);
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, cancelledAnswerMs, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    searchInPanel({1}, spans.begin, spans.end);
    return spans;
}

namespace {

QString ownEndText()
{
    return QStringLiteral("Waiting for the device to end this search after an earlier one...");
}

// The (record class, channel) of every search request, in order.
QList<QPair<int, int>> searchedClassesAndChannels()
{
    QList<QPair<int, int>> searched;
    for (const QJsonObject &request : BridgeFixture::requests(501)) {
        searched.append(qMakePair(request.value("p1").toInt() >> 16, request.value("p2").toInt() + 1));
    }
    return searched;
}

} // namespace

void TestPlaybackPageSearchRoads::roadsOfTheSearchOrder_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("honoursStop");
    for (const bool honoursStop : {false, true}) {
        const char *device = honoursStop ? "device stops" : "device answers on";
        QTest::addRow("two channels cancelled, one searched again, %s", device) << "two channels" << honoursStop;
        QTest::addRow("a replaced search and its successor given up, %s", device) << "given up" << honoursStop;
    }
}

// The roads through the recorder's order that a search of one channel used to
// miss, read as the operator reads them: the time line's rows, the windows'
// notices, the busy box, and the requests the recorder got.
void TestPlaybackPageSearchRoads::roadsOfTheSearchOrder()
{
    QFETCH(QString, road);
    QFETCH(bool, honoursStop);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    const QDate day = simulatedNow().date().addDays(-1);
    const QDateTime begin(day, QTime(0, 0));
    const QDateTime end(day, QTime(23, 59, 59));
    BridgeFixture::clearLog();
    SingleScreen *first = m_page->monitor()->singleScreen(1);

    if (road == QLatin1String("two channels")) {
        // Channel 4 holds two hours (01:00-03:00); the recorder answers
        // channels 1-3 first, one after another: a recorder busy with a
        // channel of many thousand records. (The simulator's manual clock
        // sends one answer at one moment.)
        QVERIFY(recordDay(day, {{1, 100}, {2, 100}, {3, 100}}, 4, {{QTime(1, 0), QTime(3, 0)}}));
        listChannelsInPanel();
        VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1200, 1);
        VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1800, 1);
        VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 2400, 1);
        searchInPanel({1, 2, 3, 4}, begin, end);
        m_fixture->advance(1000);
        QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
        QCOMPARE(searchRequests(), (QList<int>{501, 501, 501, 501, 502, 502, 502, 502}));

        // Channel 4 alone, motion only: it has none.
        m_page->deviceSearch()->recordTypeList()->setCurrentIndex(2);
        searchInPanel({4}, begin, end);
        QVERIFY(m_page->busyOverlay()->isVisible());
        // Channel 4's cancelled query meets its span: an order marker goes
        // out ahead of it, so that its records and end are told apart.
        QCOMPARE(BridgeFixture::requests(501).size(), 6);
    } else {
        listChannelsInPanel();
        m_page->setSearchGiveUpSeconds(1);
        // The recorder never answers the next two searches.
        VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, -1, 2);
        searchInPanel({1}, begin, end);
        searchInPanel({1}, begin, end);
        QVERIFY(runUntil([this] { return !m_page->busyOverlay()->isVisible(); }, 10000));
        QVERIFY(first->noticeLabel()->isVisible());
        QCOMPARE(first->noticeLabel()->text(), QStringLiteral("The device did not answer!"));
        // Released with the give-up, the replaced query included.
        QCOMPARE(searchRequests(), (QList<int>{501, 501, 502}));
        // Another day.
        searchInPanel({1}, begin.addDays(-1), end.addDays(-1));
    }
    // Channel 4 recorded nothing before the day, so the marker's answer is
    // only an end: on a recorder that silenced the cancelled query, the
    // motion search's end is told from that end only when the next end
    // comes, or it is given up.
    if (road == QLatin1String("two channels") && honoursStop)
        QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 130000, 1000));
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 20000));
    QVERIFY(!m_page->busyOverlay()->isVisible());
    // Whether its end could be told depends on when the silenced answer's last
    // pieces came; where it could not, the window says so.
    const bool told = m_page->records().binding(1).searchDone;
    QVERIFY(told || (road == QLatin1String("two channels") && honoursStop));
    if (road == QLatin1String("two channels")) {
        QCOMPARE(m_page->wndRecordCount(1), 0);
        QTRY_VERIFY(first->noticeLabel()->isVisible());
        QCOMPARE(first->noticeLabel()->text(),
                 told ? QStringLiteral("No record found!")
                      : QStringLiteral("The device's answer could not be told from an earlier search's: "
                                       "what is shown may be incomplete!"));
        QVERIFY(!m_page->timeLine()->hasRecordAt(1, QDateTime(day, QTime(2, 0))));
        // The marker asks the cancelled query's types. Where the device
        // stopped, its answer (an end alone) may leave the motion search's
        // end unplaced: then a second one, of the motion search's types now
        // the cancelled answer is past, goes after the spans.
        const QList<QPair<int, int>> searched = searchedClassesAndChannels();
        QCOMPARE(searched.mid(0, 6), (QList<QPair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 4}, {2, 4}}));
        QVERIFY(searched.size() == 6 || (honoursStop && searched.mid(6) == (QList<QPair<int, int>>{{2, 4}})));
        // Every query released once: the markers with the search behind them.
        QCOMPARE(searchRequests().count(502), 5);
        // The same motion search again: nothing of an answer had come since
        // the last end when it went out, so whichever's the one end that comes
        // is, the answer before it was a whole one of its types and span.
        searchInPanel({4}, begin, end);
        // Where a second marker went out, released with the channel on a
        // device that stops, its end may still come or never: the one end
        // that comes may be its, and nothing known on the channel places a
        // marker to tell. The search waits for its give-up and says so.
        const bool secondMarker = searched.size() == 7;
        QVERIFY(runUntil([this] { return !m_page->isSearching(); }, told && !secondMarker ? 5000 : 130000, 1000));
        QCOMPARE(m_page->wndRecordCount(1), 0);
        QTRY_COMPARE(first->noticeLabel()->text(),
                     secondMarker ? QStringLiteral("The device's answer could not be told from an earlier search's: "
                                                   "what is shown may be incomplete!")
                                  : QStringLiteral("No record found!"));
    } else {
        QCOMPARE(m_page->wndRecordCount(1), 24);
        QVERIFY(recordsWithin(m_page->records(), begin.addDays(-1), end.addDays(-1)));
        QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, begin.addDays(-1).addSecs(3600)));
        QVERIFY(!first->noticeLabel()->isVisible());
        // At once: the given-up queries' late records are told by their times.
        QCOMPARE(searchRequests(), (QList<int>{501, 501, 502, 501, 502}));
    }
}

// Every channel of the recorder searched and cancelled, then channel 1 over
// the same span with "motion detect": the next search is held, and says why, until the recorder
// ends the cancelled query of that channel. It is given up a
// minute after its own request went out, not after the click, the page's
// timer reading the simulator's clock.
void TestPlaybackPageSearchRoads::searchHeldBehindACancelledOneCountsItsGiveUpFromItsRequest()
{
    listChannelsInPanel();
    const EarlierAndLaterSpans spans(true);
    // The cancelled answers take five seconds.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 5000, 4);
    searchInPanel({1, 2, 3, 4}, spans.earlierBegin, spans.earlierEnd);
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    // The next answer is far off. Of other record types, its answer could
    // not be told from the cancelled one's rest.
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 600000, 1);
    m_page->deviceSearch()->recordTypeList()->setCurrentIndex(2);
    searchInPanel({1}, spans.begin, spans.end);
    // It goes out at once, behind an order marker that the far-off answer
    // is the marker's.
    QVERIFY(!m_page->records().queryWaits(1));
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 501, 501, 502, 502, 502, 502, 501, 501}));
    const qint64 sentAt = qint64(BridgeFixture::requests(501).last().value("time").toDouble());
    QVERIFY(runUntil([this] { return !m_page->busyOverlay()->isVisible(); }, 80000, 500));
    // Given up a minute after its request or the channel's last answer (the
    // cancelled one's, five seconds on), not after the click.
    const qint64 waited = qint64(VellixSim_now()) - sentAt;
    QVERIFY2(waited >= RecorderSearchSession::kGiveUpMs && waited <= RecorderSearchSession::kGiveUpMs + 6000,
             qPrintable(QString::number(waited)));
    // The one end that came, taken for the cancelled query's, may have been
    // its own (the marker's answer lost with its end): the window says so.
    QCOMPARE(m_page->monitor()->singleScreen(1)->noticeLabel()->text(),
             QStringLiteral("The device's answer could not be told from an earlier search's: "
                            "what is shown may be incomplete!"));
    // A second marker before the first went out while it waited.
    QCOMPARE(searchRequests(), (QList<int>{501, 501, 501, 501, 502, 502, 502, 502, 501, 501, 501, 502}));
}

void TestPlaybackPageSearchRoads::eventPaneSaveLeavesASearchOfItsChannelWhole_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::newRow("device answers on") << false;
    QTest::newRow("device stops") << true;
}

// The event pane's save of channel 1 ends while the page's search of that
// channel is answered: its release waits for the search's, which covers it.
void TestPlaybackPageSearchRoads::eventPaneSaveLeavesASearchOfItsChannelWhole()
{
    QFETCH(bool, honoursStop);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    listChannelsInPanel();
    const QDateTime now = simulatedNow();
    QWidget paneWindow;
    paneWindow.resize(400, 345);
    auto *pane = new EventRecordvideoWidget(&paneWindow);
    pane->setGeometry(0, 0, 400, 345);
    paneWindow.show();
    QVERIFY(QTest::qWaitForWindowExposed(&paneWindow));

    // The pane plays an alarm of channel 1 and saves it.
    EventDBInfo alarm;
    alarm.dev = 1;
    alarm.chan = 1;
    alarm.alarmtype = 3;
    qstrncpy(alarm.alarmtime, now.addSecs(-600).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toUtf8().constData(),
             sizeof alarm.alarmtime);
    pane->setEventInfo(&alarm);
    pane->ctrlBar()->button(PlayCtrlBar::Play)->click();
    m_fixture->simulator().settle();
    pane->ctrlBar()->button(PlayCtrlBar::SaveAs)->click();
    QVERIFY(pane->isSaving());
    BridgeFixture::clearLog();
    // Its playback is closed, and before the save ends with it the page
    // searches channel 1, answered in two seconds.
    m_fixture->bridge()->controlPlayback("1", 1, pane->videoArea()->handle(), 1, 0);
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 2000, 1);
    searchInPanel({1}, now.addSecs(-3 * 3600), now);
    QVERIFY(m_page->isSearching());
    m_fixture->simulator().settle();
    QTRY_VERIFY(!pane->isSaving());
    QCOMPARE(BridgeFixture::requests(502).size(), 0);

    m_fixture->advance(2500);
    QTRY_VERIFY(!m_page->isSearching());
    QVERIFY(m_page->wndRecordCount(1) >= 3);
    QVERIFY(m_page->records().binding(1).searchDone);
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, now.addSecs(-3600)));
    // One release, after the search's end.
    QCOMPARE(searchRequests(), (QList<int>{501, 502}));
}

void TestPlaybackPageSearchRoads::searchAfterACancelledSlowAnswerShowsOnlyItsOwnRecords_data()
{
    QTest::addColumn<bool>("orderShown");
    QTest::newRow("after a search answered in order") << true;
    QTest::newRow("first search") << false;
}

// A device that ignores the release and is slow to start its answer: the
// cancelled search's records and end still come, after the next search of
// the channel, over other days, went out, and are not taken for its own. It
// goes out at once, however long the recorder stays quiet, whatever order
// the device showed before.
void TestPlaybackPageSearchRoads::searchAfterACancelledSlowAnswerShowsOnlyItsOwnRecords()
{
    QFETCH(bool, orderShown);
    const EarlierAndLaterSpans spans = cancelAndSearchAgain(2500, orderShown);
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));
    QCOMPARE(m_page->busyOverlay()->text(), ownEndText());

    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 8000));
    QVERIFY(m_page->records().binding(1).searchDone);
    QVERIFY(recordsWithin(m_page->records(), spans.begin, spans.end));
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(spans.begin, spans.end));
    QVERIFY(!m_page->monitor()->singleScreen(1)->noticeLabel()->isVisible());
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501, 502}));
}

// The live grid's instant playback of channel 1 is closed with its tool bar
// button while the playback page's search of that channel is answered, on a
// device that honours the release: the search still gets its whole answer
// and its end, and the channel one release after it.
void TestPlaybackPageSearchRoads::releaseFromAnotherPageLeavesASearchOfItsChannelWhole()
{
    VellixSim_honourSearchStop(1);
    listChannelsInPanel();
    QWidget liveTop;
    liveTop.resize(800, 600);
    auto *live = new RealTimeMonitor(&liveTop);
    live->setGeometry(0, 0, 800, 600);
    live->setupLiveArea(1);
    // Instant playback asks for the simulator's recent past.
    live->screen()->mediaCommands().setClock([] { return PlayersFixture::now(); });
    liveTop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&liveTop));
    PLAYDATA play;
    play.deviceId = QStringLiteral("1");
    play.channelId = 101;
    play.waynum = 1;
    play.stream = 1;
    play.wndIndex = 1;
    live->screen()->playDataSlot(play);
    SingleScreen *window = live->screen()->singleScreen(1);
    QVERIFY(runUntil([window] { return window->isLive() && window->openState() == GridWindowState::Idle; }, 3000));
    const auto pressInstantPlayback = [live] {
        QTRY_VERIFY(!live->screen()->toolBar()->isDebouncing());
        live->screen()->BindScreenCtrlBar(1);
        live->screen()->showBarSet(1);
        live->screen()->toolBar()->button(SingleCtrlBar::Playback)->click();
    };
    pressInstantPlayback();
    QVERIFY(runUntil([window] { return window->openState() == GridWindowState::PlaybackOpened; }, 3000));
    QVERIFY(window->isPlayback());

    const EarlierAndLaterSpans spans(false);
    BridgeFixture::clearLog();
    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 2000, 1);
    searchInPanel({1}, spans.earlierBegin, spans.earlierEnd);
    runUntil([] { return false; }, 500);
    // Back to live: the instant playback's release waits for the search's,
    // which covers it; a release going out now would end the answer.
    pressInstantPlayback();
    QVERIFY(runUntil([] { return BridgeFixture::requests(505).size() == 1; }, 1000));
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 5000));
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), hoursIn(spans.earlierBegin, spans.earlierEnd));
    QCOMPARE(searchRequests(), (QList<int>{501, 502}));
}

void TestPlaybackPageSearchRoads::aRecordingOverMidnightShowsAfterACancel_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::addColumn<bool>("motion");
    QTest::newRow("device stops") << true << false;
    QTest::newRow("device answers on") << false << false;
    QTest::newRow("a motion recording, the next day's motion searched, device stops") << true << true;
}

// A recording from 23:30 to 00:30 on a recorder that answers recordings
// whole, one a batch: a day searched and cancelled, then the next day. The
// recording meets both days; it shows on the next day's row whichever answer
// carried it, once. Where its end can't be told from the cancelled search's,
// an order marker tells it. A motion search of the next day can't tell the
// recording from the cancelled "All" search's: it shows its own records after
// it and says its answer can't be told whole.
void TestPlaybackPageSearchRoads::aRecordingOverMidnightShowsAfterACancel()
{
    QFETCH(bool, honoursStop);
    QFETCH(bool, motion);
    const QDate day = simulatedNow().date().addDays(-3);
    const QDate next = day.addDays(1);
    QVERIFY(recordDay(day, {}, 1, {{QTime(1, 0), QTime(2, 0)}}));
    const SimDevice &recorder = kSimDevices[0];
    QCOMPARE(VellixSim_addRecording(recorder.address, recorder.port, 1, QDateTime(day, QTime(23, 30)).toSecsSinceEpoch(),
                                    QDateTime(next, QTime(0, 30)).toSecsSinceEpoch(), motion ? 2 : 0),
             0);
    if (motion) {
        QCOMPARE(VellixSim_addRecording(recorder.address, recorder.port, 1, QDateTime(next, QTime(8, 0)).toSecsSinceEpoch(),
                                        QDateTime(next, QTime(8, 10)).toSecsSinceEpoch(), 2),
                 0);
    }
    QCOMPARE(VellixSim_wholeRecords(recorder.address, recorder.port, 1), 0);
    QCOMPARE(VellixSim_searchBatchSize(recorder.address, recorder.port, 1), 0);
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    m_page->setSearchGiveUpSeconds(5);
    listChannelsInPanel();

    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 1000, 1);
    searchInPanel({1}, QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59)));
    QTest::mouseClick(m_page->busyOverlay()->cancelButton(), Qt::LeftButton);
    if (motion)
        m_page->deviceSearch()->recordTypeList()->setCurrentIndex(2);
    searchInPanel({1}, QDateTime(next, QTime(0, 0)), QDateTime(next, QTime(23, 59, 59)));
    // Another day: out at once.
    QCOMPARE(searchRequests(), (QList<int>{501, 502, 501}));
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 20000));
    SingleScreen *first = m_page->monitor()->singleScreen(1);
    if (motion) {
        QVERIFY(m_page->records().binding(1).searchDone);
        QCOMPARE(m_page->wndRecordCount(1), 1);
        QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, QDateTime(next, QTime(8, 5))));
        QTRY_VERIFY(first->noticeLabel()->isVisible());
        QCOMPARE(first->noticeLabel()->text(),
                 QStringLiteral("The device's answer could not be told from an earlier search's: "
                                "what is shown may be incomplete!"));
        return;
    }
    QCOMPARE(m_page->wndRecordCount(1), 1);
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, QDateTime(next, QTime(0, 15))));
    QVERIFY(!m_page->timeLine()->hasRecordAt(1, QDateTime(next, QTime(1, 15))));
    // Where its end could be the cancelled search's, an order marker's
    // answer tells them apart: whole either way.
    QVERIFY(m_page->records().binding(1).searchDone);
    QVERIFY(!first->noticeLabel()->isVisible());
}

// "All" of a day, answered only after the give-up; then "Motion detect" of
// the same day: the late "All" answer comes first (the recorder answers a
// channel's searches in order) and never fills the motion window; the
// motion answer, one mark at 10:15, is the window's, whole.
void TestPlaybackPageSearchRoads::aLateAnswerAfterTheGiveUpStaysOutOfAMotionSearch()
{
    const QDate day = simulatedNow().date().addDays(-1);
    QVERIFY(recordDay(day, {}, 1, {{QTime(8, 0), QTime(10, 0)}}));
    const SimDevice &recorder = kSimDevices[0];
    QCOMPARE(VellixSim_addRecording(recorder.address, recorder.port, 1, QDateTime(day, QTime(10, 15)).toSecsSinceEpoch(),
                                    QDateTime(day, QTime(10, 16)).toSecsSinceEpoch(), 2),
             0);
    m_page->setSearchGiveUpSeconds(5);
    listChannelsInPanel();
    const QDateTime begin(day, QTime(0, 0));
    const QDateTime end(day, QTime(23, 59, 59));
    SingleScreen *first = m_page->monitor()->singleScreen(1);

    VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 8000, 1);
    searchInPanel({1}, begin, end);
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 6000));
    QTRY_COMPARE(first->noticeLabel()->text(), QStringLiteral("The device did not answer!"));

    m_page->deviceSearch()->recordTypeList()->setCurrentIndex(2);
    searchInPanel({1}, begin, end);
    // The given-up answer may still come, its records of the motion span:
    // an order marker of its types goes out ahead.
    QCOMPARE(searchedClassesAndChannels(), (QList<QPair<int, int>>{{0, 1}, {0, 1}, {2, 1}}));
    QVERIFY(runUntil([this] { return !m_page->isSearching(); }, 10000));
    QVERIFY(m_page->records().binding(1).searchDone);
    QCOMPARE(m_page->wndRecordCount(1), 1);
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, QDateTime(day, QTime(10, 15, 30))));
    QVERIFY(!m_page->timeLine()->hasRecordAt(1, QDateTime(day, QTime(9, 0))));
    QVERIFY(!first->noticeLabel()->isVisible());
}

QTEST_MAIN(TestPlaybackPageSearchRoads)
#include "tst_playback_page_search_roads.moc"
