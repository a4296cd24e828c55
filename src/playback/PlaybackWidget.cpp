/*
 * Runs the playback page: a search condition becomes one query per window, the replies fill the
 * time line, and the selected window plays from its device or, on the second tab, from a local
 * file. m_records decides what may be sent, and post() carries out the releases, searches and
 * give-ups it returns. Replies enter through onSlotReceiveRecordQuery, settle m_answers and the
 * notices, and a delayed refresh draws the day in m_shownDay. Play state is read from the library
 * through playState(). Playback has to be stopped before the bindings are reset, as a stop takes
 * device, channel and stream from them.
 */
#include "playback/PlaybackWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/ReplyNumbers.h"
#include "db/PlanViewDatabase.h"
#include "playback/DeviceVideoWidget.h"
#include "playback/LocalFileRules.h"
#include "playback/LocalInfoWidget.h"
#include "playback/LocalVideoWidget.h"
#include "playback/PlaybackLogging.h"
#include "playback/PlaybackSearchRules.h"
#include "playback/PlayerRules.h"
#include "playback/RowGeometry.h"
#include "playback/SearchBusyOverlay.h"
#include "playback/YKTimeLineWidget.h"
#include "shell/MainWindow.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"
#include "widgets/MsgBox.h"
#include "widgets/YMessageBox.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QSplitter>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Milliseconds a no-record notice stays up before showRecordNotice takes it down or puts the
// notice of an answer that is not whole in its place.
constexpr int kNoRecordHideMs = 3000;
const QString kTimeText = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

// The order counts: the connections need the widgets of buildLayout, and the first
// tabCurrentChanged needs m_busy, because its reset stops the overlay and sets the overlay's wait
// text through post().
PlaybackWidget::PlaybackWidget(QWidget *parent) : QWidget(parent), m_currentDay(QDateTime::currentDateTime())
{
    // Every page's release of a channel goes through the searches' rule.
    if (CCommon::hasInstance()) {
        CCommon::SearchReleaseGate gate;
        gate.allows = [this](const QString &deviceId, int channel) {
            return m_postingRelease || m_records.mayReleaseChannel(deviceId.toInt(), channel);
        };
        // A release the rule posted itself has been counted by it already.
        gate.released = [this](const QString &deviceId, int channel) {
            if (!m_postingRelease)
                m_records.channelReleased(deviceId.toInt(), channel);
        };
        CCommon::Instance()->setSearchReleaseGate(this, std::move(gate));
    }
    registerRecordSearchCond();
    buildLayout();
    initConnections();
    m_busy = new SearchBusyOverlay(this);
    connect(m_busy, &SearchBusyOverlay::cancelled, this, &PlaybackWidget::cancelSearch);
    // buildLayout chose tab 0 before currentChanged was connected, so the slot is called by hand
    // to give the page its first reset.
    tabCurrentChanged(0);
    m_monitor->setSelectedWnd(1);
    m_timeLine->selectRow(1);
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &PlaybackWidget::onSlotRefreshPlaybackRecord);
    // Not started here: watchSearchesOverTime runs this timer only while the model has something
    // that waits for time to pass.
    m_waitingRequestsTimer.setInterval(100);
    connect(&m_waitingRequestsTimer, &QTimer::timeout, this, &PlaybackWidget::advanceSearches);
    // Gives the model a device's connection number, 0 without a bridge; endConnection later hands
    // it the bound below which connections have ended.
    m_records.setConnectionOf([](int deviceId) {
        return CCommon::hasInstance() ? CCommon::Instance()->connectionOf(deviceId) : 0;
    });
    // Asks for the play position once a second from here on; onSlotPlayTimeUpdate returns early
    // when the selected window plays nothing from a device.
    m_playTimeTimer.setInterval(1000);
    connect(&m_playTimeTimer, &QTimer::timeout, this, &PlaybackWidget::onSlotPlayTimeUpdate);
    m_playTimeTimer.start();
}

// The gate's lambdas hold this page's pointer, so the bridge has to drop them before the page is
// gone; otherwise another page's release would call into a destroyed object.
PlaybackWidget::~PlaybackWidget()
{
    m_playTimeTimer.stop();
    m_refreshTimer.stop();
    m_waitingRequestsTimer.stop();
    if (CCommon::hasInstance())
        CCommon::Instance()->clearSearchReleaseGate(this);
}

void PlaybackWidget::buildLayout()
{
    // The page is put together from the outside in: a part set into a tree with
    // style sheets is restyled whole, so each part goes in once, into its final
    // place, and each style sheet is set while its widget is still empty. The
    // parts go in in reading order, which is also the keyboard's order.
    setStyleSheet(QStringLiteral("QWidget{ background-color:#ffffff; }"));
    m_monitor = new RealTimeMonitor;
    m_monitor->setupPlayback();
    m_monitor->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_monitor->setStyleSheet(QStringLiteral("background-color:#616161"));
    m_timeLine = new YKTimeLineWidget;
    m_timeLine->setWindowChannelSource(this);
    m_timeLine->setFixedHeight(176);
    m_localInfo = new LocalInfoWidget;
    m_localInfo->setFixedHeight(176);
    m_deviceSearch = new DeviceVideoWidget;
    m_localSearch = new LocalVideoWidget;

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color:#dededf; }"));
    splitter->setContentsMargins(0, 0, 0, 0);
    splitter->setHandleWidth(3);
    layout->addWidget(splitter);

    auto *videoSide = new QWidget;
    videoSide->setContentsMargins(0, 0, 0, 0);
    auto *videoLayout = new QVBoxLayout(videoSide);
    videoLayout->setSpacing(0);
    videoLayout->setContentsMargins(0, 0, 0, 0);
    splitter->addWidget(videoSide);
    videoLayout->addWidget(m_monitor, 1);
    auto *strip = new QWidget;
    strip->setFixedHeight(7);
    strip->setStyleSheet(QStringLiteral("QWidget{ background:#dedfe1; }"));
    videoLayout->addWidget(strip);
    auto *bottom = new QWidget;
    // The same height as the two pages it stacks, so that switching between time line and file
    // list does not move the video above.
    bottom->setFixedHeight(176);
    m_bottomStack = new QStackedLayout(bottom);
    m_bottomStack->setSpacing(0);
    m_bottomStack->setContentsMargins(0, 0, 0, 0);
    videoLayout->addWidget(bottom);
    m_bottomStack->addWidget(m_timeLine);
    m_bottomStack->addWidget(m_localInfo);
    m_bottomStack->setCurrentIndex(0);

    m_tabs = new QTabWidget;
    // Two tabs of at least 80 pixels and 8 pixels of padding each side fit the 230-pixel column.
    m_tabs->setStyleSheet(QStringLiteral(
        "QTabWidget::tab-bar{alignment:center;}QTabWidget::pane{min-width:200px;border:none;}"
        "QTabWidget>QTabBar::tab{color:#4f5a5e;min-width:80px;min-height:30px;padding:6px 8px;"
        "background-color:#f2f6fc;}"
        "QTabWidget>QTabBar::tab:selected{color:#333333;border-top:2px solid #32B334;background-color:#ffffff;}"));
    m_tabs->setFixedWidth(230);
    splitter->addWidget(m_tabs);
    m_tabs->addTab(m_deviceSearch, QString());
    m_tabs->addTab(m_localSearch, QString());
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->tabBar()->setUsesScrollButtons(false);
    m_tabs->tabBar()->setExpanding(true);
    m_tabs->setCurrentIndex(0);

    splitter->setStretchFactor(0, 1);
    // The handles come into being as widgets are added, so this runs after both sides are in; once
    // disabled, they cannot be dragged to change the width of the column.
    for (int i = 0; i < splitter->count(); ++i)
        splitter->handle(i)->setEnabled(false);
    m_tabs->setTabText(0, tr("Device record"));
    m_tabs->setTabText(1, tr("Local record"));
}

// A text set with tr() keeps its old language until it is set again, so both labels are looked up
// anew when the language changes.
void PlaybackWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_tabs->setTabText(0, tr("Device record"));
        m_tabs->setTabText(1, tr("Local record"));
    }
    QWidget::changeEvent(event);
}

