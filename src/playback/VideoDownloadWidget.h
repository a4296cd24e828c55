#pragma once
// The download window: owns the download tasks, starts and stops downloads
// through the bridge (510 / 511), follows the download notices (510, 511, 512),
// records finished downloads and logs every added task. Its two pages show the
// running and the finished downloads.
//
// Tasks of one channel run one after another, of different channels side by
// side. Adding never starts a task; the operator starts them, and a channel's
// next task starts when the one before finishes, is paused or cancelled, or
// its device refuses or never answers its start.
//
// The window closes when the client exits: the device search panel that makes
// it connects the main window's exit signal to endForExit() and close(). How
// many downloads would end is told to the rest of the client through
// DownloadActivity.

#include "core/DownloadActivity.h"
#include "playback/DownloadTaskList.h"
#include "widgets/AreaWindowFrame.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QTimer>
#include <QWidget>

#include <functional>

class DEVICENOTICE;
class DownloadDetailWidget;
class DownloadFinishedWidget;
class QLabel;
class QTabWidget;

class VideoDownloadWidget : public AreaWindowFrame
{
    Q_OBJECT

public:
    explicit VideoDownloadWidget(QWidget *parent = nullptr);
    ~VideoDownloadWidget() override;

    // Adds a task (its filePath the download folder); a span already listed is
    // ignored, one whose file the finished list holds is refused with a message.
    void newDownloadTask(TaskDownInfo &task);
    void getDownloadTasks(QList<TaskDownInfo> &tasks) const;
    void setCurrentTab(int index);

    // Posts the start (510) or stop (511) of one download.
    static void controlTask(TaskDownInfo *task, bool start);
    static RecordAttribute descriptorOf(const TaskDownInfo &task);

    // How the window reaches the devices; the bridge unless a benchmark replaces it.
    struct Requests
    {
        std::function<bool(const QString &deviceId)> isOnline;
        std::function<void(TaskDownInfo *task, bool start)> control;
    };
    void setRequests(Requests requests) { m_requests = std::move(requests); }

    const DownloadTaskList &tasks() const { return m_tasks; }
    DownloadDetailWidget *detailWidget() const { return m_detail; }
    DownloadFinishedWidget *finishedWidget() const { return m_finished; }
    QTabWidget *tabWidget() const { return m_tabs; }
    // The last thing the window told the operator about running downloads.
    QString noticeText() const;
    // How long a started download may wait for the device's first word
    // (its start reply or progress) before it is stopped and waits as paused.
    static constexpr int kStartAnswerMs = 30000;
    void setStartAnswerMs(int ms) { m_startAnswerMs = ms; }

signals:
    // Once for every download that reaches 100 %.
    void onSignalFinishedTask();

public slots:
    // start: run this task alone on its channel; otherwise pause it.
    void onSlotSingleStartTask(const TaskDownInfo &task, bool start);
    void onSlotCancelTask(const TaskDownInfo &task);
    void onSlotStartAll();
    void onSlotCancelAll();
    void onSlotNotifyMessage(void *notice);
    // The device went down: its running downloads stop, and they and every
    // one of it still queued wait as paused.
    void onSlotPauseDeviceTasks(int deviceId);
    // The device was saved anew: its downloads go on when it keeps its login
    // (a rename), else they are held as at its loss.
    void onSlotDeviceSaved(int deviceId);
    // The device was deleted: its downloads and their partial files go.
    void onSlotHandleCancelTask(int deviceId);
    // The client ends: running downloads stop and, as on cancel, no partial
    // file stays behind under the name of a whole download.
    void endForExit();

protected:
    // Close hides the window: the downloads go on.
    void closeRequested() override { hide(); }

private:
    bool isOnline(const QString &deviceId) const { return m_requests.isOnline(deviceId); }
    void startAt(int index);
    enum class Hold { Lost, NewLogin };
    // Stops the device's running downloads and holds them and those queued
    // behind them (at a loss, all its queued ones) as paused, telling the
    // operator why.
    void holdDeviceTasks(int deviceId, Hold why);
    // The device's row as it is stored now, kept to compare its next save with.
    void rememberLogin(const QString &deviceId);
    void stopAt(int index, DownloadTaskList::State state);
    // Starts the channel's first queued task unless one of the channel runs.
    void startNextOf(const TaskDownInfo &task);
    void removeAt(int index);
    // The partial file a begun task leaves, empty for one never begun or for
    // a file the finished list holds.
    QString partialFileOf(const DownloadTaskList::Entry &entry) const;
    void removeWithFile(const DownloadTaskList::Entry &entry);
    // What the client's end would do to the tasks, for the ending questions.
    DownloadActivity::Pending pendingAtEnd() const;
    // Stops every running download and drops every task, with the partial
    // files of those begun: what cancel-all and the client's end share.
    void cancelEvery();
    void recordFinished(const DownloadTaskList::Entry &entry);
    static QString fileOf(const DownloadTaskList::Entry &entry);
    static bool isWholeRecording(const QString &file);
    void writeAddLog(const TaskDownInfo &task);
    void tellOperator(const QString &text);
    // The notice of a device's loss counts the downloads it paused that still
    // wait paused, and goes once none does.
    void refreshLossNotice();
    void onProgress(const DEVICENOTICE &notice, const TaskDownInfo &task);
    void awaitStartAnswer(const TaskDownInfo &task);
    void startAnswered(const TaskDownInfo &task);
    void checkStartAnswers();

    DownloadTaskList m_tasks;
    Requests m_requests;
    QTabWidget *m_tabs = nullptr;
    DownloadDetailWidget *m_detail = nullptr;
    DownloadFinishedWidget *m_finished = nullptr;
    QLabel *m_notice = nullptr;
    // Started downloads without a word from their device yet, by file name,
    // with the time of their start.
    QHash<QString, qint64> m_awaitingStart;
    // Per device, its row when a download of it last started or it was last
    // saved: what its running downloads are logged in with.
    QHash<QString, DEVICE> m_loginOf;
    // The downloads the device loss told of pauses, by file name, the device
    // as the notice names it, and how many of them the notice counts.
    QSet<QString> m_pausedByLoss;
    QString m_lostDevice;
    QString m_lostDeviceId;
    bool m_lossWasNewLogin = false;
    int m_lossNoticeCount = 0;
    // Whether the notice was written while the device was online.
    bool m_lossNoticeOnline = false;
    QElapsedTimer m_clock;
    QTimer m_startWatch;
    int m_startAnswerMs = kStartAnswerMs;
};
