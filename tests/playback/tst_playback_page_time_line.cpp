// The playback page's time line and players: the day shown and paged,
// playbacks started from a picked time, their controls, sound and volume,
// marks, and local files.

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
#include <QScreen>
#include <QtTest>

#include <memory>

using namespace PlaybackPage;

// Drives the playback page's slots directly and checks the result on the simulated recorder: which
// requests it got and what its windows now play. A test usually takes the simulated time, searches
// so that channels are bound to windows, selects a window, calls a slot, and then moves the
// simulator's clock on before it reads the window's state. That order matters, as the slots act on
// the selected window and on what the search bound. Where requests are counted, the log is cleared
// first, so that the counts belong to the step under test. The last two tests drop the fixture's
// page, one to build a second page on the same store, the other to test the surrounding frame
// alone.
class TestPlaybackPageTimeLine : public PlaybackPageCase
{
    Q_OBJECT

private slots:
    // Qt Test runs this and cleanup() around every test function and every data row, so a test may
    // leave its page playing, or gone, without touching the next one.
    void init() { initPage(); }
    void cleanup() { cleanupPage(); }
    void firstDayWithRecordsShowsAndPagingClamps();
    void pickedTimeStartsThePlayback();
    void positionPastTheSearchedEndStops();
    void synchAlignsTheOtherWindows();
    void pauseStepAndSpeedShow();
    void stopClosesTheSoundOfItsChannel_data();
    void stopClosesTheSoundOfItsChannel();
    void selectingAWindowReadsItsVolume();
    void localFilesPlayByTheirTrailer_data();
    void localFilesPlayByTheirTrailer();
    void marksPersistAndReload();
    void frameSnapsAndAddsTheAlarmBarOnce();
};

void TestPlaybackPageTimeLine::firstDayWithRecordsShowsAndPagingClamps()
{
    const QDateTime now = simulatedNow();
    // From midnight two days back until now the span touches three calendar days. The four steps
    // back and the five forward below are therefore more than there are days, and both limits are
    // reached.
    const QDateTime begin(now.date().addDays(-2), QTime(0, 0));
    search(channelSearch({{1, 1}, {1, 2}}, begin, now));
    const QDate first = m_page->records().firstDayWithRecords(begin.date(), now.date());
    QVERIFY(first.isValid());
    QCOMPARE(m_page->currentDay().date(), first);
    // Back before the begin stays at the begin; forward past the end stays at the end.
    for (int i = 0; i < 4; ++i)
        m_page->onSlotPagePrevDay();
    // Whole date-times are compared, not just days: paging stops on the search's own begin and
    // end, so the last page carries the time of day of now, not midnight.
    QCOMPARE(m_page->currentDay(), begin);
    for (int i = 0; i < 5; ++i)
        m_page->onSlotPageNextDay();
    QCOMPARE(m_page->currentDay(), now);
}

// Picking a time sends one start request per bound window with a record there. The requests are
// logged within the slot call, while the windows' state is read after the clock has moved.
void TestPlaybackPageTimeLine::pickedTimeStartsThePlayback()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3 * 3600), now));
    const QDateTime picked = now.addSecs(-3600);
    QVERIFY(m_page->timeLine()->hasRecordAt(1, picked));
    BridgeFixture::clearLog();
    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotSelectedTime(picked);
    // Both windows show a record at that time: both start from it.
    const QList<QJsonObject> starts = BridgeFixture::requests(503);
    QCOMPARE(starts.size(), 2);
    QCOMPARE(starts.at(0).value("p3").toInt(), m_page->monitor()->wndHwnd(1));
    QCOMPARE(qint64(starts.at(0).value("start").toDouble()), picked.toSecsSinceEpoch());
    // The playback is asked for up to the last second of the picked day, not up to the search's
    // end: a pick at 14:00 asks for 14:00:00 to 23:59:59.
    QCOMPARE(qint64(starts.at(0).value("end").toDouble()),
             QDateTime(picked.date(), QTime(23, 59, 59)).toSecsSinceEpoch());
    // Half a second is enough for the window to open, yet too short to move its position, counted
    // in whole seconds, off the picked time.
    m_fixture->advance(500);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, picked.toSecsSinceEpoch());
    // The window shows the simulator's picture of the recording at that position.
    QWidget *surface = m_page->monitor()->singleScreen(1)->videoWidget();
    QTRY_VERIFY(PlayersFixture::sinkOf(surface));
    const QImage expected = PlayersFixture::simulatorPicture(hwnd, surface->size());
    QVERIFY(!expected.isNull());
    // The expected picture is taken once, before the wait. That works because the simulator's
    // clock moves only when the test advances it, so the position stays put while the event loop
    // delivers the frame.
    QTRY_COMPARE(PlayersFixture::grabOf(surface), expected);
    QCOMPARE(PlayersFixture::windowInfo(m_page->monitor()->wndHwnd(2)).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
}

