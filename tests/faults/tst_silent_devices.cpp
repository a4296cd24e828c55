// A device that never answers a request of Monitor 1 (its reply is lost), or
// refuses it: the window that waited is freed and left as the reply would have
// left it, no indicator stays on for what does not run, no message box is left
// waiting, and the next request of the same kind works. A device that goes
// away while the playback page plays it and a download runs: the windows
// close, the download waits unfinished, and both work again once it is back.
// One client session serves every case; each Monitor 1 case starts from
// window 1 showing live video.

#include "faults_fixture.h"
#include "app_fixture.h"

#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "videogrid/DeviceTree.h"
#include "live/MonitorWidget.h"
#include "live/RealMonitorWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "live/RealVideoWidget.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/WindowCapture.h"
#include "plan/EventPlanManage.h"
#include "playback/ChannelWindowWidget.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/DownloadTaskList.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/RowGeometry.h"
#include "playback/SearchBusyOverlay.h"
#include "playback/VideoDownloadWidget.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "widgets/GroupPosTree.h"
#include "shell/ContentWidget.h"
#include "widgets/PushButton.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "shell/SkinButtonWidget.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QDateTimeEdit>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// A window gives up an unanswered open after this long here (the client's
// own time-out is longer; what is tested is that it comes).
constexpr int kOpenTimeoutMs = 1500;
// The GUI thread never waits for a device: no request kind may hold it this
// long. The bound is far above the figures (reported in the table) so that a
// loaded machine does not fail it; a wait for a reply on the GUI thread would.
constexpr qint64 kStallBoundMs = 1000;

int simulatedKind(SingleScreen *window)
{
    VellixSimWindowInfo info{};
    VellixSim_windowInfo(window->videoHwnd(), &info);
    return info.kind;
}

struct ChannelState
{
    int live = 0, playback = 0, recording = 0, talking = 0;
};

ChannelState libraryStateOf(SingleScreen *window)
{
    const PLAYDATA play = window->playData();
    ChannelState state;
    CCommon::Instance()->getChannelPlayState(play.deviceId, play.waynum, play.stream, &state.live, &state.playback,
                                             &state.recording, &state.talking);
    return state;
}

bool playsBack(int handle)
{
    VellixSimWindowInfo info{};
    return VellixSim_windowInfo(handle, &info) == 1 && info.kind == VELLIX_SIM_WINDOW_PLAYBACK;
}

void tickChannels(GroupPosTree *tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->type() == GroupPosTree::ChannelItem)
            (*it)->setCheckState(0, Qt::Checked);
    }
}

} // namespace

class SilentDevicesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void requestWithoutAnswerOrRefused_data();
    void requestWithoutAnswerOrRefused();
    void deviceDropsMidPlaybackAndDownload();
    void playbackPageRequestWithoutAnswerOrRefused_data();
    void playbackPageRequestWithoutAnswerOrRefused();

private:
    PlaybackWidget *openPlaybackPage();
    void showMonitor();
    void selectFirstWindow();
    void playInFirstWindow();
    void press(SingleCtrlBar::Button button);

    std::unique_ptr<TestDataFolder> m_folder;
    std::unique_ptr<BoxAnswerer> m_boxes;
    std::unique_ptr<ClientSession> m_session;
    std::unique_ptr<StallMeter> m_stalls;
    RealMonitorWidget *m_monitor = nullptr;
    RealTimeScreen *m_screen = nullptr;
    SingleScreen *m_first = nullptr;
    DeviceTree *m_tree = nullptr;
    QStringList m_figures;
};

