/*
 * Runs the editor from filled-in form to stored plan. Save on the right panel arrives as an add or
 * a modify request; either one gathers the left panel's contents, puts them through passesChecks,
 * writes plan and bindings to the database, and only then updates the bridge's list, hides the
 * editor and announces the result. Cancel skips the writing but ends in the same resetEditor,
 * which leaves the panels and the bridge's editor state ready for a new plan. While the editor is
 * in use, the removal methods take vanished devices and channels out of the grid, the bridge's
 * editor map and the table.
 */
#include "planview/PlanViewSetWidget.h"

#include "core/CCommon.h"
#include "db/OperationLog.h"
#include "db/PlanViewDatabase.h"
#include "db/SqlNlogDatabase.h"
#include "planview/PlanViewLogging.h"
#include "planview/PlanViewRules.h"
#include "planview/PlanViewSetLeft.h"
#include "planview/PlanViewSetRight.h"
#include "planview/PlanViewTable.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"
#include "widgets/SpinBox.h"
#include "widgets/YMessageBox.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>

PlanViewSetWidget::PlanViewSetWidget(QWidget *parent) : QWidget(parent)
{
    m_left = new PlanViewSetLeft(this);
    m_right = new PlanViewSetRight(this);
    m_right->setFixedWidth(190);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(15);
    layout->setContentsMargins(25, 10, 10, 10);
    layout->addWidget(m_left);
    layout->addWidget(m_right);

    CCommon *bridge = CCommon::Instance();
    connect(m_right, &PlanViewSetRight::addPlanviewSignal, this, &PlanViewSetWidget::addNewPlanviewSlot);
    connect(m_right, &PlanViewSetRight::cancel, this, &PlanViewSetWidget::cancelSlot, Qt::QueuedConnection);
    // Queued, so the modification starts after the click on Save has been handled; the id travels
    // as a copy.
    connect(m_right, &PlanViewSetRight::modifyPlanviewSignal, this, &PlanViewSetWidget::modifyPlanviewSlot,
            Qt::QueuedConnection);
    connect(m_right, &PlanViewSetRight::play, this, &PlanViewSetWidget::playChannelVedioSlot);
    // The bridge re-emits both success signals, so listeners can connect to it without knowing
    // this widget.
    connect(this, &PlanViewSetWidget::addNewPlanViewSignal, bridge, &CCommon::addNewPlanViewSignal);
    connect(this, &PlanViewSetWidget::modifyPlanviewSuccessSignal, bridge, &CCommon::modifyPlanviewSuccessSignal);
}

void PlanViewSetWidget::setMessageSink(std::function<void(const QString &, const QString &)> sink)
{
    m_messageSink = std::move(sink);
}

void PlanViewSetWidget::showMessage(const QString &title, const QString &text)
{
    // With a sink set, messages go there and no message box opens, so the caller is not held up
    // waiting for an answer.
    if (m_messageSink)
        m_messageSink(title, text);
    else
        YMessageBox::showMessage(this, title, text, YMessageBox::Ok);
}