void PlaybackWidget::initConnections()
{
    CCommon *bridge = CCommon::Instance();
    connect(m_monitor, &RealTimeMonitor::wasSelected, this, &PlaybackWidget::selectedScreenWindow);
    // Slots run in the order of their connection: the grid selects the window first, so that
    // setSelectedRow, connected next, already finds the new window behind wndHwnd(0).
    connect(m_timeLine, &YKTimeLineWidget::rowSelected, m_monitor, &RealTimeMonitor::setSelectedWnd);
    connect(m_timeLine, &YKTimeLineWidget::rowSelected, this, &PlaybackWidget::setSelectedRow);
    connect(m_tabs, &QTabWidget::currentChanged, this, &PlaybackWidget::tabCurrentChanged);
    connect(m_deviceSearch, &DeviceVideoWidget::signalResetTimelineHistory, this,
            &PlaybackWidget::onSlotResetTimelineHistory);
    connect(m_deviceSearch, &DeviceVideoWidget::onSignalSearchRecord, this, &PlaybackWidget::onSlotSearchRecord);
    connect(m_deviceSearch, &DeviceVideoWidget::onSignalCutRecord, this, &PlaybackWidget::onSlotCutRecord);
    connect(m_timeLine, &YKTimeLineWidget::signalCutTimeLine, this, &PlaybackWidget::onSlotCutTimeLine);
    connect(m_timeLine, &YKTimeLineWidget::signalMarkTimeMake, this, &PlaybackWidget::onSlotNewMarkTime);
    connect(this, &PlaybackWidget::signalRefreshMarkInfo, m_timeLine, &YKTimeLineWidget::signalRefreshMarkInfo);
    connect(m_localSearch, &LocalVideoWidget::onSignalSearchRecord, this, &PlaybackWidget::onSlotSearchRecord);
    connect(m_localSearch, &LocalVideoWidget::onSignalSaveRecord, m_localInfo, &LocalInfoWidget::onSlotSaveRecord);
    connect(m_localInfo, &LocalInfoWidget::signalRefreshKeepFileList, m_localSearch,
            &LocalVideoWidget::onSlotRefreshKeepList);
    connect(m_deviceSearch, &DeviceVideoWidget::currentSelectPlanviewId, this,
            &PlaybackWidget::onSlotCurrentSelectPlanviewId);
    connect(m_deviceSearch, &DeviceVideoWidget::planviewDoubleClicked, this,
            &PlaybackWidget::onSlotPlanviewDoubleClicked);
    connect(m_localSearch, &LocalVideoWidget::signalShowVideoModel, this,
            &PlaybackWidget::onSlotShowPlayWidgetControlBar);
    connect(m_localSearch, &LocalVideoWidget::signalShowPhotoModel, this,
            &PlaybackWidget::onSlotHidePlayWidgetControlBar);
    // One signal carries record replies, ended connections and playback events alike; the slot
    // sorts them.
    connect(bridge, &CCommon::signalDeviceNotice, this, &PlaybackWidget::onSlotReceiveRecordQuery);
    connect(bridge, &CCommon::closeVolume, this, &PlaybackWidget::onSlotCloseSoundStatus);
    connect(m_deviceSearch, &DeviceVideoWidget::addPlanViewSuccess, this, &PlaybackWidget::onSlotAddPlanViewSuccess);
    connect(this, &PlaybackWidget::refreshPlaybackRecord, m_timeLine, &YKTimeLineWidget::refreshTimeLineRecord);
    connect(m_monitor, &RealTimeMonitor::startPlayback, this, &PlaybackWidget::onSlotStartPlayback);
    connect(m_monitor, &RealTimeMonitor::stopPlayback, this, &PlaybackWidget::onSlotStopPlayback);
    connect(m_monitor, &RealTimeMonitor::pausePlayback, this, &PlaybackWidget::onSlotPausePlayback);
    connect(m_monitor, &RealTimeMonitor::playbackNormal, this, &PlaybackWidget::onSlotPlaybackNormal);
    connect(m_monitor, &RealTimeMonitor::prevPlayback, this, &PlaybackWidget::onSlotNextPlayback);
    connect(m_monitor, &RealTimeMonitor::backPlayback, this, &PlaybackWidget::onSlotBackPlayback);
    connect(m_monitor, &RealTimeMonitor::speedAdd, this, &PlaybackWidget::onSlotSpeedAddPlayback);
    connect(m_monitor, &RealTimeMonitor::speedSub, this, &PlaybackWidget::onSlotSpeedSubPlayback);
    connect(m_monitor, &RealTimeMonitor::synchroPlayback, this, &PlaybackWidget::onSlotSynchPlayback);
    connect(m_monitor, &RealTimeMonitor::stopAllPlayback, this, &PlaybackWidget::onSlotStopAllPlayback);
    connect(m_monitor, &RealTimeMonitor::volumeChanged, this, &PlaybackWidget::onSlotVolumnChanged);
    connect(this, &PlaybackWidget::signalRateChanged, m_monitor, &RealTimeMonitor::signalRateChanged);
    connect(m_monitor, &RealTimeMonitor::closeWndVideo, this, &PlaybackWidget::closeWndVideoPlaying);
    connect(m_timeLine, &YKTimeLineWidget::timeSelected, this, &PlaybackWidget::onSlotSelectedTime);
    // Direct, so the time line has finished its reset when the emit returns; showPagedDay sends
    // the new day's records right after it.
    connect(this, &PlaybackWidget::resetTimeLineSearchLogInfo, m_timeLine, &YKTimeLineWidget::resetSearchLogInfo,
            Qt::DirectConnection);
    connect(this, &PlaybackWidget::signalEnableCutTimeLine, m_timeLine, &YKTimeLineWidget::signalEnableCutTimeLine);
    connect(m_timeLine, &YKTimeLineWidget::signalSelectNextDay, this, &PlaybackWidget::onSlotPageNextDay);
    connect(m_timeLine, &YKTimeLineWidget::signalSelectPrevDay, this, &PlaybackWidget::onSlotPagePrevDay);
    connect(m_localInfo, &LocalInfoWidget::signalShowSelectFileInfo, this,
            &PlaybackWidget::onSlotShowSelectedFileInfo);
    // Without a main window the page still repaints its grid, through its own resizeEvent.
    if (g_mainWindow)
        connect(g_mainWindow, &MainWindow::signalWindowResized, this, &PlaybackWidget::onSlotUpdatePlayWidget);
    connect(this, &PlaybackWidget::freshPlaybackButtonStatus, this, &PlaybackWidget::onSlotFreshPlaybackButtonStatus);
    // The tree's offline signal is left alone: it comes of a reply to the
    // device's information as well as of its loss, whose own notice ends
    // its connection here. A saved or renamed device keeps its connection.
    connect(bridge, &CCommon::signalDeleteDevice, this, &PlaybackWidget::onSlotHandleDeviceOffline);
}

// ---- State

bool PlaybackWidget::localTab() const
{
    return m_tabs->currentIndex() == 1;
}

int PlaybackWidget::currentKind() const
{
    return localTab() ? FilePlayback : DevicePlayback;
}

// Asks the library anew at each call, so nothing here can go stale. The stream goes in as the
// caller's guess and may come back changed by getPlayState; the stop paths therefore use
// state.stream and not the stream they passed.
PlaybackWidget::WindowState PlaybackWidget::playState(int hwnd, int kind, int stream) const
{
    WindowState state;
    state.stream = stream;
    CCommon::Instance()->getPlayState(kind, hwnd, &state.playing, &state.paused, &state.step, &state.rate,
                                      &state.sound, &state.stream);
    return state;
}

// Both are needed: the overlay is started before the first query is added, so a running overlay
// alone does not mean that an answer is due.
bool PlaybackWidget::isSearching() const
{
    return m_records.pendingQueries() > 0 && m_busy->isRunning();
}

// Leaves both outputs untouched for a window without a binding, so the caller has to preset them
// to values it can recognise.
void PlaybackWidget::getWndDeviceChannel(int &deviceId, int &channel, int wndIndex) const
{
    if (!m_records.hasBinding(wndIndex))
        return;
    const PlaybackRecordModel::Binding binding = m_records.binding(wndIndex);
    deviceId = binding.deviceId;
    channel = binding.channel;
}

// An unbound window counts as 0 here; wndRecordCountScan is the one that tells it from a window
// whose search found nothing.
int PlaybackWidget::wndRecordCount(int wndIndex) const
{
    return m_records.hasBinding(wndIndex) ? m_records.recordCount(wndIndex) : 0;
}

void PlaybackWidget::setWndUpdatesEnabled(bool on)
{
    m_monitor->setWndUpdatesEnabled(on);
}

// ---- Selection, tabs and resets

void PlaybackWidget::selectedScreenWindow(int index)
{
    m_timeLine->selectRow(index);
    const int hwnd = m_monitor->wndHwnd(index);
    const WindowState state = playState(hwnd, currentKind());
    // The window is named by its index here and the handle is left 0; clearSelectedPlayState does
    // the reverse and passes window 0 with a handle.
    m_monitor->setWndVideoState(index, 0, state.playing > 0);
    m_monitor->setPlayState(state.playing > 0, state.paused > 0, state.step > 0);
    m_monitor->onSlotSetPlayRate(state.rate);
    readVolumeOf(index, hwnd);
}

// wndHwnd(0) is the handle of the selected window, which by now is this row's. The kind is fixed
// to device playback because the time line is on show only on the device tab.
void PlaybackWidget::setSelectedRow(int index)
{
    const int hwnd = m_monitor->wndHwnd(0);
    const WindowState state = playState(hwnd, DevicePlayback);
    // A playing window gets its play line at once, without waiting up to a second for the next
    // tick of the timer; an idle one has the line hidden.
    if (state.active())
        onSlotPlayTimeUpdate();
    else
        m_timeLine->showPlayLine(false);
    m_monitor->setPlayState(state.playing > 0, state.paused > 0, state.step > 0);
    m_monitor->onSlotSetPlayRate(state.rate);
    readVolumeOf(index, m_monitor->wndHwnd(index));
    const QDate day = m_timeLine->currentDate();
    if (day.isValid())
        m_timeLine->setDateText(day.toString(QStringLiteral("yyyy-MM-dd")));
}

void PlaybackWidget::readVolumeOf(int index, int hwnd)
{
    // The library keeps each window's volume: the window shows what it says.
    int channel = 0;
    int volume = 0;
    // The window is identified by its handle alone, with an empty device and channel 0. If the
    // library fills nothing in, the window shows 0.
    CCommon::Instance()->getVolume(QString(), &channel, &hwnd, &volume);
    if (SingleScreen *screen = m_monitor->singleScreen(index))
        screen->setVolume(volume);
}

// Returns -1 for a window that is not bound or has no search key, and otherwise the record count,
// so that 0 means a search which holds no records.
int PlaybackWidget::wndRecordCountScan(int wndIndex) const
{
    if (!m_records.hasBinding(wndIndex) || m_records.binding(wndIndex).searchKey.isEmpty())
        return -1;
    return m_records.recordCount(wndIndex);
}

void PlaybackWidget::onSlotCloseSoundStatus()
{
    // The bridge closed the sound; the window states are read from the library
    // whenever they are needed, so nothing is kept to correct here.
    qCDebug(lcPlayback) << "sound closed";
}

void PlaybackWidget::onSlotAddPlanViewSuccess(int viewId, int wndNum)
{
    qCDebug(lcPlayback) << "view plan" << viewId << "stored with" << wndNum << "windows";
}

