// The client as main runs it, with the simulated recorder in real time: the
// operator opens Playback from its home tile, ticks two channels, searches
// across midnight and within a day, double-clicks a recording bar and sees both
// windows play it, cuts a span with the Cut button and its handles into a
// download started from the download window, and sets a mark through the mark
// menu that the next search reads back; a search cancelled while a busy
// channel answers leaves the next search of its recorder only its own answer;
// a recorder that pauses in an answer, or loses its end, still has its records shown;
// after a Cancel or a lost connection, the next searches of a channel on its
// first recorded day, another day or another type end with their own records
// and their true word, on a recorder that honours the stop and on one that
// ignores it.

#include "app_fixture.h"
#include "SimulatorSocket.h"

#include "RecordedDay.h"
#include "TestDataFolder.h"

#include "app/ClientSession.h"
#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "core/TreeItemKey.h"
#include "db/SourceDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "playback/ChannelWindowWidget.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/DownloadTaskList.h"
#include "playback/OperatorToolwidget.h"
#include "playback/PlaybackWidget.h"
#include "playback/QueryRecordWidget.h"
#include "playback/RowGeometry.h"
#include "playback/SearchBusyOverlay.h"
#include "playback/VideoDownloadWidget.h"
#include "playback/WindowLogInfoWidget.h"
#include "playback/YKTimeLineWidget.h"
#include "shell/ContentWidget.h"
#include "shell/HomeWidget.h"
#include "shell/MainWindow.h"
#include "shell/SkinButtonWidget.h"
#include "shell/TitleWidget.h"
#include "shell/ToolButton.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "widgets/GroupPosTree.h"
#include "widgets/PushButton.h"
#include "widgets/WidgetSetup.h"

#include "VellixSim.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QSignalSpy>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

namespace {

bool playsBack(int handle)
{
    VellixSimWindowInfo info;
    return VellixSim_windowInfo(handle, &info) == 1 && info.kind == VELLIX_SIM_WINDOW_PLAYBACK;
}

qint64 framesOf(int handle)
{
    VellixSimWindowInfo info;
    return VellixSim_windowInfo(handle, &info) == 1 ? qint64(info.frames) : 0;
}

int tickChannels(GroupPosTree *tree)
{
    int ticked = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->type() == GroupPosTree::ChannelItem) {
            (*it)->setCheckState(0, Qt::Checked);
            ++ticked;
        }
    }
    return ticked;
}

} // namespace

namespace {

// One recorder with cameras in the group "Gate" (its first `cameras`
// inputs), named by channelNames with the channel's number.
bool storePlaybackGateSite(const QString &channelNames = QStringLiteral("camera %1"), int cameras = 2)
{
    GROUP gate;
    gate.groupId = 7;
    gate.name = QStringLiteral("Gate");
    // The recorder's four inputs, as its login reported them.
    DEVICE recorder = addedDevice(1, QStringLiteral("NVR"), QStringLiteral("192.168.1.10"));
    recorder.vedioInNum = 4;
    return storeSite({{recorder},
                      {gate},
                      deviceChannels(1, cameras, 100, channelNames, gate.groupId)});
}

// The channel item of the tree shown under that name.
QTreeWidgetItem *playbackChannelItem(QTreeWidget *tree, const QString &name)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->type() == GroupPosTree::ChannelItem && (*it)->text(0) == name)
            return *it;
    }
    return nullptr;
}

// The record answers the client was handed, with the simulator's time they
// came at: the channel (counted from 0) and whether it ended a search.
class PlaybackRecordAnswers : public QObject
{
public:
    struct Answer
    {
        qint64 atMs;
        int channel;
        bool end;
    };

    PlaybackRecordAnswers()
    {
        connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, [this](void *data) {
            const auto *notice = static_cast<const DEVICENOTICE *>(data);
            if (notice->subType == 1010)
                answers.append({qint64(VellixSim_now()), notice->channel, notice->count <= 0});
        });
    }

    QList<Answer> answers;
};

// When each record answer reached the client, on a monotonic clock, and when
// a search the operator started ended with its word.
class AnswerTimes : public QObject
{
public:
    AnswerTimes()
    {
        m_clock.start();
        connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, [this](void *data) {
            if (static_cast<const DEVICENOTICE *>(data)->subType == 1010)
                m_lastAnswerNs = m_clock.nsecsElapsed();
        });
    }

    // Clicks Search and waits until the busy box has gone: the time from the
    // recorder's last answer since the click to the end's word, -1 when the
    // search did not end in timeoutMs or the recorder sent nothing.
    double searchUntilWord(PlaybackWidget *page, int timeoutMs)
    {
        m_lastAnswerNs = -1;
        QTest::mouseClick(page->deviceSearch()->searchButton(), Qt::LeftButton);
        QElapsedTimer waited;
        waited.start();
        while (page->isSearching() || page->busyOverlay()->isVisible()) {
            if (waited.hasExpired(timeoutMs))
                return -1;
            QTest::qWait(1);
        }
        const qint64 wordNs = m_clock.nsecsElapsed();
        return m_lastAnswerNs < 0 ? -1 : (wordNs - m_lastAnswerNs) / 1e6;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_lastAnswerNs = -1;
};

} // namespace

