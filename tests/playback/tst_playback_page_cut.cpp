// The playback page's cut mode: how it starts and ends, and what a pick or
// a double click on the bars does in it.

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

// Each test drives a whole playback page over the simulated device library: it searches, clicks
// the bars or the Cut button, then compares the page's state with the requests in the bridge's
// log. In that log 503 starts a playback, 505 stops one and 502 releases a search. The log is
// shared and keeps growing, so a test clears it just before the step whose requests it counts. Cut
// needs records to work on, and the tests place its handles with a double click first, so that
// order recurs.
class TestPlaybackPageCut : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    // Qt Test runs this pair around every test function and again around each data row, so no row
    // sees the cut mode or records of the row before.
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void twoCutsSwitchTheModeAndCloseThePlayback();
    void cutModeEndsWithTheTabAndANewSearch_data();
    void cutModeEndsWithTheTabAndANewSearch();
    void timePickedInCutModeStartsLikeThePlayButton();
    void doubleClickPlaysFromItsTimeInAndOutOfCutMode_data();
    void doubleClickPlaysFromItsTimeInAndOutOfCutMode();
    void doubleClickInCutModeStartsOnce();
};

// Takes Cut through its three outcomes: refused with a message while nothing was searched, then
// switching the mode on, then switching it off and closing the playback.
void TestPlaybackPageCut::twoCutsSwitchTheModeAndCloseThePlayback()
{
    {
        // The answerer ends with this block, before the ModalCloser further down is made.
        BoxAnswerer answerer;
        m_page->onSlotCutRecord();
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Channel has no records!")});
    }
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    QSignalSpy modes(m_page.get(), &PlaybackWidget::signalEnableCutTimeLine);
    BridgeFixture::clearLog();
    m_page->onSlotCutRecord();
    QVERIFY(m_page->isCutMode());
    // Entering cut mode must leave the playback alone, so the one 505 found at the end can only
    // come from the second Cut.
    QCOMPARE(BridgeFixture::requests(505).size(), 0);
    ModalCloser closer;
    m_page->onSlotCutRecord();
    QVERIFY(!m_page->isCutMode());
    QCOMPARE(modes.size(), 2);
    QCOMPARE(modes.at(0).first().toBool(), true);
    QCOMPARE(modes.at(1).first().toBool(), false);
    const QList<QJsonObject> controls = BridgeFixture::requests(505);
    QCOMPARE(controls.size(), 1);
    QCOMPARE(controls.first().value("p3").toInt(), 0);
    QCOMPARE(BridgeFixture::requests(502).size(), 1);
}

// The "tab" row goes on to the new search too, after its tab change; the "search" row reaches that
// search with cut mode still on.
void TestPlaybackPageCut::cutModeEndsWithTheTabAndANewSearch_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("tab change") << "tab";
    QTest::newRow("new search") << "search";
}

void TestPlaybackPageCut::cutModeEndsWithTheTabAndANewSearch()
{
    QFETCH(QString, how);
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QList<QPair<int, int>> plan{{1, 1}, {2, 2}};
    searchViewPlan(6, plan);
    answer();
    // Kept as the number of starts a later double click must cause: two windows bound, two
    // requests 503.
    const int windows = m_page->records().boundWindows().size();
    QCOMPARE(windows, 2);
    QVERIFY(m_page->timeLine()->hasRecordAt(2, simulatedNow().addSecs(-2 * 3600)));
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, pointOnFirstBar());
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());
    QVERIFY(bars->isCutShown());

    if (how == "tab") {
        QTabBar *tabs = m_page->tabs()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(1).center());
        QCOMPARE(m_page->tabs()->currentIndex(), 1);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
        QCOMPARE(m_page->tabs()->currentIndex(), 0);
        // Checked only after coming back to the first tab, so the mode must neither survive the
        // change nor resume on return.
        QVERIFY(!m_page->isCutMode());
        QVERIFY(!bars->isCutShown());
    }
    // In the "search" row this search is what ends cut mode; in the "tab" row it must not bring
    // the mode back.
    searchViewPlan(6, plan);
    answer();
    QVERIFY(!m_page->isCutMode());
    QVERIFY(!bars->isCutShown());

    // A double click starts every window with a record there, not only the
    // selected one, and the play line follows it.
    BridgeFixture::clearLog();
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, pointOnFirstBar());
    QCOMPARE(BridgeFixture::requests(503).size(), windows);
    QVERIFY(!bars->isCutShown());
    // The next Cut starts cutting again; nothing becomes a download on the way.
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());
    QVERIFY(bars->isCutShown());
    QVERIFY(panel->downloadWidget()->tasks().isEmpty());
}

