/*
 * Keeps the tasks in one flat list where the entries of a channel stand side by side. placeOf
 * finds the slot that preserves this grouping and insert fills it; add does both, and removals
 * cannot break it. Scheduling questions are answered by scanning the states, with
 * firstStartablePerChannel relying on the grouping. Callers drive the states through the setters,
 * whose indexes are not checked and shift with each insertion or removal.
 */
#include "playback/DownloadTaskList.h"

#include <QDateTime>

bool DownloadTaskList::add(const TaskDownInfo &task)
{
    const int index = placeOf(task);
    if (index < 0)
        return false;
    insert(index, task);
    return true;
}

int DownloadTaskList::placeOf(const TaskDownInfo &task) const
{
    // With the entries A1, A2, B1, a new task of channel A gets place 2 and one of a new channel C
    // gets 3. The loop runs to the end even after the channel is found, because a duplicate may
    // still follow.
    int place = m_entries.size();
    bool channelSeen = false;
    const qint64 start = task.start.toSecsSinceEpoch();
    const qint64 end = task.end.toSecsSinceEpoch();
    for (int i = 0; i < m_entries.size(); ++i) {
        const TaskDownInfo &listed = m_entries.at(i).task;
        if (m_entries.at(i).isTask(task.deviceId, task.channel, start, end))
            return -1;
        if (sameChannel(listed, task)) {
            place = i + 1;
            channelSeen = true;
        }
    }
    return channelSeen ? place : m_entries.size();
}

// The index should come from placeOf with the list unchanged since: another place could split a
// channel's group, and duplicates are not checked here.
void DownloadTaskList::insert(int index, const TaskDownInfo &task)
{
    Entry entry;
    entry.task = task;
    entry.folder = task.filePath;
    entry.startSecs = task.start.toSecsSinceEpoch();
    entry.endSecs = task.end.toSecsSinceEpoch();
    m_entries.insert(index, entry);
}

bool DownloadTaskList::remove(const TaskDownInfo &task)
{
    const int index = indexOf(task);
    if (index < 0)
        return false;
    m_entries.removeAt(index);
    return true;
}

QList<DownloadTaskList::Entry> DownloadTaskList::takeDevice(const QString &deviceId)
{
    QList<Entry> taken;
    // Walking backwards keeps a removal from shifting entries not yet visited, and prepending
    // restores the list order: X1, Y1, X2 yields X1, X2.
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).task.deviceId == deviceId)
            taken.prepend(m_entries.takeAt(i));
    }
    return taken;
}

int DownloadTaskList::indexOf(const TaskDownInfo &task) const
{
    // Times are compared in whole seconds, so spans that differ only in milliseconds are the same
    // task.
    const qint64 start = task.start.toSecsSinceEpoch();
    const qint64 end = task.end.toSecsSinceEpoch();
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).isTask(task.deviceId, task.channel, start, end))
            return i;
    }
    return -1;
}

DownloadTaskList::Entry *DownloadTaskList::find(const TaskDownInfo &task)
{
    const int index = indexOf(task);
    // The pointer leads into the list; use it before the next insertion or removal.
    return index < 0 ? nullptr : &m_entries[index];
}

void DownloadTaskList::setState(int index, State state)
{
    m_entries[index].state = state;
    // Not cleared by a later state, so a paused task still counts in unfinishedStarted.
    if (state == State::Running)
        m_entries[index].started = true;
}

void DownloadTaskList::setProgress(int index, int progress)
{
    m_entries[index].progress = progress;
}

void DownloadTaskList::setReachedBeforePause(int index, int progress)
{
    m_entries[index].reachedBeforePause = progress;
}

void DownloadTaskList::setFile(int index, const QString &file)
{
    m_entries[index].file = file;
}

int DownloadTaskList::runningOf(const QString &deviceId, int channel) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        if (entry.state == State::Running && entry.task.deviceId == deviceId && entry.task.channel == channel)
            return i;
    }
    return -1;
}

int DownloadTaskList::nextQueuedOf(const QString &deviceId, int channel) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        // Only Queued matches: a paused task is passed over here, whereas firstStartablePerChannel
        // picks it up.
        if (entry.state == State::Queued && entry.task.deviceId == deviceId && entry.task.channel == channel)
            return i;
    }
    return -1;
}

// Takes one channel group at a time. For A1 finished, A2 paused, A3 queued, B1 running, B2 queued,
// the groups are 0 to 2 and 3 to 4; A offers index 1, B offers nothing because it is busy, and the
// result is just 1. A channel whose tasks have all finished adds nothing either. If a channel were
// split into two groups, it could be started twice.
QList<int> DownloadTaskList::firstStartablePerChannel() const
{
    QList<int> starts;
    int groupStart = 0;
    while (groupStart < m_entries.size()) {
        int groupEnd = groupStart + 1;
        while (groupEnd < m_entries.size() && sameChannel(m_entries.at(groupEnd).task, m_entries.at(groupStart).task))
            ++groupEnd;
        int first = -1;
        bool running = false;
        for (int i = groupStart; i < groupEnd; ++i) {
            const State state = m_entries.at(i).state;
            if (state == State::Running)
                running = true;
            else if (first < 0 && state != State::Finished)
                first = i;
        }
        if (!running && first >= 0)
            starts.append(first);
        groupStart = groupEnd;
    }
    return starts;
}

int DownloadTaskList::unfinishedStarted() const
{
    int count = 0;
    for (const Entry &entry : m_entries) {
        if (entry.started && entry.state != State::Finished)
            ++count;
    }
    return count;
}

// Complements unfinishedStarted: each entry that is not finished is counted by exactly one of the
// two.
int DownloadTaskList::neverStarted() const
{
    int count = 0;
    for (const Entry &entry : m_entries) {
        if (!entry.started && entry.state != State::Finished)
            ++count;
    }
    return count;
}

QList<int> DownloadTaskList::runningOfDevice(const QString &deviceId) const
{
    // The indexes come in ascending order; removing entries while using them calls for going from
    // the last to the first.
    QList<int> running;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).state == State::Running && m_entries.at(i).task.deviceId == deviceId)
            running.append(i);
    }
    return running;
}

QString DownloadTaskList::baseName(const TaskDownInfo &task)
{
    const QString format = QStringLiteral("yyyyMMddhhmmss");
    return QStringLiteral("%1_%2_%3_%4")
        .arg(task.deviceId)
        .arg(task.channel - 1)
        .arg(task.start.toLocalTime().toString(format), task.end.toLocalTime().toString(format));
}

QString DownloadTaskList::spanText(qint64 startSecs, qint64 endSecs)
{
    // Both times are converted to local time first, so whether the end falls on another day is
    // judged by the operator's clock.
    const QDateTime start = QDateTime::fromSecsSinceEpoch(startSecs);
    const QDateTime end = QDateTime::fromSecsSinceEpoch(endSecs);
    const QString full = QStringLiteral("yyyy-MM-dd hh:mm:ss");
    const QString endText = end.date() == start.date() ? end.toString(QStringLiteral("hh:mm:ss")) : end.toString(full);
    return QStringLiteral("%1 %2 %3").arg(start.toString(full), QChar(0x2013), endText);
}
