/*
 * Builds plan and channel-binding records from the row the query stands on. Values are read by
 * column number, so a changed column order would silently fill the wrong fields.
 */
#include "records/PlanViewRecords.h"

#include <QSqlQuery>
#include <QVariant>

PLANVIEW planViewFromRow(const QSqlQuery &query)
{
    PLANVIEW plan;
    plan.id = query.value(0).toInt();
    plan.planviewId = query.value(1).toInt();
    plan.name = query.value(2).toString();
    plan.wndNum = query.value(3).toInt();
    plan.switch_ = query.value(4).toInt();
    plan.demo = query.value(5).toString();
    return plan;
}

CHANNELBIND channelBindFromRow(const QSqlQuery &query)
{
    CHANNELBIND bind;
    bind.id = query.value(0).toInt();
    bind.wndIndex = query.value(1).toInt();
    bind.deviceId = query.value(2).toInt();
    // Column 3 is the channel and column 5 the plan, although the struct declares planViewId
    // before channelId.
    bind.channelId = query.value(3).toInt();
    bind.waynum = query.value(4).toInt();
    bind.planViewId = query.value(5).toInt();
    bind.frameType = query.value(6).toInt();
    bind.playTime = query.value(7).toInt();
    // No column holds this; a freshly loaded binding starts with its tour running.
    bind.suspended = 0;
    return bind;
}