// Returns whether the release was posted. m_postingRelease stays false here, so the gate puts the
// release to the rule again and then reports it through channelReleased; postRelease differs,
// because its release has been counted beforehand.
bool PlaybackWidget::releaseChannelUnlessSearched(const QString &deviceId, int channel, int bitstream)
{
    // A search of the channel still being answered keeps the query object:
    // a device that honours the release would end that answer, and the
    // search's own release covers this one.
    if (!m_records.mayReleaseChannel(deviceId.toInt(), channel))
        return false;
    // Through every page's gate, this one's too: the rule takes it as posted
    // only when no other page holds it back.
    CCommon::Instance()->stopPlayback(deviceId, &channel, bitstream);
    return true;
}

void PlaybackWidget::setSearchClock(PlaybackRecordModel::Clock clock)
{
    m_records.setClock(std::move(clock));
}

// Runs after the tab has changed, so localTab() already answers for the new one. The page starts
// afresh on each change: playback of the tab just left is stopped, bindings, notices and file
// table are cleared, the grid goes back to four windows and both search panels to their defaults.
void PlaybackWidget::tabCurrentChanged(int index)
{
    if (index == 1) {
        m_monitor->setPlaybackMode(false);
        // With the picture model chosen there is nothing to control, so the playback buttons are
        // hidden; other models get them back.
        if (m_localSearch->getShowModel() >= LocalVideoWidget::kPictureModel) {
            onSlotStopAllWndVideoPlaying();
            m_localInfo->clearTable();
            m_monitor->showPlaybackButtons(false);
        } else {
            m_monitor->clearPicture();
            m_localInfo->clearTable();
            m_monitor->showPlaybackButtons(true);
        }
    } else {
        m_monitor->showPlaybackButtons(true);
        m_monitor->setPlaybackMode(true);
    }
    m_deviceSearch->hideCalendar();
    m_localSearch->hideCalendar();
    endCutMode();
    m_monitor->clearPicture();
    // Before the bindings are reset on the next line: stopping device playback needs the device
    // and channel each window is bound to.
    stopTabAllWndVideoPlaying();
    resetWindowBindInfomation(0);
    m_localInfo->clearTable();
    resetWindowNoticeInfomation();
    // Split only after the notices are hidden, since the loop above reaches no further than the
    // current window count.
    m_monitor->splitScreen(4);
    m_monitor->setSelectedWnd(1);
    m_timeLine->selectRow(1);
    m_monitor->setPlaybackKind(index);
    m_bottomStack->setCurrentIndex(index == 1 ? 1 : 0);
    m_deviceSearch->resetCondition();
    m_localSearch->resetCondition();
}

void PlaybackWidget::onSlotShowPlayWidgetControlBar()
{
    m_monitor->clearPicture();
    m_localInfo->clearTable();
    m_monitor->showPlaybackButtons(true);
}

void PlaybackWidget::onSlotHidePlayWidgetControlBar()
{
    onSlotStopAllWndVideoPlaying();
    m_localInfo->clearTable();
    m_monitor->showPlaybackButtons(false);
}

// Covers windows 1 to the present split only. Going from nine windows to four first would leave
// the notices of windows 5 to 9 out of the loop, so callers run this before they split to fewer
// windows.
void PlaybackWidget::resetWindowNoticeInfomation()
{
    for (int i = 1; i <= m_monitor->wndNum(); ++i)
        m_monitor->showNoticeText(i, PlaybackSearchRules::HideNotice, false);
}

// A number below 1 resets the whole page and ends its search; any other resets that one window,
// and does nothing if it is not bound. Playback is not stopped here, so callers do that first
// while the bindings still exist.
void PlaybackWidget::resetWindowBindInfomation(int winId)
{
    if (winId < 1) {
        // The search these bindings belonged to is over: late answers find no window.
        m_busy->stop();
        post(m_records.reset());
        // The list is taken only to empty it: a refresh that is still pending must not redraw
        // windows whose bindings are gone.
        m_records.takeChangedWindows();
        // After post(), which may still write states through showGivenUp; cleared earlier, the map
        // could keep entries of the search just dropped.
        m_answers.clear();
        // An invalid day differs from any real one, so the first refresh of the next search
        // redraws all bound windows and not just the changed ones.
        m_shownDay = QDate();
        resetWindowNoticeInfomation();
        emit resetTimeLineSearchLogInfo(0);
        return;
    }
    if (!m_records.hasBinding(winId))
        return;
    m_records.resetWindow(winId);
    m_monitor->showNoticeText(winId, PlaybackSearchRules::HideNotice, false);
    emit resetTimeLineSearchLogInfo(winId);
}

// Puts the page back to four windows, zero rate and the device tab. With stopAll false, the
// bindings, their records and their notices are not reset by the steps here, only the layout and
// the controls.
void PlaybackWidget::closePlayback(bool stopAll)
{
    m_busy->stop();
    endCutMode();
    // Stopping comes before the reset, because onSlotStopAllWndVideoPlaying walks the bound
    // windows on the device tab.
    if (stopAll) {
        onSlotStopAllWndVideoPlaying();
        resetWindowBindInfomation(0);
        m_localInfo->clearTable();
        resetWindowNoticeInfomation();
    }
    m_monitor->clearPicture();
    m_monitor->clearPlaybackState();
    // Forced only for this one split, and taken back right after it so that later splits follow
    // the usual rule.
    m_monitor->setForceSplit(true);
    m_monitor->splitScreen(4);
    m_monitor->setForceSplit(false);
    m_monitor->setSelectedWnd(1);
    m_timeLine->selectRow(1);
    m_timeLine->resetZoom();
    m_monitor->onSlotSetPlayRate(0);
    m_monitor->setPlayState(false, false, false);
    m_deviceSearch->resetCondition();
    m_localSearch->resetCondition();
    // Coming from the local tab this emits currentChanged, so all of tabCurrentChanged runs as
    // well; on the device tab the index stays the same and nothing is emitted.
    m_tabs->setCurrentIndex(0);
    m_monitor->repaintAll();
}

void PlaybackWidget::onSlotUpdatePlayWidget()
{
    m_monitor->repaintAll();
}

// Repaints the grid only when the width or height differs from the last one seen, so a resize
// event with an unchanged size costs no repaint.
void PlaybackWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (width() == m_lastWidth && height() == m_lastHeight)
        return;
    m_lastWidth = width();
    m_lastHeight = height();
    m_monitor->repaintAll();
}

void PlaybackWidget::closeEvent(QCloseEvent *event)
{
    m_playTimeTimer.stop();
    QWidget::closeEvent(event);
}

// ---- Device search

void PlaybackWidget::cancelSearch()
{
    m_busy->stop();
    // What had arrived stays shown, as the part of an answer it is.
    for (int window : m_answers.keys()) {
        // Answers already settled keep their state. keys() returned a copy, so setAnswerState may
        // insert into m_answers during the loop.
        if (m_answers.value(window) == AnswerState::Awaited)
            setAnswerState(window, AnswerState::Cancelled, false);
    }
    // After the states are set: the requests that come back may settle windows themselves, and the
    // loop above should see only what stood at the moment of the cancel.
    post(m_records.cancelPendingQueries());
    // Batches that arrived within the current refresh period are drawn now and not when that
    // period ends.
    scheduleRefresh(0);
}

// Takes the windows whose wait has run out; endTaken names those among them for which an end may
// have been credited to a cancelled search. Such a window gets the unsure notice, the others get
// incomplete or no answer, depending on whether records came.
void PlaybackWidget::showGivenUp(const QList<int> &windows, const QList<int> &endTaken)
{
    // Answers arriving later are still kept and shown.
    for (int window : windows) {
        if (m_records.binding(window).searchDone)
            continue;
        setAnswerState(window, endTaken.contains(window) ? AnswerState::GivenUpEndUnsure : AnswerState::GivenUp,
                       m_records.recordCount(window) > 0);
    }
    // The overlay waits for answers still due, so it goes once the last of them is given up.
    if (m_busy->isRunning() && m_records.pendingQueries() == 0)
        m_busy->stop();
}

// A window missing from m_answers is read as Awaited, which shows no notice.
PlaybackSearchRules::WindowNotice PlaybackWidget::answerNoticeOf(int window, bool recordsShown) const
{
    return PlaybackSearchRules::answerNotice(m_answers.value(window, AnswerState::Awaited),
                                             m_records.recordCount(window) > 0, recordsShown);
}

// The notice saying that a window's answer is not whole, or HideNotice if there is nothing of that
// kind to say. Asking with recordsShown false turns a whole answer into NoRecordNotice, which is
// mapped to HideNotice here; a given-up answer with records still yields IncompleteNotice.
PlaybackSearchRules::WindowNotice PlaybackWidget::notWholeNotice(int window) const
{
    const PlaybackSearchRules::WindowNotice notice = answerNoticeOf(window, false);
    return notice == PlaybackSearchRules::NoRecordNotice ? PlaybackSearchRules::HideNotice : notice;
}

// Used when play is pressed on a window without records. A reason such as an offline device or an
// ended connection wins over the plain no-record notice.
void PlaybackWidget::showNothingToPlay(int window)
{
    const PlaybackSearchRules::WindowNotice word = notWholeNotice(window);
    m_monitor->showNoticeText(window, word == PlaybackSearchRules::HideNotice ? PlaybackSearchRules::NoRecordNotice : word,
                              true);
}

// recordsShown means records on the day being drawn, so a whole answer can show the no-record
// notice on one day and none on the next.
void PlaybackWidget::showAnswerNotice(int window, bool recordsShown)
{
    const PlaybackSearchRules::WindowNotice notice = answerNoticeOf(window, recordsShown);
    m_monitor->showNoticeText(window, notice, notice != PlaybackSearchRules::HideNotice);
}

