/*
 * Shows one event with its picture, and plays, captures or saves the recording around the alarm.
 * Playback and save each keep their own target, m_playback and m_download, so they can be stopped
 * correctly whatever event m_event holds by then. Requests go out through CCommon, and the answers
 * come back as numbered notices in onSlotReceiveMessage. A save passes from onSlotSavePlayback
 * through startDownload to endSave, which also cleans up after failures. Changes to the record are
 * written first, and only a successful write reaches m_event and the signals.
 */
#include "event/EventDetailWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/DownloadActivity.h"
#include "core/GlobalDataCenter.h"
#include "event/EventChannelText.h"
#include "event/EventLogging.h"
#include "event/EventMessages.h"
#include "event/EventPlayWidget.h"
#include "event/EventText.h"
#include "event/EventTypeTexts.h"
#include "shell/MainWindow.h"
#include "widgets/EventChangeStore.h"
#include "widgets/SinglePressButton.h"

#include <QDateTime>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Holds a reference on a notice for the time of its handling.
class NoticeReference
{
public:
    // A null notice is accepted, and then neither AddRef nor Release is called.
    explicit NoticeReference(DEVICENOTICE *notice) : m_notice(notice)
    {
        if (m_notice)
            m_notice->AddRef();
    }
    ~NoticeReference()
    {
        if (m_notice)
            m_notice->Release();
    }
    // A copy would call Release a second time for a single AddRef.
    NoticeReference(const NoticeReference &) = delete;
    NoticeReference &operator=(const NoticeReference &) = delete;

private:
    DEVICENOTICE *m_notice;
};

const char kActionStyle[] = "QPushButton{ color:#434343; border:none; }QPushButton::hover{ color:#0785ec }"
                            "QPushButton::pressed{ color:#0785ec; }";

// Takes seconds since the epoch and formats them in the local time of this computer.
QString timeText(int64_t seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QLabel *separator(QWidget *parent)
{
    auto *line = new QLabel(parent);
    line->setFixedWidth(1);
    line->setStyleSheet(QStringLiteral("QLabel{ background-color:#0785ec; }"));
    return line;
}

} // namespace