class PlaybackEndToEndTest : public QObject
{
    Q_OBJECT

private slots:
    void searchedChannelsPlayFromAPickedTime();
    void cutModeEndsWhenTheAreaCloses();
    void cancelledSearchLeavesTheNextSearchItsOwnAnswer_data();
    void cancelledSearchLeavesTheNextSearchItsOwnAnswer();
    void pausedAnswerIsWaitedForAndALostEndGivenUp();
    void searchesAfterACancelOrALostConnectionEndWhole_data();
    void searchesAfterACancelOrALostConnectionEndWhole();
};

void PlaybackEndToEndTest::searchedChannelsPlayFromAPickedTime()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storePlaybackGateSite());

    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("playback-end-to-end"));
    QVERIFY(window);

    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile);
    QVERIFY(tile->isEnabled());
    tile->pictureButton()->click();
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    QVERIFY(frame);
    QTRY_VERIFY(frame->isVisible());
    QCOMPARE(window->stackedPages()->currentWidget(), frame);
    PlaybackWidget *page = frame->playbackWidget();

    // The recorder keeps a week of continuous recordings; yesterday lies wholly
    // inside it whatever the hour the test runs at.
    DeviceVideoWidget *panel = page->deviceSearch();
    QTRY_VERIFY(treeShowsModelChannels(panel->orgTree()));
    QTRY_COMPARE(tickChannels(panel->orgTree()), 2);
    const QDate today = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000).date();
    const QDate yesterday = today.addDays(-1);

    // A search across midnight shows its first day, the later day a page away.
    const QDateTime lateEvening(yesterday.addDays(-1), QTime(23, 0));
    const QDateTime afterMidnight(yesterday, QTime(0, 30));
    panel->beginEdit()->setDateTime(lateEvening);
    panel->endEdit()->setDateTime(lateEvening.addSecs(2 * 3600));
    panel->searchButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching() && page->wndRecordCount(1) > 0, 10000);
    // The rows fill a moment after the last answer.
    QTRY_VERIFY(page->timeLine()->hasRecordAt(1, lateEvening.addSecs(1800)));
    QCOMPARE(page->timeLine()->currentDate(), lateEvening.date());
    QVERIFY(!page->timeLine()->hasRecordAt(1, afterMidnight));
    QTest::mouseClick(page->timeLine()->toolBar()->nextDayButton(), Qt::LeftButton);
    QCOMPARE(page->timeLine()->currentDate(), yesterday);
    QTRY_VERIFY(page->timeLine()->hasRecordAt(1, afterMidnight));

    // Two channels ticked in the organisation tree, searched over two hours of one day.
    const QDateTime begin(yesterday, QTime(10, 0));
    panel->beginEdit()->setDateTime(begin);
    panel->endEdit()->setDateTime(begin.addSecs(2 * 3600));
    panel->searchButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(page->wndRecordCount(1) > 0 && page->wndRecordCount(2) > 0, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching(), 10000);
    QCOMPARE(page->timeLine()->currentDate(), yesterday);

    // A double click on window 1's bar starts both windows at that time.
    ChannelWindowWidget *bars = page->timeLine()->rows()->segmentArea();
    const QDateTime aimed = begin.addSecs(3600);
    QTRY_VERIFY(page->timeLine()->hasRecordAt(1, aimed));
    const QPoint onBar(int(bars->xOfTime(aimed)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2);
    const QDateTime picked(yesterday, bars->timeAtX(onBar.x()).time());
    QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, onBar);
    for (int wnd = 1; wnd <= 2; ++wnd) {
        const int handle = page->monitor()->wndHwnd(wnd);
        QTRY_VERIFY_WITH_TIMEOUT(playsBack(handle), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(framesOf(handle) > 3, 10000);
        VellixSimWindowInfo info;
        VellixSim_windowInfo(handle, &info);
        QVERIFY2(info.position >= picked.toSecsSinceEpoch() && info.position < picked.toSecsSinceEpoch() + 60,
                 qPrintable(QDateTime::fromSecsSinceEpoch(info.position).toString()));
    }

    // The Cut button shows the handles at the play line; the end handle is
    // dragged a few pixels on and the second Cut makes the span a download.
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(page->isCutMode());
    QVERIFY(bars->isCutShown());
    const QPoint endHandle = bars->cutEndPoint().toPoint();
    const QPoint dragTo(int(bars->cutStartPoint().x()) + 4, endHandle.y());
    QTest::mousePress(bars, Qt::LeftButton, Qt::NoModifier, endHandle);
    QMouseEvent drag(QEvent::MouseMove, dragTo, bars->mapToGlobal(dragTo), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bars, &drag);
    QTest::mouseRelease(bars, Qt::LeftButton, Qt::NoModifier, dragTo);
    VideoDownloadWidget *downloads = panel->downloadWidget();
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(!page->isCutMode());
    QCOMPARE(downloads->tasks().count(), 1);
    const TaskDownInfo task = downloads->tasks().entries().first().task;
    QCOMPARE(task.channel, 1);
    QCOMPARE(task.start.date(), yesterday);
    QVERIFY(task.start < task.end);
    QVERIFY2(task.start >= begin && task.end <= begin.addSecs(2 * 3600), qPrintable(task.start.toString()));

    // The task waits for the operator, who opens the download window and starts it.
    QTest::mouseClick(panel->downButton(), Qt::LeftButton);
    QTRY_VERIFY(downloads->isVisible());
    QAbstractItemModel *rows = downloads->detailWidget()->table()->model();
    QCOMPARE(rows->index(0, 2).data(DownloadTaskModel::StateTextRole).toString(),
             QStringLiteral("Waiting: press start"));
    QSignalSpy finished(downloads, &VideoDownloadWidget::onSignalFinishedTask);
    QTest::mouseClick(downloads->detailWidget()->startAllButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 30000);
    QTRY_COMPARE(downloads->detailWidget()->overallBarValue(), 100);
    const QString file =
        DownloadFolder::current() + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
    // Header, one record per second of the span (both ends included) and trailer.
    const qint64 seconds = task.start.secsTo(task.end) + 1;
    QCOMPARE(QFileInfo(file).size(), 256 + 1024 * seconds + 16);
    QTest::mouseClick(panel->downButton(), Qt::LeftButton);
    QTRY_VERIFY(!downloads->isVisible());

    // A mark set on window 2's bar through the mark menu is stored and comes
    // back with the next search.
    QTest::mouseClick(page->timeLine()->toolBar()->markButton(), Qt::LeftButton);
    QVERIFY(page->timeLine()->markMode());
    const QPoint onSecondBar(onBar.x(), RowGeometry::rowTop(1) + RowGeometry::kRowPitch / 2);
    const QDateTime marked(yesterday, bars->timeAtX(onSecondBar.x()).time());
    QTest::mouseClick(bars, Qt::LeftButton, Qt::NoModifier, onSecondBar);
    QTest::mouseClick(bars, Qt::RightButton, Qt::NoModifier, onSecondBar);
    QMenu *menu = bars->markMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction *add = menu->actions().first();
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(add).center());
    QTRY_VERIFY(bars->marks().value(2).contains(marked));
    QSignalSpy marks(page, &PlaybackWidget::signalRefreshMarkInfo);
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    QTRY_VERIFY(!marks.isEmpty());
    bool reloaded = false;
    for (const QList<QVariant> &arguments : marks) {
        if (arguments.at(0).toInt() == 2)
            reloaded = arguments.at(1).value<QList<QDateTime>>().contains(marked);
    }
    QVERIFY(reloaded);
    QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching(), 10000);

    // Closing the area stops both and resets the page.
    window->closePlayBack_widget();
    QCOMPARE(page->wndRecordCount(1), 0);

    CCommon::Instance()->setTeardownPause([](int) {});
    session.tearDown();
    QVERIFY(!CCommon::hasInstance());
    SqlNlogDatabase::release();
    GlobalDataCenter::release();
}