// The state is stored first because showAnswerNotice reads it back from m_answers.
void PlaybackWidget::setAnswerState(int window, AnswerState state, bool recordsShown)
{
    m_answers.insert(window, state);
    showAnswerNotice(window, recordsShown);
}

// Playback is stopped before the time line is told to reset, so the stop still acts on the row it
// belongs to; the bindings themselves stay.
void PlaybackWidget::onSlotResetTimelineHistory()
{
    onSlotStopAllPlayback();
    emit resetTimeLineSearchLogInfo(0);
}

// Binds one window to one channel and asks for its records. Time span and card number come from
// m_searchCond, which the caller must have set; the binding keeps its own copy of them for as long
// as the query is held back or repeated by the model.
void PlaybackWidget::searchChannel(int wndIndex, int deviceId, int channel, int type, int stream, int hwnd)
{
    PlaybackRecordModel::Binding binding;
    binding.wndIndex = wndIndex;
    binding.deviceId = deviceId;
    binding.channel = channel;
    binding.bitstream = stream;
    binding.hwnd = hwnd;
    binding.recordClass = type;
    binding.beginTime = QDateTime::fromSecsSinceEpoch(m_searchCond.beginTime);
    binding.endTime = QDateTime::fromSecsSinceEpoch(m_searchCond.endTime);
    binding.cardNumber = QString::fromLatin1(m_searchCond.cardNo);
    if (m_searchCond.cashAmount > 0)
        qCDebug(lcPlayback) << "ATM search with cash amount" << m_searchCond.cashAmount;
    // Bound before the query goes out, so that its answers have a window.
    m_answers.insert(wndIndex, AnswerState::Awaited);
    post(m_records.addQuery(binding));
    const QString device = QString::number(deviceId);
    loadWndMarks(wndIndex, device, binding.channel, binding.beginTime);
    // The selected window decides the day shown at first: m_currentDay becomes the start of the
    // span and is also where paging begins.
    if (wndIndex == m_monitor->selectedWnd()) {
        m_currentDay = binding.beginTime;
        m_timeLine->setDateText(m_currentDay.toString(QStringLiteral("yyyy-MM-dd")));
    }
}

// Reads the binding alone and not m_searchCond, so that a query held back for a while goes out
// with the span, card and stream it was asked with. The locals are there because the bridge takes
// pointers.
void PlaybackWidget::sendSearchRequest(const PlaybackRecordModel::Binding &binding)
{
    int type = binding.recordClass;
    int subType = 1;
    int channel = binding.channel;
    CCommon::Instance()->searchRecord(&type, &subType, &channel, binding.beginTime.toString(kTimeText),
                                      binding.endTime.toString(kTimeText), QString::number(binding.deviceId),
                                      binding.cardNumber, binding.bitstream);
}

// The one place where the model's requests are carried out. Whatever changes the model's queries
// has to pass its result through here, or releases and held searches would never reach the device
// and the waiting timer would not follow.
void PlaybackWidget::post(const PlaybackRecordModel::Requests &requests)
{
    // Releases first: posted after a search of its channel, a release would
    // cover it.
    for (const QPair<int, int> &release : requests.releases)
        postRelease(QString::number(release.first), release.second, 0);
    for (const PlaybackRecordModel::Binding &binding : requests.searches)
        sendSearchRequest(binding);
    // Windows are marked after the requests have gone out; showGivenUp may also stop the overlay,
    // which it decides from the queries still pending in the model.
    if (!requests.givenUpWindows.isEmpty())
        showGivenUp(requests.givenUpWindows, requests.endTakenWindows);
    watchSearchesOverTime();
}

// The flag holds for this one call only. While it is set, the gate lets the release pass without
// asking the rule and does not count it a second time.
void PlaybackWidget::postRelease(const QString &deviceId, int channel, int value)
{
    // The rule already let it through.
    m_postingRelease = true;
    CCommon::Instance()->stopPlayback(deviceId, &channel, value);
    m_postingRelease = false;
}

// Called at the end of each post(), and directly where the model changes without returning
// requests, so that timer and overlay text match the model. If both kinds of waiting exist, the
// cancelled search's end is named, because it is tested first.
void PlaybackWidget::watchSearchesOverTime()
{
    if (!m_records.needsTime())
        m_waitingRequestsTimer.stop();
    else if (!m_waitingRequestsTimer.isActive())
        m_waitingRequestsTimer.start();
    // A query held behind a cancelled one waits for the device to end it or
    // for its give-up; one shown behind it may wait for its own end.
    if (m_records.hasWaitingQueries())
        m_busy->setWait(SearchBusyOverlay::Wait::CancelledEnd);
    else if (m_records.hasUncertainEnds())
        m_busy->setWait(SearchBusyOverlay::Wait::OwnEnd);
    else
        m_busy->setWait(SearchBusyOverlay::Wait::Answers);
}

// The timer's step: time alone can make the model give up a query or let a held one go, and post()
// carries out the outcome.
void PlaybackWidget::advanceSearches()
{
    post(m_records.advance());
}

// On the local tab the condition goes to the file list. On the device tab the page is reset first,
// and only a condition of search type 0 with at least one channel leads to queries; any other ends
// with an empty page.
void PlaybackWidget::onSlotSearchRecord(QVariant cond)
{
    if (localTab()) {
        onSlotStopAllWndVideoPlaying();
        m_monitor->clearPicture();
        m_localInfo->onSlotSearchRecord(cond);
        return;
    }
    m_searchCond = cond.value<RecordSearchCond>();
    m_timeLine->setMarkMode(false);
    endCutMode();
    // Before the reset below, which drops the bindings this needs to find the device and channel
    // of each playing window.
    onSlotStopAllWndVideoPlaying();
    resetWindowBindInfomation(0);
    if (m_searchCond.searchType != 0)
        return;
    const int count = m_searchCond.channels.size();
    if (count < 1)
        return;
    // Started after the reset, since that stops the overlay, and before the queries, so that it is
    // up when the first reply comes.
    m_busy->start();
    // The grid only grows here: three channels leave a grid of four as it is, nine enlarge it.
    if (m_monitor->wndNum() < count)
        m_monitor->splitScreen(count);
    const int stream = PlaybackSearchRules::streamFor(count);
    const bool card = m_searchCond.cardNo[0] != '\0';
    const int type = PlaybackSearchRules::channelListType(m_searchCond.recordType, card);
    CCommon *bridge = CCommon::Instance();
    for (int i = 0; i < count; ++i) {
        // The channels fill the windows from 1 in the order of the condition, so the channel at
        // index 0 goes to window 1.
        const int window = i + 1;
        const int device = m_searchCond.channels.at(i).first;
        int channel = m_searchCond.channels.at(i).second;
        int live = 0, playback = 0, recording = 0, talking = 0;
        bridge->getChannelPlayState(QString::number(device), channel, stream, &live, &playback, &recording, &talking);
        // The channel's playback on this stream is closed before its query.
        if (playback > 0)
            bridge->controlPlayback(QString::number(device), channel, 0, 1, stream);
        searchChannel(window, device, channel, type, stream, m_monitor->wndHwnd(window));
    }
}

// Searches all channels of a stored view plan, each in the window the plan gives it. The argument
// is a six-character id followed by a type, and only type 3 is handled: "0000123" ends in 3 and
// gives plan 12.
void PlaybackWidget::onSlotPlanviewDoubleClicked(QString viewIdType)
{
    if (!viewIdType.endsWith(QLatin1Char('3')))
        return;
    const int planviewId = viewIdType.left(6).toInt();
    PlanViewDatabase store;
    store.connectSqlite();
    QList<CHANNELBIND> binds;
    store.getChannelBind(planviewId, binds);
    store.disconnectSqlite();
    // Nothing is bound to the plan: the overlay and the time line are cleared, then the operator
    // is told.
    if (binds.isEmpty()) {
        m_busy->stop();
        emit resetTimeLineSearchLogInfo(0);
        YMessageBox::showMessage(nullptr, tr("Playback"), tr("No channels found!"), YMessageBox::Ok);
        return;
    }
    QList<CHANNELBIND> kept;
    // Only the windows with a time-line row are searched: the records of the
    // others could be neither shown nor picked.
    int rowless = 0;
    for (const CHANNELBIND &bind : binds) {
        if (bind.wndIndex > RowGeometry::kRowCount) {
            ++rowless;
            continue;
        }
        // The first entry wins: a later one for the same window, or for the same device and
        // channel, is dropped. Two windows on one channel could not be told apart by replies that
        // name only device and channel.
        bool repeated = false;
        for (const CHANNELBIND &other : kept) {
            if (other.wndIndex == bind.wndIndex
                || (other.deviceId == bind.deviceId && other.channelId == bind.channelId))
                repeated = true;
        }
        if (!repeated)
            kept.append(bind);
    }
    // The panel's times were not checked on the way here: a refused condition
    // is said and searched not at all, never as the default span of 1970.
    QVariant panel;
    if (m_deviceSearch->getSearchCondition(panel) != 0)
        return;
    if (rowless > 0) {
        YMessageBox::showMessage(nullptr, tr("Playback"),
                                 tr("The time line has rows for windows 1-%1 only: %2 windows of this view plan "
                                    "are not searched.")
                                     .arg(RowGeometry::kRowCount)
                                     .arg(rowless),
                                 YMessageBox::Ok);
        if (kept.isEmpty())
            return;
    }
    // A refused condition or a plan without a searchable window returned above with the old search
    // untouched; from here on that search is dropped.
    m_searchCond = panel.value<RecordSearchCond>();
    m_searchCond.searchType = 1;
    m_timeLine->setMarkMode(false);
    endCutMode();
    onSlotStopAllWndVideoPlaying();
    resetWindowBindInfomation(0);
    m_busy->start();
    // Counted after the repeated and rowless windows are taken out: a plan of six entries with two
    // dropped counts as four and plays stream 0, five would play stream 1.
    const int stream = PlaybackSearchRules::streamFor(kept.size());
    const bool card = m_searchCond.cardNo[0] != '\0';
    const int type = PlaybackSearchRules::viewPlanType(m_searchCond.recordType, card);
    for (const CHANNELBIND &bind : qAsConst(kept)) {
        // Window numbers come from the plan and may have gaps, so the grid is grown to the highest
        // number met so far and not to the number of channels.
        if (m_monitor->wndNum() < bind.wndIndex)
            m_monitor->splitScreen(bind.wndIndex);
        // waynum is the channel number used for the query, while channelId served only to spot
        // repeats. The handle is left 0; startWindow reads it from the grid when the window plays.
        searchChannel(bind.wndIndex, bind.deviceId, bind.waynum, type, stream, 0);
    }
}