void SilentDevicesTest::initTestCase()
{
    m_folder = std::make_unique<TestDataFolder>();
    // The run command's preparation of a new folder with the simulated site.
    QVERIFY(Faults::prepareSiteFolder(m_folder->path()));
    qputenv("TALVEX_INSTANCE_KEY", uniqueInstanceKey("silent-devices").toUtf8());
    initWidgetResources();
    m_boxes = std::make_unique<BoxAnswerer>();

    m_session = std::make_unique<ClientSession>();
    QVERIFY(logInAsAdmin(*m_session));
    MainWindow *window = m_session->mainWindow();
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    QTest::mouseClick(window->homePage()->dashboard()->businessTile(ContentWidget::MonitorTile)->pictureButton(),
                      Qt::LeftButton);
    m_monitor = dynamic_cast<RealMonitorWidget *>(window->monitor(1));
    QVERIFY(m_monitor);
    m_tree = m_monitor->livePage()->videoPanel()->deviceTree();
    // Items are looked up where they are used: a device notice refills the tree.
    QTRY_VERIFY_WITH_TIMEOUT(treeShowsModelChannels(m_tree), 10000);
    m_screen = m_monitor->grid()->screen();
    m_screen->setOpenReplyTimeoutMs(kOpenTimeoutMs);
    WindowCapture::setReplyTimeoutMs(kOpenTimeoutMs);
    m_first = m_screen->singleScreen(1);
    m_stalls = std::make_unique<StallMeter>();
}

void SilentDevicesTest::cleanupTestCase()
{
    if (m_session) {
        tearDownSession(*m_session);
        m_session.reset();
    }
    releaseStores();
    if (m_stalls)
        Faults::recordFigures(QStringLiteral("silent and refusing devices (Monitor 1)"),
                              m_figures.join(QStringLiteral("; ")),
                              QStringLiteral("message boxes left %1; stalls per case above")
                                  .arg(m_boxes ? m_boxes->titles.size() : 0));
}