void PlaybackEndToEndTest::cutModeEndsWhenTheAreaCloses()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    QVERIFY(storePlaybackGateSite());

    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("playback-cut-close"));
    QVERIFY(window);
    SkinButtonWidget *tile = window->homePage()->dashboard()->businessTile(ContentWidget::PlaybackTile);
    auto *frame = qobject_cast<QueryRecordWidget *>(window->workArea(TitleWidget::PlayBack).widget);
    QVERIFY(frame);
    PlaybackWidget *page = frame->playbackWidget();
    DeviceVideoWidget *panel = page->deviceSearch();
    ChannelWindowWidget *bars = page->timeLine()->rows()->segmentArea();
    const QDate yesterday = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000).date().addDays(-1);
    const QDateTime begin(yesterday, QTime(10, 0));
    const QDateTime aimed = begin.addSecs(3600);

    // Opens Playback from its tile, searches both channels over two hours of
    // yesterday and double-clicks window 1's bar.
    const auto searchAndPick = [&] {
        tile->pictureButton()->click();
        QTRY_VERIFY(frame->isVisible());
        QTRY_VERIFY(treeShowsModelChannels(panel->orgTree()));
        QTRY_COMPARE(tickChannels(panel->orgTree()), 2);
        panel->beginEdit()->setDateTime(begin);
        panel->endEdit()->setDateTime(begin.addSecs(2 * 3600));
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(page->wndRecordCount(1) > 0 && page->wndRecordCount(2) > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isSearching(), 10000);
        QTRY_VERIFY(page->timeLine()->hasRecordAt(1, aimed) && page->timeLine()->hasRecordAt(2, aimed));
        const QPoint onBar(int(bars->xOfTime(aimed)) + 1, RowGeometry::rowTop(0) + RowGeometry::kRowPitch / 2);
        QTest::mouseDClick(bars, Qt::LeftButton, Qt::NoModifier, onBar);
    };
    searchAndPick();
    QTRY_VERIFY_WITH_TIMEOUT(playsBack(page->monitor()->wndHwnd(1)), 10000);
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(page->isCutMode());
    QVERIFY(bars->isCutShown());

    // The operator closes Playback with its close mark in the title bar.
    QPushButton *close = window->titleBar()->navigationButton(TitleWidget::PlayBack)->closeButton();
    QVERIFY(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(!frame->isVisible());
    QVERIFY(!page->isCutMode());
    QVERIFY(!bars->isCutShown());

    // Opened and searched again, a double click plays both windows ...
    searchAndPick();
    for (int wnd = 1; wnd <= 2; ++wnd)
        QTRY_VERIFY_WITH_TIMEOUT(playsBack(page->monitor()->wndHwnd(wnd)), 10000);
    QVERIFY(!bars->isCutShown());
    // ... and the next Cut starts cutting instead of adding a download.
    QTest::mouseClick(panel->cutButton(), Qt::LeftButton);
    QVERIFY(page->isCutMode());
    QVERIFY(bars->isCutShown());
    QVERIFY(panel->downloadWidget()->tasks().isEmpty());

    tearDownSession(session);
    QVERIFY(!CCommon::hasInstance());
    releaseStores();
}

