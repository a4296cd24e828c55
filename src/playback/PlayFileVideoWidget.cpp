/*
 * Plays one recording file by passing the bar's signals on to CCommon, addressing the play by the
 * window handle of the video area. No play state is kept here: the playback handlers ask for it
 * through playState(), act on the answer and then tell the bar what to show. setFile must succeed
 * first, as it stores the path, type, device id and channel used for playing, sound and save-as.
 * Notices from CCommon can also end the play, without a click.
 */
#include "playback/PlayFileVideoWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "playback/DownloadProgressDialog.h"
#include "playback/PlayCtrlBar.h"
#include "playback/PlayerRules.h"
#include "playback/PlayerVideoArea.h"
#include "widgets/YMessageBox.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {
// The destructor and playState() must pass the same value to ask about the same kind of play.
constexpr int kLocalFile = 2;
}

PlayFileVideoWidget::PlayFileVideoWidget(QWidget *parent)
    : QWidget(parent), m_videoArea(new PlayerVideoArea(this)), m_bar(nullptr),
      m_progress(new DownloadProgressDialog(this))
{
    // The copy is written as "<device>_<channel>_<name>", not as the typed name:
    // the dialog must not ask about replacing a file the copy never touches.
    m_chooseName = [](QWidget *owner, const QString &defaultName, const QString &filter) {
        return QFileDialog::getSaveFileName(owner, tr("Save video"), defaultName, filter, nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    m_bar = new PlayCtrlBar(this);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_videoArea, 1);
    layout->addWidget(m_bar);

    // The bar emits before it sets its own button page, so what these handlers show there can be
    // replaced once they return.
    connect(m_bar, &PlayCtrlBar::onSignalStart, this, &PlayFileVideoWidget::onClickedPlay);
    connect(m_bar, &PlayCtrlBar::onSignalPause, this, &PlayFileVideoWidget::onClickedPause);
    connect(m_bar, &PlayCtrlBar::onSignalStop, this, &PlayFileVideoWidget::onClickedStop);
    connect(m_bar, &PlayCtrlBar::onSignalPrev, this, &PlayFileVideoWidget::onClickedPrev);
    connect(m_bar, &PlayCtrlBar::onSignalSpeedAdd, this, &PlayFileVideoWidget::onClickedSpeedAdd);
    connect(m_bar, &PlayCtrlBar::onSignalSpeedSub, this, &PlayFileVideoWidget::onClickedSpeedSub);
    connect(m_bar, &PlayCtrlBar::onSignalSaveAs, this, &PlayFileVideoWidget::onClickedSaveAs);
    connect(m_bar, &PlayCtrlBar::volumeChanged, this, &PlayFileVideoWidget::onSliderValueChanged);
    connect(m_progress, &DownloadProgressDialog::signalRefreshKeepFileList, this,
            &PlayFileVideoWidget::signalUpdateList);
    connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &PlayFileVideoWidget::onSlotReceiveNotify);
}

