/*
 * Joins a grid of video windows and its control bar into one page and passes signals between them
 * and the page's owner. An owner calls one of the set-ups first, which fixes the area type, the
 * mode of the bar and the first split. Most calls are handed straight to the grid; the page's own
 * work is full screen, the switch to the video wall, the state of the aspect box and saving view
 * plans. For full screen the grid is taken out of the stack and the bar becomes a floating window,
 * so both must be put back in order. m_barSuppressed decides whether the bar may reappear.
 */
#include "videogrid/RealTimeMonitor.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "db/PlanViewDatabase.h"
#include "videogrid/AddViewWidget.h"
#include "videogrid/PlaybackBarRules.h"
#include "videogrid/RealCtrlBar.h"
#include "videogrid/RealTimeScreen.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VideoGridLogging.h"
#include "widgets/AreaWindowFrame.h"
#include "widgets/YMessageBox.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One maker shared by all pages, empty until setVideoWallPageMaker is called. As a static inside
// the function it is built at first use, whatever the order in which other statics are set up.
VideoWallPageMaker &videoWallPageMaker()
{
    static VideoWallPageMaker maker;
    return maker;
}

// The notice types that reciveDeviceNoticeSlot acts on; any other type is passed over.
enum NoticeType { LiveOpen = 201, LiveClose = 203, PlaybackOpen = 503, PlaybackControl = 505 };

}  // namespace

