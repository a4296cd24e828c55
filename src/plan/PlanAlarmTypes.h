#pragma once
// The alarm types a plan can react to, in the order the wizard offers them:
// eight always, 53 more with intelligent analysis on.

#include <QList>
#include <QString>

namespace PlanAlarmTypes {

struct Entry
{
    int code;
    const char *text; // translated in the context "PlanEventSelectWidget"
};

QList<Entry> offered(bool intelligentAnalysis);

} // namespace PlanAlarmTypes
