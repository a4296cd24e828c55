#pragma once
// The bridge's operations on the view-plan tours of the four monitors, as the
// main window calls them. Monitor indexes count from 0 for run and stop and
// from 1 for the window suspension and the emptiness test.

#include <functional>

struct PlanTourControl
{
    std::function<void(int planviewId, int monitorIndex)> runPlanView;
    std::function<void(int planviewId, int monitorIndex)> stopPlanView;
    std::function<void(int monitor, int window, int suspended)> setPlanViewWindowSuspended;
    std::function<bool(int monitor)> isMonitorPlanViewEmpty;
    std::function<void(int deviceId)> removeDeviceFromPlanViews;

    // The bridge's own operations.
    static PlanTourControl bridge();

    void run(int planviewId, int monitorIndex) const
    {
        if (runPlanView)
            runPlanView(planviewId, monitorIndex);
    }
    void stop(int planviewId, int monitorIndex) const
    {
        if (stopPlanView)
            stopPlanView(planviewId, monitorIndex);
    }
    void suspend(int monitor, int window, int suspended) const
    {
        if (setPlanViewWindowSuspended)
            setPlanViewWindowSuspended(monitor, window, suspended);
    }
    bool isEmpty(int monitor) const { return isMonitorPlanViewEmpty ? isMonitorPlanViewEmpty(monitor) : true; }
    void removeDevice(int deviceId) const
    {
        if (removeDeviceFromPlanViews)
            removeDeviceFromPlanViews(deviceId);
    }
};