void PlaybackEndToEndTest::cancelledSearchLeavesTheNextSearchItsOwnAnswer_data()
{
    QTest::addColumn<bool>("honoursStop");
    QTest::addColumn<bool>("orderShown");
    QTest::addColumn<bool>("mixing");
    QTest::newRow("recorder answers on, after searches answered in order") << false << true << false;
    QTest::newRow("recorder stops, after searches answered in order") << true << true << false;
    QTest::newRow("recorder answers on, first search") << false << false << false;
    QTest::newRow("recorder mixing its channels after searches answered in order, told through its socket")
        << false << true << true;
}

// Two channels of one recorder searched, the search cancelled while the busy
// one answers. Then the other alone searched for motion over the same span,
// which it has none of: it goes out at once behind an order marker, and the
// window says it found nothing, whatever the recorder still sent of the
// cancelled answers (or, at its give-up, shortened here, that its end can't
// be told from theirs, where the answers can't tell). Then the
// busy channel searched again, cancelled, and searched for the next day: that
// search goes out at once and its window holds that day's records, and none of
// the cancelled answer's.
void PlaybackEndToEndTest::cancelledSearchLeavesTheNextSearchItsOwnAnswer()
{
    QFETCH(bool, honoursStop);
    QFETCH(bool, orderShown);
    QFETCH(bool, mixing);
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    // NVR-1 holds a record every four seconds from midnight to 02:40 of the
    // next day, NVR-2 two hours (01:00-03:00) of the first day; none of them
    // motion.
    const QDate day = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000).date().addDays(-3);
    constexpr int kNextDayRecords = 2400;
    const QJsonObject recording = recordedDay(day, {{1, 21600 + kNextDayRecords}}, 2, {{QTime(1, 0), QTime(3, 0)}});
    QVERIFY(configureSimulatedSite(7, {{"192.168.1.10", "SIM-NVR-0001", 4, false, 1, {{"recording", recording}}}}));
    QVERIFY(storePlaybackGateSite(QStringLiteral("NVR-%1")));

    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("playback-cancelled-search"));
    QVERIFY(window);
    // Set on the running simulator: ending the last session reset it.
    VellixSim_honourSearchStop(honoursStop ? 1 : 0);
    PlaybackWidget *page = openPlaybackPage(window);
    QVERIFY(page);
    page->setSearchGiveUpSeconds(5);
    DeviceVideoWidget *panel = page->deviceSearch();
    QTRY_VERIFY(playbackChannelItem(panel->orgTree(), QStringLiteral("NVR-1")));
    QTreeWidgetItem *busy = playbackChannelItem(panel->orgTree(), QStringLiteral("NVR-1"));
    QTreeWidgetItem *spanned = playbackChannelItem(panel->orgTree(), QStringLiteral("NVR-2"));
    QVERIFY(spanned);
    clickCheckBox(panel->orgTree(), busy);
    clickCheckBox(panel->orgTree(), spanned);
    QCOMPARE(busy->checkState(0), Qt::Checked);
    QCOMPARE(spanned->checkState(0), Qt::Checked);
    if (orderShown) {
        // Both searched over half an hour, three times: NVR-1 answers its
        // some 450 records whole, then NVR-2.
        panel->beginEdit()->setDateTime(QDateTime(day, QTime(1, 0)));
        panel->endEdit()->setDateTime(QDateTime(day, QTime(1, 30)));
        for (int shown = 0; shown < 3; ++shown) {
            QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(!page->busyOverlay()->isVisible(), 10000);
            QVERIFY(page->wndRecordCount(1) > 2 * 64);
        }
    }
    if (mixing) {
        const QJsonObject mixed = simulatorSocketCommand(
            {{"cmd", "interleaveSearches"}, {"address", "192.168.1.10"}, {"port", 8000}, {"on", true}});
        QVERIFY2(mixed == (QJsonObject{{"ok", true}}), QJsonDocument(mixed).toJson().constData());
    }
    const QDateTime begin(day, QTime(0, 0));
    const QDateTime end(day, QTime(12, 0));
    panel->beginEdit()->setDateTime(begin);
    panel->endEdit()->setDateTime(end);
    QCOMPARE(panel->recordTypeList()->currentText(), QStringLiteral("all"));
    PlaybackRecordAnswers answers;
    VellixSim_clearLog();
    SingleScreen *first = page->monitor()->singleScreen(1);
    const auto searchAndCancel = [&] {
        answers.answers.clear();
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        // Cancelled once NVR-1's answer has begun to come.
        QTRY_VERIFY_WITH_TIMEOUT(!answers.answers.isEmpty(), 10000);
        QTest::mouseClick(page->busyOverlay()->cancelButton(), Qt::LeftButton);
        QVERIFY(!page->busyOverlay()->isVisible());
    };
    searchAndCancel();
    QCOMPARE(simulatorRequests(501).size(), 2);
    QCOMPARE(simulatorRequests(502).size(), 2);

    // NVR-2 alone, motion only, over the cancelled span.
    clickCheckBox(panel->orgTree(), busy);
    QCOMPARE(busy->checkState(0), Qt::Unchecked);
    QTest::keyClicks(panel->recordTypeList(), QStringLiteral("motion"));
    QCOMPARE(panel->recordTypeList()->currentText(), QStringLiteral("motion detect"));
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    QVERIFY(page->busyOverlay()->isVisible());
    // Out at once, behind an order marker unless NVR-2's short answer had
    // already ended.
    const bool marked = simulatorRequests(501).size() == 4;
    QVERIFY(marked || simulatorRequests(501).size() == 3);
    QVERIFY(marked || !honoursStop);
    QTRY_VERIFY_WITH_TIMEOUT(!page->busyOverlay()->isVisible(), 20000);
    QTRY_VERIFY(first->noticeLabel()->isVisible());
    // NVR-2 recorded nothing outside the cancelled span, so the marker's
    // answer is an end alone. Where the recorder dropped the cancelled
    // answer, the two ends that come can't be told from the cancelled one's
    // end and the marker's (the search's own may still come): the window
    // says so at the give-up. Where the cancelled answer's end was already
    // on its way, or the recorder answers on, the third end is the search's
    // own.
    const bool told = page->records().binding(1).searchDone;
    QVERIFY(told || (marked && honoursStop));
    QCOMPARE(first->noticeLabel()->text(),
             told ? QStringLiteral("No record found!")
                  : QStringLiteral("The device's answer could not be told from an earlier search's: "
                                   "what is shown may be incomplete!"));
    QCOMPARE(page->wndRecordCount(1), 0);
    QVERIFY(!page->timeLine()->hasRecordAt(1, QDateTime(day, QTime(2, 0))));
    const QList<QJsonObject> searches = simulatorRequests(501);
    QCOMPARE(searches.size(), marked ? 4 : 3);
    // The marker asks what the cancelled search asked, on the same channel.
    for (const QJsonObject &search : searches.mid(2))
        QCOMPARE(search.value("p2").toInt(), 1);
    QCOMPARE(searches.last().value("p1").toInt() >> 16, 2);
    // Every query released once, after its end or at Cancel.
    QTRY_COMPARE(simulatorRequests(502).size(), 3);

    // Both again, all types, once NVR-1's cancelled answer is over (a
    // recorder that mixes its channels may still send it), cancelled; then
    // NVR-1 alone for the next day.
    QTRY_VERIFY_WITH_TIMEOUT(!page->records().needsTime(), 20000);
    clickCheckBox(panel->orgTree(), busy);
    panel->recordTypeList()->setCurrentIndex(panel->recordTypeList()->findText(QStringLiteral("all")));
    QCOMPARE(panel->recordTypeList()->currentText(), QStringLiteral("all"));
    searchAndCancel();
    const int asked = searches.size() + 2;
    QCOMPARE(simulatorRequests(501).size(), asked);
    clickCheckBox(panel->orgTree(), spanned);
    QCOMPARE(spanned->checkState(0), Qt::Unchecked);
    const QDateTime nextBegin(day.addDays(1), QTime(0, 0));
    const QDateTime nextEnd(day.addDays(1), QTime(23, 59, 59));
    panel->beginEdit()->setDateTime(nextBegin);
    panel->endEdit()->setDateTime(nextEnd);
    QElapsedTimer sinceTheClick;
    sinceTheClick.start();
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    // Out at once, with no marker: its records are told from the cancelled
    // answer's by their times.
    QCOMPARE(simulatorRequests(501).size(), asked + 1);
    // What the operator waits on the real clock, for the record (not a bound).
    QTRY_VERIFY_WITH_TIMEOUT(page->wndRecordCount(1) > 0, 20000);
    qInfo("first records of the next day shown %lld ms after the click", sinceTheClick.elapsed());
    QTRY_VERIFY_WITH_TIMEOUT(!page->busyOverlay()->isVisible(), 20000);
    QCOMPARE(page->wndRecordCount(1), kNextDayRecords);
    QVERIFY(page->records().recordsOfDay(1, day).isEmpty());
    QCOMPARE(page->records().recordsOfDay(1, day.addDays(1)).size(), kNextDayRecords);
    QTRY_VERIFY(page->timeLine()->hasRecordAt(1, QDateTime(day.addDays(1), QTime(1, 0, 1))));
    QVERIFY(!first->noticeLabel()->isVisible());
    QTRY_COMPARE(simulatorRequests(502).size(), 6);

    VellixSim_honourSearchStop(0);
    tearDownSession(session);
    QVERIFY(!CCommon::hasInstance());
    releaseStores();
}

