/*
 * Switches one page stack between the view-plan list, the view-plan editor, the alarm-plan table
 * and a wizard that exists only during an alarm-plan edit. Requests from the control bar, the
 * tiles, the editor and the wizard arrive as signals, and the slots here change the edit state
 * first and the visible page last in most paths. An open wizard is marked by m_wizard, by the
 * bridge's editing flag and by the bar; discardWizard resets them together. Leaving for the view
 * plans asks before it drops a wizard, while an unfinished view-plan edit is kept and shown again.
 */
#include "planview/PlanConfigWidget.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "db/PlanViewDatabase.h"
#include "plan/EventPlanManage.h"
#include "plan/PlanConfigCtrlBar.h"
#include "plan/PlanConfigTable.h"
#include "plan/PlanEvent.h"
#include "planview/PlanViewRules.h"
#include "planview/PlanViewSetWidget.h"
#include "planview/PlanViewWidget.h"
#include "widgets/YMessageBox.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// These are stack indexes and must match the order of the addWidget calls in the constructor. The
// wizard is added after them and is reached by pointer, not by index.
enum Page { EditorPage = 0, TablePage = 1, ListPage = 2 };
} // namespace

PlanConfigWidget::PlanConfigWidget(QWidget *parent) : AreaWindowFrame(parent)
{
    setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    setPanel(Panel::GreyEdge);
    setTitleIcon(QStringLiteral(":/toolWidget/yuan-doc"));

    m_bar = new PlanConfigCtrlBar(this);
    m_editor = new PlanViewSetWidget(this);
    m_editor->setGridType();
    m_tiles = new PlanViewWidget(this);
    m_table = new PlanConfigTable(this);
    m_pages = new QStackedWidget(this);
    m_pages->addWidget(m_editor);
    m_pages->addWidget(m_table);
    m_pages->addWidget(m_tiles);
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_bar);
    m_layout->addWidget(m_pages);
    // The stack would otherwise start on the editor, the first page added.
    m_pages->setCurrentIndex(ListPage);
    setPageLayout(m_layout, QMargins(5, 5, 5, 5), QMargins(5, TitleStripHeight + 5, 5, 5));
    setVideoUpdates([this](bool on) { setScreenUpdatesEnabled(on); });

    // Queued, so the slot runs from the event loop after the bar's own handler has returned;
    // showPlanView can open a message box or send the bar back to the other tab.
    connect(m_bar, &PlanConfigCtrlBar::planViewClicked, this, &PlanConfigWidget::showPlanView, Qt::QueuedConnection);
    connect(m_bar, &PlanConfigCtrlBar::planEventClicked, this, &PlanConfigWidget::showPlanEvent,
            Qt::QueuedConnection);
    connect(m_bar, &PlanConfigCtrlBar::delAllPlan, this, &PlanConfigWidget::delAllPlanSlot, Qt::QueuedConnection);
    connect(m_bar, &PlanConfigCtrlBar::addNewPlan, this, &PlanConfigWidget::addNewPlanSlot, Qt::QueuedConnection);
    connect(m_editor, &PlanViewSetWidget::addNewPlanViewSignal, this, &PlanConfigWidget::savePlanViewSlot,
            Qt::QueuedConnection);
    connect(m_editor, &PlanViewSetWidget::modifyPlanviewSuccessSignal, this,
            &PlanConfigWidget::modifyPlanviewSuccessSlot, Qt::QueuedConnection);
    connect(m_editor, &PlanViewSetWidget::cancel, this, &PlanConfigWidget::cancelPlanViewSlot, Qt::QueuedConnection);
    connect(m_tiles, &PlanViewWidget::addNewPlanView, this, &PlanConfigWidget::addNewPlanViewSlot);
    connect(m_tiles, &PlanViewWidget::modifyPlanViewSignal, this, &PlanConfigWidget::showModifyPlanViewSlot,
            Qt::QueuedConnection);
    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::signalDeviceNotice, this, &PlanConfigWidget::ReceiveNoticeSlot);
    // Channels leave an open edit when their device goes or the model rebuilds them.
    connect(bridge, &CCommon::signalDeleteDevice, this, &PlanConfigWidget::deviceDeleted);
    connect(bridge, &CCommon::deviceTableChanged, m_editor, &PlanViewSetWidget::removeMissingChannels,
            Qt::QueuedConnection);
    connect(this, &PlanConfigWidget::signalDoneNavigation, m_bar, &PlanConfigCtrlBar::planEventSlot);
    connect(m_table, &PlanConfigTable::signalModify, m_bar, &PlanConfigCtrlBar::addNewPlanSlot);
    // A null event sets the title for the first time without passing anything to the base class.
    changeEvent(nullptr);
}

PlanConfigWidget::~PlanConfigWidget() = default;

void PlanConfigWidget::setQuestion(std::function<int(const QString &, const QString &)> ask)
{
    m_ask = std::move(ask);
}

