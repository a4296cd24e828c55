#include "playback/VideoDownloadWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/DownloadActivity.h"
#include "core/ReplyNumbers.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/DownloadFolder.h"
#include "playback/PlaybackLogging.h"
#include "playback/PlayerRules.h"
#include "records/FixedText.h"
#include "widgets/WindowPlacement.h"
#include "widgets/YMessageBox.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSet>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstring>

namespace {

constexpr int kNoticeStart = 510;
constexpr int kNoticeStop = 511;
constexpr int kNoticeProgress = 512;
// Replies to a login and to the device information asked after it.
constexpr int kLoginReply = 401;
constexpr int kDeviceInfoReply = 402;
constexpr int kLogVideoDownload = 1004;

const char kTabStyle[] =
    "QTabWidget::pane{background:#ffffff;border:1px solid #c8c9cd;}QTabBar{background:transparent;}"
    "QTabBar::tab{min-width:96px;min-height:30px;background:#f2f6fc;border:1px solid #c8c9cd;}"
    "QTabBar::tab:selected{border:1px solid #32B334;}";

// Copies text as UTF-8 into a terminated buffer, never cutting a character in two.
template <size_t N>
void putText(char (&buffer)[N], const QByteArray &bytes)
{
    FixedText::write(buffer, N, bytes);
}

QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

bool deviceOnline(const QString &deviceId)
{
    int state = 0;
    CCommon::Instance()->getDeviceState(deviceId, &state);
    return state == 1;
}

} // namespace