EventDetailWidget::EventDetailWidget(QWidget *parent) : QWidget(parent)
{
    setStyleSheet(QStringLiteral("QWidget{ background-color:#ffffff; }"));
    auto *outer = new QVBoxLayout(this);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setHandleWidth(1);
    outer->addWidget(splitter);

    auto *titleBar = new QWidget(splitter);
    titleBar->setFixedHeight(40);
    auto *titleRow = new QHBoxLayout(titleBar);
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(6, 6, 6, 6);
    auto *title = new QLabel(tr("Detail"), titleBar);
    title->setStyleSheet(QStringLiteral("QLabel{ font-size:14px; color:#333333; background:transparent; }"));
    // A double click marks once: its second press would take the mark back.
    m_favorite = new SinglePressButton(tr("Favorite"), titleBar);
    m_favorite->setCheckable(true);
    m_favorite->setCursor(Qt::PointingHandCursor);
    m_favorite->setIcon(QIcon(QStringLiteral(":/common/pentagram-gray")));
    // Its own colours in every state: the client's sheet writes a checked or
    // pressed button white on the accent, and this one keeps no background.
    m_favorite->setStyleSheet(QStringLiteral("QPushButton{ background:transparent; color:#434343; }"
                                             "QPushButton:hover{ color:#1273b6; }"));
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(m_favorite);

    auto *body = new QWidget(splitter);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setSpacing(20);
    bodyLayout->setContentsMargins(6, 20, 6, 20);
    auto *infoRow = new QHBoxLayout;
    infoRow->setSpacing(10);
    infoRow->setContentsMargins(0, 0, 0, 0);
    auto *captions = new QGridLayout;
    captions->setSpacing(2);
    captions->setContentsMargins(0, 0, 0, 0);
    m_typeValue = new QLabel(body);
    m_timeValue = new QLabel(body);
    m_channelValue = new QLabel(body);
    captions->addWidget(new QLabel(tr("Type:"), body), 0, 0);
    captions->addWidget(m_typeValue, 0, 1);
    captions->addWidget(new QLabel(tr("Time:"), body), 1, 0);
    captions->addWidget(m_timeValue, 1, 1);
    captions->addWidget(new QLabel(tr("Channel:"), body), 2, 0);
    captions->addWidget(m_channelValue, 2, 1);
    m_levelIcon = new QLabel(body);
    m_levelIconPath = QStringLiteral(":/event/event-green");
    m_levelIcon->setPixmap(QPixmap(m_levelIconPath));
    infoRow->addLayout(captions);
    infoRow->addStretch();
    infoRow->addWidget(m_levelIcon);
    bodyLayout->addLayout(infoRow);

    m_pane = new EventPlayWidget(body);
    m_pane->setFixedSize(246, 174);
    m_pane->setStyleSheet(QStringLiteral("QWidget{ border:1px solid; }"));
    bodyLayout->addWidget(m_pane);

    auto *descriptionColumn = new QVBoxLayout;
    descriptionColumn->setSpacing(10);
    descriptionColumn->setContentsMargins(0, 0, 0, 0);
    m_description = new QTextEdit(body);
    // The operator cannot type here. The length check on textChanged still runs, because filling
    // the box from code emits that signal as well.
    m_description->setEnabled(false);
    m_description->resize(246, 118);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setWordWrapMode(QTextOption::WordWrap);
    m_description->setStyleSheet(QStringLiteral("QTextEdit{ color:#222222 ;border:1px solid #d4d4d4; }"));
    descriptionColumn->addStretch();
    descriptionColumn->addWidget(new QLabel(tr("Description:"), body));
    descriptionColumn->addWidget(m_description, 0, Qt::AlignHCenter);
    descriptionColumn->addStretch();
    bodyLayout->addLayout(descriptionColumn);
    bodyLayout->addStretch();

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setSpacing(5);
    buttonRow->setContentsMargins(5, 5, 5, 5);
    m_update = new QPushButton(tr("update"), body);
    m_handle = new QPushButton(tr("handle"), body);
    m_mark = new QPushButton(tr("mark"), body);
    m_ignore = new QPushButton(tr("ignore"), body);
    for (QPushButton *button : {m_update, m_handle, m_mark, m_ignore})
        button->setStyleSheet(QLatin1String(kActionStyle));
    buttonRow->addWidget(m_update);
    buttonRow->addWidget(separator(body));
    buttonRow->addWidget(m_handle);
    buttonRow->addWidget(separator(body));
    buttonRow->addWidget(m_mark);
    buttonRow->addWidget(separator(body));
    buttonRow->addWidget(m_ignore);
    bodyLayout->addLayout(buttonRow);
    // Disabled handles keep the title bar and the body from being resized by dragging.
    for (int i = 0; i < splitter->count(); ++i)
        splitter->handle(i)->setEnabled(false);

    m_watchdogTimer.setInterval(1000);
    connect(&m_watchdogTimer, &QTimer::timeout, this, &EventDetailWidget::playTimeCalcSlot);
    connect(m_pane, &EventPlayWidget::signalStartPlayback, this, &EventDetailWidget::onClickedPlayVideo);
    connect(m_pane, &EventPlayWidget::signalStopPlayback, this, &EventDetailWidget::onSlotStopCurrentPlayback);
    connect(m_pane, &EventPlayWidget::signalEventCapture, this, &EventDetailWidget::onSlotCapturePlayback);
    connect(m_pane, &EventPlayWidget::signalEventSave, this, &EventDetailWidget::onSlotSavePlayback);
    connect(m_pane, &EventPlayWidget::signalEventStopSave, this, &EventDetailWidget::onSlotStopSavePlayback);
    m_saveWatch.setInterval(1000);
    connect(&m_saveWatch, &QTimer::timeout, this, &EventDetailWidget::watchSave);
    // Connected to clicked, not toggled: showFavorite calls setChecked to reflect the record, and
    // that must not start another write.
    connect(m_favorite, &QPushButton::clicked, this, &EventDetailWidget::onClickedFavoriteEvent);
    connect(m_update, &QPushButton::clicked, this, &EventDetailWidget::onSlotEventUpdate);
    connect(m_handle, &QPushButton::clicked, this, &EventDetailWidget::onSlotEventHandle);
    connect(m_mark, &QPushButton::clicked, this, &EventDetailWidget::onSlotEventMark);
    connect(m_ignore, &QPushButton::clicked, this, &EventDetailWidget::onSlotEventIgnore);
    connect(m_description, &QTextEdit::textChanged, this, &EventDetailWidget::onSlotCheckTextLength);
    // These connections are made once, here. CCommon, and below it the main window, must exist
    // before the pane is built for notices and the handling page to work.
    if (CCommon::hasInstance()) {
        connect(CCommon::Instance(), &CCommon::signalDeviceNotice, this, &EventDetailWidget::onSlotReceiveMessage);
        connect(CCommon::Instance(), &CCommon::signalDeviceDown, this, &EventDetailWidget::onSlotHandleDisconnect);
    }
    if (g_mainWindow)
        connect(this, &EventDetailWidget::signalTurntoHandlePage, g_mainWindow, &MainWindow::onSlotGotoHandleEvent);
    // What a client killed mid-save left behind.
    QString videoFolder;
    GlobalDataCenter::instance()->getVideoFilePath(videoFolder);
    StagedDownload::sweepUnowned(videoFolder);
    // The minute around an alarm on its way to disk stops with the client, as
    // an alarm pane's save does: the questions before the end name it.
    DownloadActivity::instance().setCounter(this, [this] {
        DownloadActivity::Pending pending;
        pending.saving = m_download.active ? 1 : 0;
        return pending;
    });
}