// Builds the page and wires it. Most connections just relay a signal of the grid or bar to the
// owner, or the owner's signal to the grid.
RealTimeMonitor::RealTimeMonitor(QWidget *parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_screen = new RealTimeScreen(this);
    m_stack = new QStackedWidget(this);
    m_ctrlBar = new RealCtrlBar(this);
    m_stack->addWidget(m_screen);
    m_stack->setCurrentWidget(m_screen);
    // The aspect applies to a playing window, and nothing plays yet; setImageScal and the device
    // notices enable the box later.
    m_ctrlBar->setScalEnabled(false);
    m_ctrlBar->setFixedHeight(40);
    m_layout->addWidget(m_stack);
    m_layout->addWidget(m_ctrlBar);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(1, 1, 1, 1);
    resize(800, 600);
    setFocus(Qt::OtherFocusReason);
    GlobalDataCenter::instance()->getAspect(m_aspect);

    // Slots run in the order they were connected, so the grid is already split when the owner
    // hears splitScreenSignal.
    connect(m_ctrlBar, &RealCtrlBar::splitScreenSignal, this, &RealTimeMonitor::resetSplitWnd);
    connect(m_ctrlBar, &RealCtrlBar::splitScreenSignal, this, &RealTimeMonitor::splitScreenSignal);
    // The grid's own request and the bar's button share one slot, which finds out itself whether
    // to enter or leave.
    connect(m_screen, &RealTimeScreen::fullScreenSignal, this, &RealTimeMonitor::monitorFullScreeSet);
    connect(m_ctrlBar, &RealCtrlBar::fullScreenClicked, this, &RealTimeMonitor::monitorFullScreeSet);
    connect(m_screen, &RealTimeScreen::escScreen, this, &RealTimeMonitor::escScreeSlot);
    connect(m_ctrlBar, &RealCtrlBar::saveVedioClicked, this, &RealTimeMonitor::selectedIndex);
    connect(m_ctrlBar, &RealCtrlBar::addView, this, &RealTimeMonitor::addViewSlot);
    connect(m_screen, &RealTimeScreen::cancelBindSignal, this, &RealTimeMonitor::cancelBindSignal);
    connect(m_screen, &RealTimeScreen::dragPlaySignal, this, &RealTimeMonitor::dragPlaySignal);
    connect(m_screen, &RealTimeScreen::doublePlaySignal, this, &RealTimeMonitor::doublePlaySignal);
    // A selection does three things: it is reported to the owner, closes the bar's split popup and
    // makes the aspect box follow the selected window.
    connect(m_screen, qOverload<int>(&RealTimeScreen::wasSelected), this, &RealTimeMonitor::wasSelected);
    connect(m_screen, qOverload<int>(&RealTimeScreen::wasSelected), m_ctrlBar, &RealCtrlBar::setSelectWnd);
    connect(m_screen, qOverload<int>(&RealTimeScreen::wasSelected), this, &RealTimeMonitor::setImageScal);
    connect(this, &RealTimeMonitor::play, m_screen, &RealTimeScreen::play);
    connect(this, &RealTimeMonitor::signalPvplay, m_screen, &RealTimeScreen::pvPlaySlot);
    connect(this, &RealTimeMonitor::closeVedio, this, &RealTimeMonitor::closeAllVideoSlot);
    connect(m_ctrlBar, &RealCtrlBar::startPlayback, this, &RealTimeMonitor::startPlayback);
    connect(m_ctrlBar, &RealCtrlBar::stopPlayback, this, &RealTimeMonitor::stopPlayback);
    connect(m_ctrlBar, &RealCtrlBar::pausePlayback, this, &RealTimeMonitor::pausePlayback);
    connect(m_ctrlBar, &RealCtrlBar::playbackNormal, this, &RealTimeMonitor::playbackNormal);
    connect(m_ctrlBar, &RealCtrlBar::prevPlayback, this, &RealTimeMonitor::prevPlayback);
    connect(m_ctrlBar, &RealCtrlBar::backPlayback, this, &RealTimeMonitor::backPlayback);
    connect(m_ctrlBar, &RealCtrlBar::speedAdd, this, &RealTimeMonitor::speedAdd);
    connect(m_ctrlBar, &RealCtrlBar::speedSub, this, &RealTimeMonitor::speedSub);
    connect(m_ctrlBar, &RealCtrlBar::synchroPlayback, this, &RealTimeMonitor::synchroPlayback);
    connect(m_ctrlBar, &RealCtrlBar::stopAllPlayback, this, &RealTimeMonitor::stopAllPlayback);
    connect(m_ctrlBar, &RealCtrlBar::splitWindow, this, &RealTimeMonitor::splitWindow);
    connect(this, &RealTimeMonitor::signalRateChanged, m_ctrlBar, &RealCtrlBar::onSlotRateChanged);
    connect(m_ctrlBar, &RealCtrlBar::volumeChanged, this, &RealTimeMonitor::volumeChanged);
    connect(m_ctrlBar, &RealCtrlBar::volumeChanged, this, &RealTimeMonitor::onSlotVolumeChanged);
    connect(m_screen, &RealTimeScreen::signalSigleScreenVolumeChanged, this, &RealTimeMonitor::volumeChanged);
    connect(m_screen, &RealTimeScreen::signalSigleScreenVolumeChanged, this, &RealTimeMonitor::onSlotChangedVolume);
    connect(m_ctrlBar, &RealCtrlBar::changeImgScal, m_screen, &RealTimeScreen::changeImgScalSlot);
    connect(this, &RealTimeMonitor::addPlanViewSuccess, this, &RealTimeMonitor::addPlanViewSuccessSlot);
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &RealTimeMonitor::reciveDeviceNoticeSlot);
    connect(this, &RealTimeMonitor::rightKeyPlay, m_screen, &RealTimeScreen::rightKeyPlaySlot);
    connect(m_ctrlBar, &RealCtrlBar::pollingClicked, this, &RealTimeMonitor::pollingSignal);
    connect(m_screen, &RealTimeScreen::showRealCtrlBar, this, &RealTimeMonitor::showRealCtrlBarSlot);
    connect(m_screen, &RealTimeScreen::hideRealCtrlBar, this, &RealTimeMonitor::hideRealCtrlBarSlot);
    connect(m_ctrlBar, &RealCtrlBar::signalAreaSwitch, this, &RealTimeMonitor::areaSwitch);
    connect(m_screen, &RealTimeScreen::isPlayingMsg, this, &RealTimeMonitor::isPlayingMsg);
    connect(m_screen, &RealTimeScreen::presetPointMsg, this, &RealTimeMonitor::presetPointMsg);
    connect(m_screen, &RealTimeScreen::realmonitorWndnumSignal, this, &RealTimeMonitor::realmonitorWndnumSignal);
    connect(m_screen, &RealTimeScreen::closeWndVideo, this, &RealTimeMonitor::closeWndVideo);
    connect(this, &RealTimeMonitor::showPTZ, m_screen, &RealTimeScreen::showPTZSlot);
    connect(this, &RealTimeMonitor::selectChannel, m_screen, &RealTimeScreen::selectChannelSlot);
    connect(m_screen, &RealTimeScreen::signalChannelisStop, this, &RealTimeMonitor::signalChannelisStop);

    // Registered last, when the page is complete. The destructor takes the entry out again, or
    // CCommon would be left holding a dead page.
    CCommon::Instance()->addMonitorView(this);
}

