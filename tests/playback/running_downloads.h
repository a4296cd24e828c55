#pragma once
// Downloads under way in the simulator, for the tests of the questions that
// name them outside playback: the download window gets a two-hour span of each
// of the first channels of device 1, starts them with its Start All button,
// and the simulator runs until each has written part of its file. The operator
// then closes the window; the downloads go on.

#include "core/bridge_fixture.h"
#include "playback/DownloadDetailWidget.h"
#include "playback/VideoDownloadWidget.h"

#include <QDateTime>
#include <QDir>
#include <QPushButton>
#include <QtTest>

class RunningDownloads
{
public:
    // The bridge of the simulator is logged in to device 1 with its channels.
    explicit RunningDownloads(BridgeFixture &simulator) : m_simulator(simulator) {}

    // False when a download did not get under way.
    bool start(int channels)
    {
        const QString folder = QDir::current().filePath(QStringLiteral("down"));
        QDir().mkpath(folder);
        const QDateTime end = QDateTime::fromSecsSinceEpoch(VellixSim_now() / 1000 - 60);
        for (int channel = 1; channel <= channels; ++channel) {
            TaskDownInfo task;
            task.deviceId = QStringLiteral("1");
            task.channel = channel;
            task.start = end.addSecs(-2 * 3600);
            task.end = end;
            task.filePath = folder;
            m_window.newDownloadTask(task);
        }
        m_window.show();
        if (!QTest::qWaitForWindowExposed(&m_window))
            return false;
        QTest::mouseClick(m_window.detailWidget()->startAllButton(), Qt::LeftButton);
        for (int step = 0; step < 200 && !underWay(channels); ++step) {
            m_simulator.advance(250);
            m_simulator.settle();
        }
        m_window.hide();
        return underWay(channels);
    }

    const VideoDownloadWidget &window() const { return m_window; }

private:
    bool underWay(int channels) const
    {
        if (m_window.tasks().count() != channels)
            return false;
        for (const DownloadTaskList::Entry &entry : m_window.tasks().entries()) {
            if (entry.state != DownloadTaskList::State::Running || entry.progress <= 0 || entry.progress >= 100)
                return false;
        }
        return true;
    }

    BridgeFixture &m_simulator;
    VideoDownloadWidget m_window;
};