void PlaybackWidget::onSlotCurrentSelectPlanviewId(int viewId)
{
    PlanViewDatabase store;
    store.connectSqlite();
    PLANVIEW plan;
    // Preset to 0, so that a plan the database does not find is caught by the test below and
    // leaves the grid as it is.
    plan.wndNum = 0;
    store.getPlanView(&plan, viewId);
    store.disconnectSqlite();
    if (plan.wndNum <= 0)
        return;
    m_monitor->splitScreen(plan.wndNum);
    m_monitor->setSelectedWnd(1);
    m_timeLine->selectRow(1);
}

// One search is answered by batches with a count above 0 and then by an end with a count of 0 or
// less. The model decides which window a reply belongs to; what it returns can also fill or settle
// other windows of the same device.
void PlaybackWidget::handleRecordReply(DEVICENOTICE *notice)
{
    const int device = notice->deviceId.toInt();
    const int channel = ReplyNumbers::channelNumber(notice->channel);
    // A reply naming no channel answers none of our queries.
    if (channel == 0)
        return;
    // The notice owns its record array: never freed here, but held by a
    // reference of ours as long as the model keeps the records in it.
    std::shared_ptr<const RecordAttribute> records;
    // The extra reference is taken before the pointer is stored, and the deleter gives it back by
    // releasing the notice, not the array. An end, or a batch without data, leaves records null.
    if (notice->count > 0 && notice->data) {
        notice->AddRef();
        records.reset(static_cast<const RecordAttribute *>(notice->data),
                      [notice](const RecordAttribute *) { notice->Release(); });
    }
    const PlaybackRecordModel::Delivery delivery = m_records.deliver(device, channel, std::move(records), notice->count);
    // The channel's release after its last search ended, and the queries
    // that were held behind a released one.
    post(delivery.requests);
    // An end that the model assigned to no window settles nothing by itself.
    const bool ownEnd = notice->count <= 0 && delivery.wndIndex > 0;
    // This batch's records, or an earlier batch's held back until the answers
    // told whose they were.
    if ((notice->count > 0 && delivery.wndIndex > 0) || !delivery.alsoFilled.isEmpty())
        scheduleRefresh(kRefreshMs);
    // A batch settles windows too: an order marker's record tells those
    // ahead of it, whatever its end does (a release may cut it off).
    for (int window : delivery.alsoWhole)
        showEnded(device, window, false);
    for (int window : delivery.alsoUntold)
        showEnded(device, window, true);
    if (ownEnd)
        showEnded(device, delivery.wndIndex, delivery.untold);
    // Nothing was settled by a plain batch, so the overlay cannot be due to stop; the refresh
    // asked for above will draw it.
    if (!ownEnd && delivery.alsoWhole.isEmpty() && delivery.alsoUntold.isEmpty())
        return;
    // With the last answer in, the overlay goes and the rest is drawn without waiting for the
    // refresh period.
    if (m_records.pendingQueries() == 0) {
        m_busy->stop();
        scheduleRefresh(0);
    }
}

// Settles a window whose end has come. An empty answer from an offline device is reported as
// offline even if untold is set; otherwise untold gives Untold, and the rest is Whole. A window
// with records is never called offline, as the device state is not asked for then.
void PlaybackWidget::showEnded(int device, int window, bool untold)
{
    // The library answers a search of a device it holds offline with an
    // empty end: that says nothing of the device's recordings, whoever's
    // answer the end may have been.
    const bool empty = m_records.recordCount(window) == 0;
    int online = 0;
    if (empty)
        CCommon::Instance()->getDeviceState(QString::number(device), &online);
    // Records of it may have come in an earlier search's answer of other types.
    const AnswerState state = empty && online <= 0 ? AnswerState::DeviceOffline
                              : untold             ? AnswerState::Untold
                                                   : AnswerState::Whole;
    // This counts records of any day; showDay sets the notice again for the day it draws.
    setAnswerState(window, state, !empty);
}

// An earlier refresh wins: with 200 ms left, a call for 500 ms is dropped, while a call for 0
// restarts the timer at once. Steady replies therefore cannot push the redraw back for ever.
void PlaybackWidget::scheduleRefresh(int delayMs)
{
    // Coalesced: at most one refresh per period, however many answers arrive.
    if (m_refreshTimer.isActive() && m_refreshTimer.remainingTime() <= delayMs)
        return;
    m_refreshTimer.start(delayMs);
}

// Picks the first day of the searched span that holds records and redraws what has changed on it.
// While no records are there, the day already shown is kept, or m_currentDay if none was shown
// yet.
void PlaybackWidget::onSlotRefreshPlaybackRecord()
{
    // The stored condition, not the panel: its input may have changed since.
    const QDate first = QDateTime::fromSecsSinceEpoch(m_searchCond.beginTime).date();
    const QDate last = QDateTime::fromSecsSinceEpoch(m_searchCond.endTime).date();
    QDate day = m_records.firstDayWithRecords(first, last);
    // Taken before the day is compared, so the model's list of changes is emptied even when all
    // bound windows are drawn instead.
    QList<int> windows = m_records.takeChangedWindows();
    if (!day.isValid())
        day = m_shownDay.isValid() ? m_shownDay : m_currentDay.date();
    // On a new day the rows that did not change still show the old one, so all bound windows have
    // to be drawn.
    if (day != m_shownDay) {
        windows = m_records.boundWindows();
        m_shownDay = day;
        // Only the date moves; the time of day stays, because paging adds whole days to it and
        // compares the result with the ends of the span.
        m_currentDay = QDateTime(day, m_currentDay.time());
        m_timeLine->setDateText(day.toString(QStringLiteral("yyyy-MM-dd")));
    }
    showDay(day, windows);
}

// Sets the notice and sends the records of one day for each window given. Windows that lost their
// binding since the list was made are skipped.
void PlaybackWidget::showDay(const QDate &day, const QList<int> &windows)
{
    for (int window : windows) {
        if (!m_records.hasBinding(window))
            continue;
        const QList<RecordAttribute *> list = m_records.recordsOfDay(window, day);
        showAnswerNotice(window, !list.isEmpty());
        // Sent for an empty list too, so that a row is also told when the day holds nothing for
        // it. The pointers lead into records the model keeps.
        emit refreshPlaybackRecord(window, list);
    }
}

void PlaybackWidget::loadAllMarks()
{
    for (int window : m_records.boundWindows()) {
        // Marks are loaded for the day in m_currentDay, so that has to be set before this is
        // called.
        const PlaybackRecordModel::Binding binding = m_records.binding(window);
        loadWndMarks(window, QString::number(binding.deviceId), binding.channel, m_currentDay);
    }
}

// Goes one day on but not past the end of the span. With an end at day 3, 12:00, day 2, 08:00
// leads to day 3, 08:00; the next step would be day 4, 08:00 and gives day 3, 12:00 instead.
void PlaybackWidget::onSlotPageNextDay()
{
    const QDateTime end = QDateTime::fromSecsSinceEpoch(m_searchCond.endTime);
    const QDateTime next = m_currentDay.addDays(1);
    showPagedDay(next >= end ? end : next);
}

// The mirror of onSlotPageNextDay, held at the start of the span: with a start at day 1, 00:00,
// day 1, 08:00 leads back to 00:00 of the same day.
void PlaybackWidget::onSlotPagePrevDay()
{
    const QDateTime begin = QDateTime::fromSecsSinceEpoch(m_searchCond.beginTime);
    const QDateTime prev = m_currentDay.addDays(-1);
    showPagedDay(begin >= prev ? begin : prev);
}

// Draws a paged day from the records already held, without a new query. The rows are reset first,
// and m_shownDay moves along with m_currentDay so that the next refresh compares with the day
// really on show.
void PlaybackWidget::showPagedDay(const QDateTime &day)
{
    emit resetTimeLineSearchLogInfo(0);
    m_timeLine->setMarkMode(false);
    m_currentDay = day;
    m_shownDay = m_currentDay.date();
    m_timeLine->setDateText(m_currentDay.toString(QStringLiteral("yyyy-MM-dd")));
    loadAllMarks();
    showDay(m_shownDay, m_records.boundWindows());
}

// ---- Notices

void PlaybackWidget::onSlotReceiveRecordQuery(void *p)
{
    // Sorts the notice: subtype 1010 is a record reply, a positive endsConnectionsBelow reports
    // ended connections, and the rest are playback events.
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice)
        return;
    // Held for the whole of the handling. The handlers may return early, but they return to here,
    // so the Release below pairs with this in each case.
    notice->AddRef();
    if (notice->subType == 1010)
        handleRecordReply(notice);
    else if (notice->endsConnectionsBelow > 0)
        endConnection(notice->deviceId.toInt(), notice->endsConnectionsBelow);
    else
        handlePlaybackNotice(notice);
    notice->Release();
}