EventDetailWidget::~EventDetailWidget()
{
    m_watchdogTimer.stop();
    DownloadActivity::instance().clearCounter(this);
}

QString EventDetailWidget::typeText() const
{
    return m_typeText;
}

QString EventDetailWidget::channelText() const
{
    return m_channelText;
}

QString EventDetailWidget::descriptionText() const
{
    return m_description->toPlainText();
}

void EventDetailWidget::showMessage(const QString &title, const QString &text)
{
    EventMessages::show(this, title, text);
}

// Reads six numbers for the pane's own window. Without a CCommon instance the state keeps its
// initial values.
EventDetailWidget::PlayState EventDetailWidget::paneState() const
{
    PlayState state;
    if (CCommon::hasInstance()) {
        int *v = state.values;
        CCommon::Instance()->getPlayState(1, m_pane->playWindowId(), &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    }
    return state;
}

// Describes the recording around the shown event as device, channel and time range. Setting active
// is what tells a real target from the default one used for "nothing running".
EventPlayback::Target EventDetailWidget::targetOfCurrent() const
{
    EventPlayback::Target target;
    const RecordAttribute window = EventPlayback::recordWindow(QString::fromUtf8(m_event.alarmtime));
    target.deviceId = m_event.dev;
    target.channel = m_event.chan;
    target.start = window.startTime();
    target.end = window.endTime();
    target.active = true;
    return target;
}

// Makes the button follow the record. After a refused write this also takes back the checked state
// that the click had already changed.
void EventDetailWidget::showFavorite()
{
    const bool favourite = m_event.favorate >= 1;
    m_favorite->setIcon(QIcon(favourite ? QStringLiteral(":/common/pentagram")
                                        : QStringLiteral(":/common/pentagram-gray")));
    m_favorite->setChecked(favourite);
}

void EventDetailWidget::showTypeAndLevel()
{
    m_typeText = EventTypeTexts::detailTypeText(m_event.alarmtype, m_event.alarmsubtype);
    // The icon's path is put together from a part for the type and a suffix for the level, so a
    // change of either needs this call.
    m_levelIconPath =
        EventTypeTexts::detailIconBase(m_event.alarmtype) + EventTypeTexts::detailLevelSuffix(m_event.alarmlevel);
    m_typeValue->setText(m_typeText);
    m_levelIcon->setPixmap(QPixmap(m_levelIconPath));
}

// Makes info the shown event and refills the whole pane. Showing the same event again also stops
// its playback and save, so use onSlotModifyEventInfo when only the record changed.
void EventDetailWidget::onSlotChangeCurrentEventInfo(EventDBInfo &info)
{
    // What played or downloaded for the event shown so far stops first.
    onSlotStopCurrentPlayback();
    // The caller may pass m_event itself; there is nothing to copy then.
    if (&info != &m_event)
        m_event = info;
    showFavorite();
    showTypeAndLevel();
    m_pane->setPicture(QString::fromUtf8(m_event.picture));
    // Events of the intelligent types get no video, and the description repeats the type text. The
    // others show the stored opinion, dealview.
    if (EventTypeTexts::isIntelligentType(m_event.alarmtype)) {
        m_pane->setVideoEnabled(false);
        m_description->setPlainText(m_typeText);
    } else {
        m_pane->setVideoEnabled(true);
        m_description->setPlainText(QString::fromUtf8(m_event.dealview));
    }
    m_timeValue->setText(QString::fromUtf8(m_event.alarmtime));
    m_channelText = EventChannelText::forDetail(m_event);
    const QFontMetrics metrics(m_channelValue->font());
    // The label is cut to about 20 average characters, and the tooltip keeps the full text.
    m_channelValue->setText(metrics.elidedText(m_channelText, Qt::ElideRight, 20 * metrics.averageCharWidth()));
    m_channelValue->setToolTip(m_channelText);
    update();
}

// Takes over changes made elsewhere, but only for the event shown, compared by id. Just type,
// level and favourite are redrawn; a running playback or save goes on.
void EventDetailWidget::onSlotModifyEventInfo(EventDBInfo &info)
{
    if (info.id != m_event.id)
        return;
    m_event = info;
    showTypeAndLevel();
    showFavorite();
}

void EventDetailWidget::onSlotHandledEvent(EventDBInfo *info)
{
    if (!info)
        return;
    onSlotChangeCurrentEventInfo(*info);
    // Sends m_event rather than the caller's record; the call above has just made them equal.
    emit onSignalRightChangeInfo(m_event);
}

// Starts playback of the range around the alarm in the pane's own window. Without a real event,
// that is an id of 0 or less, it only resets the pane.
void EventDetailWidget::onClickedPlayVideo()
{
    if (m_event.id <= 0) {
        m_pane->resetPlayState(true);
        return;
    }
    if (!CCommon::hasInstance())
        return;
    CCommon *bridge = CCommon::Instance();
    const PlayState state = paneState();
    const QString device = QString::number(m_event.dev);
    int playing = 0;
    int channelWindow = 0;
    int recording = 0;
    int talking = 0;
    bridge->getChannelPlayState(device, m_event.chan, state.values[5], &playing, &channelWindow, &recording, &talking);
    // The channel already has a window. With values[0] above 0 nothing more is done; otherwise a
    // control request goes out first, unless values[1] or values[2] is above 0.
    if (channelWindow > 0) {
        if (state.values[0] > 0)
            return;
        if (state.values[1] <= 0 && state.values[2] <= 0)
            bridge->controlPlayback(device, m_event.chan, 0, 1, state.values[5]);
    }
    // A second click while the pane plays must not send another start request.
    if (state.plays())
        return;
    // Counts left from an earlier playback would otherwise weigh against the new one.
    m_watchdog.reset();
    m_watchdogTimer.start();
    const EventPlayback::Target target = targetOfCurrent();
    const RecordAttribute descriptor = RecordAttribute::forRange(target.start, target.end);
    int window = m_pane->playWindowId();
    int channel = m_event.chan;
    bridge->startPlayback(&window, &channel, device, descriptor, 0);
    // Remembered so that the later stop names what was started here, even if m_event has been
    // replaced meanwhile.
    m_playback = target;
    update();
}

// Stops save and playback and brings the pane back to rest. It may be called with nothing running:
// endSave then tells nothing, no stop request is sent, and only the timers and the pane are reset.
void EventDetailWidget::onSlotStopCurrentPlayback()
{
    endSave(SaveEnd::WithPlayback);
    // Device and channel come from m_playback, not from m_event. Nothing is sent when the window
    // no longer plays.
    if (CCommon::hasInstance() && m_playback.active && paneState().plays()) {
        CCommon *bridge = CCommon::Instance();
        const QString device = QString::number(m_playback.deviceId);
        bridge->controlPlayback(device, m_playback.channel, m_pane->playWindowId(), 1, 0);
        int channel = m_playback.channel;
        bridge->stopPlayback(device, &channel, 0);
    }
    m_playback = EventPlayback::Target();
    m_watchdogTimer.stop();
    m_watchdog.reset();
    m_pane->resetPlayState(false);
    update();
}

void EventDetailWidget::onSlotCapturePlayback()
{
    if (m_event.id <= 0) {
        m_pane->resetPlayState(false);
        return;
    }
    QString folder;
    GlobalDataCenter::instance()->getCaptureFilePath(folder);
    if (CCommon::hasInstance() && paneState().plays()) {
        m_pane->showCaptureFlash(true);
        int channel = m_event.chan;
        int window = m_pane->playWindowId();
        CCommon::Instance()->capturePlaybackPicture(QString::number(m_event.dev), &channel, &window, folder, 0);
    }
    // The flash is taken away after 300 ms. The timer is also started when nothing was captured,
    // and then it just hides a flash that was not shown.
    QTimer::singleShot(300, this, &EventDetailWidget::captureShotFlash);
}

void EventDetailWidget::captureShotFlash()
{
    m_pane->showCaptureFlash(false);
}

// Prepares a save of the recording around the alarm and leaves the request itself to
// startDownload. The range is first held against the recorder's clock; if its end is not after its
// start, the operator is told and no save begins.
void EventDetailWidget::onSlotSavePlayback()
{
    if (m_event.id <= 0) {
        m_pane->resetPlayState(false);
        return;
    }
    if (!CCommon::hasInstance())
        return;
    // Right after the alarm the recorder has not recorded its last minute yet;
    // the alarm's time is the recorder's, and so is the now it is held against.
    const QString device = QString::number(m_event.dev);
    const RecordAttribute recorded = EventPlayback::downloadWindow(QString::fromUtf8(m_event.alarmtime),
                                                                   CCommon::Instance()->recorderNow(device));
    if (recorded.endTime() <= recorded.startTime()) {
        m_pane->hideRecordMark();
        showMessage(tr("Alarm recording"), tr("Nothing around the alarm is recorded yet."));
        return;
    }
    int playing = 0;
    int channelWindow = 0;
    int recording = 0;
    int talking = 0;
    CCommon::Instance()->getChannelPlayState(device, m_event.chan, 0, &playing, &channelWindow, &recording, &talking);
    if (channelWindow > 0)
        CCommon::Instance()->controlPlayback(device, m_event.chan, 0, 1, 0);
    // The library needs a moment after the control request; the GUI thread does not wait for it.
    const int generation = ++m_downloadGeneration;
    m_download = targetOfCurrent();
    // Two ends are kept: the full one here for the messages, and the cut one in m_download.end for
    // the request and for matching notices.
    m_downloadWindowEnd = m_download.end;
    // Nothing is told of the cut before the save ends: a box open meanwhile
    // would be left under the outcome, and its end is only an estimate of the
    // recorder's clock. The outcome says what the file holds.
    m_download.end = recorded.endTime();
    // As long as this is false, endSave sends no stop, since nothing has been requested yet.
    m_downloadPosted = false;
    // The silence limit counts from the click, so watchSave can end a save for which no notice
    // ever arrives.
    heardOfSave();
    m_saveWatch.start();
    // With the pane as context object the call is dropped if the pane is destroyed before the 200
    // ms are over.
    QTimer::singleShot(200, this, [this, generation] { startDownload(generation); });
}

// Second half of a save. It does nothing if the save was ended or replaced during the delay.
// Otherwise it opens a staged file and asks for the download into it; an empty path means that no
// file could be made, and the save ends with that reason.
void EventDetailWidget::startDownload(int generation)
{
    if (generation != m_downloadGeneration || !m_download.active || !CCommon::hasInstance())
        return;
    QString folder;
    GlobalDataCenter::instance()->getVideoFilePath(folder);
    const RecordAttribute descriptor = RecordAttribute::forRange(m_download.start, m_download.end);
    const QString writeInto = m_staged.begin(folder, m_download);
    if (writeInto.isEmpty()) {
        endSave(SaveEnd::NoStagingFolder);
        return;
    }
    CCommon::Instance()->downloadRecord(QString::number(m_download.deviceId), m_download.channel, descriptor,
                                        writeInto);
    m_downloadPosted = true;
}

void EventDetailWidget::onSlotStopSavePlayback()
{
    endSave(SaveEnd::Operator);
}

// Common end of a save, for success, failure and stop alike. It cancels a pending start, sends a
// stop where one is due, finishes or abandons the staged file, clears the state and tells the
// operator last. Called without an active save it still tidies up but tells nothing.
void EventDetailWidget::endSave(SaveEnd why)
{
    ++m_downloadGeneration;
    m_saveWatch.stop();
    // Copied because m_download is reset before the message is shown, while the message still
    // needs its times.
    const EventPlayback::Target ended = m_download;
    // Messages name the minute around the alarm, times of the recorder's own
    // stamp, never the end estimated from its clock.
    EventPlayback::Target window = ended;
    window.end = m_downloadWindowEnd;
    // A waiting stop only for a download this pane asked for and the recorder did not end itself.
    const bool endedByRecorder = why == SaveEnd::Refused || why == SaveEnd::StoppedByRecorder;
    // A complete save gets a stop as well, so its file is closed before finish is called below. A
    // refused or recorder-ended download gets none, since no answer would come to clear the
    // waiting entry.
    if (m_downloadPosted && m_download.active && !endedByRecorder && CCommon::hasInstance()) {
        const RecordAttribute descriptor = RecordAttribute::forRange(m_download.start, m_download.end);
        int channel = m_download.channel;
        CCommon::Instance()->stopDownloadRecord(QString::number(m_download.deviceId), &channel, descriptor);
        // The stop is answered by a 511 notice. Without this entry, that notice could be taken for
        // the recorder ending a newer save of the same recording.
        m_stopsAwaited.append(m_download);
    }
    QString told;
    // The stop has closed the file when it returns.
    if (why == SaveEnd::Whole && m_staged.isOpen()) {
        told = savedText(window, m_staged.finish());
    } else {
        m_staged.abandon();
        if (ended.active)
            told = endText(why, window);
    }
    m_download = EventPlayback::Target();
    m_downloadWindowEnd = 0;
    m_downloadPosted = false;
    m_pane->hideRecordMark();
    // By now the save's fields are cleared, so a notice handled while the message is up finds no
    // active save and cannot end it twice.
    if (!told.isEmpty())
        showMessage(tr("Alarm recording"), told);
}

// Gives the text for a finished file, or an empty one when there is nothing to tell, which is the
// case for a complete recording.
QString EventDetailWidget::savedText(const EventPlayback::Target &window,
                                     const StagedDownload::Finished &finished) const
{
    const QString start = timeText(window.start);
    const QString end = timeText(window.end);
    const QString path = QDir::toNativeSeparators(finished.path);
    switch (finished.outcome) {
    case StagedDownload::Finished::NothingWritten:
        return tr("The recorder sent no recording of %1 - %2: nothing was saved.").arg(start, end);
    case StagedDownload::Finished::NotReplaced:
        return tr("The alarm recording could not be saved as %1; a file saved there before stays as it was.")
            .arg(path);
    case StagedDownload::Finished::Saved:
        break;
    }
    // Both ends belong to the range, hence the + 1: from second 1000 to 1059 it is 60 s. A file
    // with 42 s is reported as 42 of 60, while one with 60 s passes silently. A negative length is
    // not compared.
    const int64_t around = window.end - window.start + 1;
    if (finished.seconds < 0 || finished.seconds >= around)
        return QString();
    // Why it holds less is not known here: the recorder may not have recorded
    // the rest yet (its clock behind), or may never send it.
    return tr("The alarm recording saved as %1 holds %2 s of the %3 s from %4 to %5. A later save may hold more.")
        .arg(path)
        .arg(finished.seconds)
        .arg(around)
        .arg(start, end);
}

// Gives the text for a save that kept no file. A stop by the operator needs no message, and
// neither does Whole, which arrives here only when no staged file was open.
QString EventDetailWidget::endText(SaveEnd why, const EventPlayback::Target &window) const
{
    const QString start = timeText(window.start);
    const QString end = timeText(window.end);
    switch (why) {
    case SaveEnd::Operator:
    case SaveEnd::Whole:
        break;
    case SaveEnd::WithPlayback:
        return tr("Saving the alarm recording %1 - %2 stopped with the playback: nothing was saved.").arg(start, end);
    case SaveEnd::NoStagingFolder: {
        QString folder;
        GlobalDataCenter::instance()->getVideoFilePath(folder);
        // Names the staging folder rather than the video folder, because that is where the file
        // could not be made.
        return tr("The alarm recording %1 - %2 cannot be saved: no file can be made in %3.")
            .arg(start, end, QDir::toNativeSeparators(StagedDownload::stagingFolderOf(folder)));
    }
    case SaveEnd::Refused:
        return tr("The download of the alarm recording %1 - %2 was refused: nothing was saved.").arg(start, end);
    case SaveEnd::StoppedByRecorder:
        return tr("The recorder stopped sending the alarm recording %1 - %2: nothing was saved.").arg(start, end);
    case SaveEnd::DeviceLost:
        return tr("The recorder went offline while saving the alarm recording %1 - %2: nothing was saved.")
            .arg(start, end);
    case SaveEnd::Silent:
        return tr("The recorder said nothing of the alarm recording %1 - %2 for %3 s: saving stopped, nothing was "
                  "saved.")
            .arg(start, end)
            .arg(kSaveSilenceSeconds);
    }
    return QString();
}

// Restarts the silence limit. The stamp has to come from monotonicMs(), the clock that watchSave
// compares it with.
void EventDetailWidget::heardOfSave()
{
    m_saveHeardMs = CCommon::hasInstance() ? CCommon::Instance()->monotonicMs() : 0;
}

// Runs once a second during a save and ends it when no sign of it came for kSaveSilenceSeconds.
// Because of the one-second tick the end can come up to about a second after the limit. Without an
// active save the timer switches itself off.
void EventDetailWidget::watchSave()
{
    if (!m_download.active || !CCommon::hasInstance()) {
        m_saveWatch.stop();
        return;
    }
    if (CCommon::Instance()->monotonicMs() - m_saveHeardMs >= int64_t(kSaveSilenceSeconds) * 1000)
        endSave(SaveEnd::Silent);
}

// Runs once a second during playback and feeds the progress to the watchdog. When tick returns
// true, the window's state is looked at before anything is stopped.
void EventDetailWidget::playTimeCalcSlot()
{
    if (!CCommon::hasInstance())
        return;
    const int64_t progress = CCommon::Instance()->getDownloadProgress(m_pane->playWindowId());
    if (!m_watchdog.tick(progress))
        return;
    const PlayState state = paneState();
    // In these states missing progress is no reason to stop: values[1] or values[2] equal to 1, or
    // values[3] still below 25. The stalls counted so far are forgiven and the watch goes on.
    if (state.values[1] == 1 || state.values[2] == 1 || state.values[3] < 25) {
        m_watchdog.forgiveStalls();
        return;
    }
    onSlotStopCurrentPlayback();
}

// Receives the notices of all devices and windows, so each case first checks that the notice
// belongs to this pane: by window number for playback, by the download target for a save.
void EventDetailWidget::onSlotReceiveMessage(void *p)
{
    auto *notice = static_cast<DEVICENOTICE *>(p);
    if (!notice)
        return;
    // Keeps the notice alive until the slot returns, also while endSave is telling the operator
    // something.
    NoticeReference reference(notice);
    switch (notice->type) {
    case 503:
        // Any result but 1 for this pane's window means there is no playback to stop later, so its
        // target is dropped.
        if (notice->value1 == m_pane->playWindowId() && notice->result != 1) {
            m_pane->resetPlayState(false);
            m_playback = EventPlayback::Target();
        }
        break;
    case 505:
        // The playback has ended already, so the state is cleared here without sending a stop
        // request, and the watchdog has nothing left to watch.
        if (notice->value1 == m_pane->playWindowId()) {
            qCDebug(lcEvent) << "event playback stopped";
            m_pane->resetPlayState(false);
            m_playback = EventPlayback::Target();
            m_watchdogTimer.stop();
            m_watchdog.reset();
        }
        break;
    case 510:
        if (EventPlayback::downloadNoticeMatches(*notice, m_download)) {
            // Result 1 accepts the download: the silence limit starts anew and the record mark
            // appears. Any other result ends the save as refused.
            if (notice->result == 1) {
                heardOfSave();
                m_pane->showRecordMark();
            } else {
                endSave(SaveEnd::Refused);
            }
        }
        break;
    case 511:
        // Answers to stops sent from here are taken out first. Only a 511 that nobody waits for
        // means that the recorder broke off the running save.
        if (takeAwaitedStop(*notice))
            break;
        if (EventPlayback::downloadNoticeMatches(*notice, m_download))
            endSave(SaveEnd::StoppedByRecorder);
        break;
    case 512:
        if (EventPlayback::downloadNoticeMatches(*notice, m_download)) {
            // At 100 or more the download is complete. A lower value, such as 99, only proves that
            // the recorder is still sending.
            if (notice->value2 >= 100)
                endSave(SaveEnd::Whole);
            else
                heardOfSave();
        }
        break;
    default:
        break;
    }
}

// Looks for a stop that this notice answers and removes just that one entry, since each stop sent
// adds one. Two stops for the same recording therefore take two notices.
bool EventDetailWidget::takeAwaitedStop(const DEVICENOTICE &notice)
{
    for (int i = 0; i < m_stopsAwaited.size(); ++i) {
        if (EventPlayback::downloadNoticeMatches(notice, m_stopsAwaited.at(i))) {
            m_stopsAwaited.removeAt(i);
            return true;
        }
    }
    return false;
}

// Ends what depends on the lost device. The save may belong to another device than the event
// shown, so the two are checked separately.
void EventDetailWidget::onSlotHandleDisconnect(int devId)
{
    // This must come before the playback is stopped: onSlotStopCurrentPlayback would end the save
    // as stopped with the playback, and the operator would read the wrong reason. Once ended here,
    // the save is no longer active and the second end stays silent.
    if (m_download.active && m_download.deviceId == devId)
        endSave(SaveEnd::DeviceLost);
    if (devId == m_event.dev)
        onSlotStopCurrentPlayback();
    // A lost device answers no stop.
    for (int i = m_stopsAwaited.size() - 1; i >= 0; --i) {
        if (m_stopsAwaited.at(i).deviceId == devId)
            m_stopsAwaited.removeAt(i);
    }
}

// The click has already changed the button, so a refused write has to set it back from the
// unchanged record.
void EventDetailWidget::onClickedFavoriteEvent(bool checked)
{
    EventDBInfo changed = m_event;
    changed.favorate = checked ? 1 : 0;
    if (!EventChangeStore::write(changed, this)) {
        showFavorite();
        return;
    }
    m_event = changed;
    showFavorite();
    emit onSignalRightChangeInfo(m_event);
}

// Raises the level by one, up to 4, and keeps the old one in lastlevel: level 3 becomes 4 with
// lastlevel 3. An empty alarm time means that no event is shown, and nothing happens.
void EventDetailWidget::onSlotEventUpdate()
{
    if (m_event.alarmtime[0] == '\0')
        return;
    if (m_event.alarmlevel >= 4) {
        showMessage(tr("Raise level"), tr("Event is the highest level!"));
        return;
    }
    EventDBInfo changed = m_event;
    changed.lastlevel = changed.alarmlevel;
    changed.upgrade = 2;
    changed.alarmlevel += 1;
    if (!EventChangeStore::write(changed, this))
        return;
    // Refills the pane from the stored record, which also ends a running playback or save.
    onSlotChangeCurrentEventInfo(changed);
    // The change of an ignored event, dealresult 1002, is stored and shown here but not announced.
    if (m_event.dealresult != 1002)
        emit onSignalRightChangeInfo(m_event);
}

// Passes the event on to the handling page. Ignored events are refused with a message, and
// playback and save are stopped before the page changes.
void EventDetailWidget::onSlotEventHandle()
{
    if (m_event.alarmtime[0] == '\0')
        return;
    if (m_event.dealresult == 1002) {
        showMessage(tr("Handle event"), tr("Event has been ignored!"));
        return;
    }
    onSlotStopCurrentPlayback();
    emit signalTurntoHandlePage(m_event, true);
}

// Sets the mark and never takes it back; marking an event again writes the same value once more.
void EventDetailWidget::onSlotEventMark()
{
    if (m_event.alarmtime[0] == '\0')
        return;
    EventDBInfo changed = m_event;
    changed.marked = 1;
    if (!EventChangeStore::write(changed, this))
        return;
    m_event = changed;
    emit onSignalMarkAlarm(m_event.id);
    emit onSignalRightChangeInfo(m_event);
}

// Closes the event as ignored with the codes the handling form stores for its Ignore choice:
// dealresult 1002, dealstate 100 and no mark. No person is asked for here.
void EventDetailWidget::onSlotEventIgnore()
{
    if (m_event.alarmtime[0] == '\0')
        return;
    EventDBInfo changed = m_event;
    changed.dealresult = 1002;
    changed.dealstate = 100;
    changed.marked = 0;
    if (!EventChangeStore::write(changed, this))
        return;
    m_event = changed;
    emit onSignalIgnoreAlarm(m_event.id);
}

// Keeps the description within 511 bytes of UTF-8, which leaves one byte of the field for the
// terminator. Bytes count, not characters: 171 characters of three bytes make 513, so the text is
// cut to 170 characters, or 510 bytes.
void EventDetailWidget::onSlotCheckTextLength()
{
    const QString text = m_description->toPlainText();
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= 511)
        return;
    // Cut whole characters only, so the opinion stays valid UTF-8 in its 512-byte field.
    const QSignalBlocker blocker(m_description);
    m_description->setPlainText(QString::fromUtf8(EventText::cutUtf8(utf8, 511)));
    // Replacing the text puts the cursor at the start, so it is moved back to the end.
    m_description->moveCursor(QTextCursor::End);
}
