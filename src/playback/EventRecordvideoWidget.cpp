/*
 * Plays the minute of device recording around one alarm and keeps the control bar in step with it.
 * The bar's signals run the handlers here, which send commands through CCommon with the video
 * area's handle and the device and channel of m_event, so setEventInfo has to come before the
 * first play. What the window is doing is read back through playState; only a running save is
 * remembered here, in m_saving. Notices come in through onSlotReceiveNotify, m_playTimer feeds
 * positions to m_watch, and a stall, a lost device or the stop button lead to onClickedStop.
 */
#include "playback/EventRecordvideoWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/DownloadActivity.h"
#include "core/GlobalDataCenter.h"
#include "core/ReplyNumbers.h"
#include "playback/PlayCtrlBar.h"
#include "playback/PlaybackLogging.h"
#include "playback/PlayerVideoArea.h"

#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
constexpr int kDevicePlayback = 1;
constexpr int kDeviceOffline = 233;
// Alarms of these stored types and above have no recording on a device channel.
constexpr int kFirstTypeWithoutRecording = 8;
// The speed value the bar goes back to on stop; playTimeSlot takes a value below it as a slowed
// window.
constexpr int kNormalSpeed = 25;
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
}

EventRecordvideoWidget::EventRecordvideoWidget(QWidget *parent)
    : QWidget(parent), m_videoArea(new PlayerVideoArea(this)), m_bar(nullptr), m_savingMark(nullptr)
{
    m_bar = new PlayCtrlBar(this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_videoArea, 1);
    layout->addWidget(m_bar);

    m_savingMark = new QLabel(m_videoArea);
    m_savingMark->setObjectName(QStringLiteral("savingMark"));
    m_savingMark->setAttribute(Qt::WA_NativeWindow);
    m_savingMark->setGeometry(2, 2, 20, 20);
    m_savingMark->setPixmap(QPixmap(QStringLiteral(":/common/rec")));
    m_savingMark->setStyleSheet(QStringLiteral("QLabel{ background:transparent; }"));
    m_savingMark->hide();

    m_playTimer.setInterval(kPlayTimerMs);
    connect(&m_playTimer, &QTimer::timeout, this, &EventRecordvideoWidget::playTimeSlot);
    connect(m_bar, &PlayCtrlBar::onSignalStart, this, &EventRecordvideoWidget::onClickedPlay);
    connect(m_bar, &PlayCtrlBar::onSignalPause, this, &EventRecordvideoWidget::onClickedPause);
    connect(m_bar, &PlayCtrlBar::onSignalStop, this, &EventRecordvideoWidget::onClickedStop);
    connect(m_bar, &PlayCtrlBar::onSignalPrev, this, &EventRecordvideoWidget::onClickedPrev);
    connect(m_bar, &PlayCtrlBar::onSignalSpeedAdd, this, &EventRecordvideoWidget::onClickedSpeedAdd);
    connect(m_bar, &PlayCtrlBar::onSignalSpeedSub, this, &EventRecordvideoWidget::onClickedSpeedSub);
    connect(m_bar, &PlayCtrlBar::onSignalSaveAs, this, &EventRecordvideoWidget::onClickedSaveAs);
    connect(m_bar, &PlayCtrlBar::volumeChanged, this, &EventRecordvideoWidget::onSliderValueChanged);
    connect(this, &EventRecordvideoWidget::freshPlaybackButtonStatus, this,
            &EventRecordvideoWidget::onSlotFreshPlaybackButtonStatus);
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &EventRecordvideoWidget::onSlotReceiveNotify);
    // A save under way is counted in the questions before the client ends.
    DownloadActivity::instance().setCounter(this, [this] {
        DownloadActivity::Pending pending;
        pending.saving = m_saving ? 1 : 0;
        return pending;
    });
}

