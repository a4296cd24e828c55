/*
 * Holds the plan list, the channel binds, what runs on each monitor and the one plan being edited.
 * To run a plan, runStoredPlanView reads its binds from the store, runPlanView files them by
 * window in the monitor's tours, and applyMonitorPlanView passes them to the grid's windows. The
 * editor works on its own copy, which previewTick plays through TourRule. Plans, binds, editor and
 * each monitor have separate locks. Monitor numbers come in two forms: runPlanView,
 * runStoredPlanView and stopPlanView count from 0, the other monitor calls from 1.
 */
#include "core/PlanViewModel.h"

#include "core/PlanViewWindow.h"
#include "db/PlanViewDatabase.h"
#include "db/StoreStatements.h"

#include <QMutexLocker>
#include <QSqlQuery>

#include <algorithm>

// ---- Plan list

bool PlanViewModel::loadPlanViewTable(const QSqlDatabase &database)
{
    QSqlQuery query(database);
    if (!database.isOpen() || !StoreStatements::exec(query, QStringLiteral("select * from PlanViewTable")))
        return false;
    // Rows are collected aside and swapped in at the end, so a closed database or failed query
    // leaves the current list as it was, and readers never see a half-filled one.
    QList<PLANVIEW> plans;
    while (query.next())
        plans.append(planViewFromRow(query));
    QMutexLocker locker(&m_planLock);
    m_plans.swap(plans);
    return true;
}

void PlanViewModel::addPlanView(const PLANVIEW &planView)
{
    QMutexLocker locker(&m_planLock);
    m_plans.append(planView);
}

// Drops every plan with this id from the list only; the cached binds and running monitors are not
// touched.
void PlanViewModel::removePlanView(int planviewId)
{
    QMutexLocker locker(&m_planLock);
    m_plans.erase(std::remove_if(m_plans.begin(), m_plans.end(),
                                 [&](const PLANVIEW &p) { return p.planviewId == planviewId; }),
                  m_plans.end());
}

void PlanViewModel::modifyPlanView(int planviewId, const PLANVIEW &planView)
{
    QMutexLocker locker(&m_planLock);
    for (PLANVIEW &plan : m_plans) {
        if (plan.planviewId == planviewId) {
            // The whole record is replaced, its planviewId included, so planView must carry the id
            // it is to be found under afterwards. An unknown id changes nothing.
            plan = planView;
            return;
        }
    }
}

// Leaves *out untouched when no plan has the id, so the caller has to preset it to notice a miss.
void PlanViewModel::getPlanView(int planviewId, PLANVIEW *out) const
{
    if (!out)
        return;
    QMutexLocker locker(&m_planLock);
    for (const PLANVIEW &plan : m_plans) {
        if (plan.planviewId == planviewId) {
            *out = plan;
            return;
        }
    }
}

bool PlanViewModel::getPlanViewByName(const QString &name, PLANVIEW *out) const
{
    QMutexLocker locker(&m_planLock);
    for (const PLANVIEW &plan : m_plans) {
        if (plan.name == name) {
            // A null out is allowed and turns the call into a plain test for whether the name is
            // in use.
            if (out)
                *out = plan;
            return true;
        }
    }
    return false;
}

// Appends a new heap copy of each plan without clearing out first. The caller owns the copies and
// must delete them; later changes to the model do not reach them.
void PlanViewModel::getPlanViewList(QList<PLANVIEW *> &out) const
{
    QMutexLocker locker(&m_planLock);
    for (const PLANVIEW &plan : m_plans)
        out.append(new PLANVIEW(plan));
}

int PlanViewModel::getMaxPlanViewId() const
{
    QMutexLocker locker(&m_planLock);
    // Starting from 0 makes 0 the answer for an empty list.
    int largest = 0;
    for (const PLANVIEW &plan : m_plans)
        largest = std::max(largest, plan.planviewId);
    return largest;
}

