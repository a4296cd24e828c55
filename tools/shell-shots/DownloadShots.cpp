/*
 * Fills the download window with made-up work and takes two pictures of it, the running tasks and
 * the finished list. Finished rows go into the SqlNlogDatabase store, while running tasks go
 * through newDownloadTask() and get their percentages from notices handed straight to the window's
 * message slot. Both kinds are built by shotTask(), so names and times follow one scheme. The
 * tasks are added and started before progress is reported on them.
 */
#include "DownloadShots.h"

#include "core/DEVICENOTICE.h"
#include "db/SqlNlogDatabase.h"
#include "playback/DownloadFinishedWidget.h"
#include "playback/VideoDownloadWidget.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

#include <cstring>

namespace {

// Builds a half-hour recording on a fixed day: hour 8 gives 08:00 to 08:30. The hour must be 0 to
// 23, or QTime is invalid.
TaskDownInfo shotTask(int device, int channel, int hour)
{
    TaskDownInfo task;
    task.deviceId = QString::number(device);
    task.channel = channel;
    task.start = QDateTime(QDate(2026, 3, 10), QTime(hour, 0));
    task.end = task.start.addSecs(1800);
    task.filePath = QStringLiteral("/data/download");
    return task;
}

void reportProgress(VideoDownloadWidget &window, const TaskDownInfo &task, int percent)
{
    auto *notice = new DEVICENOTICE;
    // This reference is held across the slot call and given back by Release() at the end, so the
    // notice is still there when its data pointer is cleared.
    notice->AddRef();
    notice->type = 512;
    notice->deviceId = task.deviceId;
    // The notice counts channels from zero and the task from one: task channel 3 is sent as 2.
    notice->channel = task.channel - 1;
    notice->value2 = percent;
    notice->text2 = task.filePath + QLatin1Char('/') + DownloadTaskList::baseName(task);
    RecordAttribute span = VideoDownloadWidget::descriptorOf(task);
    // The bytes belong to the local span and are only lent to the notice, so the pointer is set
    // back to null before Release().
    notice->data = span.bytes;
    window.onSlotNotifyMessage(notice);
    notice->data = nullptr;
    notice->Release();
}

void addFinished(int channel, int hour)
{
    const TaskDownInfo task = shotTask(1, channel, hour);
    VideoDownDBInfo row;
    qstrncpy(row.name, DownloadTaskList::baseName(task).toLocal8Bit().constData(), sizeof(row.name));
    // The finishing time is 95 seconds after the recording's end: an hour of 8 ends at 08:30 and
    // is stored as 08:31:35.
    qstrncpy(row.time, task.end.addSecs(95).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1().constData(),
             sizeof(row.time));
    row.start = int(task.start.toSecsSinceEpoch());
    row.stop = int(task.end.toSecsSinceEpoch());
    row.devid = 1;
    row.chanid = channel;
    SqlNlogDatabase::instance()->addVideoDownload(row);
}

} // namespace

bool renderDownloads(const std::function<bool(QWidget *, const QString &)> &save)
{
    // Gives channels 1 to 4 at the hours 8 to 11, one row each.
    for (int i = 0; i < 4; ++i)
        addFinished(i + 1, 8 + i);
    VideoDownloadWidget window;
    // Drawn without devices: every device counts as online and requests go nowhere.
    window.setRequests({[](const QString &) { return true; }, [](TaskDownInfo *, bool) {}});
    const TaskDownInfo tasks[] = {shotTask(1, 1, 8), shotTask(1, 1, 9), shotTask(1, 2, 8),
                                  shotTask(1, 3, 14), shotTask(2, 1, 20)};
    for (TaskDownInfo task : tasks)
        window.newDownloadTask(task);
    window.onSlotStartAll();
    // Only three of the five tasks get a percentage; tasks[1] and tasks[4] stay as
    // onSlotStartAll() left them.
    reportProgress(window, tasks[0], 64);
    reportProgress(window, tasks[2], 27);
    reportProgress(window, tasks[3], 91);
    window.show();
    window.setCurrentTab(0);
    QCoreApplication::processEvents();
    bool saved = save(&window, QStringLiteral("downloads-running"));
    window.finishedWidget()->loadDownloaded();
    window.setCurrentTab(1);
    QCoreApplication::processEvents();
    saved = save(&window, QStringLiteral("downloads-finished")) && saved;
    window.hide();
    return saved;
}