void SilentDevicesTest::selectFirstWindow()
{
    QTest::mousePress(m_first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(m_first, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTRY_COMPARE(m_monitor->grid()->selectedWnd(), 1);
}

void SilentDevicesTest::playInFirstWindow()
{
    selectFirstWindow();
    doubleClickItem(m_tree, Faults::channelItem(m_tree, QStringLiteral("NVR-2")));
    QTRY_VERIFY_WITH_TIMEOUT(m_first->isLive(), 10000);
    QCOMPARE(m_first->openState(), int(GridWindowState::Idle));
}

void SilentDevicesTest::press(SingleCtrlBar::Button button)
{
    m_screen->BindScreenCtrlBar(1);
    m_screen->showBarSet(1);
    m_screen->toolBar()->button(button)->click();
}

// Each case begins with window 1 live and nothing else running on its channel.
void SilentDevicesTest::init()
{
    if (!m_monitor->isVisible())
        showMonitor();
    if (!m_first->isLive() || m_first->isPlayback())
        playInFirstWindow();
    QTRY_VERIFY(!libraryStateOf(m_first).talking && !libraryStateOf(m_first).recording);
    QTRY_VERIFY(!m_screen->toolBar()->isDebouncing());
    Faults::settleSimulator();
    VellixSim_clearLog();
    m_stalls->reset();
}

void SilentDevicesTest::requestWithoutAnswerOrRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    // Below 0 the device never answers; otherwise it refuses with -1.
    QTest::addColumn<int>("delayMs");

    QTest::newRow("live open, no answer") << "live" << 201 << -1;
    QTest::newRow("instant playback, no answer") << "playback" << 503 << -1;
    QTest::newRow("instant playback, refused") << "playback" << 503 << 0;
    QTest::newRow("record, no answer") << "record" << 206 << -1;
    QTest::newRow("record, refused") << "record" << 206 << 0;
    QTest::newRow("talk, no answer") << "talk" << 701 << -1;
    QTest::newRow("talk, refused") << "talk" << 701 << 0;
    QTest::newRow("capture, no answer") << "capture" << 208 << -1;
    QTest::newRow("capture, refused") << "capture" << 208 << 0;
}

void SilentDevicesTest::requestWithoutAnswerOrRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(int, delayMs);
    const bool silent = delayMs < 0;
    VellixSim_override(code, silent ? VELLIX_SIM_KEEP_RESULT : -1, delayMs, 1);
    SingleCtrlBar *bar = m_screen->toolBar();

    if (kind == QLatin1String("live")) {
        selectFirstWindow();
        doubleClickItem(m_tree, Faults::channelItem(m_tree, QStringLiteral("NVR-3")));
        QTRY_COMPARE(Faults::requestCount(201), 1);
        // The window waits for its reply and takes no other play meanwhile.
        QCOMPARE(m_first->openState(), int(GridWindowState::LiveOpenRequested));
        // It gives the open up, closing what the device may have opened.
        QTRY_COMPARE_WITH_TIMEOUT(m_first->openState(), int(GridWindowState::Idle), 10000);
        QTRY_COMPARE(simulatedKind(m_first), int(VELLIX_SIM_WINDOW_NONE));
        QVERIFY(!m_first->isLive());
        playInFirstWindow();
    } else if (kind == QLatin1String("playback")) {
        press(SingleCtrlBar::Playback);
        QTRY_COMPARE(Faults::requestCount(503), 1);
        // Given up or refused, the window returns to live video.
        QTRY_VERIFY_WITH_TIMEOUT(m_first->isLive() && m_first->openState() == GridWindowState::Idle, 15000);
        QVERIFY(!m_first->isPlayback());
        QVERIFY(!bar->isPlaybackOn());
        Faults::settleSimulator();
        QTRY_COMPARE(simulatedKind(m_first), int(VELLIX_SIM_WINDOW_LIVE));
        // The next instant playback opens, and ends back in live video.
        // The playback button takes no press for a second after one.
        QTRY_VERIFY(!bar->isDebouncing());
        press(SingleCtrlBar::Playback);
        QTRY_VERIFY_WITH_TIMEOUT(m_first->isPlayback(), 10000);
        QTRY_VERIFY(!bar->isDebouncing());
        press(SingleCtrlBar::Playback);
        QTRY_VERIFY_WITH_TIMEOUT(m_first->isLive() && !m_first->isPlayback(), 10000);
    } else if (kind == QLatin1String("record") || kind == QLatin1String("talk")) {
        const bool record = kind == QLatin1String("record");
        const SingleCtrlBar::Button button = record ? SingleCtrlBar::Record : SingleCtrlBar::Talk;
        auto windowOn = [&] { return record ? m_first->isRecording() : m_first->isTalking(); };
        auto barOn = [&] { return record ? bar->isRecordOn() : bar->isTalkOn(); };
        auto deviceOn = [&] {
            const ChannelState state = libraryStateOf(m_first);
            return record ? state.recording == 1 : state.talking == 1;
        };
        press(button);
        QTRY_COMPARE(Faults::requestCount(code), 1);
        Faults::settleSimulator();
        // The indicator tells what the device does: on when it started it
        // without a word, off once its refusal is heard (the simulator answers
        // after a device's latency, later still on a busy machine).
        QTRY_COMPARE(barOn(), deviceOn());
        QCOMPARE(deviceOn(), silent);
        QVERIFY(!windowOn());
        if (deviceOn()) {
            // The next press stops it there.
            press(button);
            QTRY_VERIFY_WITH_TIMEOUT(!deviceOn(), 10000);
            Faults::settleSimulator();
            QVERIFY(!barOn());
        }
        // The next start works and shows, and stops again.
        press(button);
        QTRY_VERIFY_WITH_TIMEOUT(windowOn() && barOn() && deviceOn(), 10000);
        press(button);
        QTRY_VERIFY_WITH_TIMEOUT(!windowOn() && !barOn() && !deviceOn(), 10000);
    } else if (kind == QLatin1String("capture")) {
        QString captureFolder;
        GlobalDataCenter::instance()->getCaptureFilePath(captureFolder);
        const int before = Faults::filesIn(captureFolder, QStringLiteral(".jpg"));
        press(SingleCtrlBar::Capture);
        QTRY_COMPARE(Faults::requestCount(208), 1);
        // The window the operator captured from says it failed.
        QTRY_COMPARE_WITH_TIMEOUT(m_first->noticeLabel()->text(),
                                  silent ? QStringLiteral("Capture failed: the device did not answer!")
                                         : QStringLiteral("Capture failed: the picture was not taken!"),
                                  10000);
        QVERIFY(m_first->noticeLabel()->isVisible());
        QCOMPARE(m_first->capturesAwaited(), 0);
        Faults::settleSimulator();
        const int afterFailure = Faults::filesIn(captureFolder, QStringLiteral(".jpg"));
        // A refusal wrote nothing; a device that kept silent may have.
        if (!silent)
            QCOMPARE(afterFailure, before);
        // The next capture is written and awaits nothing more.
        press(SingleCtrlBar::Capture);
        QTRY_COMPARE_WITH_TIMEOUT(Faults::filesIn(captureFolder, QStringLiteral(".jpg")), afterFailure + 1, 10000);
        QTRY_COMPARE(m_first->capturesAwaited(), 0);
    } else {
        QFAIL("unknown kind");
    }
    QCOMPARE(m_boxes->titles, QStringList());
    QVERIFY2(m_stalls->longestMs() < kStallBoundMs, qPrintable(QString::number(m_stalls->longestMs())));
    m_figures << QStringLiteral("%1 %2: freed, next works (stall %3 ms)")
                     .arg(code)
                     .arg(silent ? "silent" : "refused")
                     .arg(m_stalls->longestMs());
}