void TestPlaybackPageTimeLine::positionPastTheSearchedEndStops()
{
    const QDateTime now = simulatedNow();
    // The search ends three seconds after the time picked below. The playback itself is requested
    // to the end of the day, so it is the page that has to stop it at the searched end.
    const QDateTime end = now.addSecs(-3600 + 3);
    search(channelSearch({{1, 1}}, now.addSecs(-2 * 3600), end));
    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotSelectedTime(now.addSecs(-3600));
    m_fixture->advance(500);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    BridgeFixture::clearLog();
    // The page notices the end only when its time update runs, so the test calls that after each
    // simulated second. With the half second before, the clock gets 6.5 seconds past the start,
    // well beyond the three seconds searched.
    for (int second = 0; second < 6; ++second) {
        m_fixture->advance(1000);
        m_page->onSlotPlayTimeUpdate();
    }
    QVERIFY(!BridgeFixture::requests(505).isEmpty());
    // The stop request is logged first; the window is checked for having left its playback after
    // the clock has moved a little further.
    m_fixture->advance(500);
    QVERIFY(PlayersFixture::windowInfo(hwnd).kind != int(VELLIX_SIM_WINDOW_PLAYBACK));
}

// Synchronising takes the selected window's progress and brings the other bound windows to it,
// each with a start followed by a synch request. Without a playback in the selected window nothing
// may be sent.
void TestPlaybackPageTimeLine::synchAlignsTheOtherWindows()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}, {1, 3}, {1, 4}}, now.addSecs(-3 * 3600), now));
    {
        BoxAnswerer answerer;
        ModalCloser closer;
        m_page->monitor()->setSelectedWnd(2);
        m_page->onSlotSynchPlayback();
        // Nothing plays yet: no target.
        QCOMPARE(BridgeFixture::requests(503).size(), 0);
    }
    m_page->monitor()->setSelectedWnd(2);
    m_page->onSlotStartPlayback();
    m_fixture->advance(2000);
    const int selected = m_page->monitor()->wndHwnd(2);
    QCOMPARE(PlayersFixture::windowInfo(selected).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    // Drops window 2's own start from the log, so that the three starts counted below are those of
    // the other windows.
    BridgeFixture::clearLog();
    m_page->onSlotSynchPlayback();
    const QList<QJsonObject> starts = BridgeFixture::requests(503);
    const QList<QJsonObject> synchs = BridgeFixture::requests(506);
    QCOMPARE(starts.size(), 3);
    QCOMPARE(synchs.size(), 3);
    // Window 2 is left out because it sets the position; the requests for the others come in
    // window order.
    const int windows[] = {1, 3, 4};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(starts.at(i).value("p3").toInt(), m_page->monitor()->wndHwnd(windows[i]));
        QCOMPARE(synchs.at(i).value("p3").toInt(), m_page->monitor()->wndHwnd(windows[i]));
        // The progress can be read after the synch and still match what was sent, as the clock has
        // not been advanced in between.
        QCOMPARE(synchs.at(i).value("p4").toInt(), int(CCommon::Instance()->getDownloadProgress(selected)));
    }
}