RealTimeMonitor::~RealTimeMonitor()
{
    // Covers a page that is destroyed when CCommon no longer exists, as can happen while the
    // client exits.
    if (CCommon::hasInstance())
        CCommon::Instance()->removeMonitorView(this);
}

// ---- Owners' set-ups

void RealTimeMonitor::setupLiveArea(int area)
{
    // The type goes first, since it may add the wall page or take the wall entry off the bar.
    // Window 1 is selected while 64 windows are laid out, and the area ends up with 4.
    setWindowType(area);
    setRealtimeMonitorType(area);
    splitScreen(64);
    setSelectedWnd(1);
    splitScreen(4);
}

void RealTimeMonitor::setupPlayback()
{
    // The mode comes before the owner's setPlaybackKind, which the bar ignores outside playback
    // mode.
    setPlaybackMode(true);
    setSelectedWnd(1);
}

void RealTimeMonitor::setupBinding()
{
    setHideClosedVideo(false);
    setBindMode();
    splitScreen(4);
    setSelectedWnd(1);
    setRealtimeMonitorType(6);
}

void RealTimeMonitor::setupBare()
{
    // Two steps keep the bar away: setCtrlBarEnabled(false) stops full screen from bringing it
    // back, and hideCtrlBar hides it now and switches off the context menu.
    setHideClosedVideo(false);
    setCtrlBarEnabled(false);
    resetSplitWnd(9);
    hideCtrlBar();
}

void RealTimeMonitor::setVideoWallPageMaker(VideoWallPageMaker maker) { videoWallPageMaker() = std::move(maker); }

// ---- Windows

int RealTimeMonitor::wndNum() const { return m_screen->wndNum(); }
int RealTimeMonitor::selectedWnd() const { return m_screen->selectedIndex(); }

// Windows count from 1; 0 or less means the selected one.
SingleScreen *RealTimeMonitor::singleScreen(int index)
{
    return m_screen->singleScreen(index <= 0 ? m_screen->selectedIndex() : index);
}

int RealTimeMonitor::wndHwnd(int index) { return m_screen->wndHwnd(index); }

// Null when no window of the present split has that handle.
SingleScreen *RealTimeMonitor::screenByHwnd(int hwnd)
{
    const int index = wndIndexByHwnd(hwnd);
    return index > 0 ? m_screen->singleScreen(index) : nullptr;
}

// Searches the windows of the present split and returns a number from 1 on, or 0 for none. Handles
// of 0 or less are turned away first, so a caller without a handle cannot hit a window that has
// none either.
int RealTimeMonitor::wndIndexByHwnd(int hwnd)
{
    if (hwnd <= 0)
        return 0;
    for (int index = 1; index <= m_screen->wndNum(); ++index) {
        SingleScreen *window = m_screen->singleScreen(index);
        if (window && window->videoHwnd() == hwnd)
            return index;
    }
    return 0;
}

// The index wins and the handle is a fallback: with index 0 and handle 77 the window showing 77 is
// looked up. If neither leads to a window, nothing happens.
void RealTimeMonitor::setWndVideoState(int index, int hwnd, bool on)
{
    SingleScreen *window = nullptr;
    if (index > 0)
        window = m_screen->singleScreen(index);
    else if (hwnd > 0)
        window = screenByHwnd(hwnd);
    if (!window)
        return;
    window->setVideoState(on);
    window->update();
}