PlayFileVideoWidget::~PlayFileVideoWidget()
{
    // The library must not draw into a window that is going away.
    const int hwnd = m_videoArea->existingHandle();
    // Without a window handle there is no play to close, and Instance() is reached only after
    // hasInstance() has confirmed one.
    if (hwnd == 0 || !CCommon::hasInstance())
        return;
    int playing = 0;
    CCommon::Instance()->getPlayState(kLocalFile, hwnd, &playing, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (playing > 0)
        CCommon::Instance()->closeFilePlay(hwnd);
}

bool PlayFileVideoWidget::setFile(const QString &path)
{
    if (path.isEmpty()) {
        YMessageBox::showMessage(this, tr("Local playback"), tr("File is not exists!"), YMessageBox::Ok);
        return false;
    }
    int type = 0;
    if (!PlayerRules::readFileType(path, &type)) {
        // Playing it with another file's type would feed the decoder the wrong stream.
        m_filePath.clear();
        YMessageBox::showMessage(this, tr("Local playback"), tr("This file is no recording that can be played."),
                                 YMessageBox::Ok);
        return false;
    }
    m_filePath = path;
    m_fileType = type;
    // Both numbers are taken from the path. onSliderValueChanged treats values of 0 or less as
    // unknown.
    const PlayerRules::FileChannel parsed = PlayerRules::channelOfFile(path);
    m_deviceId = parsed.deviceId;
    m_channel = parsed.channel;
    return true;
}

// Asks afresh on each call. The fields start at 0, so one that the call leaves untouched reads as
// not active. Handlers keep the returned copy and so test the state from before their own calls.
PlayFileVideoWidget::PlayState PlayFileVideoWidget::playState()
{
    PlayState state;
    CCommon::Instance()->getPlayState(kLocalFile, m_videoArea->handle(), &state.playing, &state.paused, &state.step,
                                      &state.speed, &state.sound, nullptr);
    return state;
}

// Looked up again at each play and save-as, because the file may have gone since setFile. With no
// file set the answer is false.
bool PlayFileVideoWidget::fileReadable() const
{
    const QFileInfo info(m_filePath);
    return !m_filePath.isEmpty() && info.isFile() && info.isReadable();
}

void PlayFileVideoWidget::showSpeed()
{
    m_bar->onSlotSpeedValue(playState().speed);
}

void PlayFileVideoWidget::onClickedPlay()
{
    if (!fileReadable()) {
        // Puts the bar right while the message shows; the queued reset below deals with the page
        // the bar sets afterwards.
        m_bar->setPlayStatus(false);
        YMessageBox::showMessage(this, tr("Local playback"), tr("File is not exists!"), YMessageBox::Ok);
        // The bar turns to its pause button after the click that led here: reset it once that is done.
        QMetaObject::invokeMethod(m_bar, [bar = m_bar] { bar->setPlayStatus(false); }, Qt::QueuedConnection);
        return;
    }
    CCommon *bridge = CCommon::Instance();
    const int hwnd = m_videoArea->handle();
    const PlayState state = playState();
    // The three states are undone one by one, from the copy taken above. pauseFilePlay leaves the
    // pause here, the same call that enters it in onClickedPause; normalFilePlay ends single
    // stepping; the file is opened only if it is not playing already.
    if (state.paused > 0)
        bridge->pauseFilePlay(hwnd);
    if (state.step > 0)
        bridge->normalFilePlay(hwnd);
    if (state.playing <= 0)
        bridge->openFilePlay(m_fileType, m_filePath, hwnd);
    m_bar->setPlayStatus(true);
    m_videoArea->fillSnapshot();
    showSpeed();
}

void PlayFileVideoWidget::onClickedPause()
{
    const PlayState state = playState();
    // With nothing playing or paused no call is made, though the bar still turns to its play
    // button after this handler.
    if (state.playing <= 0 && state.paused <= 0)
        return;
    m_bar->onSlotHideVolumeSlider();
    CCommon::Instance()->pauseFilePlay(m_videoArea->handle());
    m_videoArea->grabSnapshot();
}

void PlayFileVideoWidget::onClickedPrev()
{
    const PlayState state = playState();
    // Stepping is accepted from play, from pause and from an earlier step. The speed shown is
    // reset below even if nothing was open.
    if (state.playing > 0 || state.paused > 0 || state.step > 0) {
        m_bar->onSlotHideVolumeSlider();
        CCommon::Instance()->stepFilePlay(m_videoArea->handle(), 0);
        m_videoArea->grabSnapshot();
    }
    m_bar->onSlotSpeedValue(0);
}

void PlayFileVideoWidget::onClickedSpeedAdd()
{
    if (playState().playing <= 0)
        return;
    CCommon::Instance()->fastFilePlay(m_videoArea->handle());
    // The speed is read back instead of counted here, so the label shows what the library reports
    // after the call.
    showSpeed();
}

void PlayFileVideoWidget::onClickedSpeedSub()
{
    if (playState().playing <= 0)
        return;
    CCommon::Instance()->slowFilePlay(m_videoArea->handle());
    showSpeed();
}

void PlayFileVideoWidget::onClickedStop()
{
    CCommon *bridge = CCommon::Instance();
    // Taken before the close, so that the sound test further down still sees whether sound was on.
    const PlayState state = playState();
    if (state.playing > 0 || state.paused > 0 || state.step > 0) {
        // Closed before the bar is reset: the reset can move the slider to 0 and so call
        // onSliderValueChanged, which would make sound calls for a file still playing.
        bridge->closeFilePlay(m_videoArea->handle());
        m_bar->setPlayStatus(false);
        m_videoArea->fillSnapshot();
    }
    if (state.sound > 0) {
        bridge->closeSound();
        m_bar->setSoundMuteFlag(true);
    }
    m_bar->onSlotSpeedValue(25);
    m_videoArea->update();
    // Emitted on each stop click, even when nothing was playing.
    emit signalClosePlayingOk();
}

void PlayFileVideoWidget::onSliderValueChanged(int value)
{
    const PlayState state = playState();
    if (state.playing <= 0) {
        // Resetting the bar returns the slider to 0, which can call this handler once more; that
        // second pass finds the slider at 0 and ends.
        m_bar->setPlayStatus(false);
        return;
    }
    CCommon *bridge = CCommon::Instance();
    // Used only as a pair: a path that gives device 12 but channel 0 counts as unknown.
    const bool known = m_deviceId > 0 && m_channel > 0;
    const QString deviceId = known ? QString::number(m_deviceId) : QString();
    // Local copies, because the calls below take addresses; m_channel cannot be changed through
    // them.
    int channel = known ? m_channel : 0;
    int hwnd = m_videoArea->handle();
    // The first move of the slider opens the sound; while it stays open, further moves only set
    // the volume.
    if (state.sound <= 0) {
        PLAYDATA play;
        play.hwnd = hwnd;
        play.deviceId = deviceId;
        play.waynum = channel;
        bridge->openSound(deviceId, &channel, &play);
    }
    bridge->setVolume(deviceId, &channel, &hwnd, &value);
}

void PlayFileVideoWidget::onSlotReceiveNotify(void *p)
{
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice)
        return;
    // Paired with the Release() at the end. A return added between the two would leave the count
    // one too high.
    notice->AddRef();
    // The signal comes from the shared instance, so the handle in value1 is compared to leave
    // other windows' plays alone.
    if (notice->type == NTF_FILE_PLAY && notice->value1 == m_videoArea->handle()) {
        CCommon::Instance()->closeFilePlay(m_videoArea->handle());
        m_bar->setPlayStatus(false);
        m_videoArea->update();
    }
    notice->Release();
}

