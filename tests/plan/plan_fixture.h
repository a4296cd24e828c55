#pragma once
// Building plans for the engine tests the way the plan wizard does: through the
// edit buffer, then a save.

#include "plan/EventPlanManage.h"
#include "plan/PlanRecords.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

struct SourceSpec
{
    int deviceId;
    int num;
};

struct LinkSpec
{
    int deviceId;
    int num;
    int link;
};

struct PlanSpec
{
    QString name;
    int alarmType = 2;
    int level = 0;
    bool active = true;
    QByteArray schedule; // 672 bytes
    QList<SourceSpec> sources;
    QList<LinkSpec> links;
};

namespace PlanFixture {

QByteArray armedAllWeek();
// Only the slot holding (day 1-7, hh:mm) is armed.
QByteArray armedSlot(int dayOfWeek, int hour, int minute);
QByteArray armedDay(int dayOfWeek);

// Saves the plan as a new one through the edit buffer; returns its identifier.
int savePlan(EventPlanManage &engine, const PlanSpec &spec);

// Every row of the three tables of the engine's file, as text, in key order.
QStringList fileRows();
// The engine's lists (plans, source channels, linked channels), as text.
QStringList listRows(EventPlanManage &engine);

// Runs a statement on the engine's own connection.
bool execOnFile(const QString &statement);

} // namespace PlanFixture