// endedBelow is the bound on connection numbers: queries sent on connections below it are
// withdrawn, those on a newer one remain.
void PlaybackWidget::endConnection(int deviceId, int endedBelow)
{
    // Its answers still to come went with its connection: a later search of
    // the same channel must not be taken for one of them. What was sent
    // since, on the new connection, stays.
    const PlaybackRecordModel::Ended ended = m_records.connectionEnded(deviceId, endedBelow);
    // The windows are emptied first, so that held searches let go by the end of the connection are
    // sent after the old playback is stopped.
    emptyWindows(ended.emptiedWindows);
    post(ended.requests);
    // A search whose only queries still to come were withdrawn is over.
    if (m_busy->isRunning() && m_records.pendingQueries() == 0)
        m_busy->stop();
}

// Stops and blanks windows whose records are lost and marks them with the connection notice. The
// stop is sent without asking for the play state first.
void PlaybackWidget::emptyWindows(const QList<int> &windows)
{
    CCommon *bridge = CCommon::Instance();
    const int selectedHwnd = m_monitor->wndHwnd(0);
    for (int window : windows) {
        // The binding has to outlive the loss of its records: device, channel and stream for the
        // stop come from it.
        const PlaybackRecordModel::Binding binding = m_records.binding(window);
        const int hwnd = m_monitor->wndHwnd(window);
        bridge->controlPlayback(QString::number(binding.deviceId), binding.channel, hwnd, 1, binding.bitstream);
        if (SingleScreen *screen = m_monitor->screenByHwnd(hwnd)) {
            screen->hidePlaybackVideo();
            screen->setPlaybackState(false);
        }
        m_monitor->setWndVideoState(window, 0, false);
        // The buttons belong to the selected window, so the loss of another window leaves them
        // alone.
        if (hwnd == selectedHwnd)
            m_monitor->setPlayState(false, false, false);
        emit resetTimeLineSearchLogInfo(window);
        setAnswerState(window, AnswerState::ConnectionEnded, false);
    }
}

// The buttons and the rate show the selected window only, so an event for any other handle changes
// nothing here.
void PlaybackWidget::clearSelectedPlayState(int hwnd)
{
    if (hwnd != m_monitor->wndHwnd(0))
        return;
    m_monitor->setPlayState(false, false, false);
    m_monitor->setWndVideoState(0, hwnd, false);
    m_monitor->onSlotSetPlayRate(0);
}

// Brings the grid in line with what the library reports. The window handle comes in value1 except
// for type 507, where it comes in count. 503 tells the outcome of a start, 505 blanks a window,
// 507 with value1 at 100 is the end of a playback, and 516 is the end of a file playback.
void PlaybackWidget::handlePlaybackNotice(DEVICENOTICE *notice)
{
    CCommon *bridge = CCommon::Instance();
    switch (notice->type) {
    case 503: {
        SingleScreen *window = m_monitor->screenByHwnd(notice->value1);
        if (!window)
            return;
        // Result 1 marks the window as playing, and the selected one gets its buttons and a rate
        // of 0; any other result blanks the window again.
        if (notice->result == 1) {
            window->centerVideo();
            window->setPlaybackState(true);
            if (notice->value1 == m_monitor->wndHwnd(0)) {
                m_monitor->setPlayState(true, false, false);
                m_monitor->setWndVideoState(0, notice->value1, true);
                m_monitor->onSlotSetPlayRate(0);
            }
        } else {
            window->hidePlaybackVideo();
            window->setPlaybackState(false);
            window->setPicture(QString());
            clearSelectedPlayState(notice->value1);
        }
        return;
    }
    case 505: {
        SingleScreen *window = m_monitor->screenByHwnd(notice->value1);
        if (!window)
            return;
        window->hidePlaybackVideo();
        window->setVideoState(false);
        window->repaintVideo();
        window->setPlaybackState(false);
        window->setPicture(QString());
        // The last position is dropped with the playback, so the next tick of the play timer has
        // none to draw.
        bridge->removeDownloadProgress(notice->value1);
        m_timeLine->showPlayLine(false);
        clearSelectedPlayState(notice->value1);
        return;
    }
    case 507: {
        // Other values of a 507 are ignored; only 100 ends the playback.
        if (notice->value1 != 100)
            return;
        const int hwnd = notice->count;
        SingleScreen *window = m_monitor->screenByHwnd(hwnd);
        if (!window || m_monitor->wndIndexByHwnd(hwnd) < 1)
            return;
        qCDebug(lcPlayback) << "playback reached its end in window" << hwnd;
        // Goes first because it asks the library for the play state and then stops the playback
        // and releases the channel; the lines after it only tidy the view and the stored position.
        closeWndVideoPlaying(hwnd);
        window->hidePlaybackVideo();
        window->setVideoState(false);
        m_monitor->repaintAll();
        bridge->removeDownloadProgress(hwnd);
        m_timeLine->showPlayLine(false);
        return;
    }
    case 516: {
        SingleScreen *window = m_monitor->screenByHwnd(notice->value1);
        if (window) {
            qCDebug(lcPlayback) << "file playback ended in window" << notice->value1;
            bridge->closeFilePlay(notice->value1);
            window->hidePlaybackVideo();
            window->setVideoState(false);
            window->setPlaybackState(false);
            window->setPicture(QString());
            clearSelectedPlayState(notice->value1);
        }
        // Done even if no window has the handle, and for all windows at once, unlike the cases
        // above, which remove the position of one.
        bridge->clearDownloadProgress();
        return;
    }
    default:
        return;
    }
}

// ---- Playback

void PlaybackWidget::showRecordNotice(int wndIndex)
{
    m_monitor->setPlayState(false, false, false);
    showNothingToPlay(wndIndex);
    // Passing this as the context drops the call if the page is destroyed within the three
    // seconds.
    QTimer::singleShot(kNoRecordHideMs, this, [this] {
        // A word that the window's answer is not whole stays.
        const int window = m_monitor->selectedWnd();
        const PlaybackSearchRules::WindowNotice word = notWholeNotice(window);
        m_monitor->showNoticeText(window, word, word != PlaybackSearchRules::HideNotice);
    });
}

// Starts a bound window at the given time; the caller has checked that it has records. The notice
// goes first so that it does not cover the video, and the locals serve the bridge, which takes
// pointers.
void PlaybackWidget::startWindow(int wndIndex, const QDateTime &from)
{
    const PlaybackRecordModel::Binding binding = m_records.binding(wndIndex);
    int hwnd = m_monitor->wndHwnd(wndIndex);
    int channel = binding.channel;
    const QString device = QString::number(binding.deviceId);
    m_monitor->showNoticeText(wndIndex, PlaybackSearchRules::HideNotice, false);
    CCommon::Instance()->startPlayback(&hwnd, &channel, device, PickedPlayTime::startBlock(from), binding.bitstream);
    m_monitor->setWndPlayData(wndIndex, device, binding.channel, binding.bitstream);
    if (SingleScreen *window = m_monitor->singleScreen(wndIndex))
        window->centerVideo();
}

void PlaybackWidget::onSlotStartPlayback()
{
    onSlotStartPlaybackByPos(0);
}

// pos is used as a switch only: above 0 the time picked on the time line is read, otherwise picked
// stays invalid and no time is asked for.
void PlaybackWidget::onSlotStartPlaybackByPos(int pos)
{
    QDateTime picked;
    if (pos > 0)
        m_timeLine->onSlotGetTimeSelected(picked);
    startSelectedWindow(picked);
}

// Checks in the order in which the operator can act on them: a window selected, then the local
// tab's own way, then records to play, then the device online. Only after these is anything
// stopped or started.
void PlaybackWidget::startSelectedWindow(const QDateTime &from)
{
    const int window = m_monitor->selectedWnd();
    const int hwnd = m_monitor->wndHwnd(0);
    if (window < 1 || hwnd < 1)
        return;
    if (localTab()) {
        startLocalFile();
        return;
    }
    if (wndRecordCount(window) < 1) {
        showRecordNotice(window);
        return;
    }
    const PlaybackRecordModel::Binding binding = m_records.binding(window);
    const QString device = QString::number(binding.deviceId);
    CCommon *bridge = CCommon::Instance();
    // Starts at 0, so a device whose state is not filled in is treated as offline.
    int state = 0;
    bridge->getDeviceState(device, &state);
    if (state <= 0) {
        MsgBox::showAttention(tr("Notice Message"), tr("Device is offline already..."));
        return;
    }
    const WindowState own = playState(hwnd, DevicePlayback);
    int live = 0, mainPlayback = 0, subPlayback = 0, recording = 0, talking = 0;
    bridge->getChannelPlayState(device, binding.channel, 0, &live, &mainPlayback, &recording, &talking);
    bridge->getChannelPlayState(device, binding.channel, 1, &live, &subPlayback, &recording, &talking);
    // The channel may be playing on either stream although this window is idle. That playback is
    // ended first; if this window is itself playing, the start goes ahead without a stop.
    if ((mainPlayback > 0 || subPlayback > 0) && own.playing <= 0)
        onSlotStopPlayback();
    // The day shown and the asked time are both handed over; an invalid time leaves the choice of
    // the start to m_picked.
    startWindow(window, m_picked.startOn(m_currentDay.date(), from));
    emit freshPlaybackButtonStatus(hwnd);
}