PlaybackWidget *SilentDevicesTest::openPlaybackPage()
{
    MainWindow *window = m_session->mainWindow();
    window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile)->pictureButton()->click();
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    if (!frame || !QTest::qWaitFor([frame] { return frame->isVisible(); }, 5000))
        return nullptr;
    return frame->playbackWidget();
}

void SilentDevicesTest::showMonitor()
{
    QTest::mouseClick(m_session->mainWindow()->titleBar()->navigationButton(TitleWidget::Real1), Qt::LeftButton);
    QTRY_VERIFY(m_monitor->isVisible());
}

void SilentDevicesTest::playbackPageRequestWithoutAnswerOrRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("code");
    // Below 0 the device never answers; otherwise it refuses with -1.
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QString>("message");

    QTest::newRow("record search, no answer") << "search" << 501 << -1 << "The device did not answer!";
    QTest::newRow("record search, refused") << "search" << 501 << 0 << "No record found!";
    QTest::newRow("download start, no answer") << "download" << 510 << -1 << "did not answer";
    QTest::newRow("download start, refused") << "download" << 510 << 0 << "could not start";
}

// The page's own waits on a device: the record search with its busy panel and
// a download's start. Given up or refused, each says so and waits no more,
// and the same request works next time.
void SilentDevicesTest::playbackPageRequestWithoutAnswerOrRefused()
{
    QFETCH(QString, kind);
    QFETCH(int, code);
    QFETCH(int, delayMs);
    QFETCH(QString, message);
    PlaybackWidget *page = openPlaybackPage();
    QVERIFY(page);
    page->setSearchGiveUpSeconds(2);
    DeviceVideoWidget *panel = page->deviceSearch();
    QTRY_VERIFY(treeShowsModelChannels(panel->orgTree()));
    // One channel: one query.
    for (QTreeWidgetItemIterator it(panel->orgTree()); *it; ++it) {
        if ((*it)->type() == GroupPosTree::ChannelItem)
            (*it)->setCheckState(0, (*it)->text(0) == QLatin1String("NVR-1") ? Qt::Checked : Qt::Unchecked);
    }
    const QDate yesterday = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000).date().addDays(-1);
    const QDateTime begin(yesterday, QTime(10, 0));
    panel->beginEdit()->setDateTime(begin);
    panel->endEdit()->setDateTime(begin.addSecs(2 * 3600));
    Faults::settleSimulator();
    VellixSim_clearLog();
    m_stalls->reset();
    // A silent download start: the device neither answers nor starts it (a
    // device that downloads without its start reply is heard by its progress).
    const bool keepResult = delayMs < 0 && kind == QLatin1String("search");
    VellixSim_override(code, keepResult ? VELLIX_SIM_KEEP_RESULT : -1, delayMs, 1);
    SingleScreen *first = page->monitor()->singleScreen(1);

    if (kind == QLatin1String("search")) {
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(Faults::requestCount(501), 1);
        // A refusal may already be in; a silent device leaves the search waiting.
        if (delayMs < 0)
            QVERIFY(page->busyOverlay()->isRunning());
        // The busy panel goes, and the window tells why it shows nothing.
        QTRY_VERIFY_WITH_TIMEOUT(!page->busyOverlay()->isRunning(), 10000);
        QVERIFY(!page->isSearching());
        QTRY_VERIFY(first->noticeLabel()->isVisible());
        QCOMPARE(first->noticeLabel()->text(), message);
        QCOMPARE(page->wndRecordCount(1), 0);
        // The next search finds the records. The device may still send the
        // silent search's answer, but whichever answer's end comes first, the
        // records before it are the whole of that day's.
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching() && page->wndRecordCount(1) > 0, 15000);
        QVERIFY(!page->busyOverlay()->isRunning());
        QTRY_VERIFY(!first->noticeLabel()->isVisible());
    } else {
        VideoDownloadWidget *downloads = panel->downloadWidget();
        downloads->setStartAnswerMs(2000);
        TaskDownInfo task;
        task.deviceId = QStringLiteral("1");
        task.channel = 2;
        // A minute of its own for each case: a finished span is listed once.
        static int cases = 0;
        task.start = begin.addSecs(120 * ++cases);
        task.end = task.start.addSecs(60);
        task.filePath = DownloadFolder::current();
        downloads->newDownloadTask(task);
        // The button shows the window, or hides it when it shows.
        if (!downloads->isVisible())
            QTest::mouseClick(panel->downButton(), Qt::LeftButton);
        QTRY_VERIFY(downloads->isVisible());
        QCOMPARE(downloads->tasks().count(), 1);
        auto state = [downloads] {
            return downloads->tasks().isEmpty() ? -1 : int(downloads->tasks().at(0).state);
        };
        QSignalSpy finished(downloads, &VideoDownloadWidget::onSignalFinishedTask);
        const int rowsBefore = Faults::finishedRows();
        QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
        QTRY_COMPARE(Faults::requestCount(510), 1);
        // Given up or refused, the task waits as paused and the window says why.
        QTRY_COMPARE_WITH_TIMEOUT(state(), int(DownloadTaskList::State::Paused), 10000);
        QVERIFY2(downloads->noticeText().contains(message), qPrintable(downloads->noticeText()));
        QCOMPARE(downloads->tasks().at(0).progress, 0);
        QCOMPARE(finished.size(), 0);
        // The next start downloads it whole, listed once.
        QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(Faults::finishedRows(), rowsBefore + 1);
        QVERIFY(downloads->tasks().isEmpty());
    }
    QCOMPARE(m_boxes->titles, QStringList());
    QVERIFY2(m_stalls->longestMs() < kStallBoundMs, qPrintable(QString::number(m_stalls->longestMs())));
    m_figures << QStringLiteral("%1 %2: said \"%3\", next works (stall %4 ms)")
                     .arg(code)
                     .arg(delayMs < 0 ? "silent" : "refused")
                     .arg(message)
                     .arg(m_stalls->longestMs());
    showMonitor();
}

