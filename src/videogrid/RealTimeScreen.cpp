/*
 * Lays out numbered SingleScreen windows in a grid and moves one shared set of overlays (tool bar,
 * close and max buttons, flux label) over them. Two indices steer it: hovering sets m_barWindow,
 * which the overlays follow, and clicking sets m_selected, which the selection's commands follow.
 * Windows are numbered from 1, and the window at list position p carries index p + 1; lookups go
 * by index and layout by position, so a drag-swap has to change both. Recording, sound, talk and
 * instant playback are handed to LiveMediaCommands, PTZ arrows and magnifying to PtzArrowPad.
 * CCommon supplies channel, stream and sound states and is told when the grid comes and goes.
 */
#include "videogrid/RealTimeScreen.h"

#include "core/CCommon.h"
#include "core/GlobalDataCenter.h"
#include "videogrid/GridGeometry.h"
#include "videogrid/LiveMediaCommands.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/PtzArrowPad.h"
#include "videogrid/SingleCtrlBar.h"
#include "videogrid/SingleScreen.h"
#include "videogrid/VideoGridLogging.h"
#include "videogrid/VolumeSlider.h"
#include "widgets/AreaWindowFrame.h"
#include "widgets/IrRegularButton.h"
#include "widgets/RaiseAboveVideo.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QTimer>

namespace {

// Wait between a click on a window with PTZ on and the arrows appearing.
constexpr int kArrowDelayMs = 300;
// Height of the band above the bottom of the screen that calls the page's bar in full screen.
constexpr int kFullScreenBarBand = 50;

// One picture ratio with its label. The label is two digits, a separator and two digits, the same
// shape that changeImgScalSlot takes apart.
struct Aspect
{
    int width;
    int height;
    const char *text;
};

// Aspect modes 0..3 of the settings.
const Aspect kAspects[] = {{1, 1, "01:01"}, {0, 0, "00:00"}, {16, 9, "16:09"}, {4, 3, "04:03"}};

QString buttonSheet(const char *picture)
{
    return QStringLiteral("QPushButton{border-style:hidden;background:transparent;background-image:url(%1);}")
        .arg(QLatin1String(picture));
}

} // namespace