// Plays the file selected in the list in the selected window. Missing and unreadable files and
// those without a readable type are told to the operator, and nothing is opened for them.
void PlaybackWidget::startLocalFile()
{
    const int window = m_monitor->selectedWnd();
    int hwnd = m_monitor->wndHwnd(0);
    m_monitor->onSlotPauseScreenShot(window, false);
    const QString path = m_localInfo->getSelectedFilePath();
    if (path.isEmpty() || !QFileInfo(path).isReadable()) {
        YMessageBox::showMessage(nullptr, tr("Playback"),
                                 path.isEmpty() ? tr("Choose the file to display,please!") : tr("File is not exists!"),
                                 YMessageBox::Ok);
        m_monitor->setPlayState(false, false, false);
        return;
    }
    // A file already playing here is left running, so a caller that wants another file has to stop
    // this one first, as onSlotShowSelectedFileInfo does.
    if (playState(hwnd, FilePlayback).playing > 0)
        return;
    int type = 0;
    if (!PlayerRules::readFileType(path, &type)) {
        // No trailer, or one without its type: not a recording the library can open.
        YMessageBox::showMessage(nullptr, tr("Playback"), tr("File is not a video!"), YMessageBox::Ok);
        emit freshPlaybackButtonStatus(hwnd);
        return;
    }
    const PlayerRules::FileChannel owner = PlayerRules::channelOfFile(path);
    CCommon::Instance()->openFilePlay(type, path, hwnd);
    // Device and channel are worked out from the path, so the window carries them as it would for
    // device playback; the stream is given as 0.
    m_monitor->setWndPlayData(window, QString::number(owner.deviceId), owner.channel, 0);
    if (SingleScreen *screen = m_monitor->singleScreen(window))
        screen->centerVideo();
    emit freshPlaybackButtonStatus(hwnd);
}

// Stops one bound window's device playback, and does nothing if it is idle. The binding must still
// exist, and the window need not be the selected one.
void PlaybackWidget::stopWindowPlayback(int wndIndex, int hwnd)
{
    CCommon *bridge = CCommon::Instance();
    const PlaybackRecordModel::Binding binding = m_records.binding(wndIndex);
    const QString device = QString::number(binding.deviceId);
    int channel = binding.channel;
    const WindowState state = playState(hwnd, DevicePlayback, binding.bitstream);
    if (state.active()) {
        bridge->controlPlayback(device, channel, 0, 1, state.stream);
        // After the stop, and only if no search of the channel is still being answered; such a
        // search releases the channel itself when it ends.
        releaseChannelUnlessSearched(device, channel, state.stream);
        m_monitor->setWndVideoState(wndIndex, 0, false);
        if (state.sound > 0)
            bridge->closeSound();
    }
}

// Stops the selected window. On the local tab the file is closed in any case. On the device tab
// two things are looked at: what plays in this window, and what plays on its channel, perhaps from
// elsewhere.
void PlaybackWidget::onSlotStopPlayback()
{
    const int window = m_monitor->selectedWnd();
    const int hwnd = m_monitor->wndHwnd(0);
    if (window < 1 || hwnd < 1)
        return;
    CCommon *bridge = CCommon::Instance();
    if (localTab()) {
        const WindowState state = playState(hwnd, FilePlayback);
        bridge->closeFilePlay(hwnd);
        m_monitor->onSlotPauseScreenShot(window, false);
        if (SingleScreen *screen = m_monitor->singleScreen(window))
            screen->hidePlaybackVideo();
        if (state.sound > 0)
            bridge->closeSound();
    } else {
        if (!m_records.hasBinding(window))
            return;
        const PlaybackRecordModel::Binding binding = m_records.binding(window);
        const QString device = QString::number(binding.deviceId);
        int channel = binding.channel;
        const WindowState state = playState(hwnd, DevicePlayback, binding.bitstream);
        int live = 0, playback = 0, recording = 0, talking = 0;
        bridge->getChannelPlayState(device, channel, binding.bitstream, &live, &playback, &recording, &talking);
        bool stopped = false;
        if (state.active()) {
            bridge->controlPlayback(device, channel, hwnd, 1, state.stream);
            stopped = true;
        }
        // The count was read before the stop above, so this may also run for the playback just
        // stopped. Handle 0 addresses the channel and not a window.
        if (playback > 0) {
            // The channel's sound goes with its playback, where the library has it open.
            int on = 0, soundChannel = 0;
            QString soundDevice;
            bridge->getSoundState(nullptr, nullptr, &on, &soundDevice, &soundChannel, nullptr, nullptr);
            if (on == 1 && soundDevice == device && soundChannel == channel)
                bridge->closeSound();
            bridge->controlPlayback(device, channel, 0, 1, binding.bitstream);
            stopped = true;
        }
        // Neither the window nor its channel was playing, so sound, buttons and the stored
        // position stay as they are.
        if (!stopped)
            return;
        releaseChannelUnlessSearched(device, channel, binding.bitstream);
        // A time the operator has picked keeps its line on the time line after the stop.
        if (!m_picked.isPicked())
            m_timeLine->showPlayLine(false);
        m_timeLine->setPlayLineAllRows(false);
        if (state.sound > 0)
            bridge->closeSound();
    }
    m_monitor->onSlotVolumeChanged(0);
    m_monitor->setPlayState(false, false, false);
    m_monitor->setWndVideoState(window, 0, false);
    // Otherwise the next start could find the old position and draw the play line there.
    bridge->removeDownloadProgress(hwnd);
}

// Stops everything of the present tab's kind: all windows of the grid for files, the bound ones
// for device playback. It has to run before the bindings are reset, or the device windows are not
// found.
void PlaybackWidget::onSlotStopAllWndVideoPlaying()
{
    CCommon *bridge = CCommon::Instance();
    if (localTab()) {
        for (int i = 1; i <= m_monitor->wndNum(); ++i) {
            m_monitor->clearPicture();
            const int hwnd = m_monitor->wndHwnd(i);
            const WindowState state = playState(hwnd, FilePlayback);
            if (!state.active())
                continue;
            bridge->closeFilePlay(hwnd);
            if (SingleScreen *screen = m_monitor->singleScreen(i)) {
                screen->setVideoState(false);
                screen->hidePlaybackVideo();
            }
            if (state.sound > 0)
                bridge->closeSound();
        }
    } else {
        for (int window : m_records.boundWindows()) {
            if (m_records.hasBinding(window))
                stopWindowPlayback(window, m_monitor->wndHwnd(window));
        }
    }
    m_monitor->onSlotVolumeChanged(0);
    m_monitor->setPlayState(false, false, false);
    m_timeLine->setPlayLineAllRows(false);
}

void PlaybackWidget::onSlotStopAllPlayback()
{
    resetWindowNoticeInfomation();
    onSlotStopAllWndVideoPlaying();
    // As in onSlotStopPlayback, the line stays if it marks a time the operator has picked.
    if (!m_picked.isPicked())
        m_timeLine->showPlayLine(false);
}

// Stops the window with this handle, selected or not; the grid asks for it, and so does the end of
// a playback. A handle without a window, an unbound window or an idle one ends it early.
void PlaybackWidget::closeWndVideoPlaying(long hwnd)
{
    const int window = m_monitor->wndIndexByHwnd(int(hwnd));
    if (hwnd < 1 || window < 1) {
        qCDebug(lcPlayback) << "no playback window for handle" << hwnd;
        return;
    }
    CCommon *bridge = CCommon::Instance();
    WindowState state;
    if (localTab()) {
        state = playState(int(hwnd), FilePlayback);
        if (!state.active())
            return;
        bridge->closeFilePlay(int(hwnd));
        if (SingleScreen *screen = m_monitor->singleScreen(window))
            screen->hidePlaybackVideo();
    } else {
        if (!m_records.hasBinding(window))
            return;
        const PlaybackRecordModel::Binding binding = m_records.binding(window);
        state = playState(int(hwnd), DevicePlayback, binding.bitstream);
        if (!state.active())
            return;
        const QString device = QString::number(binding.deviceId);
        int channel = binding.channel;
        bridge->controlPlayback(device, channel, 0, 1, state.stream);
        releaseChannelUnlessSearched(device, channel, state.stream);
    }
    if (state.sound > 0)
        bridge->closeSound();
    m_monitor->onSlotVolumeChanged(0);
    m_timeLine->setPlayLineAllRows(false);
    m_monitor->setWndVideoState(window, 0, false);
    // Only the selected window may change the buttons.
    if (int(hwnd) == m_monitor->wndHwnd(0))
        m_monitor->setPlayState(false, false, false);
}

// Stops what the tab just left was playing. currentIndex has already changed, so the kind to stop
// is the opposite of the present tab's.
void PlaybackWidget::stopTabAllWndVideoPlaying()
{
    CCommon *bridge = CCommon::Instance();
    const int otherKind = localTab() ? DevicePlayback : FilePlayback;
    for (int window = 1; window <= m_monitor->wndNum(); ++window) {
        const int hwnd = m_monitor->wndHwnd(window);
        const WindowState state = playState(hwnd, otherKind);
        if (!state.active())
            continue;
        if (state.sound > 0)
            bridge->closeSound();
        m_monitor->onSlotVolumeChanged(0);
        // On the device tab now, so it is a file that is still open in this window.
        if (!localTab()) {
            bridge->closeFilePlay(hwnd);
            if (SingleScreen *screen = m_monitor->singleScreen(window))
                screen->hidePlaybackVideo();
        } else if (m_records.hasBinding(window)) {
            // On the local tab now: device playback is stopped through the binding, which is why
            // tabCurrentChanged resets the bindings only after this.
            const PlaybackRecordModel::Binding binding = m_records.binding(window);
            bridge->controlPlayback(QString::number(binding.deviceId), binding.channel, hwnd, 1, state.stream);
        }
        m_monitor->setWndVideoState(window, hwnd, false);
    }
    m_monitor->setPlayState(false, false, false);
    m_timeLine->setPlayLineAllRows(false);
    m_monitor->repaintAll();
}

