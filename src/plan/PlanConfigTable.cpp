/*
 * Shows the stored plans as rows and passes the operator's switching, deleting and modifying on to
 * EventPlanManage. loadPlans rebuilds the whole table from the engine at construction, at each
 * show and after deletions, so row numbers and row widgets hold only until the next load. Plan IDs
 * are therefore kept with the rows and used for the engine calls. The header box and the row boxes
 * follow each other through onHeaderState and onRowTicked.
 */
#include "plan/PlanConfigTable.h"

#include "plan/EventPlanManage.h"
#include "widgets/CheckBox.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/SwitchButton.h"
#include "widgets/YHeaderView.h"
#include "widgets/YMessageBox.h"

#include <QScrollBar>

namespace {

const char *const kThinScrollBar =
    "QScrollBar:vertical{width:10px;background:rgba(0,0,0,0%);margin:0px,0px,0px,0px;padding-top:9px;"
    "padding-bottom:9px;}QScrollBar::handle:vertical{width:8px;background:rgba(0,0,0,25%); border-radius:4px;"
    "min-height:20;}QScrollBar::handle:vertical:hover{width:8px;background:rgba(0,0,0,50%); border-radius:4px;"
    "min-height:20;}QScrollBar::add-line:vertical{height:9px;width:8px;border-image:url(:/common/down);"
    "subcontrol-position:bottom;}QScrollBar::sub-line:vertical{height:9px;width:8px;border-image:url(:/common/up);"
    "subcontrol-position:top;}QScrollBar::add-line:vertical:hover{height:9px;width:8px;"
    "border-image:url(:/common/down_hover);subcontrol-position:bottom;}QScrollBar::sub-line:vertical:hover{"
    "height:9px;width:8px;border-image:url(:/common/up_hover);subcontrol-position:top;}QScrollBar::add-page:"
    "vertical,QScrollBar::sub-page:vertical{background:rgba(0,0,0,10%);border-radius:4px;}";

// The order has to match the header labels and the column count of six set in init.
enum Column { NumberColumn, NameColumn, LevelColumn, SwitchColumn, OperateColumn, DescriptionColumn };

} // namespace

PlanConfigTable::PlanConfigTable(QWidget *parent) : QTableWidget(parent)
{
    init();
}

QString PlanConfigTable::levelText(int level)
{
    switch (level) {
    case 0:
        return tr("Alarm");
    case 1:
        return tr("Important");
    case 2:
        return tr("Normal");
    case 3:
        return tr("Notification");
    default:
        return QStringLiteral("NULL");
    }
}

void PlanConfigTable::init()
{
    resize(750, 210);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QFont tableFont(QStringLiteral("微软雅黑"));
    tableFont.setPixelSize(12);
    setFont(tableFont);
    setRowCount(0);
    setColumnCount(6);
    // The labels belong to the table's model, so they survive the change to the checkable header
    // below.
    setHorizontalHeaderLabels(
        {tr("All"), tr("Plan Name"), tr("Event Level"), tr("Off/On"), tr("Operate"), tr("Demo")});
    setAlternatingRowColors(true);
    // Long texts lose their beginning, not their end; the name and description cells carry the
    // full text as a tooltip.
    setTextElideMode(Qt::ElideLeft);
    m_header = new YHeaderView(Qt::Horizontal, this);
    m_header->setSectionCheckable(NumberColumn, true);
    setHorizontalHeader(m_header);
    verticalHeader()->setDefaultSectionSize(40);
    verticalHeader()->setVisible(false);
    m_header->setStretchLastSection(true);
    m_header->setHighlightSections(false);
    // The operator cannot drag the columns; their widths come from resizeEvent.
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setCascadingSectionResizes(true);
    m_header->setDefaultSectionSize(100);
    m_header->setDefaultAlignment(Qt::AlignCenter);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_header->setStyleSheet(QStringLiteral(
        "QHeaderView::section {background-color:white;color: #3a6888;padding-left: 4px;border: 1px solid #6c6c6c;"
        "border-style:hidden; border-bottom-style:solid;border-bottom-width:1px;border-bottom-color:#c7d3df;"
        "border-top-style:hidden;height:35px;}"));
    setStyleSheet(QStringLiteral(
        "QTableView::Item{alternate-background-color:#edf0f7;selection-background-color:#228833;}"
        "border-style:hidden;"));
    verticalScrollBar()->setStyleSheet(QLatin1String(kThinScrollBar));
    // Needs m_header, which an empty table resets. The header signal is connected only afterwards,
    // so this first load cannot run onHeaderState.
    loadPlans();
    connect(m_header, &YHeaderView::signalCheckBoxStateChange, this, &PlanConfigTable::onHeaderState);
}