// The overlays are built once, hidden, and later moved from window to window. They are native
// widgets because the video windows are native too: a non-native sibling would be drawn into the
// grid's own surface and stay covered by the video.
RealTimeScreen::RealTimeScreen(QWidget *parent) : QWidget(parent)
{
    m_layout = new QGridLayout(this);
    m_layout->setSpacing(1);
    m_layout->setContentsMargins(1, 1, 1, 1);

    m_fluxLabel = new QLabel(this);
    m_fluxLabel->setObjectName(QStringLiteral("m_fluxInfo_label"));
    m_fluxLabel->setFixedSize(185, 20);
    m_fluxLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_fluxLabel->setStyleSheet(
        QStringLiteral("QLabel#m_fluxInfo_label{background:transparent;border-style:hidden;color:white;}"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(12);
    m_fluxLabel->setFont(arial);
    m_fluxLabel->setAttribute(Qt::WA_NativeWindow);
    m_fluxLabel->hide();

    m_closeButton = new QPushButton(this);
    m_closeButton->setObjectName(QStringLiteral("single_closeBt"));
    m_closeButton->setFixedSize(25, 20);
    m_closeButton->setToolTip(tr("Close"));
    m_closeButton->setAccessibleName(tr("Close"));
    m_closeButton->setStyleSheet(buttonSheet(":/singleScreen/close"));
    m_closeButton->setAttribute(Qt::WA_NativeWindow);
    m_closeButton->hide();

    m_maxButton = new QPushButton(this);
    m_maxButton->setFixedSize(25, 20);
    m_maxButton->setToolTip(tr("Max"));
    m_maxButton->setAccessibleName(tr("Max"));
    m_maxButton->setStyleSheet(buttonSheet(":/singleScreen/max"));
    m_maxButton->setAttribute(Qt::WA_NativeWindow);
    m_maxButton->hide();

    m_toolBar = new SingleCtrlBar(this, 1);
    m_toolBar->setObjectName(QStringLiteral("m_singleCtrlBar"));
    m_toolBar->resize(100, 28);
    m_toolBar->setWindowOpacity(0.7);
    m_toolBar->setWindowFlags(m_toolBar->windowFlags() | Qt::FramelessWindowHint);
    m_toolBar->setAttribute(Qt::WA_TranslucentBackground);
    m_toolBar->setAttribute(Qt::WA_NativeWindow);
    QFont bold = arial;
    bold.setBold(true);
    m_toolBar->setFont(bold);
    m_toolBar->hide();

    m_media = std::make_unique<LiveMediaCommands>(*this);
    m_arrows = std::make_unique<PtzArrowPad>(*this);
    if (VolumeSlider *slider = m_media->volumeSlider()) {
        slider->setRange(0, 100);
        slider->setAttribute(Qt::WA_NativeWindow);
        slider->hide();
    }

    m_liveMenuFont = arial;
    m_bindMenuFont = arial;

    setObjectName(QStringLiteral("realtimescreen"));
    setStyleSheet(QStringLiteral("QWidget#realtimescreen{border-style:hidden;background-color:#575757;}"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    GlobalDataCenter::instance()->getAspect(m_aspect);

    connect(m_closeButton, &QPushButton::clicked, this, &RealTimeScreen::stopCurVideoSlot);
    connect(m_maxButton, &QPushButton::clicked, this, &RealTimeScreen::maxAndReturnScreenSlot);

    // recordSlot and playbackSlot each exist with and without arguments, so the overload has to be
    // named for the connection.
    connect(m_toolBar, &SingleCtrlBar::recordSignal, this, qOverload<bool, int>(&RealTimeScreen::recordSlot));
    connect(m_toolBar, &SingleCtrlBar::magnifySignal, this, &RealTimeScreen::magnifySlot);
    connect(m_toolBar, &SingleCtrlBar::talkBackSignal, this, &RealTimeScreen::talkBackSlot);
    connect(m_toolBar, &SingleCtrlBar::cloudTerraceSignal, this, &RealTimeScreen::cloudTerraceSlot);
    connect(m_toolBar, &SingleCtrlBar::volumeCtrlSignal, this, &RealTimeScreen::volumeCtrlSlot);
    connect(m_toolBar, &SingleCtrlBar::playbackSignal, this, qOverload<bool, int>(&RealTimeScreen::playbackSlot));

    // The slider and the arrows are wired to the commands by their owners; the
    // grid's slots of the same names serve the menus and the grid page.

    connect(m_media.get(), &LiveMediaCommands::closeVolume, this, &RealTimeScreen::closeVolume);
    connect(m_media.get(), &LiveMediaCommands::ptzModeSwitchedOff, m_arrows.get(), &PtzArrowPad::hideArrows);
    // The commands ask through this callback each time, so they see the current tour state and not
    // a copy taken at construction. Capturing the grid is fine because the grid owns m_media.
    m_media->setTourRunning([this] { return m_tourRunning; });
    // Emitting play therefore does two things: it tells the outside and starts the video in this
    // grid.
    connect(this, &RealTimeScreen::play, this, &RealTimeScreen::playVideo);

    // A device that never answers an open must not keep its window refusing plays.
    m_openWatch = new QTimer(this);
    // A quarter of the reply timeout, capped at one second, so an overdue open is noticed soon
    // after it expires. A timeout of 2000 ms gives a check every 500 ms, one of 10000 ms a check
    // every 1000 ms.
    m_openWatch->setInterval(qMin(1000, m_openReplyTimeoutMs / 4));
    connect(m_openWatch, &QTimer::timeout, this, &RealTimeScreen::expireOverdueOpens);
    connect(m_openWatch, &QTimer::timeout, this, &RealTimeScreen::checkRecordings);
    m_openWatch->start();

    CCommon *bridge = CCommon::Instance();
    connect(this, &RealTimeScreen::closeVolume, bridge, &CCommon::closeVolume);
    bridge->addScreenView(this);
    connect(bridge, &CCommon::signalDeviceNotice, this, &RealTimeScreen::reciveDeviceNoticeSlot);
    connect(bridge, &CCommon::signalDeviceDown, this, &RealTimeScreen::deviceDownSlot);

    // Gives the grid its embedded window flags from the start; the same routine later undoes
    // enterFullScreen.
    leaveFullScreen();
}

// The streams stay as they are: closing them is the page's.
RealTimeScreen::~RealTimeScreen()
{
    // At shutdown the bridge may be gone before the grid, so its existence is tested before
    // Instance() is called.
    if (CCommon::hasInstance())
        CCommon::Instance()->removeScreenView(this);
}

// ---- Windows

void RealTimeScreen::createWindow()
{
    // Indices start at 1 and follow the list: the first window is appended at position 0 with
    // index 1. swapWindows depends on this pairing and keeps it.
    auto *window = new SingleScreen(this, m_windows.size() + 1);
    window->hide();
    // A window made by a later, larger split must match the mode the grid is already in, since
    // setPlaybackMode reaches only the windows that exist when it runs. A binding grid uses aspect
    // mode 0 whatever the settings say.
    if (isPlaybackGrid()) {
        window->setPlaybackMode();
    } else if (m_bindMode) {
        applyAspect(window, 0);
    } else {
        applyAspect(window, m_aspect);
    }

    connect(window, &SingleScreen::wasSelected, this, &RealTimeScreen::singleScreenPro);
    // Queued, so that hiding and resizing windows happens from the event loop and not inside the
    // mouse handler of the window that sent the signal.
    connect(window, &SingleScreen::singleScreenDoubleClicked, this, &RealTimeScreen::hideAndShowSetSlot,
            Qt::QueuedConnection);
    connect(window, &SingleScreen::showFluxMessage, this, &RealTimeScreen::showFluxMessage, Qt::QueuedConnection);
    connect(window, &SingleScreen::mouseEnterSignal, this, &RealTimeScreen::BindScreenCtrlBar);
    connect(window, &SingleScreen::hideSingleCtrlBar, this, &RealTimeScreen::hideBarSet);
    connect(window, &SingleScreen::showSingleCtrlBar, this, &RealTimeScreen::showBarSet, Qt::QueuedConnection);
    connect(window, &SingleScreen::playdataSignal, this, &RealTimeScreen::playDataSlot);
    connect(window, &SingleScreen::showCloseAndMaxButtonSignal, this, &RealTimeScreen::showCloseAndMaxButtonSlot);
    connect(window, &SingleScreen::hideCloseAndMaxButtonSignal, this, &RealTimeScreen::hideCloseAndMaxButtonSlot);
    connect(window, &SingleScreen::presetPointMsg, this, &RealTimeScreen::presetPointMsg);
    connect(window, &SingleScreen::playGroupVideo, this, &RealTimeScreen::playGroupVideoSlot);
    connect(window, &SingleScreen::isPlayingMsg, this, &RealTimeScreen::isPlayingMsg);
    connect(window, &SingleScreen::closePlaybackSignal, this, &RealTimeScreen::closePlaybackTimeSlot);
    connect(m_toolBar, &SingleCtrlBar::screenShort, window, &SingleScreen::screenShortSlot);
    m_windows.append(window);
}

// Finds a window by its index, not its list position. An index outside 1..kMaximumWindows falls
// back to the first window (null while there is none), but an index in range whose window has not
// been created gives null. Callers that must not land on the first window by accident check for an
// index below 1 themselves.
SingleScreen *RealTimeScreen::singleScreen(int index)
{
    if (index < 1 || index > GridGeometry::kMaximumWindows)
        return m_windows.value(0);
    for (SingleScreen *window : qAsConst(m_windows)) {
        if (window->wndIndex() == index)
            return window;
    }
    return nullptr;
}

// An index outside the current split means the selected window: with a split of 4 and window 2
// selected, index 7 yields the handle of window 2. With nothing selected the result is 0.
int RealTimeScreen::wndHwnd(int index)
{
    if (index < 1 || index > m_split)
        index = m_selected;
    SingleScreen *window = index >= 1 ? singleScreen(index) : nullptr;
    return window ? window->videoHwnd() : 0;
}

// Looks only at the windows of the current split, so a handle held by a window that a smaller
// split has hidden is reported as 0, not found.
int RealTimeScreen::indexOfHandle(int handle)
{
    for (int index = 1; index <= m_split; ++index) {
        SingleScreen *window = singleScreen(index);
        if (window && window->videoHwnd() == handle)
            return index;
    }
    return 0;
}

void RealTimeScreen::showNoticeText(int index, int kind, bool show)
{
    // Index 0 is let through and reaches the first window by the fallback in singleScreen.
    if (index < 0 || index > m_split)
        return;
    if (SingleScreen *window = singleScreen(index))
        window->showNoticeText(kind, show);
}

void RealTimeScreen::clearFlashText()
{
    for (SingleScreen *window : qAsConst(m_windows))
        window->clearFlashText();
}

// The window under the pointer, as last reported by BindScreenCtrlBar. While m_barWindow is below
// 1 this is the first window, not null. The cast is needed only because singleScreen is not const.
SingleScreen *RealTimeScreen::barWindow() const
{
    return const_cast<RealTimeScreen *>(this)->singleScreen(m_barWindow);
}

// Unlike barWindow, gives null when nothing is selected, so that a command for the selection does
// not fall on the first window.
SingleScreen *RealTimeScreen::selectedWindow() const
{
    return m_selected >= 1 ? const_cast<RealTimeScreen *>(this)->singleScreen(m_selected) : nullptr;
}

bool RealTimeScreen::isBarWindow(const SingleScreen *window) const
{
    return window && m_toolBar->index() == window->wndIndex();
}

SingleScreen *RealTimeScreen::maximisedWindow() const
{
    for (SingleScreen *window : m_windows) {
        if (window->isMaximized())
            return window;
    }
    return nullptr;
}

// ---- Layout

void RealTimeScreen::splitScreen(int num)
{
    // A number that rounds to 0 is refused and the grid stays as it was. Windows are only ever
    // added here: going from 16 to 4 hides windows 5 to 16 and keeps them for the next larger
    // split. They must exist before layoutWindows runs, as it places only what is in the list.
    const int split = GridGeometry::roundedSplit(num);
    if (split == 0)
        return;
    m_split = split;
    while (m_windows.size() < m_split)
        createWindow();
    layoutWindows();
    // The windows are native: moving them leaves the gaps between them to the
    // grid, which paints its background there again.
    update();
    if (isPlaybackGrid())
        repaintAll();
}

void RealTimeScreen::layoutWindows()
{
    // A maximised window keeps filling the grid through resizes and splits; the new split then
    // shows only once it is restored. With m_forceSplit this is skipped, and the loop below clears
    // the maximised mark of each window it places.
    if (!m_forceSplit) {
        if (SingleScreen *maximised = maximisedWindow()) {
            maximised->setGeometry(GridGeometry::maximisedRect(size()));
            return;
        }
    }
    const QVector<QRect> rects = GridGeometry::windowRects(m_split, size(), isPlaybackGrid());
    // Rectangles are given out by list position, which is why swapWindows must exchange positions
    // as well as geometry: otherwise the next resize would put the windows back.
    for (int position = 0; position < m_windows.size(); ++position) {
        SingleScreen *window = m_windows.at(position);
        if (position < rects.size()) {
            window->setMaximized(false);
            window->setGeometry(rects.at(position));
            window->show();
        } else {
            window->hide();
        }
    }
}

void RealTimeScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutWindows();
}

// Draws the style sheet's background for this QWidget subclass, so the grey set in the constructor
// fills the gaps between the windows.
void RealTimeScreen::paintEvent(QPaintEvent *)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void RealTimeScreen::customEvent(QEvent *) {}

void RealTimeScreen::setPlaybackMode(bool toolkit)
{
    m_gridType = 1;
    for (SingleScreen *window : qAsConst(m_windows))
        window->setPlaybackMode();
    m_toolBar->setPlaybckToolkit(toolkit);
}

void RealTimeScreen::setWndUpdatesEnabled(bool on)
{
    for (SingleScreen *window : qAsConst(m_windows))
        window->setVideoUpdatesEnabled(on);
}

// Ends the freeze that hideAndShowSetSlot begins; it takes no argument so that a single-shot timer
// can call it.
void RealTimeScreen::realtimeApdate()
{
    setWndUpdatesEnabled(true);
}

void RealTimeScreen::repaintAll()
{
    for (int index = 1; index <= m_split; ++index) {
        if (SingleScreen *window = singleScreen(index))
            window->repaintVideo();
    }
}

void RealTimeScreen::clearPicture()
{
    for (SingleScreen *window : qAsConst(m_windows)) {
        window->setPicture(QString());
        window->setPlaybackState(false);
    }
}

void RealTimeScreen::clearPlaybackState()
{
    clearPicture();
}

void RealTimeScreen::setLiveRequestMarks(int on)
{
    for (SingleScreen *window : qAsConst(m_windows))
        window->setLiveRequest(on);
}

void RealTimeScreen::resetTimeSlot()
{
    CCommon::Instance()->DevVerifyTime();
}

// ---- Aspect

void RealTimeScreen::applyAspect(SingleScreen *window, int mode)
{
    // Keeps the index inside the four entries of kAspects. With any other mode the window keeps
    // the ratio it has.
    if (mode < 0 || mode > 3)
        return;
    const Aspect &aspect = kAspects[mode];
    window->setImageScal(aspect.width, aspect.height);
    window->setImageScalText(QLatin1String(aspect.text));
}

void RealTimeScreen::applyImageScal()
{
    if (m_monitor < 1 || m_monitor > 4)
        return;
    for (SingleScreen *window : qAsConst(m_windows))
        applyAspect(window, m_aspect);
}

void RealTimeScreen::changeImgScalSlot(QString ratio)
{
    // Changes the selected window alone, and only while it plays. "16:09" gives 16 from the first
    // two characters and 9 from the last two; with fewer than four characters the two pairs would
    // overlap. m_aspect is left alone, so a later applyImageScal can put the settings' ratio back.
    SingleScreen *window = selectedWindow();
    if (!window || !window->isPlaying() || ratio.size() < 4)
        return;
    window->setImageScal(ratio.left(2).toInt(), ratio.right(2).toInt());
    window->setImageScalText(ratio);
}

// ---- Selection

void RealTimeScreen::setSelectedWnd(int index)
{
    // Index 0 is valid and clears the selection: no window carries it, so the loop unselects them
    // all. Unlike a click handled by singleScreenPro, this emits no wasSelected.
    if (index < 0 || index > m_split)
        return;
    m_selected = index;
    for (SingleScreen *window : qAsConst(m_windows)) {
        if (window->wndIndex() == index) {
            window->select();
            window->raise();
        } else {
            window->unselect();
        }
    }
}

void RealTimeScreen::singleScreenPro(int index)
{
    // The old window is unselected before the clicked one is selected. The other way round, a
    // click on the window already selected would leave it unselected.
    if (m_selected != 0) {
        if (SingleScreen *previous = singleScreen(m_selected))
            previous->unselect();
    }
    SingleScreen *clicked = singleScreen(index);
    if (clicked) {
        m_selected = index;
        clicked->select();
        clicked->raise();
    }
    // Sent after m_selected has changed, so a receiver that asks the grid for its selection gets
    // the new window.
    emit wasSelected(index);
    m_toolBar->setSoundToggled(false);
    if (VolumeSlider *slider = m_media->volumeSlider())
        slider->hide();
    if (clicked && !isPlaybackGrid() && clicked->isPtzOn())
        QTimer::singleShot(kArrowDelayMs, this, &RealTimeScreen::showPTZCtrlButtonTimeSlot);
    // Magnifying does not outlast a click elsewhere: every window but the clicked one leaves the
    // mode and closes its magnifier, and the bar's zoom button is reset with it.
    for (SingleScreen *window : qAsConst(m_windows)) {
        if (window != clicked && window->isMagnifying()) {
            m_toolBar->setRectZoomOn(false);
            window->setMagnifyMode(false);
            window->closeMagnifier();
        }
    }
}

void RealTimeScreen::selectChannelSlot(QString key)
{
    // The key holds six characters of device id, six of channel id and ends in 2. The parts
    // 000012, 000003 and 2 joined together select device 12, channel 3. Shorter keys and other
    // endings are ignored.
    if (key.size() < 13 || !key.endsWith(QLatin1Char('2')))
        return;
    const int deviceId = key.left(6).toInt();
    const int channelId = key.mid(6, 6).toInt();
    // The first playing window of the split that shows the channel wins, even if others show it
    // too. If none does, the selection stays as it was.
    for (int position = 0; position < m_split && position < m_windows.size(); ++position) {
        SingleScreen *window = m_windows.at(position);
        const PLAYDATA play = window->playData();
        if (!window->isPlaying() || play.deviceId.toInt() != deviceId || play.channelId != channelId)
            continue;
        if (SingleScreen *previous = selectedWindow())
            previous->unselect();
        window->raise();
        window->select();
        m_selected = window->wndIndex();
        return;
    }
}

// ---- Maximise and restore

void RealTimeScreen::maxAndReturnScreenSlot()
{
    // The button belongs to the hovered window, which need not be the selected one. Both buttons
    // are hidden afterwards because that window has changed its place and size; the next
    // showCloseAndMaxButtonSlot positions them again.
    hideAndShowSetSlot(m_barWindow);
    m_maxButton->hide();
    m_closeButton->hide();
}

void RealTimeScreen::hideAndShowSetSlot(int index)
{
    // The mouse release that ends a double click would otherwise look like the end of a drag and
    // could swap two windows. mouseReleaseEvent uses up this mark and returns.
    m_ignoreNextRelease = true;
    if (index == 0)
        index = 1;
    SingleScreen *window = singleScreen(index);
    // With a split of 1 the window has no others to make room for, so there is nothing to maximise
    // or restore.
    if (!window || m_split == 1)
        return;
    // Video updates stay off while windows are hidden and resized; the timer at the end turns them
    // on again after kRedrawDelayMs. Every path from here on has to reach that timer, or the
    // pictures would stay frozen.
    setWndUpdatesEnabled(false);
    if (window->isMaximized()) {
        applyRestoreStream(window);
        // The mark must be cleared before the layout runs: layoutWindows would otherwise find a
        // maximised window and just stretch it over the grid again.
        window->setMaximized(false);
        layoutWindows();
        m_maxButton->setToolTip(tr("Max"));
        m_maxButton->setStyleSheet(buttonSheet(":/singleScreen/max"));
    } else {
        for (int position = 0; position < m_split && position < m_windows.size(); ++position) {
            if (m_windows.at(position) != window)
                m_windows.at(position)->hide();
        }
        applyMaximiseStream(window);
        window->setGeometry(GridGeometry::maximisedRect(size()));
        window->setMaximized(true);
        m_maxButton->setToolTip(tr("Min"));
        m_maxButton->setStyleSheet(buttonSheet(":/singleScreen/returnmax"));
    }
    // The arrows are placed around the window's geometry, which has just changed, so they have to
    // follow it.
    if (index == m_selected && window->isPtzOn())
        m_arrows->placeAround(window);
    QTimer::singleShot(AreaWindowFrame::kRedrawDelayMs, this, &RealTimeScreen::realtimeApdate);
}

// ---- Drag-swap

void RealTimeScreen::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressPoint = event->pos();
        m_leftButtonDown = true;
        // The window under the pointer becomes the drag's source. It is taken from the hover
        // index, not worked out from the press point.
        m_dragSource = m_barWindow;
    }
    QWidget::mousePressEvent(event);
}

SingleScreen *RealTimeScreen::windowAt(const QPoint &point) const
{
    SingleScreen *found = nullptr;
    for (int position = 0; position < m_split && position < m_windows.size(); ++position) {
        SingleScreen *window = m_windows.at(position);
        // Each window is widened by one pixel to the right and below so that a release on the thin
        // gap between windows still hits one: a window at x 1, 100 wide, takes x 1 to 101. Where
        // two of them overlap, the later one in the list wins.
        const QRect edgesIncluded(window->pos(), window->size() + QSize(1, 1));
        if (edgesIncluded.contains(point))
            found = window;
    }
    return found;
}

void RealTimeScreen::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    m_releasePoint = event->pos();
    m_leftButtonDown = false;
    const SingleScreen *selected = selectedWindow();
    // No swapping while the selected window magnifies, on a playback grid or in bind mode; there a
    // drag has no effect on the order of the windows.
    if ((selected && selected->isMagnifying()) || isPlaybackGrid() || m_bindMode)
        return;
    if (m_ignoreNextRelease) {
        m_ignoreNextRelease = false;
        return;
    }
    // With a window maximised the others are hidden behind it, so no cell is there to drop on.
    for (int position = 0; position < m_split && position < m_windows.size(); ++position) {
        if (m_windows.at(position)->isMaximized())
            return;
    }
    SingleScreen *target = windowAt(m_releasePoint);
    m_dragTarget = target ? target->wndIndex() : -1;
    if (target && target->isVisible())
        swapWindows(m_dragSource, m_dragTarget);
}

