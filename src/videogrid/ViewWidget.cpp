/*
 * Lists the view plans as flat tree items, with the plan id kept in each item's user data and the
 * id as the way back from a signal to its item. The constructor fills the list from CCommon, and
 * CCommon's signals then drive the slots that add, rename, remove or switch an item. Add, rename
 * and switch end in fillViewTree with the stored search, so a change does not undo the filter.
 * Mouse presses and double-clicks go out as signals, and a press that moves far enough becomes a
 * drag.
 */
#include "videogrid/ViewWidget.h"

#include "core/CCommon.h"
#include "db/PlanViewDatabase.h"
#include "videogrid/VideoGridLogging.h"
#include "widgets/YMessageBox.h"

#include <QApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

const char kTreeSheet[] =
    "QTreeView::item{ width:80px }"
    "QTreeView::item:hover{ background-color:rgb(229,229,229);width:80px }"
    "QTreeView::item:selected{ background-color:rgb(225,255,225);color:#000000;width:80px }"
    "QScrollBar{ background:transparent; width: 15px; }"
    "QScrollBar::handle{ background:#cbcbcb; border:2px solid transparent; border-radius:2px; }"
    "QScrollBar::handle:hover{ background:#cbcbcb; }";

int64_t steadyMs()
{
    // Time counts from the first call, which starts the timer, so a reading is an interval and not
    // a time of day.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

int planViewIdOf(const QTreeWidgetItem *item) { return item->data(0, Qt::UserRole).toInt(); }

}  // namespace

// The lockout reads m_clockMs through this whenever it asks for the time, so a clock given later
// to setClock is the one it uses.
ViewWidget::ViewWidget(QWidget *parent)
    : QTreeWidget(parent), m_lockout([this] { return m_clockMs(); }), m_clockMs(steadyMs)
{
    resize(200, 600);
    setColumnCount(1);
    setColumnWidth(0, 80);
    setStyleSheet(QLatin1String(kTreeSheet));
    setFocusPolicy(Qt::NoFocus);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    verticalScrollBar()->setStyleSheet(QLatin1String(kTreeSheet));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::delPlanViewSignal, this, &ViewWidget::delPlanViewSlot);
    // Two different announcements lead to the same slot, which appends an item for the id it gets.
    connect(bridge, &CCommon::addNewViewSuccess, this, &ViewWidget::addNewPlanViewSuccessSlot);
    connect(bridge, &CCommon::addNewPlanViewSignal, this, &ViewWidget::addNewPlanViewSuccessSlot);
    connect(bridge, &CCommon::modifyPlanviewSuccessSignal, this, &ViewWidget::modifyPlanviewSlot);
    connect(bridge, &CCommon::planviewCheckStateSignal, this, &ViewWidget::planviewCheckStateSlot);
    // Both connections are queued, so the slots, and whatever their signals set off, run after the
    // tree has finished its own mouse handling.
    connect(this, &QTreeWidget::itemDoubleClicked, this, &ViewWidget::itemDoubleClickedSlot, Qt::QueuedConnection);
    connect(this, &QTreeWidget::itemPressed, this, &ViewWidget::itemPressedSlot, Qt::QueuedConnection);

    QList<PLANVIEW *> plans;
    bridge->getPlanViewList(plans);
    for (const PLANVIEW *plan : qAsConst(plans)) {
        QTreeWidgetItem *item = makeItem(plan->planviewId, plan->name);
        addTopLevelItem(item);
        // Hiding comes after adding because setHidden does nothing on an item that is not yet in a
        // tree. A switch_ of 1 means switched off.
        item->setHidden(plan->switch_ == 1);
    }
    // The list hands out copies that are the caller's.
    qDeleteAll(plans);
}

ViewWidget::~ViewWidget() = default;

void ViewWidget::setClock(std::function<int64_t()> clockMs) { m_clockMs = std::move(clockMs); }

// The item has no parent yet; addTopLevelItem hands it to the tree, which then owns it. Its type
// is what itemPressedSlot checks before it reports an id.
QTreeWidgetItem *ViewWidget::makeItem(int planviewId, const QString &name)
{
    auto *item = new QTreeWidgetItem(PlanViewItemType);
    item->setText(0, name);
    item->setToolTip(0, name);
    item->setData(0, Qt::UserRole, planviewId);
    return item;
}

// Id 12 gives "0000123". The six digits are a minimum width, so id 1234567 gives the longer
// "12345673".
QString ViewWidget::viewKey(int planviewId) { return QString::asprintf("%06d%01d", planviewId, 3); }

// Scans from the top and returns the first match, or nullptr, which the slots take as nothing to
// do for that item.
QTreeWidgetItem *ViewWidget::itemOfPlanView(int planviewId) const
{
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (planViewIdOf(topLevelItem(i)) == planviewId)
            return topLevelItem(i);
    return nullptr;
}

// Stores the search for later refills but does not apply it; the list changes when fillViewTree
// runs.
void ViewWidget::setSearchText(bool active, const QString &key)
{
    m_searchActive = active;
    m_searchKey = key;
}

// Decides the visibility of each item anew. With filtered set, a name without the key is hidden,
// and case counts: key "Hall" hides "hall 2". The others are shown if their plan is switched on,
// while a switched-off plan keeps the state it had. An empty key is contained in any name and so
// hides nothing.
void ViewWidget::fillViewTree(bool filtered, const QString &key)
{
    CCommon *bridge = CCommon::Instance();
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = topLevelItem(i);
        int id = planViewIdOf(item);
        PLANVIEW plan;
        bridge->getPlanView(&id, &plan);
        // A switched-off plan is never shown again by a search.
        if (filtered && !item->text(0).contains(key, Qt::CaseSensitive))
            item->setHidden(true);
        else if (plan.switch_ == 0)
            item->setHidden(false);
    }
}