// A time picked in cut mode goes through the same offline check as a start: with the device gone,
// the operator gets the notice and no 503 is sent.
void TestPlaybackPageCut::timePickedInCutModeStartsLikeThePlayButton()
{
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3 * 3600), now));
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, pointOnFirstBar());
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());

    // The device drops; before its notice reaches the page the operator picks
    // a time on the bar.
    QCOMPARE(VellixSim_setOnline(kSimDevices[0].address, kSimDevices[0].port, 0), 0);
    VellixSim_waitIdle(5000);
    BridgeFixture::clearLog();
    // Made before the double click, since it has to be there when the notice appears.
    AttentionReader reader;
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, pointOnFirstBar() + QPoint(3, 0));
    QCOMPARE(reader.texts, QStringList{QStringLiteral("Device is offline already...")});
    QCOMPARE(BridgeFixture::requests(503).size(), 0);
}

void TestPlaybackPageCut::doubleClickPlaysFromItsTimeInAndOutOfCutMode_data()
{
    QTest::addColumn<bool>("cutMode");
    QTest::addColumn<QString>("place");
    QTest::newRow("left of the cut handles") << true << "left";
    QTest::newRow("between the cut handles") << true << "between";
    QTest::newRow("right of the cut handles") << true << "right";
    // No handles are shown in this row; "left" merely picks a point on the bar other than the
    // first one.
    QTest::newRow("outside cut mode") << false << "left";
}

// Wherever the double click lands relative to the handles, playback must start once, in window 1,
// at exactly the time under the pointer. In cut mode the cut's start must move there as well,
// which the download made by the second Cut shows.
void TestPlaybackPageCut::doubleClickPlaysFromItsTimeInAndOutOfCutMode()
{
    QFETCH(bool, cutMode);
    QFETCH(QString, place);
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3 * 3600), now));
    // The bars may be filled after the search returns, and a point on the first bar means nothing
    // until they are.
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, now.addSecs(-2 * 3600)));
    const QPoint first = pointOnFirstBar();
    operatorDoubleClick(bars, first);
    if (cutMode) {
        QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
        QVERIFY(m_page->isCutMode());
        QVERIFY(bars->isCutShown());
    }
    // The handles stand at the first double click and 25 px to its right.
    const int start = first.x();
    const int end = start + 25;
    // With the first double click at x = 100 the handles stand at 100 and 125, and the places are
    // 86, 112 and 135.
    const int x = place == "left" ? start - 14 : place == "between" ? (start + end) / 2 : end + 10;
    const QPoint picked(x, first.y());
    // Guards the test itself: over a gap in the records, a missing start would prove nothing.
    QVERIFY(m_page->timeLine()->hasRecordAt(1, bars->timeAtX(x)));
    // The bar supplies only the time of day; the date is that of the day the page shows.
    const QDateTime expected(m_page->currentDay().date(), bars->timeAtX(x).time());

    BridgeFixture::clearLog();
    operatorDoubleClick(bars, picked);
    const QList<QJsonObject> starts = BridgeFixture::requests(503);
    QCOMPARE(starts.size(), 1);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(starts.first().value("p3").toInt(), hwnd);
    // The request carries whole seconds since the epoch, so equality also requires the bar to give
    // times without milliseconds.
    QCOMPARE(QDateTime::fromSecsSinceEpoch(qint64(starts.first().value("start").toDouble())), expected);
    // Enough for the window to be playing, yet little enough that its position still reads the
    // start second.
    m_fixture->advance(500);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, expected.toSecsSinceEpoch());
    if (!cutMode)
        return;

    // The double click took the cut start with it: the span Cut ends with
    // begins where the playback did.
    QSignalSpy reported(m_page->timeLine(), &YKTimeLineWidget::signalCutTimeLine);
    BoxAnswerer told;
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(!m_page->isCutMode());
    const DownloadTaskList &tasks = panel->downloadWidget()->tasks();
    QCOMPARE(tasks.count(), 1);
    QCOMPARE(tasks.entries().first().task.start, expected);
    // For the "right" row this means the end moved too: a start at 135 lies past the old end
    // handle at 125.
    QVERIFY(tasks.entries().first().task.end > expected);
    // A span cut past the records found is shortened aloud.
    QCOMPARE(reported.size(), 1);
    const QDateTime askedEnd(m_page->currentDay().date(), reported.first().at(1).toDateTime().time());
    // If the cut asked for an end of 14:00 and the task ends at 13:40, one message is due; if the
    // ends agree, none.
    QCOMPARE(told.texts.size(), tasks.entries().first().task.end < askedEnd ? 1 : 0);
}

