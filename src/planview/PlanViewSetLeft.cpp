/*
 * Joins the name bar, the grid and the window table, and passes changes among them and the bridge.
 * A channel reported by the grid's drag or double-play signal reaches tableDragData, which enters
 * it in the bridge's editor map and in the table; a cancelled binding leaves both through
 * cancelBindSlot. Split signals set the table's row count, and the selection travels both ways
 * between grid and table. bindData and setGridBinds convert between the grid's channel order and
 * the plan's.
 */
#include "planview/PlanViewSetLeft.h"

#include "core/CCommon.h"
#include "planview/PlanViewBar.h"
#include "planview/PlanViewRules.h"
#include "planview/PlanViewTable.h"
#include "videogrid/RealTimeMonitor.h"
#include "videogrid/RealTimeScreen.h"

#include <QVBoxLayout>

#include <algorithm>

PlanViewSetLeft::PlanViewSetLeft(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_bar = new PlanViewBar(this);
    m_bar->setFixedHeight(30);
    m_grid = new RealTimeMonitor(this);
    m_grid->setupBinding();
    // The bridge keeps this pointer for the preview tour, so the destructor has to take it back.
    CCommon::Instance()->setPlanViewPreviewGrid(m_grid->screen());
    m_table = new PlanViewTable(this);
    m_table->setFixedHeight(150);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_bar);
    layout->addWidget(m_grid);
    layout->addWidget(m_table);

    // Grid and table report selections to each other. Both connections are queued, so the receiver
    // runs after the sender has finished its own handling instead of inside it.
    connect(m_grid, &RealTimeMonitor::wasSelected, m_table, &PlanViewTable::selectWindow, Qt::QueuedConnection);
    connect(m_table, &PlanViewTable::selectCurIndex, this, &PlanViewSetLeft::selectCurIndexSlot,
            Qt::QueuedConnection);
    connect(m_grid, &RealTimeMonitor::splitScreenSignal, this, &PlanViewSetLeft::splitScreenSlot,
            Qt::QueuedConnection);
    // This signal leads to the same slot as the one above but is direct, so the table already has
    // the new row count when the emit returns.
    connect(m_grid, &RealTimeMonitor::realmonitorWndnumSignal, this, &PlanViewSetLeft::splitScreenSlot);
    connect(m_grid, &RealTimeMonitor::dragPlaySignal, this, &PlanViewSetLeft::tableDragData);
    connect(m_grid, &RealTimeMonitor::doublePlaySignal, this, &PlanViewSetLeft::tableDragData);
    connect(m_grid, &RealTimeMonitor::cancelBindSignal, this, &PlanViewSetLeft::cancelBindSlot);
    connect(m_bar, &PlanViewBar::closePlanviewVideo, this, &PlanViewSetLeft::closePlanviewVideoSlot);
    connect(m_bar, &PlanViewBar::startPlanviewPreView, this, &PlanViewSetLeft::startPlanviewPreViewSlot);
}

PlanViewSetLeft::~PlanViewSetLeft()
{
    // The preview tour must not play into a grid that is gone.
    if (CCommon::hasInstance()) {
        // The tour is stopped first, while its grid is still registered, and then the pointer is
        // withdrawn. The instance check around this avoids calling on a bridge that no longer
        // exists at shutdown.
        CCommon::Instance()->stopPlanViewPreview();
        CCommon::Instance()->setPlanViewPreviewGrid(nullptr);
    }
}

QString PlanViewSetLeft::planName() const { return m_bar->planName(); }
void PlanViewSetLeft::setPlanName(const QString &name) { m_bar->setPlanName(name); }
void PlanViewSetLeft::clearPlanName() { m_bar->clearPlanName(); }
void PlanViewSetLeft::setPreviewOn(bool on) { m_bar->setPreviewOn(on); }
int PlanViewSetLeft::wndNum() const { return m_grid->wndNum(); }