void RealTimeMonitor::setPlayState(bool playing, bool paused, bool stepping)
{
    // The bar's setter leaves the known flag alone, so it is set separately for a state that came
    // from outside.
    m_ctrlBar->setPlayState(playing, paused, stepping);
    m_ctrlBar->setPlayStateKnown();
}

void RealTimeMonitor::onSlotSetPlayRate(int rate) { m_ctrlBar->onSlotRateChanged(rate); }

void RealTimeMonitor::onSlotVolumeChanged(int value)
{
    if (SingleScreen *window = m_screen->selectedWindow())
        window->setVolume(value);
}

void RealTimeMonitor::onSlotPauseScreenShot(int index, bool capture) { m_screen->onSlotPauseScreenShot(index, capture); }

void RealTimeMonitor::showNoticeText(int index, int kind, bool show)
{
    // 0 is let through as well as the window numbers; with 4 windows, 5 and -1 are dropped.
    if (index < 0 || index > m_screen->wndNum())
        return;
    m_screen->showNoticeText(index, kind, show);
}

void RealTimeMonitor::clearPicture() { m_screen->clearPicture(); }
void RealTimeMonitor::clearPlaybackState() { m_screen->clearPlaybackState(); }
void RealTimeMonitor::repaintAll() { m_screen->repaintAll(); }

void RealTimeMonitor::setPlaybackMode(bool toolkit)
{
    m_ctrlBar->setPlaybackMode();
    m_screen->setPlaybackMode(toolkit);
}

// 0 is a device recording, 1 a local file, and other kinds change nothing.
void RealTimeMonitor::setPlaybackKind(int kind)
{
    if (kind == 0)
        m_ctrlBar->setDeviceRecordKind();
    else if (kind == 1)
        m_ctrlBar->setLocalFileKind();
}

// Turns the meaning round: the bar takes 0 for shown and 1 for hidden.
void RealTimeMonitor::showPlaybackButtons(bool show) { m_ctrlBar->setPlaybackButtonsHidden(show ? 0 : 1); }

void RealTimeMonitor::setBindMode()
{
    m_ctrlBar->setBindMode();
    m_screen->setBindMode(true);
}

void RealTimeMonitor::getBindData(QMap<int, QList<PLAYDATA>> &out) { m_screen->getBindData(out); }
void RealTimeMonitor::setBindData(const QMap<int, QList<PLAYDATA>> &data) { m_screen->setBindData(data); }
void RealTimeMonitor::clearAllBind() { m_screen->clearAllBind(); }
void RealTimeMonitor::playVideo(PLAYDATA data) { m_screen->playVideo(data); }

void RealTimeMonitor::setWndPlayData(int index, const QString &deviceId, int channel, int stream)
{
    m_screen->setWndPlayData(index, deviceId, channel, stream);
}

// Unlike closeAllVideoSlot this sets no live request marks; it closes the videos and goes back to
// window 1.
void RealTimeMonitor::closeAllVideo()
{
    m_screen->closeAllVideoSlot();
    m_screen->setSelectedWnd(1);
}

void RealTimeMonitor::closeAllVideoSlot()
{
    // The end of an instant playback must not bring live video back.
    m_screen->setLiveRequestMarks(1);
    m_screen->setSelectedWnd(1);
    m_screen->closeAllVideoSlot();
}

void RealTimeMonitor::stopDeviceVideo(int deviceId) { m_screen->deviceDownSlot(deviceId); }
bool RealTimeMonitor::isOpenFinished() const { return m_screen->isOpenFinished(); }
bool RealTimeMonitor::isTalkbackOpen() const { return m_screen->isTalkActive(); }

// Splits with the force flag raised for this one call. It is lowered afterwards in any case, so a
// force set earlier through setForceSplit ends here too.
void RealTimeMonitor::splitScreen(int num)
{
    m_screen->setForceSplit(true);
    m_screen->splitScreen(num);
    m_screen->setForceSplit(false);
}