void TestPlaybackPageTimeLine::pauseStepAndSpeedShow()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 3}}, now.addSecs(-3 * 3600), now));
    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotSelectedTime(now.addSecs(-7200));
    m_fixture->advance(1000);
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QWidget *surface = m_page->monitor()->singleScreen(1)->videoWidget();
    m_page->onSlotPausePlayback();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).paused, 1);
    // Unpaused, the three seconds below would carry the position to held + 3; paused, it must not
    // move at all.
    const int64_t held = PlayersFixture::windowInfo(hwnd).position;
    m_fixture->advance(3000);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, held);
    // Ten frame steps move the recording one second on, and the window shows it.
    for (int frame = 0; frame < 10; ++frame)
        m_page->onSlotNextPlayback();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).position, held + 1);
    QTRY_COMPARE(PlayersFixture::grabOf(surface), PlayersFixture::simulatorPicture(hwnd, surface->size()));
    // Leaves frame stepping before the speed is tried: one step up then gives 50, and one step
    // down gives 25.
    m_page->onSlotPlaybackNormal();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).step, 0);
    m_page->onSlotSpeedAddPlayback();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).speed, 50);
    // Created after the speed went up, so it records only what the step down emits. The signal
    // must come within the slot call, as last() needs at least one entry.
    QSignalSpy rates(m_page.get(), &PlaybackWidget::signalRateChanged);
    m_page->onSlotSpeedSubPlayback();
    QCOMPARE(PlayersFixture::windowInfo(hwnd).speed, 25);
    QCOMPARE(rates.last().first().toInt(), 25);
}

// Window 2 plays channel 1 in both rows; only the channel of the open sound differs, and that
// alone decides whether the stop closes it.
void TestPlaybackPageTimeLine::stopClosesTheSoundOfItsChannel_data()
{
    QTest::addColumn<int>("soundChannel");
    QTest::addColumn<bool>("closed");
    QTest::newRow("sound of the stopped channel") << 1 << true;
    QTest::newRow("sound of another channel") << 2 << false;
}

void TestPlaybackPageTimeLine::stopClosesTheSoundOfItsChannel()
{
    QFETCH(int, soundChannel);
    QFETCH(bool, closed);
    const QDateTime now = simulatedNow();
    // Channel 1 in windows 1 and 2; only window 2 plays it back.
    search(channelSearch({{1, 1}, {1, 1}}, now.addSecs(-3 * 3600), now));
    m_page->monitor()->setSelectedWnd(2);
    m_page->onSlotStartPlayback();
    m_fixture->advance(500);
    QCOMPARE(PlayersFixture::windowInfo(m_page->monitor()->wndHwnd(2)).kind, int(VELLIX_SIM_WINDOW_PLAYBACK));
    // The sound is open on a live view of a channel elsewhere in the client.
    QWidget live;
    // Gives the widget a native window of its own, whose handle the bridge takes as the place for
    // the live picture.
    live.setAttribute(Qt::WA_NativeWindow);
    live.resize(320, 240);
    live.show();
    int handle = int(live.winId());
    int stream = 0;
    int channel = soundChannel;
    QCOMPARE(m_fixture->bridge()->startRealPlay(&handle, &stream, &channel, QStringLiteral("1")), 0);
    m_fixture->advance(500);
    PLAYDATA play;
    play.hwnd = handle;
    QCOMPARE(m_fixture->bridge()->openSound(QStringLiteral("1"), &channel, &play), 0);

    // Window 1 plays nothing itself. The stop asked for on it must still end the playback of the
    // same channel in window 2, which is checked after the sound.
    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotStopPlayback();
    int on = 0;
    m_fixture->bridge()->getSoundState(nullptr, nullptr, &on, nullptr, nullptr, nullptr, nullptr);
    QCOMPARE(on == 0, closed);
    m_fixture->advance(500);
    QVERIFY(PlayersFixture::windowInfo(m_page->monitor()->wndHwnd(2)).kind != int(VELLIX_SIM_WINDOW_PLAYBACK));
    // The live view is ended while its widget still exists, since the widget is destroyed at the
    // end of this function.
    m_fixture->bridge()->stopRealPlay(&handle, &stream, &channel, QStringLiteral("1"));
    m_fixture->advance(500);
}