// One channel searched twice, the recorder shaped through the simulator's
// control socket: it pauses after the first batch of the first answer and
// loses the end of the second. The paused answer is waited for and shown
// whole; the one without its end shows what came, and the busy panel stays
// until its give-up (shortened here), which releases it. One channel, so no
// order between channels is relied on.
void PlaybackEndToEndTest::pausedAnswerIsWaitedForAndALostEndGivenUp()
{
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    // NVR-1 holds 200 records from midnight on (0:00-0:13:18): four batches.
    const QDate day = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000).date().addDays(-3);
    const QJsonObject recording = recordedDay(day, {{1, 200}});
    QVERIFY(configureSimulatedSite(7, {{"192.168.1.10", "SIM-NVR-0001", 4, false, 1, {{"recording", recording}}}}));
    QVERIFY(storePlaybackGateSite(QStringLiteral("NVR-%1")));

    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("playback-paused-search"));
    QVERIFY(window);
    PlaybackWidget *page = openPlaybackPage(window);
    QVERIFY(page);
    constexpr int kGiveUpSeconds = 8;
    constexpr qint64 kPauseMs = 2000;
    page->setSearchGiveUpSeconds(kGiveUpSeconds);
    DeviceVideoWidget *panel = page->deviceSearch();
    QTRY_VERIFY(playbackChannelItem(panel->orgTree(), QStringLiteral("NVR-1")));
    clickCheckBox(panel->orgTree(), playbackChannelItem(panel->orgTree(), QStringLiteral("NVR-1")));
    panel->beginEdit()->setDateTime(QDateTime(day, QTime(0, 0)));
    panel->endEdit()->setDateTime(QDateTime(day, QTime(23, 59, 59)));
    SingleScreen *first = page->monitor()->singleScreen(1);
    PlaybackRecordAnswers answers;
    VellixSim_clearLog();

    // The recorder pauses after its first batch.
    const QJsonObject paused =
        simulatorSocketCommand({{"cmd", "shapeSearches"}, {"pauseAfterBatch", 0}, {"pauseMs", int(kPauseMs)}, {"times", 1}});
    QVERIFY2(paused == (QJsonObject{{"ok", true}}), QJsonDocument(paused).toJson().constData());
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    QVERIFY(page->busyOverlay()->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!page->busyOverlay()->isVisible(), 20000);
    // Ended by its own end, after the pause, every record shown.
    QCOMPARE(answers.answers.size(), 5);
    QVERIFY(answers.answers.last().end);
    const QList<QJsonObject> pausedSearch = simulatorRequests(501);
    QCOMPARE(pausedSearch.size(), 1);
    QCOMPARE(pausedSearch.first().value("p2").toInt(), 0);
    const qint64 pausedSentAt = qint64(pausedSearch.first().value("time").toDouble());
    QVERIFY(answers.answers.last().atMs >= pausedSentAt + kPauseMs);
    QCOMPARE(page->wndRecordCount(1), 200);
    QTRY_VERIFY(page->timeLine()->hasRecordAt(1, QDateTime(day, QTime(0, 6))));
    QVERIFY(!page->timeLine()->hasRecordAt(1, QDateTime(day, QTime(1, 0))));
    QVERIFY(!first->noticeLabel()->isVisible());
    // Released once, after its end.
    QTRY_COMPARE(simulatorRequests(502).size(), 1);
    QCOMPARE(simulatorRequests(502).first().value("p1").toInt(), 0);

    // The same search; the recorder sends every batch and loses the end.
    answers.answers.clear();
    const QJsonObject endLost = simulatorSocketCommand({{"cmd", "shapeSearches"}, {"loseEnd", true}, {"times", 1}});
    QVERIFY2(endLost == (QJsonObject{{"ok", true}}), QJsonDocument(endLost).toJson().constData());
    QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(answers.answers.size(), 4, 10000);
    // Every record came, yet the search waits for its end.
    QVERIFY(page->busyOverlay()->isVisible());
    QCOMPARE(page->busyOverlay()->text(), QStringLiteral("Searching..."));
    QCOMPARE(simulatorRequests(502).size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(!page->busyOverlay()->isVisible(), 30000);
    QCOMPARE(answers.answers.size(), 4);
    QVERIFY(!answers.answers.last().end);
    // Given up: what came stays shown, said to be a part of the answer, not
    // "did not answer", and the recorder is told to stop.
    QCOMPARE(page->wndRecordCount(1), 200);
    QTRY_VERIFY(page->timeLine()->hasRecordAt(1, QDateTime(day, QTime(0, 6))));
    QVERIFY(first->noticeLabel()->isVisible());
    QCOMPARE(first->noticeLabel()->text(),
             QStringLiteral("Incomplete: the search ended before the device's whole answer!"));
    const QList<QJsonObject> searches = simulatorRequests(501);
    QCOMPARE(searches.size(), 2);
    QCOMPARE(searches.last().value("p2").toInt(), 0);
    const QList<QJsonObject> releases = simulatorRequests(502);
    QCOMPARE(releases.size(), 2);
    QCOMPARE(releases.last().value("p1").toInt(), 0);
    // Its give-up counts from its last answer, which came after the request.
    const qint64 waited = qint64(releases.last().value("time").toDouble()) - qint64(searches.last().value("time").toDouble());
    QVERIFY2(waited >= kGiveUpSeconds * 1000, qPrintable(QString::number(waited)));

    tearDownSession(session);
    QVERIFY(!CCommon::hasInstance());
    releaseStores();
}

