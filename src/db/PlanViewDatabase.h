#pragma once
// "PlanView.db": the view plans (PlanViewTable) and the channels placed in
// their windows (ChannelBindTable). Connected around each user action; every
// write reports whether it was stored, and a plan written with its bindings
// is stored whole or not at all.

#include "db/SharedConnection.h"
#include "records/PlanViewRecords.h"

#include <QList>

class PlanViewDatabase
{
public:
    PlanViewDatabase();

    // True also when the file could not be opened (the reads then find nothing).
    bool connectSqlite();
    void disconnectSqlite();
    bool createTable();

    bool addPlanView(const PLANVIEW &planView);
    bool addChannelBind(const CHANNELBIND &bind);
    // The row may take a new planviewId from the record.
    bool modifyPlanView(int planviewId, const PLANVIEW &planView);
    bool deletePlanView(int planviewId);
    bool deleteChannelBindByPlanView(int planViewId);
    bool deleteChannelBindByDevice(int deviceId);
    // The window bindings of every listed device, in one piece.
    bool deleteChannelBindByDevices(const QList<int> &deviceIds);

    // A new plan and all its bindings.
    bool addPlanViewWithBinds(const PLANVIEW &planView, const QList<CHANNELBIND> &binds);
    // The plan row updated and the bindings stored under planviewId replaced
    // by binds (each carries its own planViewId).
    bool modifyPlanViewWithBinds(int planviewId, const PLANVIEW &planView, const QList<CHANNELBIND> &binds);
    // The plan's bindings, then the plan.
    bool deletePlanViewWithBinds(int planviewId);

    // The first stored plan with that number; out untouched when there is none.
    void getPlanView(PLANVIEW *out, int planviewId);
    // Appends the plan's bindings ordered by window, then by stored order (the
    // window's tour order); suspended reads 0.
    void getChannelBind(int planViewId, QList<CHANNELBIND> &out);
    // The bindings of every plan with wndNum windows, in one read, ordered by
    // plan, window, then stored order.
    void getChannelBindsOfSplit(int wndNum, QList<CHANNELBIND> &out);

private:
    SharedConnection m_connection;
};
