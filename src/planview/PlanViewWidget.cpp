/*
 * Shows the view plans as tiles and keeps them in step with the plan list in CCommon. m_tiles
 * holds the plans in list order with new ones appended; shownTiles turns that order round and
 * relayout refills the flow from it, so a change to m_tiles needs a relayout after it. A new plan
 * is read from the list once its signal arrives. A deletion goes through the store first and
 * reaches the tiles, the list and the listeners only if that succeeds.
 */
#include "planview/PlanViewWidget.h"

#include "core/CCommon.h"
#include "db/PlanViewDatabase.h"
#include "planview/PlanViewIcon.h"
#include "planview/PlanViewLogging.h"
#include "planview/PlanViewRules.h"
#include "widgets/FlowLayout.h"
#include "widgets/YMessageBox.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const char kScrollSheet[] = "QScrollBar{ background:transparent; width: 15px; }"
                            "QScrollBar::handle{ background:#cbcbcb; border:2px solid transparent; border-radius:2px; }"
                            "QScrollBar::handle:hover{ background:#cbcbcb; }";

} // namespace

PlanViewWidget::PlanViewWidget(QWidget *parent) : QWidget(parent)
{
    resize(1024, 500);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    layout->addWidget(m_scroll);

    m_flow = new QWidget;
    m_flow->setObjectName(QStringLiteral("widget"));
    m_flow->setMinimumHeight(600);
    m_flow->setStyleSheet(QStringLiteral("QWidget#widget{color:red;background:url();font-size:13px}"));
    m_flowLayout = new FlowLayout(m_flow, -1, 10, 10);
    m_flowLayout->setContentsMargins(25, 10, 10, 10);
    // The scroll area takes ownership of the flow but doesn't resize it, as widgetResizable is off
    // by default; resizeFlow sets its size.
    m_scroll->setWidget(m_flow);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->verticalScrollBar()->setStyleSheet(QLatin1String(kScrollSheet));

    // Kept out of m_tiles and not made by makeTile, so tileOf never finds it and it has no delete
    // or modify connection.
    m_newTile = new PlanViewIcon(m_flow, 0, tr("View name"));
    m_newTile->setFixedSize(180, 185);
    m_newTile->setWndNum(-1);
    connect(m_newTile, &PlanViewIcon::clicked, this, &PlanViewWidget::clickedSlot);
    connect(CCommon::Instance(), &CCommon::addNewViewSuccess, this, &PlanViewWidget::addPlanViewSuccessSlot);
    // Forwarding signal to signal means one emit in delPlanViewSlot reaches the page's listeners
    // and those of CCommon.
    connect(this, &PlanViewWidget::delPlanViewSignal, CCommon::Instance(), &CCommon::delPlanViewSignal);
    // Comes last because relayout uses the flow layout and the new tile.
    loadTiles();
}

// Stored as well as handed out, so that tiles made later get it from makeTile.
void PlanViewWidget::setQuestion(std::function<int(const QString &, const QString &)> ask)
{
    m_ask = std::move(ask);
    for (PlanViewIcon *tile : qAsConst(m_tiles))
        tile->setQuestion(m_ask);
}

// Only builds and connects the tile; the caller adds it to m_tiles and calls relayout.
PlanViewIcon *PlanViewWidget::makeTile(int planviewId, const QString &name, int wndNum)
{
    auto *tile = new PlanViewIcon(m_flow, planviewId, name);
    tile->setWndNum(wndNum);
    tile->setFixedSize(180, 190);
    if (m_ask)
        tile->setQuestion(m_ask);
    connect(tile, &PlanViewIcon::delPlanView, this, &PlanViewWidget::delPlanViewSlot);
    connect(tile, &PlanViewIcon::modifyPlanView, this, &PlanViewWidget::modifyPlanViewSlot);
    return tile;
}