void RealTimeMonitor::resetSplitWnd(int num)
{
    splitScreen(num);
    // Selects the current window once more after the split. The index is read only now, so it is
    // the one the grid holds under the new split.
    m_screen->setSelectedWnd(m_screen->selectedIndex());
}

void RealTimeMonitor::setSelectedWnd(int index)
{
    // A window beyond the present split has to exist before it can be selected. With 4 windows up,
    // choosing 9 first asks the grid for a split of 9, here without force.
    if (index > m_screen->wndNum())
        m_screen->splitScreen(index);
    m_screen->setSelectedWnd(index);
}

void RealTimeMonitor::setForceSplit(bool on) { m_screen->setForceSplit(on); }

// Tells the grid its type and settles whether the page has a video wall. The wall is built once,
// for type 1 and only if a maker was set; a page left without one loses the wall entry of the area
// box.
void RealTimeMonitor::setRealtimeMonitorType(int type)
{
    m_screen->setMonitorIndex(type);
    m_monitorType = type;
    if (type == 1 && videoWallPageMaker() && !m_videoWall) {
        m_videoWall = videoWallPageMaker()(this);
        m_stack->addWidget(m_videoWall->widget());
        // Building the wall must not switch to it: the grid stays in front until areaSwitch.
        m_stack->setCurrentWidget(m_screen);
        // The way back from the wall. It has to show the bar again, because areaSwitch hid it.
        m_videoWall->setBackHandler([this] {
            m_stack->setCurrentWidget(m_screen);
            m_ctrlBar->show();
        });
        return;
    }
    if (!m_videoWall)
        m_ctrlBar->removeVideoWallEntry();
}

// 1 goes to the wall, provided the page is of type 1 and has one; 0 returns to the grid. The wall
// is split and its list refreshed before it becomes the current page, so it does not come up with
// old content.
void RealTimeMonitor::areaSwitch(int area)
{
    if (area == 1 && m_monitorType == 1 && m_videoWall) {
        m_ctrlBar->hide();
        m_videoWall->splitScreen(m_videoWall->wallCount());
        m_videoWall->refreshTvWallList();
        m_videoWall->setShowMode(1);
        m_stack->setCurrentWidget(m_videoWall->widget());
    } else if (area == 0) {
        m_stack->setCurrentWidget(m_screen);
    }
}

void RealTimeMonitor::setWindowType(int n) { m_screen->setWndType(n); }

void RealTimeMonitor::setCtrlBarEnabled(bool on)
{
    // The bar is suppressed either way; only the windows' tool bar follows on.
    m_barSuppressed = true;
    m_screen->setToolBarEnabled(on);
}

// Hides the bar for now without setting m_barSuppressed, so on its own it does not stop
// leaveFullScreen from showing the bar again.
void RealTimeMonitor::hideCtrlBar()
{
    m_screen->setContextMenuEnabled(false);
    m_ctrlBar->hide();
}

void RealTimeMonitor::setHideClosedVideo(bool on) { m_screen->setHideClosedVideo(on); }
// Sets the grid's tour flag, while setPollingState below changes just the bar's button; the owner
// has to keep the two in step.
void RealTimeMonitor::setPolling(bool on) { m_screen->setTourRunning(on); }
bool RealTimeMonitor::isPolling() const { return m_screen->isTourRunning(); }
void RealTimeMonitor::setPollingState(bool on) { m_ctrlBar->setPollingState(on); }
void RealTimeMonitor::setPollingPlanViewId(int id) { m_screen->setPollingPlanViewId(id); }
int RealTimeMonitor::pollingPlanViewId() const { return m_screen->pollingPlanViewId(); }
void RealTimeMonitor::setCurrentSelectedPlanview(int id) { m_screen->setCurrentSelectedPlanviewSlot(id); }
int RealTimeMonitor::currentPlanViewId() const { return m_screen->currentPlanView(); }
void RealTimeMonitor::setLiveRequestMarks(int on) { m_screen->setLiveRequestMarks(on); }

void RealTimeMonitor::setClosePending(int on) { m_screen->setClosePending(on); }