VideoDownloadWidget::VideoDownloadWidget(QWidget *parent)
    : AreaWindowFrame(parent), m_requests{&deviceOnline, &VideoDownloadWidget::controlTask}
{
    // The window's kind and the tabs' style sheet are set before the pages are
    // made: either, set over the made pages, would restyle all of them again.
    setDialogStrip({QColor(0xf2, 0xf6, 0xfc), QColor(0xb5, 0xb5, 0xb5), true});
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(640, 450);
    WindowPlacement::centreOnFirstShow(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setContentsMargins(1, 1, 1, 1);
    m_tabs->setStyleSheet(QLatin1String(kTabStyle));
    m_detail = new DownloadDetailWidget(&m_tasks, m_tabs);
    m_finished = new DownloadFinishedWidget(m_tabs);
    m_notice = new QLabel(this);
    m_tabs->addTab(m_detail, tr("downloading"));
    m_tabs->addTab(m_finished, tr("downloaded"));
    m_notice->setStyleSheet(QStringLiteral("color:#fc2b00;"));
    m_notice->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(1);
    layout->addWidget(m_tabs);
    layout->addWidget(m_notice);
    // The page starts one pixel below the strip.
    const QMargins margins(5, kDialogStripHeight + 1, 5, 10);
    setPageLayout(layout, margins, margins);

    connect(m_detail, &DownloadDetailWidget::onSignalSingleStartTask, this, &VideoDownloadWidget::onSlotSingleStartTask);
    connect(m_detail, &DownloadDetailWidget::onSignalCancelTask, this, &VideoDownloadWidget::onSlotCancelTask);
    connect(m_detail, &DownloadDetailWidget::onSignalStartAll, this, &VideoDownloadWidget::onSlotStartAll);
    connect(m_detail, &DownloadDetailWidget::onSignalCancelAll, this, &VideoDownloadWidget::onSlotCancelAll);
    m_clock.start();
    m_startWatch.setInterval(500);
    connect(&m_startWatch, &QTimer::timeout, this, &VideoDownloadWidget::checkStartAnswers);
    if (CCommon::hasInstance()) {
        CCommon *bridge = CCommon::Instance();
        connect(bridge, &CCommon::signalDeviceNotice, this, &VideoDownloadWidget::onSlotNotifyMessage);
        connect(bridge, &CCommon::signalDeviceDown, this, &VideoDownloadWidget::onSlotPauseDeviceTasks);
        connect(bridge, &CCommon::signalModifyDevice, this, &VideoDownloadWidget::onSlotDeviceSaved);
        connect(bridge, &CCommon::signalDeleteDevice, this, &VideoDownloadWidget::onSlotHandleCancelTask);
    }
    m_finished->loadDownloaded();
    // The client's end drops every task: those begun lose their partial files,
    // those still waiting are never started.
    DownloadActivity::instance().setCounter(this, [this] { return pendingAtEnd(); });
}

VideoDownloadWidget::~VideoDownloadWidget()
{
    DownloadActivity::instance().clearCounter(this);
}

QString VideoDownloadWidget::noticeText() const
{
    return m_notice->text();
}

void VideoDownloadWidget::setCurrentTab(int index)
{
    m_tabs->setCurrentIndex(index);
}

void VideoDownloadWidget::getDownloadTasks(QList<TaskDownInfo> &tasks) const
{
    tasks.clear();
    for (const DownloadTaskList::Entry &entry : m_tasks.entries())
        tasks.append(entry.task);
}

void VideoDownloadWidget::newDownloadTask(TaskDownInfo &task)
{
    const int place = m_tasks.placeOf(task);
    if (place < 0)
        return;
    // The library writes a span under one name only: a second download of a
    // finished span would truncate the file the finished list offers.
    const QString folder = task.filePath.isEmpty() ? DownloadFolder::current() : task.filePath;
    const QString file = folder + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
    if (m_finished->listsFile(file)) {
        qCInfo(lcPlayback) << "download of" << file << "refused: already downloaded";
        YMessageBox::showMessage(isVisible() ? this : nullptr, tr("Video download"),
                                 tr("The span %1 is downloaded already. Delete it from the downloaded list to "
                                    "download it again.")
                                     .arg(m_finished->shownSpanOf(file)),
                                 YMessageBox::Ok);
        return;
    }
    m_detail->beginRowInsert(place);
    m_tasks.insert(place, task);
    m_detail->endRowInsert();
    writeAddLog(task);
}

void VideoDownloadWidget::writeAddLog(const TaskDownInfo &task)
{
    const QString user = CCommon::hasInstance() ? CCommon::Instance()->getLoginUserName() : QString();
    const QString what = QStringLiteral("%1_%2_%3")
                             .arg(task.deviceId)
                             .arg(task.channel)
                             .arg(task.start.toString(QStringLiteral("yyyyMMddhhmmss")));
    SysLogDBInfo entry;
    entry.type = kLogVideoDownload;
    putText(entry.alarmtime, nowText().toUtf8());
    putText(entry.user, user.toUtf8());
    putText(entry.log, tr("user %1 add new download(%2) task!").arg(user, what).toUtf8());
    SqlNlogDatabase::instance()->addSystemLog(entry);
}

RecordAttribute VideoDownloadWidget::descriptorOf(const TaskDownInfo &task)
{
    return RecordAttribute::forRange(task.start.toSecsSinceEpoch(), task.end.toSecsSinceEpoch());
}

void VideoDownloadWidget::controlTask(TaskDownInfo *task, bool start)
{
    CCommon *bridge = CCommon::Instance();
    const RecordAttribute descriptor = descriptorOf(*task);
    if (start) {
        int playing = 0;
        int playbackOpen = 0;
        bridge->getChannelPlayState(task->deviceId, task->channel, 0, &playing, &playbackOpen, nullptr, nullptr);
        // The channel's own playback holds the device stream; it is closed first.
        if (playbackOpen > 0)
            bridge->controlPlayback(task->deviceId, task->channel, 0, 1, 0);
        task->state = 1;
        bridge->downloadRecord(task->deviceId, task->channel, descriptor, task->filePath);
    } else {
        task->state = 0;
        int channel = task->channel;
        bridge->stopDownloadRecord(task->deviceId, &channel, descriptor);
    }
}


void VideoDownloadWidget::startAt(int index)
{
    const DownloadTaskList::Entry &entry = m_tasks.at(index);
    TaskDownInfo request = entry.task;
    // The library writes into the folder asked for when the task was added, so
    // a resumed download goes on in the file it began.
    request.filePath = entry.folder.isEmpty() ? DownloadFolder::current() : entry.folder;
    m_requests.control(&request, true);
    rememberLogin(request.deviceId);
    // The device writes the span anew from its start.
    m_tasks.setReachedBeforePause(index, 0);
    m_tasks.setState(index, DownloadTaskList::State::Running);
    m_detail->updateRow(index);
    awaitStartAnswer(request);
    refreshLossNotice();
}

void VideoDownloadWidget::refreshLossNotice()
{
    if (m_pausedByLoss.isEmpty())
        return;
    int stillPaused = 0;
    for (const DownloadTaskList::Entry &entry : m_tasks.entries()) {
        if (entry.state == DownloadTaskList::State::Paused && m_pausedByLoss.contains(DownloadTaskList::baseName(entry.task)))
            ++stillPaused;
    }
    const bool online = isOnline(m_lostDeviceId);
    if (stillPaused == m_lossNoticeCount && online == m_lossNoticeOnline)
        return;
    if (stillPaused == 0) {
        // Every download the loss paused runs again, waits its turn or is gone.
        m_pausedByLoss.clear();
        m_lossNoticeCount = 0;
        m_notice->clear();
        return;
    }
    const bool someRunAgain = stillPaused < m_lossNoticeCount;
    m_lossNoticeCount = stillPaused;
    m_lossNoticeOnline = online;
    // The word follows the device: unavailable only while it is offline.
    if (!online) {
        m_notice->setText(tr("The device %1 is unavailable: %n downloads were paused. Once it is online, \"start "
                             "all\" or a row's start button starts them again.",
                             nullptr, stillPaused)
                              .arg(m_lostDevice));
    } else if (someRunAgain || m_lossWasNewLogin) {
        m_notice->setText(tr("%n downloads of the device %1 are still paused: \"start all\" or a row's start button "
                             "starts them again.",
                             nullptr, stillPaused)
                              .arg(m_lostDevice));
    } else {
        m_notice->setText(tr("The device %1 is online again: %n downloads it paused wait for \"start all\" or a row's "
                             "start button.",
                             nullptr, stillPaused)
                              .arg(m_lostDevice));
    }
}

void VideoDownloadWidget::awaitStartAnswer(const TaskDownInfo &task)
{
    m_awaitingStart.insert(DownloadTaskList::baseName(task), m_clock.elapsed());
    if (!m_startWatch.isActive())
        m_startWatch.start();
}

void VideoDownloadWidget::startAnswered(const TaskDownInfo &task)
{
    m_awaitingStart.remove(DownloadTaskList::baseName(task));
    if (m_awaitingStart.isEmpty())
        m_startWatch.stop();
}

void VideoDownloadWidget::checkStartAnswers()
{
    // A device that never answers a start would leave its row running at
    // nothing for good: it is stopped, waits as paused and the operator is told.
    const qint64 now = m_clock.elapsed();
    QList<TaskDownInfo> silent;
    QHash<QString, qint64> stillAwaited;
    for (const DownloadTaskList::Entry &entry : m_tasks.entries()) {
        const QString name = DownloadTaskList::baseName(entry.task);
        const auto it = m_awaitingStart.constFind(name);
        // Paused, cancelled or finished meanwhile: nothing is awaited any more.
        if (it == m_awaitingStart.constEnd() || entry.state != DownloadTaskList::State::Running)
            continue;
        if (now - it.value() >= m_startAnswerMs)
            silent.append(entry.task);
        else
            stillAwaited.insert(name, it.value());
    }
    m_awaitingStart = stillAwaited;
    for (const TaskDownInfo &task : qAsConst(silent)) {
        const int index = m_tasks.indexOf(task);
        if (index < 0)
            continue;
        stopAt(index, DownloadTaskList::State::Paused);
        tellOperator(tr("The download %1 could not start: the device did not answer.")
                         .arg(DownloadTaskList::baseName(task)));
        // As after a pause, the channel's next download has its turn.
        startNextOf(task);
    }
    if (m_awaitingStart.isEmpty())
        m_startWatch.stop();
}

void VideoDownloadWidget::stopAt(int index, DownloadTaskList::State state)
{
    TaskDownInfo request = m_tasks.at(index).task;
    if (m_tasks.at(index).state == DownloadTaskList::State::Running) {
        m_requests.control(&request, false);
        m_tasks.setReachedBeforePause(index, m_tasks.at(index).progress);
    }
    m_tasks.setState(index, state);
    m_tasks.setProgress(index, 0);
    m_detail->updateRow(index);
}

void VideoDownloadWidget::startNextOf(const TaskDownInfo &task)
{
    if (m_tasks.runningOf(task.deviceId, task.channel) >= 0)
        return;
    const int next = m_tasks.nextQueuedOf(task.deviceId, task.channel);
    if (next >= 0 && isOnline(task.deviceId))
        startAt(next);
}

void VideoDownloadWidget::onSlotSingleStartTask(const TaskDownInfo &task, bool start)
{
    int index = m_tasks.indexOf(task);
    if (index < 0)
        return;
    if (!start) {
        if (m_tasks.at(index).state != DownloadTaskList::State::Running) {
            m_detail->updateRow(index);
            return;
        }
        stopAt(index, DownloadTaskList::State::Paused);
        startNextOf(task);
        return;
    }
    if (m_tasks.at(index).state == DownloadTaskList::State::Running)
        return;
    if (!isOnline(task.deviceId)) {
        m_detail->updateRow(index);
        YMessageBox::showMessage(this, tr("Video download"), tr("The device is offline, the download cannot start!"),
                                 YMessageBox::Ok);
        return;
    }
    // One download per channel: the one running gives way and waits as paused.
    const int running = m_tasks.runningOf(task.deviceId, task.channel);
    if (running >= 0)
        stopAt(running, DownloadTaskList::State::Paused);
    startAt(m_tasks.indexOf(task));
}

void VideoDownloadWidget::onSlotStartAll()
{
    // Paused tasks come back: each waits its turn behind its channel's download.
    for (int index = 0; index < m_tasks.count(); ++index) {
        const DownloadTaskList::Entry &entry = m_tasks.at(index);
        if (entry.state == DownloadTaskList::State::Paused && isOnline(entry.task.deviceId))
            m_tasks.setState(index, DownloadTaskList::State::Queued);
    }
    bool offline = false;
    for (int index : m_tasks.firstStartablePerChannel()) {
        if (!isOnline(m_tasks.at(index).task.deviceId)) {
            offline = true;
            continue;
        }
        startAt(index);
    }
    m_detail->reloadRows();
    if (offline)
        YMessageBox::showMessage(this, tr("Video download"),
                                 tr("Some devices are offline, their downloads cannot start!"), YMessageBox::Ok);
}

QString VideoDownloadWidget::partialFileOf(const DownloadTaskList::Entry &entry) const
{
    // A task that never ran wrote nothing: a file of its name is another's,
    // an earlier finished download of the same span.
    if (!entry.started)
        return QString();
    // The file the library named, else the one it was asked to write.
    const QString folder = entry.folder.isEmpty() ? DownloadFolder::current() : entry.folder;
    const QString file = entry.file.isEmpty()
                             ? folder + QLatin1Char('/') + DownloadTaskList::baseName(entry.task) + QLatin1String(".dav")
                             : entry.file;
    return m_finished->listsFile(file) ? QString() : file;
}

void VideoDownloadWidget::removeWithFile(const DownloadTaskList::Entry &entry)
{
    const QString file = partialFileOf(entry);
    if (!file.isEmpty())
        DownloadFolder::removeFile(file);
}

DownloadActivity::Pending VideoDownloadWidget::pendingAtEnd() const
{
    // As cancelEvery() treats them: a running task is stopped, a begun one
    // loses the file it wrote; one whose start failed, or that was paused
    // before its first byte, has no file and is only dropped.
    DownloadActivity::Pending pending;
    for (const DownloadTaskList::Entry &entry : m_tasks.entries()) {
        if (entry.state == DownloadTaskList::State::Finished)
            continue;
        if (!entry.started)
            ++pending.waiting;
        else if (entry.state == DownloadTaskList::State::Running || QFileInfo::exists(partialFileOf(entry)))
            ++pending.begun;
        else
            ++pending.pausedEmpty;
    }
    return pending;
}

void VideoDownloadWidget::onSlotCancelTask(const TaskDownInfo &task)
{
    const int index = m_tasks.indexOf(task);
    if (index < 0)
        return;
    DownloadTaskList::Entry entry = m_tasks.at(index);
    if (entry.state == DownloadTaskList::State::Running) {
        TaskDownInfo request = entry.task;
        m_requests.control(&request, false);
    }
    removeAt(index);
    // The stop has closed the file when it returns; only then it goes.
    removeWithFile(entry);
    startNextOf(task);
}

void VideoDownloadWidget::removeAt(int index)
{
    m_detail->beginRowRemove(index);
    m_tasks.removeAt(index);
    m_detail->endRowRemove();
    refreshLossNotice();
}

void VideoDownloadWidget::onSlotCancelAll()
{
    cancelEvery();
}

void VideoDownloadWidget::cancelEvery()
{
    while (!m_tasks.isEmpty()) {
        const DownloadTaskList::Entry entry = m_tasks.at(0);
        if (entry.state == DownloadTaskList::State::Running) {
            TaskDownInfo request = entry.task;
            m_requests.control(&request, false);
        }
        m_tasks.removeAt(0);
        removeWithFile(entry);
    }
    m_detail->reloadRows();
    refreshLossNotice();
}

void VideoDownloadWidget::rememberLogin(const QString &deviceId)
{
    DEVICE row;
    if (CCommon::hasInstance() && CCommon::Instance()->getDevice(&row, deviceId.toInt()))
        m_loginOf.insert(deviceId, row);
    else
        m_loginOf.remove(deviceId);
}

void VideoDownloadWidget::onSlotDeviceSaved(int deviceId)
{
    const QString id = QString::number(deviceId);
    const bool remembered = m_loginOf.contains(id);
    const DEVICE before = m_loginOf.value(id);
    rememberLogin(id);
    // A save that keeps the login (a rename, a group, the channels) leaves the
    // downloads running on it. One that changes it ends that login, and one
    // that cannot be compared may have: they are held.
    if (remembered && m_loginOf.contains(id) && sameLogin(before, m_loginOf.value(id)))
        return;
    holdDeviceTasks(deviceId, Hold::NewLogin);
}

void VideoDownloadWidget::onSlotPauseDeviceTasks(int deviceId)
{
    holdDeviceTasks(deviceId, Hold::Lost);
}

void VideoDownloadWidget::holdDeviceTasks(int deviceId, Hold why)
{
    const QString id = QString::number(deviceId);
    // The hold pauses the downloads that ran. Those that never started stay
    // waiting for their first start, as before: the stop hands no channel on
    // to them, and nothing starts one but the operator or its channel's
    // download ending once the device is back.
    QSet<QString> paused;
    for (int index : m_tasks.runningOfDevice(id)) {
        paused.insert(DownloadTaskList::baseName(m_tasks.at(index).task));
        stopAt(index, DownloadTaskList::State::Paused);
    }
    if (paused.isEmpty())
        return;
    // Named as the device list names it.
    QString name = CCommon::hasInstance() ? CCommon::Instance()->getDeviceName(deviceId) : QString();
    if (name.isEmpty())
        name = id;
    const QString told =
        why == Hold::Lost
            ? tr("The device %1 is unavailable: %n downloads were paused. Once it is online, \"start all\" or a "
                 "row's start button starts them again.",
                 nullptr, paused.size())
            : tr("The connection of the device %1 was changed: %n downloads were paused. \"start all\" or a row's "
                 "start button starts them again.",
                 nullptr, paused.size());
    tellOperator(told.arg(name));
    m_pausedByLoss = paused;
    m_lostDevice = name;
    m_lostDeviceId = id;
    m_lossWasNewLogin = why == Hold::NewLogin;
    m_lossNoticeCount = paused.size();
    m_lossNoticeOnline = why == Hold::NewLogin;
}

void VideoDownloadWidget::onSlotHandleCancelTask(int deviceId)
{
    const QList<DownloadTaskList::Entry> gone = m_tasks.takeDevice(QString::number(deviceId));
    for (const DownloadTaskList::Entry &entry : gone) {
        if (entry.state == DownloadTaskList::State::Running) {
            TaskDownInfo request = entry.task;
            m_requests.control(&request, false);
        }
        removeWithFile(entry);
    }
    if (!gone.isEmpty())
        m_detail->reloadRows();
    refreshLossNotice();
}

void VideoDownloadWidget::endForExit()
{
    m_startWatch.stop();
    m_awaitingStart.clear();
    const DownloadActivity::Pending ending = pendingAtEnd();
    cancelEvery();
    if (ending.any())
        qCInfo(lcPlayback) << "client ends:" << ending.begun << "unfinished downloads stopped, partial files deleted;"
                           << ending.pausedEmpty << "paused without a partial file and" << ending.waiting
                           << "waiting downloads dropped";
}

void VideoDownloadWidget::tellOperator(const QString &text)
{
    m_pausedByLoss.clear();
    m_notice->setText(text);
    qCInfo(lcPlayback) << text;
}

void VideoDownloadWidget::onSlotNotifyMessage(void *pointer)
{
    auto *notice = static_cast<DEVICENOTICE *>(pointer);
    if (notice && (notice->type == kLoginReply || notice->type == kDeviceInfoReply) && !m_pausedByLoss.isEmpty()) {
        // A login's reply: the device a loss paused may be online again.
        refreshLossNotice();
        return;
    }
    if (!notice || (notice->type != kNoticeStart && notice->type != kNoticeStop && notice->type != kNoticeProgress))
        return;
    // The block belongs to the notice; it is only read here.
    notice->AddRef();
    // A channel that no channel number follows names none of our downloads.
    if (notice->data && ReplyNumbers::channelNumber(notice->channel) > 0) {
        RecordAttribute block;
        std::memcpy(block.bytes, notice->data, sizeof(block.bytes));
        TaskDownInfo task;
        task.deviceId = notice->deviceId;
        task.channel = ReplyNumbers::channelNumber(notice->channel);
        task.start = QDateTime::fromSecsSinceEpoch(block.startTime());
        task.end = QDateTime::fromSecsSinceEpoch(block.endTime());
        const int index = m_tasks.indexOf(task);
        if (notice->type != kNoticeStop)
            startAnswered(task);
        // A reply or progress of a span that is not ours (finished, cancelled, or
        // another window's save) changes nothing here.
        if (index >= 0) {
            const bool running = m_tasks.at(index).state == DownloadTaskList::State::Running;
            if (notice->type == kNoticeProgress) {
                if (running)
                    onProgress(*notice, task);
            } else if (notice->type == kNoticeStop) {
                if (!running) {
                    m_tasks.setProgress(index, 0);
                    m_detail->updateRow(index);
                }
            } else if (running && notice->result != 1) {
                m_tasks.setState(index, DownloadTaskList::State::Paused);
                m_tasks.setProgress(index, 0);
                m_detail->updateRow(index);
                tellOperator(tr("The download %1 could not start.").arg(DownloadTaskList::baseName(task)));
                // As after a pause, the channel's next download has its turn.
                startNextOf(task);
            } else if (running) {
                m_tasks.setProgress(index, 0);
                m_detail->updateRow(index);
            }
        }
    }
    notice->Release();
}

void VideoDownloadWidget::onProgress(const DEVICENOTICE &notice, const TaskDownInfo &task)
{
    int index = m_tasks.indexOf(task);
    if (m_tasks.at(index).file.isEmpty() && !notice.text2.isEmpty())
        m_tasks.setFile(index, QFileInfo(notice.text2 + QLatin1String(".dav")).absoluteFilePath());
    m_tasks.setProgress(index, qBound(0, notice.value2, 100));
    if (notice.value2 < 100) {
        m_detail->updateRow(index);
        return;
    }
    const DownloadTaskList::Entry entry = m_tasks.at(index);
    TaskDownInfo request = entry.task;
    m_requests.control(&request, false);
    if (!isWholeRecording(fileOf(entry))) {
        // The library ran to the end but could not write it all (a full
        // disk): no half file may stand as a finished download.
        QFile::remove(fileOf(entry));
        m_tasks.setState(index, DownloadTaskList::State::Paused);
        m_tasks.setProgress(index, 0);
        m_detail->updateRow(index);
        tellOperator(tr("The download %1 failed: its file could not be written whole (is the disk full?).")
                         .arg(DownloadTaskList::baseName(task)));
        startNextOf(task);
        return;
    }
    m_tasks.setState(index, DownloadTaskList::State::Finished);
    m_detail->countFinished();
    removeAt(index);
    recordFinished(entry);
    emit onSignalFinishedTask();
    startNextOf(task);
}

QString VideoDownloadWidget::fileOf(const DownloadTaskList::Entry &entry)
{
    return entry.file.isEmpty()
               ? entry.folder + QLatin1Char('/') + DownloadTaskList::baseName(entry.task) + QLatin1String(".dav")
               : entry.file;
}

bool VideoDownloadWidget::isWholeRecording(const QString &file)
{
    // A recording ends in its trailer, written last.
    int type = 0;
    return PlayerRules::readFileType(file, &type);
}

void VideoDownloadWidget::recordFinished(const DownloadTaskList::Entry &entry)
{
    const QString file = fileOf(entry);
    VideoDownDBInfo row;
    putText(row.name, QFileInfo(file).completeBaseName().toLocal8Bit());
    putText(row.time, nowText().toLocal8Bit());
    row.start = int(entry.task.start.toSecsSinceEpoch());
    row.stop = int(entry.task.end.toSecsSinceEpoch());
    row.devid = entry.task.deviceId.toInt();
    row.chanid = entry.task.channel;
    putText(row.path, file.toUtf8());
    if (!SqlNlogDatabase::instance()->addVideoDownload(row))
        return;
    // One row more for the list; reading the whole table back would stall the
    // window once per finished download.
    FinishedDownload shown;
    shown.id = row.id;
    shown.devid = row.devid;
    shown.chanid = row.chanid;
    shown.name = QString::fromLocal8Bit(row.name);
    shown.time = QString::fromLocal8Bit(row.time);
    shown.path = file;
    shown.start = row.start;
    shown.stop = row.stop;
    m_finished->appendDownloaded(shown);
}