// Without a current item, out keeps what the caller put in it.
void ViewWidget::getCurrentViewKey(QString &out)
{
    if (QTreeWidgetItem *item = currentItem())
        out = viewKey(planViewIdOf(item));
}

void ViewWidget::resetSelection()
{
    for (QTreeWidgetItem *item : selectedItems())
        item->setSelected(false);
    setCurrentItem(nullptr);
    collapseAll();
}

void ViewWidget::itemDoubleClickedSlot(QTreeWidgetItem *item, int)
{
    // The null test stands first, so a missing item does not use up the lockout's acceptance.
    if (!item || !m_lockout.accept())
        return;
    emit planviewDoubleClicked(viewKey(planViewIdOf(item)));
}

void ViewWidget::itemPressedSlot(QTreeWidgetItem *item, int)
{
    if (item && item->type() == PlanViewItemType)
        emit currentSelectPlanviewId(planViewIdOf(item));
}

void ViewWidget::delPlanViewSlot(int id)
{
    QTreeWidgetItem *item = itemOfPlanView(id);
    if (!item)
        return;
    // The pressed item is forgotten before the delete, or the next mouse move would read a freed
    // item.
    if (item == m_pressedItem)
        m_pressedItem = nullptr;
    // takeTopLevelItem gives the item back to the caller, so it has to be deleted here.
    delete takeTopLevelItem(indexOfTopLevelItem(item));
}

void ViewWidget::addNewPlanViewSuccessSlot(int id)
{
    PLANVIEW plan;
    CCommon::Instance()->getPlanView(&id, &plan);
    addTopLevelItem(makeItem(id, plan.name));
    // A new item starts visible; the refill hides it when the running search does not match its
    // name.
    fillViewTree(m_searchActive, m_searchKey);
}

void ViewWidget::modifyPlanviewSlot(int id)
{
    QTreeWidgetItem *item = itemOfPlanView(id);
    if (!item)
        return;
    PLANVIEW plan;
    CCommon::Instance()->getPlanView(&id, &plan);
    item->setText(0, plan.name);
    item->setToolTip(0, plan.name);
    // The new name may match the search where the old one did not, or the other way round.
    fillViewTree(m_searchActive, m_searchKey);
}

// Switches a plan on or off in the database, then in the model, then in the list, and selects the
// first visible plan. The incoming value and the stored one are opposites: on = 1 stores switch_
// 0, on = 0 stores switch_ 1. A failed write returns before the selection is touched. An id
// without an item skips the write but still refills and reselects.
void ViewWidget::planviewCheckStateSlot(int id, int on)
{
    CCommon *bridge = CCommon::Instance();
    QTreeWidgetItem *item = itemOfPlanView(id);
    if (item) {
        PLANVIEW plan;
        // The whole plan is read first because the write takes a full record; only switch_ differs
        // in it.
        bridge->getPlanView(&id, &plan);
        plan.switch_ = on ? 0 : 1;
        // The store first: a refused write leaves the list and the model as they were.
        PlanViewDatabase store;
        store.connectSqlite();
        const bool stored = store.modifyPlanView(id, plan);
        store.disconnectSqlite();
        if (!stored) {
            qCWarning(lcVideoGrid) << "view plan" << id << "could not be switched";
            showMessage(tr("View Plan"), tr("The view plan could not be changed."));
            return;
        }
        bridge->modifyPlanView(&id, plan);
        item->setHidden(!on);
    }
    // The refill can hide the plan just switched on again, if its name does not match the search.
    fillViewTree(m_searchActive, m_searchKey);

    if (topLevelItemCount() == 0) {
        // Id 0 tells the listeners that no plan is left to be current.
        emit currentSelectPlanviewId(0);
        return;
    }
    QTreeWidgetItem *first = nullptr;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *candidate = topLevelItem(i);
        const bool chosen = !first && !candidate->isHidden();
        if (chosen)
            first = candidate;
        // Setting the state on each item also clears the earlier selection. If all are hidden,
        // nothing is selected and no id is sent.
        candidate->setSelected(chosen);
    }
    if (first)
        emit currentSelectPlanviewId(planViewIdOf(first));
}

void ViewWidget::setMessageSink(std::function<void(const QString &, const QString &)> sink)
{
    m_messageSink = std::move(sink);
}

void ViewWidget::showMessage(const QString &title, const QString &text)
{
    if (m_messageSink)
        m_messageSink(title, text);
    else
        YMessageBox::showMessage(nullptr, title, text, YMessageBox::Ok);
}

void ViewWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Over empty space itemAt gives null, and mouseMoveEvent then starts no drag.
        m_pressedItem = itemAt(event->pos());
        m_pressPoint = event->pos();
    }
    QTreeWidget::mousePressEvent(event);
}

void ViewWidget::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
    // A drag needs the left button held past the start distance.
    if (!m_pressedItem || !(event->buttons() & Qt::LeftButton) ||
        (event->pos() - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
        return;
    const int id = planViewIdOf(m_pressedItem);
    // Cleared before the drag, so further moves of the same press start no second one. The id was
    // copied out first because the plan may be deleted while the drag runs.
    m_pressedItem = nullptr;
    dragPlanView(id);
}

// For plan 12 the text is "planview-12". The second format has no content, so its presence alone
// marks the drag as a view plan. The drag takes over the mime data, and exec returns when the drag
// has ended.
void ViewWidget::dragPlanView(int planviewId)
{
    auto *data = new QMimeData;
    data->setText(QStringLiteral("planview-%1").arg(planviewId));
    data->setData(QStringLiteral("PlanView-text"), QByteArray());
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
}