// ---- Page updates

void PlanConfigWidget::setScreenUpdatesEnabled(bool on) { m_editor->setScreenUpdatesEnabled(on); }
void PlanConfigWidget::resetPlanViewEditor() { m_editor->resetEditor(); }
void PlanConfigWidget::cancelEdits()
{
    // The engine's data and edit mode are reset only when a wizard was open. With the wizard gone
    // before the bar is switched back, showPlanView has nothing left to ask about.
    if (m_wizard) {
        discardWizard();
        EventPlanManage::ClearCurrentData();
        EventPlanManage::Instance()->SetEditMode(EventPlanManage::EditAdd);
    }
    if (!m_editor->isIdle())
        m_editor->resetEditor();
    m_pages->setCurrentIndex(ListPage);
    m_bar->planViewSlot();
}

void PlanConfigWidget::refreshCurrentPage() { m_pages->setCurrentIndex(m_pages->currentIndex()); }

// ---- Event-plan pages

void PlanConfigWidget::createWizard()
{
    // One wizard at a time: a repeated request keeps the open one and its entries.
    if (m_wizard)
        return;
    // Owned by the page stack once added; deleted when discarded.
    m_wizard = new PlanEvent;
    m_bar->setWizardOpen(true);
    m_pages->addWidget(m_wizard);
    connect(m_wizard, &PlanEvent::cancelNavigation, this, &PlanConfigWidget::cancelNavigationSlot);
    connect(m_wizard, &PlanEvent::finishNavigation, this, &PlanConfigWidget::finishNavigationSlot);
}

bool PlanConfigWidget::wizardMayBeDiscarded()
{
    if (!m_wizard)
        return true;
    // An open wizard is only thrown away when the operator says so; Enter keeps it.
    const QString title = tr("Plan Config");
    const QString text = tr("Discard the alarm plan being edited?");
    const int answer = m_ask ? m_ask(title, text)
                             : YMessageBox::showMessage(this, title, text, YMessageBox::Yes | YMessageBox::No,
                                                        YMessageBox::No);
    // Any answer other than Yes keeps the wizard.
    return answer == YMessageBox::Yes;
}

void PlanConfigWidget::discardWizard()
{
    if (!m_wizard)
        return;
    CCommon::Instance()->setPlanEditing(false);
    m_bar->setWizardOpen(false);
    // removeWidget takes the page out of the stack but does not delete it. The deletion is
    // deferred because this also runs inside the wizard's own cancel and finish signals, where the
    // object is still in use.
    m_pages->removeWidget(m_wizard);
    m_wizard->deleteLater();
    // The QPointer clears itself only when the object is really destroyed; until then createWizard
    // would take the dying wizard for an open one.
    m_wizard = nullptr;
}

void PlanConfigWidget::addNewPlanSlot()
{
    CCommon::Instance()->setPlanEditing(true);
    createWizard();
    m_pages->setCurrentWidget(m_wizard);
}

void PlanConfigWidget::cancelNavigationSlot()
{
    // The wizard goes first, so that the bar offers its operations again.
    discardWizard();
    emit signalDoneNavigation();
    // A cancelled edit must not leave its mode behind for the next wizard.
    EventPlanManage::Instance()->SetEditMode(EventPlanManage::EditAdd);
    m_pages->setCurrentIndex(TablePage);
}

void PlanConfigWidget::finishNavigationSlot()
{
    // The wizard is dropped before signalDoneNavigation reaches the bar, as in
    // cancelNavigationSlot.
    discardWizard();
    emit signalDoneNavigation();
    m_pages->setCurrentIndex(TablePage);
}

void PlanConfigWidget::showPlanEvent()
{
    // Coming back to the event tab resumes a running edit; without one it shows the plan table.
    if (CCommon::Instance()->isPlanEditing() && m_wizard)
        m_pages->setCurrentWidget(m_wizard);
    else
        m_pages->setCurrentIndex(TablePage);
}

void PlanConfigWidget::delAllPlanSlot()
{
    // Nothing deletes the plans while the wizard edits one of them.
    if (!m_wizard)
        m_table->deleteSelectedPlans();
}

// ---- View-plan pages

void PlanConfigWidget::showPlanView()
{
    // On a refusal the bar is put back on the event tab and nothing else changes, so the wizard
    // keeps its data.
    if (m_wizard) {
        if (!wizardMayBeDiscarded()) {
            m_bar->planEventSlot();
            return;
        }
        discardWizard();
    }
    EventPlanManage::ClearCurrentData();
    EventPlanManage::Instance()->SetEditMode(EventPlanManage::EditAdd);
    m_table->uncheckHeader();
    // An idle editor has no edit to return to, so the list is shown; otherwise the open edit comes
    // back.
    if (m_editor->isIdle()) {
        m_pages->setCurrentIndex(ListPage);
        return;
    }
    if (CCommon::Instance()->getPlanViewEditId() != -1) {
        // Screen updates stay off while the editor page comes up, and the timer turns them on
        // again after kRedrawDelayMs. With this widget as context, the timer does nothing once the
        // widget is destroyed.
        setScreenUpdatesEnabled(false);
        QTimer::singleShot(kRedrawDelayMs, this, &PlanConfigWidget::planViewSetWidgetUpdateSlot);
    }
    m_pages->setCurrentIndex(EditorPage);
}