void PlayFileVideoWidget::onClickedSaveAs()
{
    if (!fileReadable()) {
        YMessageBox::showMessage(this, tr("Local playback"), tr("File is not exists!"), YMessageBox::Ok);
        return;
    }
    const QString defaultName =
        QStringLiteral("./%1.dav").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss")));
    const QString chosen = m_chooseName(this, defaultName, tr("Save Video Files (*.dav)"));
    if (chosen.isEmpty())
        return;
    const QFileInfo choice(chosen);
    // A typed "trip" becomes base "trip" with suffix "dav"; "a.b.avi" keeps base "a.b" and suffix
    // "avi".
    const QString suffix = choice.suffix().isEmpty() ? QStringLiteral("dav") : choice.suffix();
    const QString target =
        PlayerRules::saveAsTarget(choice.absolutePath(), m_deviceId, m_channel, choice.completeBaseName(), suffix);
    // Comes before the question about replacing, as a source that is its own target exists and
    // could otherwise be confirmed with Yes.
    if (PlayerRules::sameFile(m_filePath, target)) {
        YMessageBox::showMessage(this, tr("File Saveas"), tr("A file cannot be saved over itself."),
                                 YMessageBox::Ok);
        return;
    }
    // Asked about the name that is really written, since the file dialog's own check is off. An
    // answer other than Yes gives up the save.
    if (QFileInfo::exists(target)
        && YMessageBox::showMessage(this, tr("File Saveas"),
                                    tr("%1 already exists. Replace it?").arg(QFileInfo(target).fileName()),
                                    YMessageBox::Yes | YMessageBox::No)
               != YMessageBox::Yes)
        return;
    m_progress->startSaveAs(m_filePath, target);
}

void PlayFileVideoWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_bar->onSlotHideVolumeSlider();
    QWidget::mousePressEvent(event);
}

void PlayFileVideoWidget::wheelEvent(QWheelEvent *event)
{
    // One notch of a common wheel gives 120 here. The bar ignores it in turn while its slider is
    // hidden.
    if (playState().playing > 0)
        m_bar->onSlotChangeVolume(event->angleDelta().y());
    QWidget::wheelEvent(event);
}