// Collects what the editor holds into one request and has checkSave judge it, showing a message
// for the first check that fails. The three output values are written just when true is returned;
// on a refusal they keep what the caller put in them.
bool PlanViewSetWidget::passesChecks(int editId, int *windows, QMap<int, QList<PLAYDATA>> *binds,
                                     QList<int> *intervals)
{
    CCommon *bridge = CCommon::Instance();
    PlanViewRules::SaveRequest request;
    request.name = m_left->planName();
    request.editId = editId;
    request.loadedName = m_left->loadedName();
    request.windows = m_left->wndNum();
    request.binds = m_left->bindData();
    m_left->getPlayTimes(request.intervals);

    // The stored plans of this split, all bindings in one read.
    QMap<int, PlanViewRules::StoredBinds> stored;
    // Without a stored plan of the same split there is nothing to repeat, so the database is not
    // opened and the empty map lets the comparison pass.
    if (bridge->hasPlanViewWithWndNum(request.windows)) {
        PlanViewDatabase store;
        store.connectSqlite();
        QList<CHANNELBIND> rows;
        store.getChannelBindsOfSplit(request.windows, rows);
        store.disconnectSqlite();
        stored = PlanViewRules::groupByPlan(rows);
    }
    // Names are looked up through the bridge, while the bindings above come from the database. The
    // lambda runs inside checkSave, and not at all if the name is empty or is the unchanged name
    // of a plan under modification.
    const auto nameExists = [bridge](const QString &name) {
        PLANVIEW found;
        return bridge->getPlanViewByName(name, &found);
    };
    switch (PlanViewRules::checkSave(request, nameExists, stored)) {
    case PlanViewRules::Refusal::EmptyName:
        showMessage(tr("Empty planview name"), tr("The planview name is empty,\n please input again !"));
        return false;
    case PlanViewRules::Refusal::NameTaken:
        showMessage(tr("Repeat planview name"), tr("The planview name already exists,\n please input again !"));
        return false;
    case PlanViewRules::Refusal::NoBindings:
        showMessage(tr("Empty bind data"), tr("The planview does not bind any data !"));
        return false;
    case PlanViewRules::Refusal::Repeated:
        showMessage(tr("Planview repeat"), tr("This planview is repeated !"));
        return false;
    case PlanViewRules::Refusal::None:
        break;
    }
    *windows = request.windows;
    *binds = request.binds;
    *intervals = request.intervals;
    return true;
}

void PlanViewSetWidget::writeAddLog(const QString &name)
{
    const QString user = CCommon::Instance()->getLoginUserName();
    SysLogDBInfo row = OperationLog::entry(OperationLog::PlanConfiguration, user, name);
    // The plan is already stored at this point, so a failed log row leaves a warning and does not
    // undo or stop the save.
    if (!SqlNlogDatabase::instance()->addSystemLog(row))
        qCWarning(lcPlanView) << "the plan configuration log row was not written";
}

void PlanViewSetWidget::addNewPlanviewSlot()
{
    int windows = 0;
    QMap<int, QList<PLAYDATA>> binds;
    QList<int> intervals;
    // -1 marks a new plan: its name is looked up in any case and no stored plan is left out of the
    // repeat check.
    if (!passesChecks(-1, &windows, &binds, &intervals))
        return;
    CCommon *bridge = CCommon::Instance();
    PLANVIEW plan;
    plan.id = 0;
    // Numbers go one above the bridge's highest: with 7 as the highest the new plan is 8. The next
    // add relies on addPlanView below having entered this one.
    plan.planviewId = bridge->getMaxPlanViewId() + 1;
    plan.name = m_left->planName();
    plan.wndNum = windows;
    plan.switch_ = 0;
    plan.demo = m_right->memoText();
    PlanViewDatabase store;
    store.connectSqlite();
    // Plan and bindings go down in a single call with the same plan id, which links the rows to
    // their plan.
    const bool stored =
        store.addPlanViewWithBinds(plan, PlanViewRules::bindRows(binds, intervals, windows, plan.planviewId));
    store.disconnectSqlite();
    // On failure the editor stays open with its contents, so the user can try again; neither the
    // log nor the bridge's list has been touched.
    if (!stored) {
        showMessage(tr("Save Viewer"), tr("The view plan could not be saved."));
        return;
    }
    writeAddLog(plan.name);
    // The list follows the store, never the other way round.
    bridge->addPlanView(plan);
    hide();
    resetEditor();
    qCDebug(lcPlanView) << "view plan added" << plan.planviewId;
    // Sent last, when the list holds the plan and the editor is already reset. The id comes from
    // the local plan, since the panels' own id is back to -1 by now.
    emit addNewPlanViewSignal(plan.planviewId);
}