void TestPlaybackPageTimeLine::selectingAWindowReadsItsVolume()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}, {1, 2}}, now.addSecs(-3 * 3600), now));
    m_page->monitor()->setSelectedWnd(2);
    m_page->onSlotStartPlayback();
    m_fixture->advance(500);
    // The library keeps the volume the control bar set for the window.
    m_page->onSlotVolumnChanged(35);
    SingleScreen *second = m_page->monitor()->singleScreen(2);
    // Puts the screen's own number out of step with the library's, so that the 35 expected below
    // can only have been read back when the window was selected.
    second->setVolume(0);
    // The operator clicks window 1, then window 2 again.
    QTest::mouseClick(m_page->monitor()->singleScreen(1), Qt::LeftButton);
    QTest::mouseClick(second, Qt::LeftButton);
    QCOMPARE(m_page->monitor()->selectedWnd(), 2);
    QCOMPARE(second->volume(), 35);
    QCOMPARE(m_page->monitor()->singleScreen(1)->volume(), 0);
}

void TestPlaybackPageTimeLine::localFilesPlayByTheirTrailer_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("message");
    // Each row breaks one rule only. The first tail is padded with zero bytes to the full 16, so
    // just the colon is missing; the second has its colon but is four bytes long.
    QTest::newRow("no colon") << QByteArray("VXDAV1").leftJustified(16, '\0') << "File is not a video!";
    QTest::newRow("under 16 bytes") << QByteArray("VX:1") << "File is not a video!";
}

void TestPlaybackPageTimeLine::localFilesPlayByTheirTrailer()
{
    QFETCH(QByteArray, tail);
    QFETCH(QString, message);
    m_page->tabs()->setCurrentIndex(1);
    const QString recording = m_fixture->recordFile(m_fixture->dataFolder(), 2, 10);
    QVERIFY(!recording.isEmpty());
    // A real recording plays by its trailer's type.
    m_page->localInfo()->updateLocalRecord({recording});
    m_page->localInfo()->table()->setCurrentIndex(m_page->localInfo()->model()->index(0, 0));
    m_page->monitor()->setSelectedWnd(1);
    m_page->onSlotShowSelectedFileInfo(QString());
    const int hwnd = m_page->monitor()->wndHwnd(1);
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, int(VELLIX_SIM_WINDOW_FILE));
    // Stopped here so that the check at the end of the test sees what the broken file did to the
    // window, not the recording still playing.
    m_page->onSlotStopPlayback();
    QVERIFY(PlayersFixture::windowInfo(hwnd).kind != int(VELLIX_SIM_WINDOW_FILE));

    // The file has a recording's extension, and the tail is its whole content, so the refusal has
    // to come from reading the file.
    const QString broken = m_fixture->dataFolder() + QStringLiteral("/1_1_20240301080000.dav");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(tail);
    file.close();
    m_page->localInfo()->updateLocalRecord({broken});
    m_page->localInfo()->table()->setCurrentIndex(m_page->localInfo()->model()->index(0, 0));
    // Has to exist before the slot is called, because the message box is raised and answered
    // within that call.
    BoxAnswerer answerer;
    m_page->onSlotShowSelectedFileInfo(QString());
    QCOMPARE(answerer.texts, QStringList{message});
    QCOMPARE(PlayersFixture::windowInfo(hwnd).kind, 0);
}

