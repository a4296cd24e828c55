/*
 * Puts sample data into two shared singletons, CCommon for the device, group and channels and
 * EventPlanManage for the plans, and then draws the plan widgets from it. The data has to be in
 * place before the widgets are built. The engine works on one current plan, so that plan is
 * cleared before each use and once more at the end.
 */
#include "PlanShots.h"
#include "ShotSupport.h"

#include "core/CCommon.h"
#include "plan/ArmPeriods.h"
#include "plan/EventPlanManage.h"
#include "plan/HaveChosenPointTable.h"
#include "plan/LinkageSetTableWidget.h"
#include "plan/LinkageSetWidget.h"
#include "plan/PlanConfigTable.h"
#include "plan/PlanEvent.h"
#include "plan/PlanEventNavigation.h"
#include "plan/PlanEventSelectWidget.h"
#include "plan/PlanNavigationWidget.h"
#include "plan/SelectTimeWidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QStackedWidget>
#include <QString>

namespace {

// One group with four channels of one device, for the trees and tables.
void makeWarehouseGroup()
{
    CCommon *bridge = CCommon::Instance();
    CHANNEL probe;
    // 301 is the first id the loop below adds, so finding it means the site was made by an earlier
    // call.
    if (bridge->getChannel(&probe, 301))
        return;
    DEVICE device;
    device.deviceId = 3;
    device.name = QStringLiteral("NVR");
    bridge->addDevice(device);
    GROUP group;
    group.groupId = 3;
    group.name = QStringLiteral("Warehouse");
    bridge->addGroup(group);
    for (int waynum = 1; waynum <= 4; ++waynum) {
        CHANNEL channel;
        // Gives the ids 301 to 304, which the linkage keys of the wizard refer to.
        channel.channelId = 300 + waynum;
        channel.waynum = waynum;
        channel.name = QStringLiteral("Dock %1").arg(waynum);
        channel.myDevice = 3;
        channel.myGroup = 3;
        channel.chanBindId = waynum;
        bridge->addChannel(channel);
        bridge->addChanBindGroup(channel);
    }
}

// Saves one plan by way of the engine's current plan: clear it, switch to add mode, fetch it,
// change the fields, put it back, save. The order matters, because SaveCurrentData takes no plan
// and relies on what SetCurrentEPData left.
void storePlan(EventPlanManage *engine, const QString &name, int level, bool active)
{
    EventPlanManage::ClearCurrentData();
    engine->SetEditMode(EventPlanManage::EditAdd);
    EPDATA plan;
    engine->GetCurrentEPData(plan);
    plan.setName(name);
    plan.setDescription(QStringLiteral("Night shift"));
    plan.AlarmType = 2;
    plan.Level = level;
    plan.Active = active ? 1 : 0;
    EventPlanManage::SetCurrentEPData(plan);
    engine->SaveCurrentData();
}

// Joins three zero-padded numbers without separators, so channel 301 gives 0000030003012.
QString linkageChannelKey(int channelId)
{
    return QString::asprintf("%06d%06d%01d", 3, channelId, 2);
}

} // namespace

bool renderPlanPages(const std::function<bool(QWidget *, const QString &)> &save)
{
    makeWarehouseGroup();
    EventPlanManage *engine = EventPlanManage::Instance();
    if (engine->IsPlanTableEmpty()) {
        storePlan(engine, QStringLiteral("Dock motion"), 0, true);
        storePlan(engine, QStringLiteral("Gate video loss"), 3, false);
    }
    // Without this the wizard would start after the plan stored last instead of on an empty one in
    // add mode.
    EventPlanManage::ClearCurrentData();
    engine->SetEditMode(EventPlanManage::EditAdd);

    bool ok = true;
    {
        PlanEvent wizard;
        wizard.resize(960, 620);
        PlanNavigationWidget *navigator = wizard.navigator();
        PlanEventSelectWidget *sources = navigator->sourcesPage();
        // Looks the entry up by its data value, so its position in the box may change. A missing
        // value gives -1, which leaves the box without a selection.
        sources->typeBox()->setCurrentIndex(sources->typeBox()->findData(2));
        sources->tablePart()->SetChannelList(QList<QString>{linkageChannelKey(301), linkageChannelKey(302)});
        navigator->linkagePage()->tablePart()->SetChannelList(QList<QString>{linkageChannelKey(303)});
        wizard.show();
        const char *names[3] = {"plan_step1", "plan_step2", "plan_step3"};
        for (int page = 0; page < 3; ++page) {
            // The page stack and the step strip are switched separately here, so both must be set
            // to the same step before each picture.
            navigator->pages()->setCurrentIndex(page);
            if (page == 0)
                navigator->strip()->selectFirstStep();
            else if (page == 1)
                navigator->strip()->selectSecondStep();
            else
                navigator->strip()->selectThirdStep();
            settle();
            ok = save(&wizard, QLatin1String(names[page])) && ok;
        }
    }
    {
        SelectTimeWidget periods;
        periods.setCurrentDay(2);
        // Two periods with a gap between them, 08:00 to 12:00 and 14:00 to 23:59.
        periods.setTime(ArmPeriods::dayOfPeriods({{QTime(8, 0), QTime(12, 0)}, {QTime(14, 0), QTime(23, 59)}}));
        periods.show();
        settle();
        ok = save(&periods, QStringLiteral("plan_periods")) && ok;
    }
    {
        PlanConfigTable table;
        table.resize(900, 300);
        table.show();
        settle();
        ok = save(&table, QStringLiteral("plan_table")) && ok;
    }
    EventPlanManage::ClearCurrentData();
    return ok;
}