namespace {

// A grid window lists its channels last bound first; the plan keeps them in
// the order they were bound, which is the order the tour shows them.
QMap<int, QList<PLAYDATA>> reversedLists(QMap<int, QList<PLAYDATA>> binds)
{
    // The map is taken by value, so the reversal works on a copy and the caller's lists keep their
    // order.
    for (QList<PLAYDATA> &list : binds)
        std::reverse(list.begin(), list.end());
    return binds;
}

} // namespace

QMap<int, QList<PLAYDATA>> PlanViewSetLeft::bindData()
{
    QMap<int, QList<PLAYDATA>> binds;
    m_grid->getBindData(binds);
    // Channels bound as 3, 5, 8 are listed by the grid as 8, 5, 3 and returned here as 3, 5, 8.
    // setGridBinds reverses them again, so a list read here and set back keeps its meaning.
    return reversedLists(binds);
}

void PlanViewSetLeft::setGridBinds(const QMap<int, QList<PLAYDATA>> &binds)
{
    m_grid->setBindData(reversedLists(binds));
}
int PlanViewSetLeft::selectedWnd() const { return m_grid->selectedWnd(); }
void PlanViewSetLeft::playVideo(const PLAYDATA &play) { m_grid->playVideo(play); }
void PlanViewSetLeft::clearAllBind() { m_grid->clearAllBind(); }
void PlanViewSetLeft::setForceSplit(bool on) { m_grid->setForceSplit(on); }
void PlanViewSetLeft::splitGrid(int windows) { m_grid->splitScreen(windows); }
void PlanViewSetLeft::setTourMode() { m_grid->setPolling(true); }

void PlanViewSetLeft::closeAllVideo()
{
    // Stopping the tour before closing the videos keeps it from starting another channel in a
    // window just closed.
    CCommon::Instance()->stopPlanViewPreview();
    m_grid->closeAllVideo();
}

int PlanViewSetLeft::getPlayTimes(QList<int> &out) const { return m_table->playTimes(out); }
void PlanViewSetLeft::setTableBinds(const QMap<int, QList<CHANNELBIND>> &binds) { m_table->setBindings(binds); }
void PlanViewSetLeft::selectTableRow(int window) { m_table->selectWindow(window); }
void PlanViewSetLeft::clearTable() { m_table->resetTable(); }

void PlanViewSetLeft::splitScreenSlot(int windows) { m_table->setRowCountSlot(windows); }
void PlanViewSetLeft::selectCurIndexSlot(int window) { m_grid->setSelectedWnd(window); }

void PlanViewSetLeft::tableDragData(PLAYDATA play)
{
    QList<int> intervals;
    // The interval is read from the table at this moment, so the new binding carries what the user
    // has set for its window, or 20 if the list does not reach it.
    m_table->playTimes(intervals);
    CHANNELBIND bind;
    bind.wndIndex = play.wndIndex;
    bind.deviceId = play.deviceId.toInt();
    // This is -1 while a plan is being added. The rows that are saved do not take their id from
    // here: bindRows sets it.
    bind.planViewId = m_editId;
    bind.channelId = play.channelId;
    bind.waynum = play.waynum;
    bind.frameType = play.stream;
    bind.playTime = PlanViewRules::intervalOf(intervals, play.wndIndex);
    // Map and table are changed together; updating just one would make the preview differ from
    // what the table lists.
    CCommon::Instance()->addPlanViewEditBind(play.wndIndex, bind);
    m_table->appendBinding(play.wndIndex, play.channelId);
}

void PlanViewSetLeft::cancelBindSlot(int window)
{
    CCommon::Instance()->clearPlanViewEditWindow(window);
    m_table->clearBinding(window);
}

void PlanViewSetLeft::startPlanviewPreViewSlot() { CCommon::Instance()->startPlanViewPreview(); }
void PlanViewSetLeft::closePlanviewVideoSlot() { CCommon::Instance()->stopPlanViewPreview(); }