bool PlanViewModel::hasPlanViewWithWndNum(int wndNum) const
{
    QMutexLocker locker(&m_planLock);
    return std::any_of(m_plans.cbegin(), m_plans.cend(), [&](const PLANVIEW &p) { return p.wndNum == wndNum; });
}

int PlanViewModel::getPlanViewWndNum(int planviewId) const
{
    for (const PLANVIEW &plan : m_plans) {
        if (plan.planviewId == planviewId)
            return plan.wndNum;
    }
    return -1;
}

// Reads the bind table straight from the database and groups one plan's rows by window, leaving
// the cached m_binds alone. Rows are added to whatever out already holds.
bool PlanViewModel::loadPlanViewBinds(const QSqlDatabase &database, int planviewId, WindowBinds &out) const
{
    QSqlQuery query(database);
    if (!database.isOpen() || !StoreStatements::exec(query, QStringLiteral("select * from ChannelBindTable")))
        return false;
    QMutexLocker locker(&m_planLock);
    while (query.next()) {
        const CHANNELBIND bind = channelBindFromRow(query);
        if (bind.planViewId == planviewId)
            out[bind.wndIndex].append(bind);
    }
    return true;
}

// ---- Window bindings of every plan

bool PlanViewModel::loadChannelBindTable(const QSqlDatabase &database)
{
    QSqlQuery query(database);
    if (!database.isOpen() || !StoreStatements::exec(query, QStringLiteral("select * from ChannelBindTable")))
        return false;
    QList<CHANNELBIND> binds;
    while (query.next())
        binds.append(channelBindFromRow(query));
    QMutexLocker locker(&m_bindLock);
    m_binds.swap(binds);
    return true;
}

void PlanViewModel::getChannelBindsOfPlanView(int planviewId, QList<CHANNELBIND> &out) const
{
    for (const CHANNELBIND &bind : m_binds) {
        if (bind.planViewId == planviewId)
            out.append(bind);
    }
}

// ---- Monitors

void PlanViewModel::setMonitorGrid(int monitor, PlanViewGrid *grid)
{
    if (validMonitor(monitor - 1))
        m_monitors[monitor - 1].grid = grid;
}

// The monitor is counted from 0 here and from 1 in applyMonitorPlanView, hence the + 1 below:
// monitor 0 is started as number 1, which that method maps back to index 0. The inner block ends
// first because applyMonitorPlanView takes the same monitor's lock itself.
void PlanViewModel::runPlanView(int planviewId, int monitor, const QList<CHANNELBIND> &binds)
{
    if (!validMonitor(monitor))
        return;
    Monitor &m = m_monitors[monitor];
    {
        QMutexLocker locker(&m.lock);
        for (const CHANNELBIND &bind : binds)
            m.tours[bind.wndIndex].append(bind);
        m.planviewId = planviewId;
    }
    applyMonitorPlanView(monitor + 1, true);
}

void PlanViewModel::applyMonitorPlanView(int monitor, bool start)
{
    if (!validMonitor(monitor - 1))
        return;
    Monitor &m = m_monitors[monitor - 1];
    QMutexLocker locker(&m.lock);
    // Without a grid nothing starts, but the tours and the plan id stay stored, so a later call
    // can start them once a grid has been set.
    if (m.planviewId < 0 || !m.grid)
        return;
    for (auto it = m.tours.cbegin(); it != m.tours.cend(); ++it) {
        PlanViewWindow *window = m.grid->singleScreen(it.key());
        // The grid may have no window for an index the plan uses; that index is skipped and the
        // others still run.
        if (!window)
            continue;
        if (start) {
            window->setPlanViewData(it.value());
            window->startPlanView();
        } else {
            window->stopPlanView();
        }
    }
}

void PlanViewModel::stopPlanView(int monitor)
{
    if (!validMonitor(monitor))
        return;
    // Has to come before the clearing: applyMonitorPlanView finds the windows to stop through the
    // tours and returns early once planviewId is negative, so the other order would leave them
    // running.
    applyMonitorPlanView(monitor + 1, false);
    Monitor &m = m_monitors[monitor];
    QMutexLocker locker(&m.lock);
    m.tours.clear();
    m.planviewId = -1;
}

