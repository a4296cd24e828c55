// The view-plan tours of the four monitors and the removal of a deleted
// device from every tour and grid.

#include "shell/MainWindow.h"

#include "core/DEVICENOTICE.h"
#include "shell/MonitorArea.h"
#include "widgets/YMessageBox.h"

namespace {
// ReceiveNotice compares a notice's type with this value; for a notice of another type it only
// takes and gives back a reference.
constexpr int DeviceInformationReply = 402;
}

// The count is preset to -1, so a plan the store does not fill in gives -1. splitScreen takes 1 to
// 64 only, so such a result leaves the grid's split as it is.
int MainWindow::planViewWindowCount(int planviewId)
{
    PLANVIEW plan;
    plan.wndNum = -1;
    planViewStore.connectSqlite();
    planViewStore.getPlanView(&plan, planviewId);
    planViewStore.disconnectSqlite();
    return plan.wndNum;
}

// Monitors are numbered from 1 here, while m_monitors and the run and stop calls count from 0:
// monitor 2 is m_monitors[1] and runs its tour with index 1.
void MainWindow::pollingRealSlot(int monitor, bool on)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area)
        return;
    const int planviewId = area->currentPlanViewId();
    if (planviewId == 0) {
        // Without a selected plan the switch goes back to off before the message appears, so it
        // does not show a tour that was never started.
        area->setPollingState(false);
        YMessageBox::showMessage(nullptr, tr("No selected view!"), tr("Please select a planview!"), YMessageBox::Ok);
        return;
    }
    area->setPollingState(on);
    if (on && planviewId > 0) {
        const int windows = planViewWindowCount(planviewId);
        area->setKeepClosed(true);
        area->closeAllVedioSlot();
        area->setPolling(true);
        area->splitScreen(windows);
        // The id is stored with the monitor because the other slots read it later to learn which
        // tour to stop or restart.
        area->setPollingPlanViewId(planviewId);
        m_tours.run(planviewId, monitor - 1);
    } else if (!on && area->pollingPlanViewId() > 0) {
        // Read before the field is cleared on the next line, so that stop still receives the id of
        // the tour that ran.
        const int running = area->pollingPlanViewId();
        area->setPollingPlanViewId(0);
        // The grid's own tour flag too: while set, maximising keeps the sub stream.
        area->setPolling(false);
        m_tours.stop(running, monitor - 1);
    }
}

// The last character of the key must be 3 and its first six characters are the plan id: "0000123"
// passes and gives plan 12. Other keys are ignored and leave a running tour alone.
void MainWindow::playPlanViewSlot(int monitor, const QString &key)
{
    MonitorArea *area = m_monitors[monitor - 1];
    if (!area || key.isEmpty() || key.right(1).toInt() != 3)
        return;
    const int planviewId = key.left(6).toInt();
    const int running = area->pollingPlanViewId();
    if (running > 0) {
        // Must come before the new split, because wndNum still counts the windows of the old tour
        // here. The suspension takes monitor and window from 1, unlike the stop below, which takes
        // the monitor from 0.
        for (int window = 1; window <= area->wndNum(); ++window) {
            area->setWindowFollowsTour(window);
            m_tours.suspend(monitor, window, 0);
        }
        area->setPollingState(false);
        area->setPolling(false);
        m_tours.stop(running, monitor - 1);
    }
    area->closeAllVedioSlot();
    area->setPollingState(true);
    area->setPolling(true);
    const int windows = planViewWindowCount(planviewId);
    // The flag is raised for this one split and lowered straight after it, so that later splits
    // are not forced.
    area->setForceSplit(true);
    area->splitScreen(windows);
    area->setForceSplit(false);
    area->setPollingPlanViewId(planviewId);
    m_tours.run(planviewId, monitor - 1);
}

// Only state 0 acts. The loop goes on after a match, since several monitors can tour the same plan
// at once.
void MainWindow::planviewCheckStateSet(int planviewId, int state)
{
    if (state != 0)
        return;
    for (int monitor = 1; monitor <= 4; ++monitor) {
        MonitorArea *area = m_monitors[monitor - 1];
        if (!area || !area->isPolling() || area->pollingPlanViewId() != planviewId)
            continue;
        m_tours.stop(planviewId, monitor - 1);
        area->setPolling(false);
        area->setPollingPlanViewId(0);
        area->setPollingState(false);
        area->closeAllVedioSlot();
    }
}