void RealTimeMonitor::clearFlashText() { m_screen->clearFlashText(); }
void RealTimeMonitor::setWndUpdatesEnabled(bool on) { m_screen->setWndUpdatesEnabled(on); }

// Lets the grid apply its aspect and puts the box on the aspect read when the page was built. If
// the box stood elsewhere it emits, and the grid gets that aspect through changeImgScal as well.
void RealTimeMonitor::applyImageScal()
{
    m_screen->applyImageScal();
    m_ctrlBar->setScalIndex(m_aspect);
}

void RealTimeMonitor::selectedIndex() { emit wasSelected(m_screen->selectedIndex()); }
// Ends the pause in drawing that the full-screen switches begin.
void RealTimeMonitor::realTimerSlot() { m_screen->setWndUpdatesEnabled(true); }

// ---- Full screen

QRect RealTimeMonitor::screenArea() const
{
    // While the grid is in full screen the area taken at the start holds, wherever the page itself
    // lies.
    if (!m_fullScreenArea.isEmpty())
        return m_fullScreenArea;
    QScreen *screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    // The page's centre may be on no screen, for instance when the window was moved partly
    // outside. Without any screen at all a fixed 800 by 600 area is returned.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 800, 600);
}

// A top-level window without a frame that stays on top, or the full-screen grid would cover the
// bar.
Qt::WindowFlags RealTimeMonitor::floatingBarFlags() const
{
    return windowFlags() | Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
}

// Toggles full screen. Drawing of the windows is paused first and resumed by a timer, so the steps
// in between are not painted one by one.
void RealTimeMonitor::monitorFullScreeSet()
{
    m_screen->setWndUpdatesEnabled(false);
    if (m_screen->isFullScreenShown()) {
        // Adding the grid to the stack makes it a child of the page again, which must come before
        // leaveFullScreen lays the page out.
        m_stack->addWidget(m_screen);
        m_stack->setCurrentWidget(m_screen);
        leaveFullScreen();
    } else {
        // The screen holding the grid, taken before the grid leaves the page.
        m_fullScreenArea = QRect();
        // The old area was cleared just before, or screenArea would return that instead of looking
        // for the screen.
        m_fullScreenArea = screenArea();
        // Takes the grid out of the stack without deleting it.
        m_stack->removeWidget(m_screen);
        m_screen->enterFullScreen();
        // Before the flags and the move: this saves the bar's place in the page, to which
        // setNormalLook returns.
        m_ctrlBar->setFullScreenLook();
        m_ctrlBar->setWindowFlags(floatingBarFlags());
        m_ctrlBar->resize(800, 40);
        // Centres the 800-pixel bar and leaves 10 pixels below it. On a 1920 by 1080 screen at the
        // origin it stands at 560, 1030.
        m_ctrlBar->move(m_fullScreenArea.x() + m_fullScreenArea.width() / 2 - 400,
                        m_fullScreenArea.y() + m_fullScreenArea.height() - 50);
        // In full screen the bar waits out of sight until the grid asks for it with
        // showRealCtrlBar.
        m_ctrlBar->hide();
    }
    QTimer::singleShot(AreaWindowFrame::kRedrawDelayMs, this, &RealTimeMonitor::realTimerSlot);
}

// The common end of both ways out. The bar's look and geometry are restored first, then it turns
// from a window back into a child of the page.
void RealTimeMonitor::leaveFullScreen()
{
    m_screen->leaveFullScreen();
    m_ctrlBar->setNormalLook();
    m_ctrlBar->setWindowFlags(Qt::SubWindow);
    // A grid without a bar stays without one.
    if (!m_barSuppressed)
        m_ctrlBar->showNormal();
    // From here on screenArea measures again.
    m_fullScreenArea = QRect();
    resize(size());
    // A layout passes over hidden widgets and windows. The bar is a child again, so its place is
    // worked out anew.
    m_layout->activate();
}

void RealTimeMonitor::escScreeSlot()
{
    // Asked before leaveFullScreen, while the grid can still tell that it is shown in full screen.
    if (m_screen->isFullScreenShown()) {
        m_stack->addWidget(m_screen);
        m_stack->setCurrentWidget(m_screen);
    }
    m_screen->setWndUpdatesEnabled(false);
    leaveFullScreen();
    QTimer::singleShot(AreaWindowFrame::kRedrawDelayMs, this, &RealTimeMonitor::realTimerSlot);
}