void SilentDevicesTest::deviceDropsMidPlaybackAndDownload()
{
    MainWindow *window = m_session->mainWindow();
    window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile)->pictureButton()->click();
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    QVERIFY(frame);
    QTRY_VERIFY(frame->isVisible());
    PlaybackWidget *page = frame->playbackWidget();
    DeviceVideoWidget *panel = page->deviceSearch();
    QTRY_VERIFY(treeShowsModelChannels(panel->orgTree()));
    tickChannels(panel->orgTree());

    // Yesterday lies wholly inside the recorder's week of recordings.
    const QDate yesterday = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000).date().addDays(-1);
    const QDateTime begin(yesterday, QTime(10, 0));
    panel->beginEdit()->setDateTime(begin);
    panel->endEdit()->setDateTime(begin.addSecs(2 * 3600));
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching() && page->wndRecordCount(1) > 0, 15000);
    ChannelWindowWidget *bars = page->timeLine()->rows()->segmentArea();
    const QDateTime aimed = begin.addSecs(3600);
    QTRY_VERIFY(page->timeLine()->hasRecordAt(1, aimed));
    const QPoint onBar(int(bars->xOfTime(aimed)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2);
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, onBar);
    const int handle = page->monitor()->wndHwnd(1);
    QTRY_VERIFY_WITH_TIMEOUT(playsBack(handle), 10000);

    // An hour of channel 1 downloads for some seconds.
    VideoDownloadWidget *downloads = panel->downloadWidget();
    TaskDownInfo task;
    task.deviceId = QStringLiteral("1");
    task.channel = 1;
    task.start = begin;
    task.end = begin.addSecs(3600);
    task.filePath = DownloadFolder::current();
    downloads->newDownloadTask(task);
    QTest::mouseClick(panel->downButton(), Qt::LeftButton);
    QTRY_VERIFY(downloads->isVisible());
    QSignalSpy finished(downloads, &VideoDownloadWidget::onSignalFinishedTask);
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(downloads->tasks().at(0).progress > 5, 15000);
    const QString file = DownloadFolder::current() + QLatin1Char('/')
                         + DownloadTaskList::baseName(downloads->tasks().at(0).task) + QLatin1String(".dav");

    // The recorder goes away.
    const qint64 openStall = m_stalls->longestMs();
    m_stalls->reset();
    QVERIFY(VellixSim_setOnline("192.168.1.10", 8000, 0) >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) != 1, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!playsBack(handle), 10000);
    QTRY_VERIFY(!page->monitor()->singleScreen(1)->isPlayback());
    QVERIFY(!page->isSearching());
    QTRY_VERIFY(downloads->tasks().at(0).state != DownloadTaskList::State::Running);
    QVERIFY(downloads->tasks().at(0).state != DownloadTaskList::State::Finished);
    QVERIFY(downloads->tasks().at(0).progress < 100);
    QCOMPARE(finished.size(), 0);
    QCOMPARE(Faults::finishedRows(), 0);
    QCOMPARE(downloads->finishedWidget()->rowCount(), 0);
    QVERIFY(!downloads->noticeText().isEmpty());
    const qint64 dropStall = m_stalls->longestMs();
    QVERIFY2(dropStall < kStallBoundMs, qPrintable(QString::number(dropStall)));

    // The window's search went with the device.
    QTRY_COMPARE(page->wndRecordCount(1), 0);

    // Back again: searched anew the window plays, and the download completes,
    // listed once.
    QVERIFY(VellixSim_setOnline("192.168.1.10", 8000, 1) >= 0);
    QTRY_VERIFY_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1) == 1, 20000);
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching() && page->wndRecordCount(1) > 0, 15000);
    QTRY_VERIFY(page->timeLine()->hasRecordAt(1, aimed));
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, onBar);
    QTRY_VERIFY_WITH_TIMEOUT(playsBack(handle), 10000);
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 40000);
    QCOMPARE(Faults::finishedRows(), 1);
    QTRY_COMPARE(downloads->finishedWidget()->rowCount(), 1);
    QCOMPARE(QFileInfo(file).size(), 256 + 1024 * (task.start.secsTo(task.end) + 1) + 16);
    QCOMPARE(m_boxes->titles, QStringList());
    m_figures << QStringLiteral("device dropped mid-playback and mid-download: windows closed, task waits "
                                "unfinished (no row), both work once back (stall opening the page and starting %1 ms, "
                                "at the drop %2 ms)")
                     .arg(openStall)
                     .arg(dropStall);
}

QTEST_MAIN(SilentDevicesTest)
#include "tst_silent_devices.moc"