void PlanViewSetWidget::modifyPlanviewSlot(int planviewId)
{
    int windows = 0;
    QMap<int, QList<PLAYDATA>> binds;
    QList<int> intervals;
    if (!passesChecks(planviewId, &windows, &binds, &intervals))
        return;
    CCommon *bridge = CCommon::Instance();
    PLANVIEW plan;
    // Starting from the bridge's record keeps the fields the editor does not offer, such as
    // switch_; name, window count and memo are then overwritten.
    bridge->getPlanView(&planviewId, &plan);
    plan.name = m_left->planName();
    plan.wndNum = windows;
    plan.demo = m_right->memoText();
    PlanViewDatabase store;
    store.connectSqlite();
    const bool stored = store.modifyPlanViewWithBinds(planviewId, plan,
                                                      PlanViewRules::bindRows(binds, intervals, windows, planviewId));
    store.disconnectSqlite();
    if (!stored) {
        showMessage(tr("Save Viewer"), tr("The view plan could not be saved."));
        return;
    }
    // As with an added plan, the list changes after the store has accepted the new contents, so a
    // failed write leaves the old entry in place.
    bridge->modifyPlanView(&planviewId, plan);
    hide();
    resetEditor();
    emit modifyPlanviewSuccessSignal(planviewId);
}

void PlanViewSetWidget::cancelSlot()
{
    hide();
    resetEditor();
    emit cancel();
}

// Brings the editor back to an empty four-window plan, after a save as well as after a cancel. The
// contents must have been read before this runs, because name, memo, bindings and edit id are all
// cleared.
void PlanViewSetWidget::resetEditor()
{
    m_left->setTourMode();
    // This also stops the preview tour, so it comes before the bindings and the bridge's editor
    // map are cleared.
    m_left->closeAllVideo();
    m_left->clearAllBind();
    m_left->clearPlanName();
    // Forcing is switched on just around this one split and off again, so later splits by the user
    // follow the grid's normal rules.
    m_left->setForceSplit(true);
    m_left->splitGrid(4);
    m_left->setForceSplit(false);
    m_left->clearTable();
    // The row count is set directly because the grid's splitScreenSignal reaches the table through
    // a queued connection, too late for the selection of row 1 below.
    m_left->splitScreenSlot(4);
    m_left->selectCurIndexSlot(1);
    m_left->selectTableRow(1);
    setEditId(-1);
    m_right->clearMemo();
    m_left->setLoadedName(QString());
    // Without this the next Save would be sent as a modification, with the id that was just reset
    // to -1.
    m_right->setModifyMode(false);
    CCommon *bridge = CCommon::Instance();
    bridge->setPlanViewBarState(0);
    bridge->clearPlanViewEditWindow(0);
    bridge->clearPlanViewEdit();
    bridge->setPlanViewEditing(false);
    m_left->setPreviewOn(false);
    m_idle = true;
}

void PlanViewSetWidget::setScreenUpdatesEnabled(bool on) { m_left->grid()->setWndUpdatesEnabled(on); }
void PlanViewSetWidget::setGridType() { m_left->grid()->setRealtimeMonitorType(6); }
void PlanViewSetWidget::setTourMode() { m_left->setTourMode(); }
void PlanViewSetWidget::splitGrid(int windows) { m_left->splitGrid(windows); }
void PlanViewSetWidget::setTableRows(int rows) { m_left->splitScreenSlot(rows); }
void PlanViewSetWidget::setPlanName(const QString &name) { m_left->setPlanName(name); }
void PlanViewSetWidget::setLoadedName(const QString &name) { m_left->setLoadedName(name); }
void PlanViewSetWidget::setMemoText(const QString &text) { m_right->setMemoText(text); }
void PlanViewSetWidget::setModifyMode(bool on) { m_right->setModifyMode(on); }

void PlanViewSetWidget::setEditId(int id)
{
    // Both panels need the same id: the right one sends it with a modify request, the left one
    // puts it into bindings added to the bridge's editor map.
    m_right->setPlanViewId(id);
    m_left->setEditId(id);
}

void PlanViewSetWidget::setTableBinds(const QMap<int, QList<CHANNELBIND>> &binds) { m_left->setTableBinds(binds); }
void PlanViewSetWidget::setGridBinds(const QMap<int, QList<PLAYDATA>> &binds) { m_left->setGridBinds(binds); }