void TestPlaybackPageTimeLine::marksPersistAndReload()
{
    const QDateTime now = simulatedNow();
    search(channelSearch({{1, 1}}, now.addSecs(-3600), now));
    const QDate day = m_page->currentDay().date();
    QSignalSpy marks(m_page.get(), &PlaybackWidget::signalRefreshMarkInfo);
    {
        BoxAnswerer answerer;
        // An invalid date-time stands for no mark picked and is refused with a message. Midnight,
        // below, is valid although its time is zero, so the two must not be confused.
        m_page->onSlotNewMarkTime(1, QDateTime(), true);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("Please select a mark at first!")});
    }
    // Midnight is a mark like any other.
    m_page->onSlotNewMarkTime(1, QDateTime(day, QTime(0, 0)), true);
    m_page->onSlotNewMarkTime(1, QDateTime(day, QTime(10, 0)), true);
    m_page->onSlotNewMarkTime(1, QDateTime(day, QTime(10, 3)), true);
    QCOMPARE(marks.last().at(1).value<QList<QDateTime>>().size(), 3);
    // Rows outside the windows and unbound windows are ignored.
    const int before = marks.size();
    m_page->onSlotNewMarkTime(37, QDateTime(day, QTime(11, 0)), true);
    m_page->onSlotNewMarkTime(3, QDateTime(day, QTime(11, 0)), true);
    QCOMPARE(marks.size(), before);
    // Deleting at 10:00:30 takes the marks within a minute of it.
    m_page->onSlotNewMarkTime(1, QDateTime(day, QTime(10, 0, 30)), false);
    const QList<QDateTime> left = marks.last().at(1).value<QList<QDateTime>>();
    QCOMPARE(left, (QList<QDateTime>{QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(10, 3))}));

    // A new page reads them back from the store with its next search.
    m_page.reset();
    m_page = std::make_unique<PlaybackWidget>();
    QSignalSpy reloaded(m_page.get(), &PlaybackWidget::signalRefreshMarkInfo);
    // Called directly, with answer() only afterwards: the marks must be out before the recorder's
    // answer, since they come from the store.
    m_page->onSlotSearchRecord(channelSearch({{1, 1}}, QDateTime(day, QTime(0, 0)), now));
    QCOMPARE(reloaded.size(), 1);
    QCOMPARE(reloaded.first().at(1).value<QList<QDateTime>>(), left);
    answer();
}

void TestPlaybackPageTimeLine::frameSnapsAndAddsTheAlarmBarOnce()
{
    m_page.reset();
    QueryRecordWidget frame;
    frame.resize(800, 600);
    frame.show();
    QVERIFY(!frame.hasAlarmBar());
    frame.setDragoutMode();
    // Its one size, cut to the free area of its screen (the offscreen one of 800 x 600).
    const QSize own = QSize(1024, 780).boundedTo(frame.screen()->availableGeometry().size());
    QCOMPARE(frame.size(), own);
    // Each mode is set twice in this test: a second drag-out must not add another bar, and a
    // second embedding must cope with the bar already gone.
    frame.setDragoutMode();
    QVERIFY(frame.hasAlarmBar());
    QCOMPARE(frame.findChildren<BottomWidget *>().size(), 1);
    // Any other size is turned back to the frame's own within the resize itself, as nothing waits
    // before the check.
    frame.resize(900, 500);
    QCOMPARE(frame.size(), own);
    frame.setEmbeddedMode();
    frame.setEmbeddedMode();
    QVERIFY(!frame.hasAlarmBar());
    // isHidden() tells whether the button itself was hidden, whatever the state of its parent.
    QVERIFY(frame.closeButton()->isHidden());
    QSignalSpy closed(&frame, &QueryRecordWidget::closeWindow);
    frame.closeClicked();
    QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(TestPlaybackPageTimeLine)
#include "tst_playback_page_time_line.moc"