void PlanConfigWidget::addNewPlanViewSlot()
{
    CCommon *bridge = CCommon::Instance();
    bridge->setPlanViewEditing(true);
    m_editor->setTourMode();
    m_editor->setIdle(false);
    m_editor->show();
    m_pages->setCurrentIndex(EditorPage);
    // The new plan takes the id after the highest one, and the offered name is built from the
    // highest one itself: with 4 as the maximum, id is 5 and offeredName gets 4.
    const int id = bridge->getMaxPlanViewId() + 1;
    m_editor->setPlanName(PlanViewRules::offeredName(tr("View Plan_"), id - 1));
    // The second argument is 2 for a new plan and 1 for a stored one, see showModifyPlanViewSlot.
    bridge->loadPlanViewEdit(id, 2);
}

void PlanConfigWidget::showModifyPlanViewSlot(int planviewId)
{
    CCommon *bridge = CCommon::Instance();
    bridge->setPlanViewEditing(true);
    PLANVIEW plan;
    QList<CHANNELBIND> rows;
    PlanViewDatabase store;
    store.connectSqlite();
    store.getPlanView(&plan, planviewId);
    store.getChannelBind(planviewId, rows);
    // The rest works on the copies in plan and rows, so the database need not stay open while the
    // editor is filled.
    store.disconnectSqlite();
    m_editor->setIdle(false);
    m_editor->setMemoText(plan.demo);
    m_editor->setPlanName(plan.name);
    // Grid and table get the plan's window count before the binds that refer to those windows.
    m_editor->splitGrid(plan.wndNum);
    m_editor->setTableRows(plan.wndNum);
    // Both maps are keyed by window index and keep the row order within a window. Rows for windows
    // 0, 0 and 2 give two entries under 0, one under 2 and no key 1.
    QMap<int, QList<CHANNELBIND>> tableBinds;
    QMap<int, QList<PLAYDATA>> gridBinds;
    for (const CHANNELBIND &row : qAsConst(rows)) {
        tableBinds[row.wndIndex].append(row);
        PLAYDATA play;
        play.channelId = row.channelId;
        play.stream = row.frameType;
        play.waynum = row.waynum;
        play.deviceId = QString::number(row.deviceId);
        play.wndIndex = row.wndIndex;
        gridBinds[row.wndIndex].append(play);
    }
    m_editor->setTourMode();
    m_editor->setLoadedName(plan.name);
    m_editor->setTableBinds(tableBinds);
    m_editor->setGridBinds(gridBinds);
    m_editor->show();
    m_pages->setCurrentIndex(EditorPage);
    // Modify mode and the edit id set this path apart from a new plan, which sets neither.
    m_editor->setModifyMode(true);
    m_editor->setEditId(planviewId);
    bridge->loadPlanViewEdit(planviewId, 1);
}

void PlanConfigWidget::savePlanViewSlot(int planviewId)
{
    // A new plan needs an additional tile; a modified one has its existing tile refreshed in
    // modifyPlanviewSuccessSlot.
    m_tiles->addPlanViewSuccessSlot(planviewId);
    m_pages->setCurrentIndex(ListPage);
}

void PlanConfigWidget::modifyPlanviewSuccessSlot(int planviewId)
{
    m_tiles->refreshTile(planviewId);
    m_pages->setCurrentIndex(ListPage);
}

void PlanConfigWidget::cancelPlanViewSlot()
{
    m_pages->setCurrentIndex(ListPage);
    m_bar->planViewSlot();
}

void PlanConfigWidget::ReceiveNoticeSlot(void *p)
{
    // A 402 reply alone removes nothing: the device is still there. Its channels
    // leave an open edit only when the device is deleted (deviceDeleted) or the
    // model no longer has them (removeMissingChannels).
    Q_UNUSED(p);
}

void PlanConfigWidget::deviceDeleted(int deviceId)
{
    // The bridge's edit data and the editor's binds are separate, so the device has to leave both.
    CCommon::Instance()->removeDeviceFromPlanViewEdit(deviceId);
    m_editor->removeDeviceBinds(deviceId);
}

// ---- Texts

void PlanConfigWidget::changeEvent(QEvent *event)
{
    if (!event || event->type() == QEvent::LanguageChange)
        setTitleText(tr("Plan Config"));
    if (event)
        AreaWindowFrame::changeEvent(event);
}