void PlanViewSetWidget::removeDeviceBinds(int deviceId)
{
    removeBindsWhere([deviceId](int bindDevice, int) { return bindDevice == deviceId; });
}

void PlanViewSetWidget::removeMissingChannels()
{
    CCommon *bridge = CCommon::Instance();
    // A channel counts as missing when the bridge cannot find it; the device id plays no part in
    // this test.
    removeBindsWhere([bridge](int, int channelId) {
        CHANNEL channel;
        return !bridge->getChannel(&channel, channelId);
    });
}

// Drops the bindings for which gone returns true. The editor map and the grid are filtered
// separately, each from its own lists, so a channel found in just one of them is still removed
// there.
void PlanViewSetWidget::removeBindsWhere(const std::function<bool(int deviceId, int channelId)> &gone)
{
    // The grid's own lists, the bridge's editor map and the table's rows all
    // lose the channels.
    CCommon *bridge = CCommon::Instance();
    QMap<int, QList<CHANNELBIND>> edited = bridge->getPlanViewEditBinds();
    bool editChanged = false;
    for (auto it = edited.begin(); it != edited.end(); ++it) {
        const int before = it.value().size();
        // remove_if keeps the order of the remaining channels, which is the order the tour shows
        // them in.
        it.value().erase(std::remove_if(it.value().begin(), it.value().end(),
                                        [&gone](const CHANNELBIND &bind) { return gone(bind.deviceId, bind.channelId); }),
                         it.value().end());
        editChanged = editChanged || it.value().size() != before;
    }
    // The filtered map is a local one, so the bridge sees the removal through this call; it is
    // skipped when no list became shorter.
    if (editChanged)
        bridge->setPlanViewEditBinds(edited);

    QMap<int, QList<PLAYDATA>> gridBinds = m_left->bindData();
    QList<int> changedWindows;
    for (auto it = gridBinds.begin(); it != gridBinds.end(); ++it) {
        const int before = it.value().size();
        it.value().erase(std::remove_if(it.value().begin(), it.value().end(),
                                        [&gone](const PLAYDATA &play) {
                                            return gone(play.deviceId.toInt(), play.channelId);
                                        }),
                         it.value().end());
        if (it.value().size() != before)
            changedWindows << it.key();
    }
    // The editor map has already been dealt with above; without a change in the grid, the grid and
    // the table are left alone.
    if (changedWindows.isEmpty())
        return;
    m_left->setGridBinds(gridBinds);
    PlanViewTable *table = m_left->table();
    for (int window : qAsConst(changedWindows)) {
        // The grid may hold lists for windows the table has no row for; those were filtered in the
        // grid and need nothing here.
        if (window < 1 || window > table->windowCount())
            continue;
        const QList<PLAYDATA> kept = gridBinds.value(window);
        // The row is emptied and rebuilt from the remaining channels: kept as 3, 5, 8 they are
        // appended as 8, 5, 3.
        table->clearBinding(window);
        // The table lists a window's channels last bound first.
        for (int i = kept.size() - 1; i >= 0; --i)
            table->appendBinding(window, kept.at(i).channelId);
        // An emptied window goes back to 20 seconds, the value isRepeated assumes for a stored
        // window without channels. A leftover 30 would make two otherwise equal plans count as
        // different.
        if (kept.isEmpty()) {
            if (SpinBox *editor = table->intervalEditor(window))
                editor->setValue(PlanViewRules::DefaultInterval);
        }
    }
}

void PlanViewSetWidget::playChannelVedioSlot(PLAYDATA play)
{
    m_left->playVideo(play);
    // The selected window is asked for after playVideo, so the table row follows the selection as
    // it stands once the channel has been handed over.
    m_left->selectTableRow(m_left->selectedWnd());
}

void PlanViewSetWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    // The ground is painted white here; the two panels are child widgets and are drawn on top of
    // it.
    painter.fillRect(rect(), Qt::white);
}