void PlanConfigTable::loadPlans()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    m_plans.clear();
    engine->GetAllPlans(m_plans);
    // The cell widgets go with the contents, so both pointer lists are emptied before the rows are
    // built anew.
    clearContents();
    m_checkBoxes.clear();
    m_buttons.clear();
    setRowCount(m_plans.size());
    for (int row = 0; row < m_plans.size(); ++row) {
        const EPDATA &plan = m_plans.at(row);
        // The cell shows a widget, but it needs an item too: the alignment loop at the end of the
        // row dereferences the item of every column.
        setItem(row, NumberColumn, new QTableWidgetItem);
        auto *box = new CheckBox(QString::number(row + 1));
        // deleteSelectedPlans reads the ID back under the same key 0.
        box->setData(0, plan.ID);
        // Only the header's choice outlives a reload; single ticks are lost. The box is ticked
        // before it is connected, so onRowTicked does not run while the rows are still incomplete.
        if (m_allTicked)
            box->setCheckState(Qt::Checked);
        m_checkBoxes.append(box);
        setCellWidget(row, NumberColumn, box);
        connect(box, &CheckBox::stateChanged, this, &PlanConfigTable::onRowTicked);

        auto *name = new QTableWidgetItem(plan.name());
        name->setToolTip(plan.name());
        // onSwitch knows only its row and finds the plan through this ID.
        name->setData(Qt::UserRole, plan.ID);
        setItem(row, NameColumn, name);
        setItem(row, LevelColumn, new QTableWidgetItem(levelText(plan.Level)));

        setItem(row, SwitchColumn, new QTableWidgetItem);
        auto *toggle = new SwitchButton;
        // Any Active value other than 1 shows as off. The status is set before the connections, so
        // that loading a plan does not switch it in the engine.
        toggle->setSwitchStatus(plan.Active == 1);
        setCellWidget(row, SwitchColumn, toggle);
        // The captured row stays right because a reload replaces the toggles together with their
        // rows.
        connect(toggle, &SwitchButton::signalturnOff, this, [this, row] { onSwitch(row, false); });
        connect(toggle, &SwitchButton::signalturnOn, this, [this, row] { onSwitch(row, true); });

        auto *buttons = new OperatorGroupButton(plan.ID);
        buttons->hideOperateButton();
        m_buttons.append(buttons);
        setItem(row, OperateColumn, new QTableWidgetItem);
        setCellWidget(row, OperateColumn, buttons);
        connect(buttons, &OperatorGroupButton::deleteClicked, this, &PlanConfigTable::deleteSelectRow);
        connect(buttons, &OperatorGroupButton::modifyClicked, this, &PlanConfigTable::modifySelectRow);

        auto *description = new QTableWidgetItem(plan.description());
        description->setToolTip(plan.description());
        setItem(row, DescriptionColumn, description);
        for (int column = 0; column < columnCount(); ++column)
            item(row, column)->setTextAlignment(Qt::AlignCenter);
    }
    // Without rows there is no box left whose change could correct the header.
    if (rowCount() == 0)
        m_header->setCheckState(Qt::Unchecked, NumberColumn);
}

// Null when the row does not exist or its cell holds no switch, so callers have to test the
// result.
SwitchButton *PlanConfigTable::rowSwitch(int row) const
{
    return qobject_cast<SwitchButton *>(cellWidget(row, SwitchColumn));
}

// A partly ticked header counts as ticked; only Unchecked clears the rows. m_allTicked keeps the
// choice for the rows that later loads create.
void PlanConfigTable::onHeaderState(Qt::CheckState state, int column)
{
    if (column != NumberColumn || m_checkBoxes.isEmpty())
        return;
    const bool tick = state != Qt::Unchecked;
    for (CheckBox *box : qAsConst(m_checkBoxes))
        box->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    m_allTicked = tick;
}