void RealTimeScreen::swapWindows(int sourceIndex, int targetIndex)
{
    SingleScreen *source = singleScreen(sourceIndex);
    SingleScreen *target = singleScreen(targetIndex);
    // The index is tested as well as the pointer, because singleScreen(0) would return the first
    // window and swap one that was never dragged.
    if (sourceIndex < 1 || !source || !target)
        return;
    const int sourcePosition = m_windows.indexOf(source);
    const int targetPosition = m_windows.indexOf(target);
    if (sourcePosition == targetPosition)
        return;
    // Geometry, index and list position are exchanged together; the window objects move and so
    // take their video along. Dragging window 1 onto window 3 gives the dragged one index 3 and
    // position 2, and the other index 1 and position 0. If one of the three were left out, lookup
    // and layout would disagree.
    const QRect sourceRect = source->geometry();
    source->setGeometry(target->geometry());
    target->setGeometry(sourceRect);
    source->setWndIndex(targetIndex);
    target->setWndIndex(sourceIndex);
    m_windows.swapItemsAt(sourcePosition, targetPosition);
    // The selection follows the dragged window under its new index.
    m_selected = source->wndIndex();
}

void RealTimeScreen::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_fullScreen)
        return;
    const int desktopHeight = QApplication::desktop()->screenGeometry(this).height();
    const int y = event->globalPos().y();
    // On a screen 1080 pixels high the page's bar is called for y from 1031 to 1080. One of the
    // two signals goes out on every move in full screen, so receivers must cope with repeats.
    // Mouse tracking, set in the constructor, delivers the moves without a button held.
    if (y > desktopHeight - kFullScreenBarBand && y <= desktopHeight)
        emit showRealCtrlBar();
    else
        emit hideRealCtrlBar();
}