// The id in the signal is not used: each monitor with a tour is stopped, whichever plan it shows.
// The stored id is cleared last because stop needs it first.
void MainWindow::delPlanViewSlot(int)
{
    for (int monitor = 1; monitor <= 4; ++monitor) {
        MonitorArea *area = m_monitors[monitor - 1];
        if (!area || !area->isPolling())
            continue;
        m_tours.stop(area->pollingPlanViewId(), monitor - 1);
        area->setPolling(false);
        area->setPollingState(false);
        area->closeAllVedioSlot();
        area->setPollingPlanViewId(0);
    }
}

// Restarts the tour on each monitor that shows the changed plan. The window count is read from the
// store again, so a plan that grew from 4 to 9 windows is split into 9 before it runs.
void MainWindow::modifyPlanviewSuccessSlot(int planviewId)
{
    for (int monitor = 1; monitor <= 4; ++monitor) {
        MonitorArea *area = m_monitors[monitor - 1];
        if (!area || !area->isPolling() || area->pollingPlanViewId() != planviewId)
            continue;
        m_tours.stop(planviewId, monitor - 1);
        area->setPollingState(false);
        area->closeAllVedioSlot();
        area->setPolling(false);
        area->setPollingState(true);
        area->setPolling(true);
        area->splitScreen(planViewWindowCount(planviewId));
        area->setPollingPlanViewId(planviewId);
        m_tours.run(planviewId, monitor - 1);
    }
}

void MainWindow::deleteDeviceSlot(int deviceId)
{
    removeDeviceFromMonitors(deviceId);
}

void MainWindow::ReceiveNotice(void *notice)
{
    auto *deviceNotice = static_cast<DEVICENOTICE *>(notice);
    if (!deviceNotice)
        return;
    // The reference is held while the fields are read and given back at the end. A new early
    // return between the two calls would have to release it too.
    deviceNotice->AddRef();
    // A device-information reply comes while a device is being added or
    // edited: only the windows showing it close. Its place in the stored
    // view plans goes only when the device itself is deleted.
    if (deviceNotice->type == DeviceInformationReply) {
        const int deviceId = deviceNotice->deviceId.toInt();
        for (MonitorArea *area : m_monitors) {
            if (area)
                area->stopDeviceVideo(deviceId);
        }
    }
    deviceNotice->Release();
}

// The order matters: the device leaves the tours first, so the emptiness test in the loop already
// sees each tour without it.
void MainWindow::removeDeviceFromMonitors(int deviceId)
{
    m_tours.removeDevice(deviceId);
    {
        PlanViewDatabase store;
        store.connectSqlite();
        store.deleteChannelBindByDevice(deviceId);
        store.disconnectSqlite();
    }
    for (int monitor = 1; monitor <= 4; ++monitor) {
        MonitorArea *area = m_monitors[monitor - 1];
        if (!area)
            continue;
        const bool empty = m_tours.isEmpty(monitor);
        const int running = area->pollingPlanViewId();
        m_tours.stop(running, monitor - 1);
        // A running tour closes all its windows; otherwise only the windows that show the deleted
        // device close.
        if (running > 0)
            area->closeAllVedioSlot();
        else
            area->stopDeviceVideo(deviceId);
        // Also the path when no emptiness call is set, since isEmpty then answers true.
        if (empty) {
            area->setPollingState(false);
            area->setPolling(false);
            area->setPollingPlanViewId(0);
        } else {
            m_tours.run(running, monitor - 1);
            area->setPollingState(true);
            area->setPolling(true);
        }
    }
}

void MainWindow::pollingReal1Slot(bool on) { pollingRealSlot(1, on); }
void MainWindow::pollingReal2Slot(bool on) { pollingRealSlot(2, on); }
void MainWindow::pollingReal3Slot(bool on) { pollingRealSlot(3, on); }
void MainWindow::pollingReal4Slot(bool on) { pollingRealSlot(4, on); }
void MainWindow::playPlanView1Slot(const QString &key) { playPlanViewSlot(1, key); }
void MainWindow::playPlanView2Slot(const QString &key) { playPlanViewSlot(2, key); }
void MainWindow::playPlanView3Slot(const QString &key) { playPlanViewSlot(3, key); }
void MainWindow::playPlanView4Slot(const QString &key) { playPlanViewSlot(4, key); }
