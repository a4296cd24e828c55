// The playback page's picked times: a time picked on the time line starts
// the windows there (only the selected one in cut mode), and synchronous
// play aligns the other windows with the selected one.

#include "playback/PlaybackWidget.h"

#include "core/CCommon.h"
#include "playback/YKTimeLineWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "widgets/MsgBox.h"

void PlaybackWidget::onSlotSelectedTime(QDateTime tm)
{
    if (m_monitor->selectedWnd() < 1)
        return;
    m_picked.pick(tm);
    onSlotStopPlayback();
    if (m_cutMode.isOn()) {
        // The whole start of the play button (an offline device is said, the
        // control bar follows), from the time the operator picked: in cut mode
        // the time line's own pick is the last counted end-handle release,
        // which a double click beside the handles never moves.
        startSelectedWindow(tm);
        return;
    }
    synchStartAllPlayback(tm);
    if (playState(m_monitor->wndHwnd(0), DevicePlayback).playing > 0)
        m_monitor->setPlayState(true, false, false);
}

void PlaybackWidget::synchStartAllPlayback(QDateTime time)
{
    if (localTab() || m_monitor->selectedWnd() < 1 || m_monitor->wndHwnd(0) < 1)
        return;
    const QDateTime at = m_picked.startOn(m_currentDay.date(), time);
    int visited = 0;
    for (int window : m_records.boundWindows()) {
        if (++visited > m_monitor->wndNum())
            break;
        const int hwnd = m_monitor->wndHwnd(window);
        const bool selected = window == m_monitor->selectedWnd();
        if (!selected && playState(hwnd, DevicePlayback).playing > 0)
            continue;
        if (m_timeLine->hasRecordAt(window, at)) {
            startWindow(window, at);
        } else {
            showNothingToPlay(window);
            m_monitor->setPlayState(false, false, false);
        }
    }
}

void PlaybackWidget::onSlotSynchPlayback()
{
    if (localTab()) {
        m_timeLine->setPlayLineAllRows(true);
        return;
    }
    const int selected = m_monitor->selectedWnd();
    const int selectedHwnd = m_monitor->wndHwnd(0);
    if (wndRecordCount(selected) < 1) {
        m_monitor->setPlayState(false, false, false);
        MsgBox::showAttention(tr("Notice Message"), tr("No records exist!"));
        return;
    }
    if (playState(selectedHwnd, DevicePlayback).playing <= 0) {
        m_monitor->setPlayState(false, false, false);
        MsgBox::showAttention(tr("Notice Message"), tr("No synch target exists!"));
        return;
    }
    CCommon *bridge = CCommon::Instance();
    for (int window : m_records.boundWindows()) {
        int hwnd = m_monitor->wndHwnd(window);
        if (window == selected || hwnd == selectedHwnd || wndRecordCount(window) < 1)
            continue;
        const PlaybackRecordModel::Binding binding = m_records.binding(window);
        const QString device = QString::number(binding.deviceId);
        int channel = binding.channel;
        const WindowState state = playState(hwnd, DevicePlayback, binding.bitstream);
        int live = 0, playback = 0, recording = 0, talking = 0;
        bridge->getChannelPlayState(device, channel, binding.bitstream, &live, &playback, &recording, &talking);
        if (playback > 0 && state.stream == binding.bitstream)
            bridge->controlPlayback(device, channel, 0, 1, binding.bitstream);
        const int64_t position = bridge->getDownloadProgress(selectedHwnd);
        const QDateTime synchTime = QDateTime::fromSecsSinceEpoch(position);
        const QDateTime end(synchTime.date(), QTime(23, 59, 59));
        bridge->startPlayback(&hwnd, &channel, device, RecordAttribute::forRange(position, end.toSecsSinceEpoch()),
                              binding.bitstream);
        int at = int(bridge->getDownloadProgress(selectedHwnd));
        bridge->synchPlayback(device, &hwnd, &channel, &at);
    }
    m_timeLine->setPlayLineAllRows(true);
}

