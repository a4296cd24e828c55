/*
 * Stores four view plans and takes three pictures of a single PlanConfigWidget: as it opens, with
 * a new plan in the editor, and on its event page. The plans are added before the window is built.
 * The editor's grid is fed play requests for channels of device 1, and the new plan is left
 * through cancel, not through a save.
 */
#include "PlanViewShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "db/PlanViewDatabase.h"
#include "plan/EventPlanManage.h"
#include "planview/PlanConfigWidget.h"
#include "planview/PlanViewSetLeft.h"
#include "planview/PlanViewSetWidget.h"
#include "planview/PlanViewTable.h"
#include "planview/PlanViewWidget.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "widgets/SpinBox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStackedWidget>
#include <QThread>

namespace {

// Four stored view plans of different splits, as the editor saves them.
void addPlans(CCommon *bridge)
{
    PLANVIEW known;
    // One of the four names answers for all of them, so a repeated call stores nothing twice.
    if (bridge->getPlanViewByName(QStringLiteral("Lobby"), &known))
        return;
    PlanViewDatabase store;
    store.connectSqlite();
    store.createTable();
    const struct
    {
        const char *name;
        int windows;
    } plans[] = {{"Lobby", 4}, {"Car park", 6}, {"Warehouse", 8}, {"Night round", 16}};
    for (const auto &entry : plans) {
        PLANVIEW plan;
        plan.id = 0;
        // Read again on each pass, since the plan before it may have raised the highest id.
        plan.planviewId = bridge->getMaxPlanViewId() + 1;
        plan.name = QString::fromUtf8(entry.name);
        plan.wndNum = entry.windows;
        plan.switch_ = 0;
        CHANNELBIND bind;
        bind.id = 1;
        bind.wndIndex = 1;
        bind.deviceId = 1;
        bind.planViewId = plan.planviewId;
        bind.channelId = 1;
        bind.waynum = 1;
        bind.playTime = 20;
        // The bridge hears only of plans the database accepted, so the two do not drift apart.
        if (store.addPlanViewWithBinds(plan, {bind}))
            bridge->addPlanView(plan);
    }
    store.disconnectSqlite();
}

} // namespace

bool renderPlanViewPages(const std::function<bool(QWidget *, const QString &)> &save)
{
    CCommon *bridge = CCommon::Instance();
    addPlans(bridge);
    PlanConfigWidget window;
    window.resize(1100, 700);
    window.show();
    runEventsFor(bridge, 200);
    bool ok = save(&window, QStringLiteral("planview_tiles"));

    // A new plan with three channels in window 2 and one in window 1.
    window.addNewPlanViewSlot();
    PlanViewSetWidget *editor = window.editor();
    editor->leftPanel()->table()->intervalEditor(2)->setValue(30);
    // Window first, then channel: {2, 3} plays channel 3 in window 2.
    const int bound[][2] = {{2, 1}, {2, 2}, {2, 3}, {1, 4}};
    for (const auto &pair : bound) {
        PLAYDATA play;
        play.deviceId = QStringLiteral("1");
        play.channelId = pair[1];
        play.waynum = pair[1];
        play.wndIndex = pair[0];
        editor->leftPanel()->grid()->screen()->playDataSlot(play);
        // Events run between the requests, so one channel is dealt with before the next goes to
        // the same window.
        runEventsFor(bridge, 300);
    }
    editor->leftPanel()->selectTableRow(2);
    runEventsFor(bridge, 500);
    ok = save(&window, QStringLiteral("planview_editor")) && ok;
    // The editor is emptied and left before the window moves on to the event page.
    editor->resetEditor();
    window.cancelPlanViewSlot();

    window.showPlanEvent();
    runEventsFor(bridge, 200);
    ok = save(&window, QStringLiteral("planview_event_table")) && ok;
    runEventsFor(bridge, 100);
    return ok;
}
