#pragma once
// Downloads under way in the simulator, for the tests of the questions that
// name them outside playback: the download window gets a two-hour span of each
// of the first channels of device 1 (or several spans of channel 1, which queue
// behind the first), starts them with its Start All button, and the simulator
// runs until each running one has written part of its file. The operator then
// closes the window; the downloads go on.

#include "core/bridge_fixture.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/VideoDownloadWidget.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QPushButton>
#include <QtTest>

class RunningDownloads
{
public:
    // The bridge of the simulator is logged in to device 1 with its channels.
    explicit RunningDownloads(BridgeFixture &simulator) : m_simulator(simulator) {}

    // Creates the simulator's bridge and logs it in to device 1 with four
    // channels; true when device 1 is online.
    static bool logIn(BridgeFixture &simulator)
    {
        simulator.create();
        simulator.addFirstEncoder(4, QStringLiteral("channel"));
        return simulator.logIn();
    }

    // False when a download did not get under way.
    bool start(int channels)
    {
        const QDateTime end = lastMinute();
        for (int channel = 1; channel <= channels; ++channel)
            add(channel, end.addSecs(-2 * 3600), end);
        return startAll(channels);
    }

    // Spans of channel 1, the first of firstSeconds, the others of two hours
    // before it: the first runs, the others queue behind it.
    bool startOnOneChannel(int tasks, int firstSeconds = 2 * 3600)
    {
        QDateTime end = lastMinute();
        QDateTime start = end.addSecs(-firstSeconds);
        for (int task = 0; task < tasks; ++task) {
            add(1, start, end);
            end = start;
            start = end.addSecs(-2 * 3600);
        }
        return startAll(1);
    }

    // Adds the tasks without starting them.
    void addWaiting(int channels)
    {
        const QDateTime end = lastMinute();
        for (int channel = 1; channel <= channels; ++channel)
            add(channel, end.addSecs(-2 * 3600), end);
    }

    VideoDownloadWidget &window() { return m_window; }
    const VideoDownloadWidget &window() const { return m_window; }
    QString folder() const { return QDir::current().filePath(QStringLiteral("down")); }
    // The file a task writes.
    QString fileOf(const TaskDownInfo &task) const
    {
        return folder() + QLatin1Char('/') + DownloadTaskList::baseName(task) + QLatin1String(".dav");
    }

    // How far each task has come, by its file.
    QMap<QString, int> progress() const
    {
        QMap<QString, int> progress;
        for (const DownloadTaskList::Entry &entry : m_window.tasks().entries())
            progress.insert(entry.file, entry.progress);
        return progress;
    }

    // Runs the simulator a quarter of a second on; true when `count` downloads
    // run and each has written more of its file than it had at `before`.
    bool wroteOnSince(const QMap<QString, int> &before, int count)
    {
        m_simulator.advance(250);
        m_simulator.settle();
        const QList<DownloadTaskList::Entry> entries = m_window.tasks().entries();
        if (entries.size() != count)
            return false;
        for (const DownloadTaskList::Entry &entry : entries) {
            if (entry.state != DownloadTaskList::State::Running || entry.progress <= before.value(entry.file)
                || !QFile::exists(entry.file))
                return false;
        }
        return true;
    }

private:
    static QDateTime lastMinute() { return QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000 - 60); }

    void add(int channel, const QDateTime &start, const QDateTime &end)
    {
        QDir().mkpath(folder());
        TaskDownInfo task;
        task.deviceId = QStringLiteral("1");
        task.channel = channel;
        task.start = start;
        task.end = end;
        task.filePath = folder();
        m_window.newDownloadTask(task);
    }

    bool startAll(int running)
    {
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            return false;
        QTest::mouseClick(m_window.detailWidget()->startAllButton(), Qt::LeftButton);
        for (int step = 0; step < 200 && !underWay(running); ++step) {
            m_simulator.advance(250);
            m_simulator.settle();
        }
        m_window.hide();
        return underWay(running);
    }

    // Each running task has written part of its file; the rest wait.
    bool underWay(int running) const
    {
        int underWay = 0;
        for (const DownloadTaskList::Entry &entry : m_window.tasks().entries()) {
            if (entry.state != DownloadTaskList::State::Running)
                continue;
            if (entry.progress <= 0 || entry.progress >= 100)
                return false;
            ++underWay;
        }
        return underWay == running;
    }

    BridgeFixture &m_simulator;
    VideoDownloadWidget m_window;
};