// ---- Full screen
// Every video surface keeps its native handle: only the grid's window flags
// change, the surfaces are native children and move with it.

void RealTimeScreen::enterFullScreen()
{
    // Position and size inside the parent, to be saved before the flags change: as a top-level
    // window the grid is placed in screen coordinates instead.
    m_savedGeometry = QRect(pos(), size());
    // The screen that holds the grid, asked while the grid is still embedded.
    QScreen *screen = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setGeometry(screen->geometry());
    // Changing the window flags hides a widget, so it has to be shown again; leaveFullScreen does
    // the same.
    show();
    // The keyboard goes with the grid: its windows take no focus, and Tab never
    // lands on a window itself, so without this the full screen would show no
    // focus at all.
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    m_fullScreen = true;
}

void RealTimeScreen::leaveFullScreen()
{
    // The flags come first: the saved geometry is relative to the parent and fits only once the
    // grid is embedded again.
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    resize(m_savedGeometry.size());
    move(m_savedGeometry.topLeft());
    show();
    m_fullScreen = false;
}

// Toggles by way of the window system's full screen state, where enterFullScreen sizes a frameless
// window to the screen itself. Both share m_savedGeometry and m_fullScreen.
void RealTimeScreen::setFullScreen()
{
    if (!m_fullScreen) {
        m_savedGeometry = QRect(pos(), size());
        m_fullScreen = true;
        setWindowFlags(windowFlags() | Qt::Window);
        showFullScreen();
        setFocusPolicy(Qt::StrongFocus);
        raise();
        activateWindow();
    } else {
        m_fullScreen = false;
        setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        showNormal();
        resize(m_savedGeometry.size());
        move(m_savedGeometry.topLeft());
    }
}