EventRecordvideoWidget::~EventRecordvideoWidget()
{
    // The counter's lambda holds this pointer, so it has to be gone before the widget is.
    DownloadActivity::instance().clearCounter(this);
}

// Copies the record; null keeps the previous one. Pause, stop and volume take device and channel
// from m_event, so a change during a playback would send them to the new alarm's channel.
void EventRecordvideoWidget::setEventInfo(EventDBInfo *info)
{
    if (info)
        m_event = *info;
}

QString EventRecordvideoWidget::deviceId() const
{
    return QString::number(m_event.dev);
}

// Asks CCommon afresh on each call, so a handler that has just sent a command must call it again
// to see the effect, as the speed handlers do.
EventRecordvideoWidget::PlayState EventRecordvideoWidget::playState()
{
    PlayState state;
    CCommon::Instance()->getPlayState(kDevicePlayback, m_videoArea->handle(), &state.playing, &state.paused,
                                      &state.step, &state.speed, &state.sound, nullptr);
    return state;
}

void EventRecordvideoWidget::showSavingMark(bool on)
{
    m_savingMark->setVisible(on);
    if (on)
        m_savingMark->raise();
}

// Acts on what the window reports: a step goes back to normal playback, a pause is lifted, a
// running playback is left alone, and only an idle window opens a new one. Step is tested first,
// so a window reporting both step and pause gets normalPlayback.
void EventRecordvideoWidget::onClickedPlay()
{
    // Type 7 is still played; type 8 sends no command, and the bar is set to not playing 100 ms
    // later.
    if (m_event.alarmtype >= kFirstTypeWithoutRecording) {
        QTimer::singleShot(100, this, &EventRecordvideoWidget::onSlotUpdatePlayStatus);
        return;
    }
    CCommon *bridge = CCommon::Instance();
    const int hwnd = m_videoArea->handle();
    const PlayState state = playState();
    if (state.step > 0) {
        bridge->normalPlayback(hwnd);
    } else if (state.paused > 0) {
        // onClickedPause stopped the timer, as a held picture makes no progress; without this
        // start the stall check would stay off after a resume.
        m_playTimer.start();
        int channel = m_event.chan;
        int window = hwnd;
        bridge->pausePlayback(&channel, &window, deviceId(), 0);
    } else if (state.playing > 0) {
        // already playing
    } else {
        int playbackOpen = 0;
        bridge->getChannelPlayState(deviceId(), m_event.chan, 0, nullptr, &playbackOpen, nullptr, nullptr);
        // The library applies a request before it returns: the old playback is
        // gone when this one starts.
        if (playbackOpen > 0)
            bridge->controlPlayback(deviceId(), m_event.chan, 0, 1, 0);
        // An alarm at 00:00:10 asks for 23:59:40 of the day before up to 00:00:40: the seconds are
        // added to a full date and time, so the span may cross midnight.
        const QDateTime alarm = QDateTime::fromString(QString::fromUtf8(m_event.alarmtime), kTimeFormat);
        m_videoArea->fillSnapshot();
        // Readings left from an earlier playback would otherwise count towards a stall of the new
        // one.
        m_watch.reset();
        m_playTimer.start();
        bridge->startPlaybackByTime(deviceId(), m_event.chan, hwnd,
                                    alarm.addSecs(-kSecondsAroundAlarm).toString(kTimeFormat),
                                    alarm.addSecs(kSecondsAroundAlarm).toString(kTimeFormat));
        m_bar->setPlayStatus(true);
    }
    emit freshPlaybackButtonStatus(hwnd);
}

void EventRecordvideoWidget::onClickedPause()
{
    const int hwnd = m_videoArea->handle();
    const PlayState state = playState();
    if (state.playing > 0 || state.paused > 0) {
        m_playTimer.stop();
        int channel = m_event.chan;
        int window = hwnd;
        CCommon::Instance()->pausePlayback(&channel, &window, deviceId(), 0);
        m_videoArea->grabSnapshot();
    }
    emit freshPlaybackButtonStatus(hwnd);
}