void RealTimeMonitor::showRealCtrlBarSlot()
{
    if (m_barSuppressed)
        return;
    // Setting the flags hides the bar, so show() must follow, not precede.
    m_ctrlBar->setWindowFlags(floatingBarFlags());
    m_ctrlBar->show();
}

void RealTimeMonitor::hideRealCtrlBarSlot()
{
    if (m_barSuppressed)
        return;
    // The grid is brought to the front and made active first, so the focus goes to it and not to
    // some other window when the bar vanishes.
    m_screen->raise();
    m_screen->activateWindow();
    m_ctrlBar->setWindowFlags(Qt::SubWindow);
    m_ctrlBar->hide();
}

// For a page that is put into full screen as a whole: the grid stays in the stack, and just the
// bar is changed into a floating one and back.
void RealTimeMonitor::fullScreenSlot(bool on)
{
    if (on) {
        const QRect area = screenArea();
        // Saves the bar's place, so it must come before the flags, resize and move below.
        m_ctrlBar->setFullScreenLook();
        m_ctrlBar->setWindowFlags(floatingBarFlags());
        m_ctrlBar->resize(800, 40);
        m_ctrlBar->move(area.x() + area.width() / 2 - m_ctrlBar->width() / 2, area.y() + area.height() - 50);
        m_ctrlBar->hide();
        return;
    }
    m_ctrlBar->setNormalLook();
    m_ctrlBar->setWindowFlags(Qt::SubWindow);
    if (m_barSuppressed)
        m_ctrlBar->hide();
    else
        m_ctrlBar->showNormal();
    m_ctrlBar->resize(width(), 40);
    // Puts the bar by hand at the page's lower edge: at a page height of 600 it starts at 561.
    m_ctrlBar->move(0, height() - 39);
}

// ---- The selected window's aspect

void RealTimeMonitor::setImageScal(int index)
{
    SingleScreen *window = index > 0 ? m_screen->singleScreen(index) : m_screen->selectedWindow();
    if (!window)
        return;
    // Without running video there is nothing to scale, so the box is greyed out for such a window.
    m_ctrlBar->setScalEnabled(window->isPlaying());
    const int combo = PlaybackBarRules::aspectIndex(window->imageScalText());
    // A negative index means that the window's text matches no entry; the box then keeps what it
    // shows.
    if (combo >= 0)
        m_ctrlBar->setScalIndex(combo);
}

// Follows open, close and control notices to enable the aspect box, and looks only at those whose
// value1 is the selected window's handle.
void RealTimeMonitor::reciveDeviceNoticeSlot(void *notice)
{
    if (!notice)
        return;
    auto *deviceNotice = static_cast<DEVICENOTICE *>(notice);
    // Holds the notice while it is read. The switch has no return, so the Release at the end is
    // always reached; keep it that way when adding a case.
    deviceNotice->AddRef();
    const int handle = m_screen->wndHwnd(0);
    const bool forSelected = deviceNotice->value1 == handle;
    switch (deviceNotice->type) {
    case LiveOpen:
    case PlaybackOpen:
        // An open decides both ways: result 1 enables the box, any other result disables it.
        if (forSelected)
            m_ctrlBar->setScalEnabled(deviceNotice->result == 1);
        break;
    case LiveClose:
        // The selected window's video is gone: its aspect can no longer be set.
        if (forSelected && deviceNotice->result == 1)
            m_ctrlBar->setScalEnabled(false);
        break;
    case PlaybackControl:
        // Success enables the box; a failed control leaves it as it was.
        if (forSelected && deviceNotice->result == 1)
            m_ctrlBar->setScalEnabled(true);
        break;
    default:
        break;
    }
    deviceNotice->Release();
}

// ---- View plans

void RealTimeMonitor::setMessageSink(std::function<void(const QString &, const QString &)> sink)
{
    m_messageSink = std::move(sink);
}

