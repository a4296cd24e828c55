/*
 * Fills a PlanTourControl with functions that hand each tour operation to the CCommon instance.
 * The instance is fetched at each call rather than when the control is built, so creating a
 * control does not touch the bridge.
 */
#include "shell/PlanTourControl.h"

#include "core/CCommon.h"

PlanTourControl PlanTourControl::bridge()
{
    PlanTourControl control;
    // The functions capture nothing, so copies of the control work independently of it.
    control.runPlanView = [](int planviewId, int monitorIndex) {
        CCommon::Instance()->runPlanView(planviewId, monitorIndex);
    };
    // The bridge stops whatever tour the monitor runs.
    control.stopPlanView = [](int, int monitorIndex) { CCommon::Instance()->stopPlanView(monitorIndex); };
    control.setPlanViewWindowSuspended = [](int monitor, int window, int suspended) {
        CCommon::Instance()->setPlanViewWindowSuspended(monitor, window, suspended);
    };
    control.isMonitorPlanViewEmpty = [](int monitor) { return CCommon::Instance()->isMonitorPlanViewEmpty(monitor); };
    control.removeDeviceFromPlanViews = [](int deviceId) { CCommon::Instance()->removeDeviceFromPlanViews(deviceId); };
    return control;
}