void PlaybackEndToEndTest::searchesAfterACancelOrALostConnectionEndWhole_data()
{
    QTest::addColumn<QString>("road");
    QTest::addColumn<bool>("honoursStop");
    for (const char *road : {"stalled answer cancelled on the first day", "search lost with its connection",
                             "unbegun answer cancelled on the first day"}) {
        for (const bool honoursStop : {true, false})
            QTest::addRow("%s, %s", road, honoursStop ? "recorder stops" : "recorder answers on")
                << QString::fromLatin1(road) << honoursStop;
    }
}

// NVR-3 records every hour from midnight two days ago on, and no motion; the
// search give-up keeps its minute, so a search that waited for one would not
// end here. Three roads:
// - the first day searched "All", one record a batch, the answer stalled after
//   its first; Cancel after 2 s; then "Motion detect" of that day ("No record
//   found!" is true), then "All" of it: every record, no word;
// - "All" of yesterday, which the recorder never answers, lost with its
//   connection; the client logs in again; then "All" of the first day and
//   "Motion detect" of yesterday;
// - the first day searched "All", Cancel before the answer began; then
//   "Motion detect" of that day.
// Each search after ends with its own records and its true word as soon as
// the recorder has answered (its order markers' answers counted); the time
// from the last answer to the word is printed.
void PlaybackEndToEndTest::searchesAfterACancelOrALostConnectionEndWhole()
{
    QFETCH(QString, road);
    QFETCH(bool, honoursStop);
    TestDataFolder folder;
    seedDataFolder();
    QVERIFY(configureSimulatedNvr());
    const QJsonObject recording{{"days", 3}, {"continuous", true}, {"chunkMinutes", 60}};
    QVERIFY(configureSimulatedSite(7, {{"192.168.1.10", "SIM-NVR-0001", 4, false, 1, {{"recording", recording}}}}));
    QVERIFY(storePlaybackGateSite(QStringLiteral("NVR-%1"), 4));
    const QDate today = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000).date();
    const QDate firstDay = today.addDays(-2);
    const QDate yesterday = today.addDays(-1);

    ClientSession session;
    MainWindow *window = openWithDeviceOnline(session, uniqueInstanceKey("playback-search-roads"));
    QVERIFY(window);
    // Set on the running simulator: ending the last session reset it.
    QCOMPARE(VellixSim_honourSearchStopOf("192.168.1.10", 8000, honoursStop ? 1 : 0), 0);
    PlaybackWidget *page = openPlaybackPage(window);
    QVERIFY(page);
    DeviceVideoWidget *panel = page->deviceSearch();
    QTRY_VERIFY(playbackChannelItem(panel->orgTree(), QStringLiteral("NVR-3")));
    clickCheckBox(panel->orgTree(), playbackChannelItem(panel->orgTree(), QStringLiteral("NVR-3")));
    SingleScreen *first = page->monitor()->singleScreen(1);
    const auto word = [first] { return first->noticeLabel()->isVisible() ? first->noticeLabel()->text() : QString(); };
    const auto searchOf = [panel](const QDate &day, const char *type) {
        panel->beginEdit()->setDateTime(QDateTime(day, QTime(0, 0)));
        panel->endEdit()->setDateTime(QDateTime(day, QTime(23, 59, 59)));
        panel->recordTypeList()->setCurrentIndex(panel->recordTypeList()->findText(QString::fromLatin1(type)));
    };
    AnswerTimes times;
    // A search after the road: its records, its word; the recorder's whole
    // answer is in before it ends, so nothing that still comes changes them.
    // Its checks fail the case; the case returns when one did.
    const auto endsWhole = [&](const QDate &day, const char *type, int records, const QString &trueWord) {
        searchOf(day, type);
        QCOMPARE(panel->recordTypeList()->currentText(), QString::fromLatin1(type));
        const double lastAnswerToWordMs = times.searchUntilWord(page, 30000);
        QVERIFY2(lastAnswerToWordMs >= 0, "the search did not end at the recorder's pace");
        qInfo("%s, %s of %s: the word %lld ms after the recorder's last answer", qPrintable(road), type,
              qPrintable(day.toString(Qt::ISODate)), qint64(lastAnswerToWordMs));
        QCOMPARE(VellixSim_waitIdle(10000), 1);
        QTest::qWait(300);
        QVERIFY(!page->isSearching());
        QCOMPARE(page->wndRecordCount(1), records);
        QCOMPARE(page->records().recordsOfDay(1, day).size(), records);
        QCOMPARE(page->timeLine()->hasRecordAt(1, QDateTime(day, QTime(1, 30))), records > 0);
        QCOMPARE(word(), trueWord);
    };
    const QString noRecord = QStringLiteral("No record found!");

    if (road == QLatin1String("search lost with its connection")) {
        VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, -1, 1);
        searchOf(yesterday, "all");
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        QTRY_COMPARE(simulatorRequests(501).size(), 1);
        QCOMPARE(VellixSim_setOnline("192.168.1.10", 8000, 0), 0);
        QTRY_COMPARE_WITH_TIMEOUT(word(), QStringLiteral("The connection to the device ended: search again!"), 10000);
        QCOMPARE(VellixSim_setOnline("192.168.1.10", 8000, 1), 0);
        CCommon::Instance()->reloginDevices();
        QTRY_COMPARE_WITH_TIMEOUT(CCommon::Instance()->getDeviceStatus(1), 1, 20000);
        endsWhole(firstDay, "all", 24, QString());
        if (QTest::currentTestFailed())
            return;
        endsWhole(yesterday, "motion detect", 0, noRecord);
    } else {
        const bool begun = road == QLatin1String("stalled answer cancelled on the first day");
        if (begun) {
            QCOMPARE(VellixSim_searchBatchSize("192.168.1.10", 8000, 1), 0);
            VellixSim_shapeSearches(0, 5000, 0, 1);
        } else {
            VellixSim_override(501, VELLIX_SIM_KEEP_RESULT, 3000, 1);
        }
        PlaybackRecordAnswers answers;
        searchOf(firstDay, "all");
        QTest::mouseClick(panel->searchButton(), Qt::LeftButton);
        if (begun) {
            QTRY_COMPARE_WITH_TIMEOUT(answers.answers.size(), 1, 5000);
            QTest::qWait(2000);
            QCOMPARE(answers.answers.size(), 1);
        }
        QTest::mouseClick(page->busyOverlay()->cancelButton(), Qt::LeftButton);
        QVERIFY(!page->busyOverlay()->isVisible());
        endsWhole(firstDay, "motion detect", 0, noRecord);
        if (begun && !QTest::currentTestFailed())
            endsWhole(firstDay, "all", 24, QString());
    }
    if (QTest::currentTestFailed())
        return;

    tearDownSession(session);
    QVERIFY(!CCommon::hasInstance());
    releaseStores();
}

QTEST_MAIN(PlaybackEndToEndTest)
#include "tst_playback_end_to_end.moc"