void EventRecordvideoWidget::onClickedStop()
{
    CCommon *bridge = CCommon::Instance();
    const int hwnd = m_videoArea->handle();
    // Read before the stop command, because the sound state from before it decides the step
    // further down.
    const PlayState state = playState();
    if (state.playing > 0 || state.paused > 0 || state.step > 0) {
        bridge->controlPlayback(deviceId(), m_event.chan, hwnd, 1, 0);
        // Has to come before resetToIdle, which clears m_saving and with it the only sign that a
        // save needs ending.
        if (m_saving)
            bridge->stopSaveRecordAs(hwnd);
        resetToIdle();
    }
    // Kept outside the block above: a window that holds the sound gives it up even when no
    // playback is reported any more.
    if (state.sound > 0) {
        bridge->closeSound();
        m_bar->setSoundMuteFlag(true);
    }
    m_bar->onSlotSpeedValue(kNormalSpeed);
    m_videoArea->update();
}

// Touches only this widget and its children and sends no command, so it can also run when the
// library has already dropped the playback.
void EventRecordvideoWidget::resetToIdle()
{
    m_playTimer.stop();
    m_watch.reset();
    m_bar->setPlayStatus(false);
    m_saving = false;
    showSavingMark(false);
    m_videoArea->fillSnapshot();
}

void EventRecordvideoWidget::onClickedPrev()
{
    const PlayState state = playState();
    if (state.playing > 0 || state.paused > 0 || state.step > 0) {
        CCommon::Instance()->stepPlayback(m_videoArea->handle(), 0);
        m_videoArea->grabSnapshot();
    }
}

void EventRecordvideoWidget::onClickedSpeedAdd()
{
    if (playState().playing <= 0)
        return;
    CCommon::Instance()->fastPlayback(m_videoArea->handle());
    m_bar->onSlotSpeedValue(playState().speed);
}

void EventRecordvideoWidget::onClickedSpeedSub()
{
    if (playState().playing <= 0)
        return;
    CCommon::Instance()->slowPlayback(m_videoArea->handle());
    m_bar->onSlotSpeedValue(playState().speed);
}

// One button starts and ends the save, and m_saving decides which. With no playback reported a
// click does neither.
void EventRecordvideoWidget::onClickedSaveAs()
{
    if (playState().playing <= 0)
        return;
    CCommon *bridge = CCommon::Instance();
    const int hwnd = m_videoArea->handle();
    if (m_saving) {
        bridge->stopSaveRecordAs(hwnd);
        showSavingMark(false);
        m_saving = false;
        return;
    }
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    bridge->saveRecordAs(hwnd, 0, folder);
    showSavingMark(true);
    m_saving = true;
}

void EventRecordvideoWidget::onSliderValueChanged(int value)
{
    CCommon *bridge = CCommon::Instance();
    int kind = 0;
    int on = 0;
    int soundWindow = 0;
    QString soundDevice;
    int soundChannel = 0;
    bridge->getSoundState(&kind, nullptr, &on, &soundDevice, &soundChannel, &soundWindow, nullptr);
    const int hwnd = m_videoArea->handle();
    // Sound that is on in another window is closed first, even if nothing plays here and the
    // method then ends with the bar set to mute.
    if (on > 0 && soundWindow != hwnd)
        bridge->closeSound();
    const PlayState state = playState();
    if (state.playing <= 0) {
        m_bar->setSoundMuteFlag(true);
        m_bar->onSlotHideVolumeSlider();
        return;
    }
    int channel = m_event.chan;
    int window = hwnd;
    if (state.sound <= 0) {
        PLAYDATA play;
        play.hwnd = hwnd;
        play.deviceId = deviceId();
        play.waynum = channel;
        bridge->openSound(deviceId(), &channel, &play);
    }
    bridge->setVolume(deviceId(), &channel, &window, &value);
}