// In cut mode, a double click right of the cut handles on a recording starts
// the window once, though its first release, half a second after a click,
// already picked the time.
void TestPlaybackPageCut::doubleClickInCutModeStartsOnce()
{
    DeviceVideoWidget *panel = m_page->deviceSearch();
    ChannelWindowWidget *bars = m_page->timeLine()->rows()->segmentArea();
    qint64 clockMs = 100000;
    // The bars read this clock instead of the real one, so the gap between clicks does not depend
    // on how fast the test runs. The capture is by reference, so the later step forward is seen.
    bars->setClock([&clockMs] { return clockMs; });
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3 * 3600), now));
    QTRY_VERIFY(m_page->timeLine()->hasRecordAt(1, now.addSecs(-2 * 3600)));
    const QPoint first = pointOnFirstBar();
    operatorDoubleClick(bars, first);
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(m_page->isCutMode());
    // The handles opened 25 px apart, so 30 px, and the 40 px used below, both lie right of where
    // the end handle opened.
    QTest::mouseClick(bars, Qt::LeftButton, Qt::NoModifier, first + QPoint(30, 0));
    // Just past the interval, so the first release of the coming double click counts as a pick of
    // its own, and the double click that follows must not start the window again.
    clockMs += CutHandles::kReleaseInterval + 100;
    const QPoint picked = first + QPoint(40, 0);
    QVERIFY(m_page->timeLine()->hasRecordAt(1, bars->timeAtX(picked.x())));

    BridgeFixture::clearLog();
    operatorDoubleClick(bars, picked);
    // One start: the window's and the channel's playback stopped, the search
    // released, the playback started.
    QList<int> codes;
    for (const QJsonObject &request : BridgeFixture::requestLog())
        codes.append(request.value("code").toInt());
    // The whole sequence is compared, not just the number of 503s: a repeated start would also
    // show as extra stops or releases, and a start sent ahead of them as a wrong order.
    QCOMPARE(codes, (QList<int>{505, 505, 502, 503}));
    const QDateTime expected(m_page->currentDay().date(), bars->timeAtX(picked.x()).time());
    QCOMPARE(QDateTime::fromSecsSinceEpoch(qint64(BridgeFixture::requests(503).first().value("start").toDouble())),
             expected);
    m_fixture->advance(500);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, expected.toSecsSinceEpoch());
}

// QTEST_MAIN supplies the application object the widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TestPlaybackPageCut)
#include "tst_playback_page_cut.moc"
