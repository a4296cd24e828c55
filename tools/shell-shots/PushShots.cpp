/*
 * Pushes one alarm into a PushVideoWindow and saves the window once six screens have their video
 * child. The window gets its plan, links and type name through callbacks, so no stored plan is
 * needed, but the source must be set before pushAlarm. Device 1 must be online already.
 */
#include "PushShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "planview/PushVideoWindow.h"
#include "videogrid/PlayVideoWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/SingleScreen.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

bool renderPushWindow(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    // The live shots logged the simulated NVR in.
    if (bridge->getDeviceStatus(1) != 1)
        return false;
    PushVideoWindow window;
    PushVideoWindow::PlanSource source;
    // Answers for whatever id is asked, so the alarm pushed for plan 7 gets a plan with ID 7. The
    // reset clears old values first.
    source.plan = [](int planId, EPDATA &plan) {
        plan.reset();
        plan.ID = planId;
        plan.Level = 1;
        plan.setName(QStringLiteral("Loading dock"));
        plan.setDescription(QStringLiteral("Motion at the dock gate after hours: check the trucks and the doors."));
        return true;
    };
    source.links = [](int planId, QList<linkchannel> &links) {
        for (int n = 0; n < 6; ++n) {
            linkchannel link;
            link.parentSN = planId;
            link.DeviceId = 1;
            // Runs 1, 2, 3, 1, 2, 3, so six windows share three channels.
            link.Num = 1 + n % 3;
            link.ChannelId = link.Num;
            link.Link = PlanLinkLive;
            links.append(link);
        }
        // Must match the number of links appended above.
        return 6;
    };
    source.typeName = [](int) { return QCoreApplication::translate("PushShots", "Motion Detection"); };
    window.setPlanSource(source);
    window.show();
    window.pushAlarm(7, QStringLiteral("2024-05-17 22:41:08"), 2, QStringLiteral("Dock gate"));
    RealTimeMonitor *grid = window.grid();
    const bool playing = waitFor(bridge, [grid] {
        // The screens are looked at only after the grid has split into six, and one may still be
        // null.
        if (grid->wndNum() != 6)
            return false;
        for (int index = 1; index <= 6; ++index) {
            SingleScreen *screen = grid->singleScreen(index);
            if (!screen || !screen->videoWidget()->findChild<QWidget *>(QStringLiteral("vellixSink")))
                return false;
        }
        return true;
    }, 8000);
    waitFor(bridge, [] { return false; }, 300);
    const bool ok = playing && save(&window, QStringLiteral("push_window"));
    window.closePushWindow();
    waitFor(bridge, [] { return false; }, 200);
    return ok;
}