void EventRecordvideoWidget::onSlotFreshPlaybackButtonStatus(long hwnd)
{
    if (hwnd <= 0)
        return;
    const PlayState state = playState();
    m_bar->setPlayStatus(state.playing > 0);
    m_bar->setPlayStatus(state.paused <= 0);
    m_bar->setPlayStatus(state.step <= 0);
    m_bar->onSlotSpeedValue(state.speed);
}

void EventRecordvideoWidget::onSlotUpdatePlayStatus()
{
    m_bar->setPlayStatus(false);
}

// Runs once a second while the timer is on. The play state is asked only after the watch has
// reported a stall, so a usual tick costs one call; a stall at normal speed or faster, with no
// pause or step, closes the playback and a save under way.
void EventRecordvideoWidget::playTimeSlot()
{
    const int64_t position = CCommon::Instance()->getDownloadProgress(m_videoArea->handle());
    // Only a run of readings without progress counts: scattered hiccups never stop a healthy playback.
    if (!m_watch.reading(position))
        return;
    const PlayState state = playState();
    if (state.paused == 1 || state.step == 1 || state.speed < kNormalSpeed)
        return; // a held or slowed window stands still on purpose
    m_playTimer.stop();
    // onClickedStop goes back to idle only if the library still reports a playback, so the timer
    // and the watch are set back here as well.
    onClickedStop();
    m_watch.reset();
}

void EventRecordvideoWidget::onSlotReceiveNotify(void *p)
{
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice)
        return;
    // Held until the Release at the end; a return added in between would keep the reference for
    // good.
    notice->AddRef();
    const int hwnd = m_videoArea->handle();
    if (notice->type == CMD_START_PLAYBACK && notice->value1 == hwnd) {
        m_bar->setPlayStatus(notice->result == 1);
        m_videoArea->update();
        showSavingMark(false);
    } else if (notice->type == CMD_PLAYBACK_CONTROL && notice->value1 == hwnd) {
        CCommon *bridge = CCommon::Instance();
        // The playback can close while a save is still open, so the save is ended here too. A
        // channel number of 0 or below sends no stopPlayback.
        if (m_saving) {
            bridge->stopSaveRecordAs(hwnd);
            // Held back by the playback pages while a search of the channel is
            // answered: the search's own release covers this one.
            int channel = ReplyNumbers::channelNumber(notice->channel);
            if (channel > 0)
                bridge->stopPlayback(notice->deviceId, &channel, 0);
            m_saving = false;
        }
        qCDebug(lcPlayback) << "alarm playback closed in window" << hwnd;
        m_playTimer.stop();
        m_watch.reset();
        m_bar->setPlayStatus(false);
        m_videoArea->update();
        showSavingMark(false);
        emit signalClosePlayingOk();
    } else if (notice->type == NTF_ALARM && notice->subType == kDeviceOffline && notice->result == 1
               && notice->deviceId == deviceId()) {
        // Runs before resetToIdle so that a save and a sound the library still reports are ended;
        // the other way round m_saving would already be cleared.
        onClickedStop();
        // The device took its playback with it: the library no longer reports one to stop.
        resetToIdle();
    }
    notice->Release();
}

void EventRecordvideoWidget::closeEvent(QCloseEvent *event)
{
    m_bar->onSlotHideVolumeSlider();
    QWidget::closeEvent(event);
}

void EventRecordvideoWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_bar->onSlotHideVolumeSlider();
    QWidget::mousePressEvent(event);
}

// The wheel changes the volume only during a playback. The delta is in eighths of a degree, 120
// for one notch of a usual mouse, positive when turned away from the user.
void EventRecordvideoWidget::wheelEvent(QWheelEvent *event)
{
    if (playState().playing > 0)
        m_bar->onSlotChangeVolume(event->angleDelta().y());
    QWidget::wheelEvent(event);
}
