#pragma once
// The view plans in memory: the list of all plans, the plans running on the four
// live-view monitors with the step lists handed to their windows, the view-plan
// editor's buffer with its preview tour, and a read-only copy of every window
// binding for the video wall. Each structure has its own lock; none is held
// while another is taken.

#include "records/PlanViewRecords.h"
#include "core/TourRule.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QSqlDatabase>
#include <QString>

#include <cstdint>
#include <optional>

class PlanViewGrid;

class PlanViewModel
{
public:
    using WindowBinds = QMap<int, QList<CHANNELBIND>>;
    static constexpr int MonitorCount = 4;

    // ---- Plan list
    bool loadPlanViewTable(const QSqlDatabase &database);
    void addPlanView(const PLANVIEW &planView);
    void removePlanView(int planviewId);
    void modifyPlanView(int planviewId, const PLANVIEW &planView);
    void getPlanView(int planviewId, PLANVIEW *out) const;
    bool getPlanViewByName(const QString &name, PLANVIEW *out) const;
    // New copies the caller owns.
    void getPlanViewList(QList<PLANVIEW *> &out) const;
    int getMaxPlanViewId() const;
    bool hasPlanViewWithWndNum(int wndNum) const;
    int getPlanViewWndNum(int planviewId) const;
    bool loadPlanViewBinds(const QSqlDatabase &database, int planviewId, WindowBinds &out) const;

    // ---- Window bindings of every plan (video wall)
    bool loadChannelBindTable(const QSqlDatabase &database);
    void getChannelBindsOfPlanView(int planviewId, QList<CHANNELBIND> &out) const;

    // ---- Monitors: 0 to 3 for run and stop, 1 to 4 elsewhere
    void setMonitorGrid(int monitor, PlanViewGrid *grid);
    // The plan's rows as read from the store (an unreadable plan has no bindings).
    void runPlanView(int planviewId, int monitor, const QList<CHANNELBIND> &binds);
    // The same with the plan's rows read from PlanView.db now (monitor 0 to 3, others ignored).
    void runStoredPlanView(int planviewId, int monitor);
    void applyMonitorPlanView(int monitor, bool start);
    void stopPlanView(int monitor);
    bool isMonitorPlanViewEmpty(int monitor) const;
    void setPlanViewWindowSuspended(int monitor, int wndIndex, int suspended);
    void removeDeviceFromPlanViews(int deviceId);
    int runningPlanViewId(int monitor) const;
    WindowBinds monitorBinds(int monitor) const;

    // ---- Editor
    // load 1: the plan and its bindings from the store are given in planView and binds.
    void loadPlanViewEdit(int planviewId, int load, const PLANVIEW &planView, const QList<CHANNELBIND> &binds);
    // The same with the plan and its bindings read from PlanView.db now when load is 1;
    // load 2 opens a new plan.
    void loadStoredPlanViewEdit(int planviewId, int load);
    int getPlanViewEditId() const;
    PLANVIEW planViewEdit() const;
    WindowBinds planViewEditBinds() const;
    void addPlanViewEditBind(int wndIndex, const CHANNELBIND &bind);
    void setPlanViewEditStream(int wndIndex, int frameType);
    void setPlanViewEditPlayTime(int wndIndex, int seconds);
    void setPlanViewEditBinds(const WindowBinds &binds);
    void removeDeviceFromPlanViewEdit(int deviceId);
    void clearPlanViewEditWindow(int wndIndex);
    void clearPlanViewEdit();
    void setPreviewGrid(PlanViewGrid *grid);
    // One preview tick at a monotonic time.
    void previewTick(int64_t nowMs, const TourRule::Actions &actions);

    void setPlanViewEditing(bool on) { m_planViewEditing = on; }
    bool isPlanViewEditing() const { return m_planViewEditing; }
    void setPlanEditing(bool on) { m_planEditing = on; }
    bool isPlanEditing() const { return m_planEditing; }
    void setPlanViewBarState(int state) { m_planViewBarState = state; }
    int planViewBarState() const { return m_planViewBarState; }

    QMutex &editorLock() const { return m_editorLock; }

private:
    struct Monitor
    {
        PlanViewGrid *grid = nullptr;
        int planviewId = -1;
        WindowBinds tours;
        mutable QMutex lock;
    };
    static bool validMonitor(int index) { return index >= 0 && index < MonitorCount; }

    mutable QMutex m_planLock;
    QList<PLANVIEW> m_plans;

    mutable QMutex m_bindLock;
    QList<CHANNELBIND> m_binds;

    Monitor m_monitors[MonitorCount];

    mutable QMutex m_editorLock;
    int m_editId = -1;
    PLANVIEW m_edit;
    WindowBinds m_editBinds;
    // Last switch of each preview window, by its video handle (monotonic ms).
    QHash<int, int64_t> m_previewSwitches;
    PlanViewGrid *m_previewGrid = nullptr;

    bool m_planViewEditing = false;
    bool m_planEditing = false;
    int m_planViewBarState = 2;
};