void PlanConfigTable::onRowTicked()
{
    int ticked = 0;
    for (CheckBox *box : qAsConst(m_checkBoxes))
        ticked += box->checkState() == Qt::Checked ? 1 : 0;
    // With three rows, no tick gives Unchecked, two give PartiallyChecked and three give Checked.
    // Zero is tested first because an empty list would otherwise match its own size and come out
    // as Checked.
    const int state = ticked == 0                     ? Qt::Unchecked
                      : ticked == m_checkBoxes.size() ? Qt::Checked
                                                      : Qt::PartiallyChecked;
    m_header->setCheckState(state, NumberColumn);
}

// The toggle has already moved when this runs, so a refusal by the engine has to put it back to
// the opposite of on.
void PlanConfigTable::onSwitch(int row, bool on)
{
    QTableWidgetItem *name = item(row, NameColumn);
    if (!name)
        return;
    if (!EventPlanManage::Instance()->SetPlanActive(name->data(Qt::UserRole).toInt(), on)) {
        if (SwitchButton *toggle = rowSwitch(row))
            toggle->setSwitchStatus(!on);
        YMessageBox::showMessage(this, tr("Information"), tr("The plan could not be switched!"), YMessageBox::Ok);
    }
}

// The name comes from the list of the last load; an ID that is not in it leaves the name empty,
// but the question is still asked.
void PlanConfigTable::deleteSelectRow(int planId)
{
    // Named, so that the operator sees which plan goes.
    QString name;
    for (const EPDATA &plan : qAsConst(m_plans)) {
        if (plan.ID == planId)
            name = plan.name();
    }
    if (YMessageBox::showMessage(this, tr("Information"), tr("OK to delete this item \"%1\"?").arg(name),
                                 YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    // DeletePlan returns 0 for success. The table is reloaded after a failure too, and before the
    // message, so the operator sees what is really stored.
    const bool failed = EventPlanManage::Instance()->DeletePlan(planId) != 0;
    loadPlans();
    if (failed)
        YMessageBox::showMessage(this, tr("Information"), tr("The plan could not be deleted!"), YMessageBox::Ok);
}

void PlanConfigTable::modifySelectRow(int planId)
{
    // The engine loads the plan before the signal goes out, because a page opened in response,
    // such as PlanEvent, reads the current record in its constructor.
    EventPlanManage::Instance()->LoadPlanForModify(planId);
    emit signalModify(planId);
}

void PlanConfigTable::deleteSelectedPlans()
{
    // The IDs are copied out before anything is deleted, since the boxes last only until the next
    // loadPlans.
    QList<int> ticked;
    for (CheckBox *box : qAsConst(m_checkBoxes)) {
        if (box->checkState() == Qt::Checked)
            ticked.append(box->getData(0).toInt());
    }
    if (ticked.isEmpty()) {
        YMessageBox::showMessage(this, tr("Information"), tr("Please select an event plan first!"), YMessageBox::Ok);
        return;
    }
    // Only an explicit Yes deletes; a dismissed box keeps the plans.
    if (YMessageBox::showMessage(this, tr("Information"), tr("Are you sure to delete the selected plan?"),
                                 YMessageBox::Yes | YMessageBox::No)
        != YMessageBox::Yes)
        return;
    // A failure does not stop the rest: if one of three deletions fails, the other two plans are
    // still gone and one message follows after the reload.
    int failures = 0;
    for (int planId : qAsConst(ticked))
        failures += EventPlanManage::Instance()->DeletePlan(planId) != 0 ? 1 : 0;
    loadPlans();
    if (failures > 0)
        YMessageBox::showMessage(this, tr("Information"), tr("Some plans could not be deleted!"), YMessageBox::Ok);
}

void PlanConfigTable::uncheckHeader()
{
    m_header->setCheckState(Qt::Unchecked, NumberColumn);
}

// Plans changed elsewhere while the table was hidden appear through this reload.
void PlanConfigTable::showEvent(QShowEvent *event)
{
    loadPlans();
    QTableWidget::showEvent(event);
}

// The widths are ninths in the ratio 1:1:2:1:2:2. At 750 pixels that is 83 for a single share and
// 166 for a double one, 747 together; the stretched last section takes up the rounding rest.
void PlanConfigTable::resizeEvent(QResizeEvent *event)
{
    const int w = width();
    setColumnWidth(NumberColumn, w / 9);
    setColumnWidth(NameColumn, w / 9);
    setColumnWidth(LevelColumn, 2 * w / 9);
    setColumnWidth(SwitchColumn, w / 9);
    setColumnWidth(OperateColumn, 2 * w / 9);
    setColumnWidth(DescriptionColumn, 2 * w / 9);
    QTableWidget::resizeEvent(event);
}