void PlanViewWidget::loadTiles()
{
    QList<PLANVIEW *> plans;
    CCommon::Instance()->getPlanViewList(plans);
    for (const PLANVIEW *plan : qAsConst(plans)) {
        PlanViewIcon *tile = makeTile(plan->planviewId, plan->name, plan->wndNum);
        // A switch_ of 0 passes true; other values pass false.
        tile->setEnabledState(plan->switch_ == 0);
        m_tiles.append(tile);
    }
    // The list hands out copies that are the caller's.
    qDeleteAll(plans);
    relayout();
}

// Plans 1, 2, 3 come out as 3, 2, 1, then the new tile.
QList<PlanViewIcon *> PlanViewWidget::shownTiles() const
{
    QList<PlanViewIcon *> shown;
    for (int i = m_tiles.size() - 1; i >= 0; --i)
        shown.append(m_tiles.at(i));
    shown.append(m_newTile);
    return shown;
}

void PlanViewWidget::relayout()
{
    // Deletes only the layout items; the tiles are children of m_flow and live on to be added
    // again.
    while (QLayoutItem *item = m_flowLayout->takeAt(0))
        delete item;
    for (PlanViewIcon *tile : shownTiles()) {
        m_flowLayout->addWidget(tile);
        // A child created after its parent became visible stays hidden until it is shown.
        tile->show();
    }
    resizeFlow();
}

PlanViewIcon *PlanViewWidget::tileOf(int planviewId) const
{
    for (PlanViewIcon *tile : m_tiles) {
        if (tile->planViewId() == planviewId)
            return tile;
    }
    return nullptr;
}

void PlanViewWidget::addPlanViewSuccessSlot(int planviewId)
{
    PLANVIEW plan;
    CCommon::Instance()->getPlanView(&planviewId, &plan);
    // An id that doesn't match means the list has no such plan; a plan that already has a tile
    // doesn't get a second one.
    if (plan.planviewId != planviewId || tileOf(planviewId))
        return;
    m_tiles.append(makeTile(planviewId, plan.name, plan.wndNum));
    relayout();
}

void PlanViewWidget::delPlanViewSlot(int planviewId)
{
    PlanViewDatabase store;
    store.connectSqlite();
    const bool deleted = store.deletePlanViewWithBinds(planviewId);
    store.disconnectSqlite();
    if (!deleted) {
        // The store keeps the plan, so the page and the client keep it too.
        qCWarning(lcPlanView) << "view plan" << planviewId << "could not be deleted";
        YMessageBox::showMessage(this, tr("Information"), tr("The view plan could not be deleted!"), YMessageBox::Ok);
        return;
    }
    // Runs backwards because takeAt shifts the entries behind it. The tile's own signal leads
    // here, so it must outlive this call: deleteLater waits for the event loop.
    for (int i = m_tiles.size() - 1; i >= 0; --i) {
        if (m_tiles.at(i)->planViewId() == planviewId)
            m_tiles.takeAt(i)->deleteLater();
    }
    // Takes the dying tile out of the flow at once, before its deferred deletion.
    relayout();
    CCommon::Instance()->removePlanView(&planviewId);
    // Emitted after the removal, so listeners that read the list no longer find the plan.
    emit delPlanViewSignal(planviewId);
}

// Updates the tile in place; its position doesn't change, so no relayout is needed.
void PlanViewWidget::refreshTile(int planviewId)
{
    PlanViewIcon *tile = tileOf(planviewId);
    if (!tile)
        return;
    PLANVIEW plan;
    CCommon::Instance()->getPlanView(&planviewId, &plan);
    // A plan the list no longer has leaves its tile as it was.
    if (plan.planviewId != planviewId)
        return;
    tile->setWndNum(plan.wndNum);
    tile->setName(plan.name);
    tile->update();
}

// The count passed leaves out the new tile. The minimum height of 600 set in the constructor still
// holds if the result is smaller.
void PlanViewWidget::resizeFlow()
{
    m_flow->resize(width(), PlanViewRules::flowHeight(width(), m_tiles.size()));
}

void PlanViewWidget::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void PlanViewWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The height depends on the width, so it is worked out again here. The constructor's resize of
    // the still hidden page sends no event until it is shown, when m_flow exists.
    resizeFlow();
}