void RealTimeScreen::keyPressEvent(QKeyEvent *event)
{
    // The grid only reports Escape and stays in full screen; leaving it is up to the receiver of
    // escScreen. Outside full screen the key is handled as usual.
    if (m_fullScreen && event->key() == Qt::Key_Escape) {
        emit escScreen();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- Tour

void RealTimeScreen::leaveTour(SingleScreen *window)
{
    // Does nothing without a running tour. Otherwise the window's own mark and the bridge's entry
    // for this monitor and index are changed together, here and in rejoinTour, so that the two
    // agree.
    if (!m_tourRunning || !window)
        return;
    window->setTourEnabled(false);
    CCommon::Instance()->setPlanViewWindowSuspended(m_monitor, window->wndIndex(), 1);
}

void RealTimeScreen::rejoinTour(SingleScreen *window, bool idleTest)
{
    if (!m_tourRunning || !window)
        return;
    // With idleTest the window stays out of the tour while it is still in use: PTZ, recording,
    // instant playback, magnifying, talk or sound each keep it out. Without the test it rejoins at
    // once.
    if (idleTest
        && (window->isPtzOn() || window->isRecording() || window->isPlayback() || window->isMagnifying()
            || window->isTalking() || window->isSoundOn()))
        return;
    window->setTourEnabled(true);
    CCommon::Instance()->setPlanViewWindowSuspended(m_monitor, window->wndIndex(), 0);
}

// ---- Hover tool bar, buttons and flux label

void RealTimeScreen::BindScreenCtrlBar(int index)
{
    // m_barWindow and the bar's own index are set together: barWindow reads the first, isBarWindow
    // the second, and showBarSet needs both to mean the same window before it shows the bar.
    m_barWindow = index;
    m_toolBar->setIndex(index);
    for (SingleScreen *window : qAsConst(m_windows)) {
        if (window->wndIndex() != index)
            window->resetBarStates(0);
    }
    PTZCtrlButtonSet(index);
}

void RealTimeScreen::showBarSet(int)
{
    if (m_bindMode || (isPlaybackGrid() && m_hideAllTools) || !m_toolBarEnabled)
        return;
    m_hideAllTools = false;
    // The index sent with the signal is ignored. The connection is queued, so the pointer may have
    // moved on by now, and the bar belongs to the window hovered last.
    SingleScreen *window = barWindow();
    if (!window)
        return;
    if (!window->isPlaying()) {
        m_toolBar->hide();
        return;
    }
    const PLAYDATA play = window->playData();
    // Filled in by the bridge for the window's channel. The buttons are set from these and from
    // the window's own states each time, because the one bar still shows what the previous window
    // left on it.
    int live = 0, playback = 0, recording = 0, talking = 0;
    CCommon::Instance()->getChannelPlayState(play.deviceId, play.waynum, play.stream, &live, &playback,
                                             &recording, &talking);
    m_toolBar->setRecordOn(recording == 1);
    m_toolBar->setRectZoomOn(window->isMagnifying());
    m_toolBar->setPtzOn(window->isPtzOn());
    m_toolBar->setTalkOn(talking == 1);
    if (!isPlaybackGrid())
        m_toolBar->setPlaybackOn(window->isPlayback());
    showSoundOf(window);
    // Windows of 163 pixels or less do not get the bar moved to them. Otherwise it spans the
    // window's width along the lower edge: for a window at y 100 and 200 high, the 24 pixel bar
    // sits at y 276.
    if (window->width() > 163) {
        m_toolBar->setFixedSize(window->width(), 24);
        m_toolBar->move(window->x(), window->y() + window->height() - m_toolBar->height());
        if (m_toolBar->isHidden() && isBarWindow(window))
            m_toolBar->show();
        // Raised each time, not only when it appears: the window it moved to may
        // have been raised over it since (selected, or started to play).
        if (m_toolBar->isVisible())
            raiseAboveVideo(m_toolBar);
    }
    if (VolumeSlider *slider = m_media->volumeSlider())
        slider->hide();
}

void RealTimeScreen::showSoundOf(SingleScreen *window)
{
    // The library owns the one open sound: the indicator reads it rather than
    // trusting what the slider last did.
    int kind = 0, on = 0, channel = 0, handle = 0;
    QString deviceId;
    // A failed query counts as no sound. An on value other than 0 or 1 leaves the indicator as it
    // is.
    if (CCommon::Instance()->getSoundState(&kind, nullptr, &on, &deviceId, &channel, &handle, nullptr) != 0
        || on == 0) {
        m_toolBar->setSoundOn(false);
        return;
    }
    if (on != 1)
        return;
    const bool sameWindow = handle == window->videoHwnd();
    // On a playback grid and for kinds 2 and 3 the sound belongs to one window, found by its
    // handle. For kind 1 device and channel are compared, so every window showing that channel has
    // its indicator on.
    if (isPlaybackGrid() || kind == 2 || kind == 3) {
        m_toolBar->setSoundOn(sameWindow);
    } else if (kind == 1) {
        const PLAYDATA play = window->playData();
        m_toolBar->setSoundOn(deviceId == play.deviceId && channel == play.waynum);
    }
}

void RealTimeScreen::hideBarSet()
{
    if (!m_bindMode)
        m_toolBar->hide();
}

void RealTimeScreen::showCloseAndMaxButtonSlot(int index)
{
    if (m_bindMode || (isPlaybackGrid() && m_hideAllTools))
        return;
    m_hideAllTools = false;
    SingleScreen *window = singleScreen(index);
    if (!window)
        return;
    if (!window->isPlaying()) {
        hideCloseAndMaxButtonSlot();
        return;
    }
    // The buttons are 25 pixels wide and sit side by side in the upper right corner, two pixels
    // from the edge. For a window at x 0 and 400 wide, max starts at 348 and close at 373.
    m_maxButton->move(window->x() + window->width() - 52, window->y() + 3);
    m_closeButton->move(window->x() + window->width() - 27, window->y() + 3);
    m_maxButton->raise();
    m_closeButton->raise();
    m_maxButton->show();
    m_closeButton->show();
}

void RealTimeScreen::hideCloseAndMaxButtonSlot()
{
    m_maxButton->hide();
    m_closeButton->hide();
}

void RealTimeScreen::showFluxMessage(int value)
{
    // The value 1 hides the label; any other refreshes it for the hovered window. When the checks
    // below fail, the label keeps its present state.
    if (value == 1) {
        m_fluxLabel->hide();
        return;
    }
    SingleScreen *window = barWindow();
    if (isPlaybackGrid() || !window || window->width() <= 165 || !window->isLive())
        return;
    const PLAYDATA play = window->playData();
    int streamType = -1, bytesPerSecond = 0;
    CCommon::Instance()->getStreamInfo(window->videoHwnd(), play.deviceId, play.waynum, &streamType,
                                       &bytesPerSecond);
    // Bytes per second become kilobits with 1024 to the kilobit, in whole numbers: 128000 bytes
    // per second show as 1000.
    m_fluxLabel->setText(fluxText(window, streamType, QString::number(bytesPerSecond * 8 / 1024)));
    m_fluxLabel->move(window->pos());
    m_fluxLabel->show();
    m_fluxLabel->raise();
}

QString RealTimeScreen::fluxText(SingleScreen *window, int streamType, const QString &kilobitsPerSecond) const
{
    // Stream type 0 is labelled main and 1 sub. The caller starts from -1, so if the bridge
    // reports no type the text is empty. A full text reads like "Main: 1000Kb/s ( 1920*1080 )".
    if (streamType != 0 && streamType != 1)
        return QString();
    int reserved = 0, width = 0, height = 0;
    CCommon::Instance()->getVideoSize(window->videoHwnd(), &reserved, &width, &height);
    return (streamType == 0 ? tr("Main: ") : tr("Sub: ")) + QStringLiteral("%1Kb/s").arg(kilobitsPerSecond)
           + QStringLiteral(" ( %1*%2 )").arg(width).arg(height);
}

void RealTimeScreen::resetToolBar()
{
    m_toolBar->resetButtons();
}

// Clears everything that floats over the windows, arrows included, and resets the bar's buttons so
// that the next window does not start with the last one's states.
void RealTimeScreen::hideOverlays()
{
    hideCloseAndMaxButtonSlot();
    m_toolBar->hide();
    m_fluxLabel->hide();
    m_fluxLabel->clear();
    m_toolBar->resetButtons();
    m_arrows->hideArrows();
}

// ---- Record, capture, instant playback, talk, sound

void RealTimeScreen::recordSlot() { m_media->toggleRecord(); }
// The tool bar sends the state it wants, which is set as given; the version without arguments
// flips the present state. The talk slots differ in the same way.
void RealTimeScreen::recordSlot(bool on, int) { m_media->setRecord(on); }
void RealTimeScreen::captureSlot() { m_media->capture(); }
void RealTimeScreen::playbackSlot() { m_media->toggleInstantPlayback(); }
// Here the state from the tool bar is dropped, so the bar's button toggles just as the version
// without arguments does.
void RealTimeScreen::playbackSlot(bool, int) { m_media->toggleInstantPlayback(); }
void RealTimeScreen::closePlaybackTimeSlot(int index) { m_media->endInstantPlayback(singleScreen(index)); }
void RealTimeScreen::talkbackSlot() { m_media->toggleTalk(); }
void RealTimeScreen::talkBackSlot(bool on, int) { m_media->setTalk(on); }
void RealTimeScreen::volumeCtrlSlot(bool, int index) { m_media->toggleVolumeSlider(index); }
void RealTimeScreen::sliderChangedSlot(int value) { m_media->sliderChanged(value); }

void RealTimeScreen::onSlotPauseScreenShot(int index, bool capture)
{
    if (SingleScreen *window = singleScreen(index))
        window->onSlotPauseScreenShot(capture);
}

// ---- PTZ arrows and magnify

void RealTimeScreen::upCtrlSlot(int on) { m_arrows->directionPressed(PtzArrowPad::Up, on); }
void RealTimeScreen::downCtrlSlot(int on) { m_arrows->directionPressed(PtzArrowPad::Down, on); }
void RealTimeScreen::leftCtrlSlot(int on) { m_arrows->directionPressed(PtzArrowPad::Left, on); }
void RealTimeScreen::rightCtrlSlot(int on) { m_arrows->directionPressed(PtzArrowPad::Right, on); }
void RealTimeScreen::leftupCtrlSlot(int on) { m_arrows->directionPressed(PtzArrowPad::LeftUp, on); }
void RealTimeScreen::leftdownCtrlSlot(int on) { m_arrows->directionPressed(PtzArrowPad::LeftDown, on); }
void RealTimeScreen::rightupCtrlSlot(int on) { m_arrows->directionPressed(PtzArrowPad::RightUp, on); }
void RealTimeScreen::rightdownCtrlSlot(int on) { m_arrows->directionPressed(PtzArrowPad::RightDown, on); }
// Runs on each hover change, from BindScreenCtrlBar. The index is not passed on.
void RealTimeScreen::PTZCtrlButtonSet(int) { m_arrows->pointerEntered(); }
// Reached by the delayed call in singleScreenPro. No window is passed along, so a selection made
// during the wait is not carried by the call.
void RealTimeScreen::showPTZCtrlButtonTimeSlot() { m_arrows->showArrows(); }
// The tool bar and the page both toggle PTZ, through separate entry points of the arrow pad, and
// the state each of them sends is ignored.
void RealTimeScreen::cloudTerraceSlot(bool, int) { m_arrows->toggleFromToolBar(); }
void RealTimeScreen::showPTZSlot(bool) { m_arrows->toggleFromPage(); }
void RealTimeScreen::ditigalSlot() { m_arrows->toggleMagnifyFromMenu(); }
// Sets magnifying to the state the tool bar sends, whereas ditigalSlot toggles it.
void RealTimeScreen::magnifySlot(bool on, int) { m_arrows->setMagnify(on); }