bool PlanViewModel::isMonitorPlanViewEmpty(int monitor) const
{
    if (!validMonitor(monitor - 1))
        return true;
    const Monitor &m = m_monitors[monitor - 1];
    QMutexLocker locker(&m.lock);
    // Also true when windows are listed but their lists are empty, as removeDevice can leave them,
    // and when there are no windows at all.
    return std::all_of(m.tours.cbegin(), m.tours.cend(), [](const QList<CHANNELBIND> &l) { return l.isEmpty(); });
}

void PlanViewModel::setPlanViewWindowSuspended(int monitor, int wndIndex, int suspended)
{
    if (!validMonitor(monitor - 1))
        return;
    Monitor &m = m_monitors[monitor - 1];
    QMutexLocker locker(&m.lock);
    // Looked up with find rather than operator[], which would add an empty entry for an unknown
    // window.
    auto found = m.tours.find(wndIndex);
    if (found == m.tours.end())
        return;
    for (CHANNELBIND &bind : *found)
        bind.suspended = suspended;
}

namespace {

void removeDevice(PlanViewModel::WindowBinds &binds, int deviceId)
{
    // Only list items are erased; a window whose last bind goes keeps its key with an empty list.
    for (QList<CHANNELBIND> &list : binds)
        list.erase(std::remove_if(list.begin(), list.end(), [&](const CHANNELBIND &b) { return b.deviceId == deviceId; }),
                   list.end());
}

} // namespace

// Each monitor's lock is released before the next is taken, and the last one before the editor's,
// so no two are held together.
void PlanViewModel::removeDeviceFromPlanViews(int deviceId)
{
    for (Monitor &m : m_monitors) {
        QMutexLocker locker(&m.lock);
        removeDevice(m.tours, deviceId);
    }
    removeDeviceFromPlanViewEdit(deviceId);
}

int PlanViewModel::runningPlanViewId(int monitor) const
{
    if (!validMonitor(monitor - 1))
        return -1;
    const Monitor &m = m_monitors[monitor - 1];
    QMutexLocker locker(&m.lock);
    return m.planviewId;
}

PlanViewModel::WindowBinds PlanViewModel::monitorBinds(int monitor) const
{
    if (!validMonitor(monitor - 1))
        return {};
    const Monitor &m = m_monitors[monitor - 1];
    QMutexLocker locker(&m.lock);
    return m.tours;
}

// ---- Editor

void PlanViewModel::loadPlanViewEdit(int planviewId, int load, const PLANVIEW &planView,
                                     const QList<CHANNELBIND> &binds)
{
    QMutexLocker locker(&m_editorLock);
    // Only load 1 takes over the plan and its binds; with any other value just the edited id
    // changes and both arguments are ignored.
    if (load == 1) {
        m_edit = planView;
        for (const CHANNELBIND &bind : binds)
            m_editBinds[bind.wndIndex].append(bind);
    }
    m_editId = planviewId;
}

int PlanViewModel::getPlanViewEditId() const
{
    QMutexLocker locker(&m_editorLock);
    return m_editId;
}

PLANVIEW PlanViewModel::planViewEdit() const
{
    QMutexLocker locker(&m_editorLock);
    return m_edit;
}

PlanViewModel::WindowBinds PlanViewModel::planViewEditBinds() const
{
    QMutexLocker locker(&m_editorLock);
    return m_editBinds;
}

void PlanViewModel::addPlanViewEditBind(int wndIndex, const CHANNELBIND &bind)
{
    QMutexLocker locker(&m_editorLock);
    m_editBinds[wndIndex].append(bind);
}

void PlanViewModel::setPlanViewEditStream(int wndIndex, int frameType)
{
    QMutexLocker locker(&m_editorLock);
    auto found = m_editBinds.find(wndIndex);
    if (found == m_editBinds.end())
        return;
    for (CHANNELBIND &bind : *found)
        bind.frameType = frameType;
}