// A sink, if set, takes the place of the message box, so the text can be received without a dialog
// on screen. Setting an empty sink brings the box back.
void RealTimeMonitor::showMessage(const QString &title, const QString &text)
{
    if (m_messageSink)
        m_messageSink(title, text);
    else
        YMessageBox::showMessage(nullptr, title, text, YMessageBox::Ok);
}

// Opens the dialog for a new plan and returns at once; the name arrives later in
// addNewPlanViewSlot.
void RealTimeMonitor::addViewSlot()
{
    auto *dialog = new AddViewWidget(this);
    dialog->setWindowModality(Qt::ApplicationModal);
    // Lets the dialog refuse a name itself; the check has already told the operator why.
    dialog->setNameCheck([this](const QString &name) { return planViewNameUsable(name); });
    connect(dialog, &AddViewWidget::addNewPlanViewSignal, this, &RealTimeMonitor::addNewPlanViewSlot);
    // Proposes the next number, padded to five digits: with a highest id of 41 the name ends in
    // 00042.
    dialog->setViewName(tr("View Plan_") +
                        QString::asprintf("%05d", CCommon::Instance()->getMaxPlanViewId() + 1));
    dialog->setWndNum(m_screen->wndNum());
    dialog->show();
}

// False for an empty name or one already taken, after showing the reason. Callers need not show a
// message of their own.
bool RealTimeMonitor::planViewNameUsable(const QString &planName)
{
    if (planName.isEmpty()) {
        showMessage(tr("NULL"), tr("The view name can't be empty,\n please input again!"));
        return false;
    }
    PLANVIEW existing;
    if (CCommon::Instance()->getPlanViewByName(planName, &existing)) {
        showMessage(tr("Repeat Name"), tr("The view name is repeated,\n please input again!"));
        return false;
    }
    return true;
}

void RealTimeMonitor::addNewPlanViewSlot(QString planName)
{
    // Checked again here, because the slot can be reached without the dialog's check.
    if (!planViewNameUsable(planName))
        return;
    // A plan stores what the windows play, so with none playing there would be nothing to bind.
    if (!m_screen->hasPlayingWnd()) {
        showMessage(tr("Empty bind data"), tr("The planview does not bind any data !"));
        return;
    }
    if (!m_screen->addNewPlanView(planName))
        showMessage(tr("Save Viewer"), tr("The view plan could not be saved."));
}

// Stores which channel each window showed for a plan that has just been added. The list is
// collected first, and the database is opened only for the writing.
void RealTimeMonitor::addPlanViewSuccessSlot(int planViewId, int wndnum)
{
    QList<PLAYDATA> opened;
    m_screen->getOpenedList(opened);
    QList<CHANNELBIND> binds;
    for (const PLAYDATA &entry : qAsConst(opened)) {
        SingleScreen *window = m_screen->singleScreen(entry.wndIndex);
        // Leaves out windows beyond the plan's split, missing ones and those not playing. With
        // wndnum 4, an entry for window 5 is dropped even if it plays.
        if (entry.wndIndex > wndnum || !window || !window->isPlaying())
            continue;
        // The same fields as the grid's own save: a tour dwells 20 seconds.
        CHANNELBIND bind;
        bind.wndIndex = entry.wndIndex;
        // Text that is not a number becomes 0 here.
        bind.deviceId = entry.deviceId.toInt();
        bind.planViewId = planViewId;
        bind.channelId = entry.channelId;
        bind.waynum = entry.waynum;
        bind.frameType = entry.stream;
        bind.playTime = 20;
        binds.append(bind);
    }
    PlanViewDatabase store;
    store.connectSqlite();
    bool stored = true;
    // The call stands left of the &&, so after a failure the remaining bindings are still tried;
    // the other way round they would be skipped.
    for (const CHANNELBIND &bind : qAsConst(binds))
        stored = store.addChannelBind(bind) && stored;
    store.disconnectSqlite();
    if (!stored)
        qCWarning(lcVideoGrid) << "bindings of view plan" << planViewId << "not all stored";
}
