#pragma once
// The download tasks of the client, without widgets: one entry per span of a
// channel (device, channel, start, end), kept grouped per channel in the order
// each channel first appeared, each with an explicit state. The download window
// decides with it which task to start or stop; the running list shows it.

#include "records/SharedRecords.h"

#include <QList>
#include <QString>

class DownloadTaskList
{
public:
    enum class State { Queued, Running, Paused, Finished };

    struct Entry
    {
        TaskDownInfo task;
        State state = State::Queued;
        int progress = 0;
        // What a paused download had reached when it stopped (its partial file
        // holds that much) until it runs again; 0 otherwise.
        int reachedBeforePause = 0;
        // The folder the download was asked to write into, and the file the
        // library names once it reports progress (empty until then).
        QString folder;
        QString file;
        // Set once the download was asked for: only then a file of its name is its own.
        bool started = false;
        // The span in seconds, compared instead of the date-times.
        qint64 startSecs = 0;
        qint64 endSecs = 0;

        bool isTask(const QString &deviceId, int channel, qint64 start, qint64 end) const
        {
            return startSecs == start && endSecs == end && task.channel == channel && task.deviceId == deviceId;
        }
    };

    // Adds a queued task behind the other tasks of its channel. False for a
    // task whose span of that channel is already listed.
    bool add(const TaskDownInfo &task);
    // Where add would put the task: behind its channel's last task, else at the
    // end; -1 when the span is already listed.
    int placeOf(const TaskDownInfo &task) const;
    void insert(int index, const TaskDownInfo &task);
    bool remove(const TaskDownInfo &task);
    void removeAt(int index) { m_entries.removeAt(index); }
    // Removes every task of the device and hands them back.
    QList<Entry> takeDevice(const QString &deviceId);

    int count() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    const Entry &at(int index) const { return m_entries.at(index); }
    const QList<Entry> &entries() const { return m_entries; }
    int indexOf(const TaskDownInfo &task) const;
    Entry *find(const TaskDownInfo &task);

    void setState(int index, State state);
    void setProgress(int index, int progress);
    void setReachedBeforePause(int index, int progress);
    void setFile(int index, const QString &file);

    // The running task of the task's channel, -1 when none runs.
    int runningOf(const QString &deviceId, int channel) const;
    // The first queued task of the channel, -1 when none waits.
    int nextQueuedOf(const QString &deviceId, int channel) const;
    // Per channel without a running task: its first task that is not running.
    QList<int> firstStartablePerChannel() const;
    // Tasks asked for that have not finished: running, or paused with a partial file.
    int unfinishedStarted() const;
    // Tasks never asked for: waiting for Start, or queued behind their channel's download.
    int neverStarted() const;
    // Indexes of the device's tasks that run.
    QList<int> runningOfDevice(const QString &deviceId) const;

    // The file name of a download: "<id>_<ch0>_<start>_<end>" in local time.
    static QString baseName(const TaskDownInfo &task);
    // A span as the lists show it to the operator, in local time:
    // "yyyy-MM-dd hh:mm:ss – hh:mm:ss", the end's date too when it differs.
    static QString spanText(qint64 startSecs, qint64 endSecs);
    static bool sameChannel(const TaskDownInfo &a, const TaskDownInfo &b)
    {
        return a.deviceId == b.deviceId && a.channel == b.channel;
    }

private:
    QList<Entry> m_entries;
};