void PlanViewModel::setPlanViewEditPlayTime(int wndIndex, int seconds)
{
    QMutexLocker locker(&m_editorLock);
    auto found = m_editBinds.find(wndIndex);
    if (found == m_editBinds.end())
        return;
    for (CHANNELBIND &bind : *found)
        bind.playTime = seconds;
}

void PlanViewModel::setPlanViewEditBinds(const WindowBinds &binds)
{
    m_editBinds = binds;
}

void PlanViewModel::removeDeviceFromPlanViewEdit(int deviceId)
{
    QMutexLocker locker(&m_editorLock);
    removeDevice(m_editBinds, deviceId);
}

void PlanViewModel::clearPlanViewEditWindow(int wndIndex)
{
    QMutexLocker locker(&m_editorLock);
    // An index of zero or below means all windows, not an invalid one.
    if (wndIndex <= 0)
        m_editBinds.clear();
    else
        m_editBinds.remove(wndIndex);
}

void PlanViewModel::clearPlanViewEdit()
{
    QMutexLocker locker(&m_editorLock);
    m_editBinds.clear();
    m_previewSwitches.clear();
    // An id of -1 also halts previewTick, which does nothing for ids of 0 or less. The preview
    // grid stays set for the next edit.
    m_editId = -1;
    m_edit.id = -1;
    m_edit.planviewId = -1;
    m_edit.name.clear();
    m_edit.wndNum = 4;
    m_edit.demo.clear();
}

void PlanViewModel::setPreviewGrid(PlanViewGrid *grid)
{
    QMutexLocker locker(&m_editorLock);
    m_previewGrid = grid;
}

// Advances each edited window's preview by one tick. The editor lock is held throughout, including
// while TourRule works on the window and the actions.
void PlanViewModel::previewTick(int64_t nowMs, const TourRule::Actions &actions)
{
    QMutexLocker locker(&m_editorLock);
    if (m_editId <= 0 || !m_previewGrid)
        return;
    for (auto it = m_editBinds.begin(); it != m_editBinds.end(); ++it) {
        if (it.value().isEmpty())
            continue;
        PlanViewWindow *window = m_previewGrid->singleScreen(it.key());
        if (!window)
            continue;
        const int handle = window->videoHwnd();
        // Stays empty for a handle with no recorded switch, which the rule can thus tell apart
        // from a switch at time 0. Times are kept by video handle, not by window index.
        std::optional<int64_t> lastSwitch;
        const auto stored = m_previewSwitches.constFind(handle);
        if (stored != m_previewSwitches.constEnd())
            lastSwitch = *stored;
        TourRule::tick(it.value(), lastSwitch, nowMs, *window, true, actions);
        if (lastSwitch)
            m_previewSwitches.insert(handle, *lastSwitch);
    }
}

namespace {

// Opens the store for this one read and closes it again. A null plan or binds skips that part.
void readPlanFromStore(int planviewId, PLANVIEW *plan, QList<CHANNELBIND> *binds)
{
    PlanViewDatabase store;
    store.connectSqlite();
    if (plan)
        store.getPlanView(plan, planviewId);
    if (binds)
        store.getChannelBind(planviewId, *binds);
    store.disconnectSqlite();
}

} // namespace

void PlanViewModel::runStoredPlanView(int planviewId, int monitor)
{
    // Checked before the store is opened, so a bad monitor costs no database access. The index
    // counts from 0 and goes to runPlanView unchanged.
    if (monitor < 0 || monitor >= MonitorCount)
        return;
    QList<CHANNELBIND> binds;
    readPlanFromStore(planviewId, nullptr, &binds);
    runPlanView(planviewId, monitor, binds);
}

void PlanViewModel::loadStoredPlanViewEdit(int planviewId, int load)
{
    // Starts from a copy of the current edit, so the editor lock is free again while the store is
    // read.
    PLANVIEW plan = planViewEdit();
    QList<CHANNELBIND> binds;
    if (load == 1)
        readPlanFromStore(planviewId, &plan, &binds);
    loadPlanViewEdit(planviewId, load, plan, binds);
}