// Pauses or resumes. The bridge has one call for both, so which of the two it will be follows from
// the paused state read before it; the window is set to match in advance.
void PlaybackWidget::onSlotPausePlayback()
{
    const int window = m_monitor->selectedWnd();
    int hwnd = m_monitor->wndHwnd(0);
    if (window < 1 || hwnd < 1)
        return;
    CCommon *bridge = CCommon::Instance();
    const WindowState state = playState(hwnd, currentKind());
    if (!state.active()) {
        m_monitor->setPlayState(false, false, false);
        return;
    }
    if (localTab()) {
        if (state.paused > 0)
            m_monitor->setPlayState(true, false, false);
        m_monitor->onSlotPauseScreenShot(window, state.paused <= 0);
        bridge->pauseFilePlay(hwnd);
    } else {
        if (!m_records.hasBinding(window))
            return;
        SingleScreen *screen = m_monitor->singleScreen(window);
        // Paused before, so this resumes: buttons and window go to playing and the still picture
        // is taken away.
        if (state.paused > 0) {
            m_monitor->setPlayState(true, false, false);
            m_monitor->onSlotPauseScreenShot(window, false);
            if (screen)
                screen->setPlaybackState(true);
            m_monitor->clearPicture();
        } else {
            if (screen)
                screen->setPlaybackState(false);
            m_monitor->onSlotPauseScreenShot(window, true);
        }
        const PlaybackRecordModel::Binding binding = m_records.binding(window);
        int channel = binding.channel;
        bridge->pausePlayback(&channel, &hwnd, QString::number(binding.deviceId), binding.bitstream);
    }
    emit freshPlaybackButtonStatus(hwnd);
}

// The guard shared by the speed, step and normal-speed buttons: it gives the selected window's
// handle, or 0 when there is nothing to act on. For an idle window it also resets the buttons, and
// on the device tab it tells the operator if asked to.
int PlaybackWidget::selectedPlayingHwnd(bool noticeWhenIdle)
{
    const int window = m_monitor->selectedWnd();
    const int hwnd = m_monitor->wndHwnd(0);
    if (window < 1 || hwnd < 1)
        return 0;
    if (!playState(hwnd, currentKind()).active()) {
        m_monitor->setPlayState(false, false, false);
        if (noticeWhenIdle && !localTab())
            MsgBox::showAttention(tr("Notice Message"), tr("Not playing yet..."));
        return 0;
    }
    return hwnd;
}

// Ends pause, stepping and changed speed alike, without a message when nothing plays.
void PlaybackWidget::onSlotPlaybackNormal()
{
    const int hwnd = selectedPlayingHwnd(false);
    if (hwnd < 1)
        return;
    const int window = m_monitor->selectedWnd();
    CCommon *bridge = CCommon::Instance();
    if (localTab()) {
        bridge->normalFilePlay(hwnd);
    } else {
        bridge->normalPlayback(hwnd);
        if (SingleScreen *screen = m_monitor->singleScreen(window))
            screen->setPlaybackState(true);
        m_monitor->clearPicture();
    }
    m_monitor->onSlotPauseScreenShot(window, false);
    emit freshPlaybackButtonStatus(hwnd);
    // Comes last, because on the local tab the status signal just emitted sets the buttons from
    // the library's state.
    m_monitor->setPlayState(true, false, false);
}

// Moves by one step: 0 comes from onSlotNextPlayback, 1 from onSlotBackPlayback. An idle window on
// the device tab brings up a message.
void PlaybackWidget::stepSelected(int direction)
{
    const int hwnd = selectedPlayingHwnd(true);
    if (hwnd < 1)
        return;
    const int window = m_monitor->selectedWnd();
    if (localTab()) {
        CCommon::Instance()->stepFilePlay(hwnd, direction);
    } else {
        CCommon::Instance()->stepPlayback(hwnd, direction);
        if (SingleScreen *screen = m_monitor->singleScreen(window))
            screen->setPlaybackState(false);
    }
    // A step leaves the window standing still, so it is shown as paused until normal play is
    // chosen.
    m_monitor->onSlotPauseScreenShot(window, true);
    emit freshPlaybackButtonStatus(hwnd);
}

void PlaybackWidget::onSlotNextPlayback()
{
    stepSelected(0);
}

void PlaybackWidget::onSlotBackPlayback()
{
    stepSelected(1);
}

// The new rate is not worked out here: the library changes it, and the status signal reads it back
// and passes it on to the grid.
void PlaybackWidget::changeSpeed(bool faster)
{
    const int hwnd = selectedPlayingHwnd(false);
    if (hwnd < 1)
        return;
    CCommon *bridge = CCommon::Instance();
    if (localTab())
        faster ? bridge->fastFilePlay(hwnd) : bridge->slowFilePlay(hwnd);
    else
        faster ? bridge->fastPlayback(hwnd) : bridge->slowPlayback(hwnd);
    emit freshPlaybackButtonStatus(hwnd);
}

void PlaybackWidget::onSlotSpeedAddPlayback()
{
    changeSpeed(true);
}

void PlaybackWidget::onSlotSpeedSubPlayback()
{
    changeSpeed(false);
}

// Reads the state after a command. The rate is passed on for both tabs, but buttons and window
// state are set only for files; device playback gets those from its notices and from the slots.
void PlaybackWidget::onSlotFreshPlaybackButtonStatus(long hwnd)
{
    if (hwnd < 1)
        return;
    const WindowState state = playState(int(hwnd), currentKind());
    if (localTab()) {
        m_monitor->setPlayState(state.playing > 0, state.paused > 0, state.step > 0);
        m_monitor->setWndVideoState(0, int(hwnd), state.playing > 0);
    }
    emit signalRateChanged(state.rate);
}

// Ignored during talkback. Otherwise the sound is opened or closed only when the value crosses
// zero: from 0 to 40 opens it, from 40 to 60 only sets the volume, and from 40 to 0 closes it.
void PlaybackWidget::onSlotVolumnChanged(int value)
{
    if (m_monitor->isTalkbackOpen())
        return;
    int hwnd = m_monitor->wndHwnd(0);
    const int window = m_monitor->selectedWnd();
    if (hwnd < 1 || window < 1)
        return;
    // The sound is the window's own channel.
    QString device;
    int channel = 0;
    // A file window passes an empty device and channel 0, and is known by its handle alone.
    if (m_records.hasBinding(window) && !localTab()) {
        device = QString::number(m_records.binding(window).deviceId);
        channel = m_records.binding(window).channel;
    }
    CCommon *bridge = CCommon::Instance();
    const WindowState state = playState(hwnd, currentKind());
    if (state.sound > 0 && value <= 0) {
        bridge->closeSound();
    } else if (state.sound <= 0 && value > 0) {
        PLAYDATA play;
        play.hwnd = hwnd;
        play.deviceId = device;
        play.waynum = channel;
        bridge->openSound(device, &channel, &play);
    }
    // The volume is compared first, so that a value the library already has is not sent again.
    int current = 0;
    bridge->getVolume(device, &channel, &hwnd, &current);
    if (current != value)
        bridge->setVolume(device, &channel, &hwnd, &value);
}

// Moves the play line of the selected window. Called each second by the timer, and by
// setSelectedRow when a playing row is selected.
void PlaybackWidget::onSlotPlayTimeUpdate()
{
    const int window = m_monitor->selectedWnd();
    const int hwnd = m_monitor->wndHwnd(0);
    if (window < 1 || hwnd < 1 || localTab())
        return;
    if (!playState(hwnd, DevicePlayback).active())
        return;
    // Seconds since the epoch; 0 or less means there is no position to show yet.
    const int64_t position = CCommon::Instance()->getDownloadProgress(hwnd);
    if (position <= 0)
        return;
    const QDateTime at = QDateTime::fromSecsSinceEpoch(position);
    QDateTime picked;
    m_timeLine->onSlotGetTimeSelected(picked);
    if (PickedPlayTime::showsPosition(at, picked))
        m_timeLine->setPlayPosition(window, at);
    // Playback may run on past the searched span, so the window is stopped once the position
    // reaches its end, even if the line was not moved above.
    if (position >= int64_t(m_searchCond.endTime))
        onSlotStopPlayback();
}

void PlaybackWidget::onSlotShowSelectedFileInfo(QString filePath)
{
    if (!localTab())
        return;
    const QString path = filePath.isEmpty() ? m_localInfo->getSelectedFilePath() : filePath;
    if (!QFileInfo(path).isReadable()) {
        YMessageBox::showMessage(nullptr, tr("Playback"), tr("File is not exists!"), YMessageBox::Ok);
        return;
    }
    const int window = m_monitor->selectedWnd();
    SingleScreen *screen = m_monitor->singleScreen(window);
    // A picture is only shown; the steps below it are for video files, and a file of neither kind
    // is left alone.
    if (LocalFileRules::isPictureFile(path)) {
        if (screen) {
            screen->setPicture(path);
            screen->centerVideo();
        }
        return;
    }
    if (!LocalFileRules::isVideoFile(path))
        return;
    const int hwnd = m_monitor->wndHwnd(0);
    // startLocalFile leaves a playing window as it is, so the old file has to be stopped for the
    // new one to open.
    if (playState(hwnd, FilePlayback).active())
        onSlotStopPlayback();
    onSlotStartPlaybackByPos(0);
    // The start may have been refused with a message, so the buttons follow what the library
    // reports and not what was asked for.
    const WindowState state = playState(hwnd, FilePlayback);
    m_monitor->setPlayState(state.playing > 0, state.paused > 0, state.step > 0);
    m_monitor->setWndVideoState(window, 0, state.playing > 0);
}

// Connected to the deletion of a device, and not to its going offline. Its windows are emptied
// just as after an ended connection.
void PlaybackWidget::onSlotHandleDeviceOffline(int devId)
{
    emptyWindows(m_records.deviceRemoved(devId));
    // deviceRemoved returns windows and no requests, so there is no post() to bring the timer and
    // the overlay text up to date.
    watchSearchesOverTime();
    if (m_busy->isRunning() && m_records.pendingQueries() == 0)
        m_busy->stop();
}
