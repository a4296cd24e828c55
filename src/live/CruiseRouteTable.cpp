/*
 * Shows a path's steps as table rows and keeps them in line with the database as steps are added
 * and deleted. loadPresetPointBinds reads the steps and setPresetPointBinds rebuilds the rows from
 * them, with the add row last; the row loops that stop at row + 1 < rowCount() rely on that place.
 * The add button opens the owned dialog, which stores the new step itself and signals it back, so
 * the table just inserts the row. Deletion runs the other way: the table deletes the stored step
 * first and then its row.
 */
#include "live/CruiseRouteTable.h"

#include "live/PtzLook.h"
#include "live/PtzMessage.h"
#include "live/PtzTourService.h"
#include "widgets/DeleteButton.h"

#include <QHeaderView>
#include <QPushButton>
#include <QResizeEvent>

#include <limits>

CruiseRouteTable::CruiseRouteTable(QWidget *parent) : QTableWidget(parent)
{
    setAcceptDrops(true);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    resize(120, 80);
    setFont(PtzLook::panelFont());
    horizontalHeader()->setFont(PtzLook::panelFont());
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setShowGrid(false);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(22);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setAutoScroll(false);
    setStyleSheet(QStringLiteral(
        "QTableView::Item{alternate-background-color:#228833;selection-background-color:#228833;}"
        "border-style:hidden;"));
    horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section{background-color:white;color:#3a6888;border:none;"
        "border-bottom:1px solid #c7d3df;height:22px;}"));

    setColumnCount(3);
    setHorizontalHeaderLabels({tr("Index"), tr("Name"), tr("Time(S)")});
    setRowCount(1);
    fillAddRow(0, true);
    m_addDialog.hide();

    connect(&m_addDialog, &AddCruisePointWidget::addPresetPointBind, this,
            &CruiseRouteTable::addPresetPointBindSLlot);
    connect(this, &QTableWidget::cellClicked, this, &CruiseRouteTable::cellClickedSlot);
    connect(this, &QTableWidget::itemPressed, this, &CruiseRouteTable::itemPressedSlot);
}

void CruiseRouteTable::fillStepRow(int row, const PRESETPOINTBIND &step)
{
    auto *key = new QTableWidgetItem;
    // Two zero-padded six-digit fields: step 12 with preset 3 gives "000012000003". The integer
    // roles below spare the other methods from parsing it.
    key->setData(Qt::UserRole, QString::asprintf("%06d%06d", step.presetPointId, step.myPresetPointId));
    key->setData(StepIdRole, step.presetPointId);
    key->setData(PresetNumberRole, step.myPresetPointId);
    auto *name = new QTableWidgetItem(step.name);
    auto *time = new QTableWidgetItem(QString::number(step.myTime));
    for (QTableWidgetItem *item : {key, name, time})
        item->setTextAlignment(Qt::AlignCenter);
    setItem(row, 0, key);
    setItem(row, 1, name);
    setItem(row, 2, time);

    auto *button = new DeleteButton;
    button->setBindData(step.presetPointId);
    button->setLabelText(QString::number(row + 1));
    button->setImage(QStringLiteral(":/resourceManage/delete"));
    // Queued: the button goes with its row.
    connect(button, &DeleteButton::delBindData, this, &CruiseRouteTable::delBindPrepointSlot, Qt::QueuedConnection);
    setCellWidget(row, 0, button);
}

// The add row has a key item like a step row, but with both ids 0, so stepIdOfRow gives 0 for it
// and no stored step is matched. With queued set, add_buttonSlot runs after the click has been
// handled; otherwise, within one thread, it runs during the click.
void CruiseRouteTable::fillAddRow(int row, bool queued)
{
    auto *key = new QTableWidgetItem;
    key->setData(Qt::UserRole, QStringLiteral("000000000000"));
    key->setData(StepIdRole, 0);
    key->setData(PresetNumberRole, 0);
    setItem(row, 0, key);
    auto *button = new DeleteButton;
    button->setDeleteMode(false);
    connect(button, &DeleteButton::addClicked, this, &CruiseRouteTable::add_buttonSlot,
            queued ? Qt::QueuedConnection : Qt::AutoConnection);
    setCellWidget(row, 0, button);
}

void CruiseRouteTable::setChannel(int deviceId, int waynum, int channelId)
{
    m_deviceId = deviceId;
    m_waynum = waynum;
    m_channelId = channelId;
    // The dialog needs the new ids before loadPresetPoints, which reads the presets for them. The
    // step rows stay as they are until they are loaded separately.
    m_addDialog.setChannel(deviceId, waynum, channelId);
    m_addDialog.loadPresetPoints();
}

void CruiseRouteTable::setPresetPoints(const QList<PRESETPOINT> &presetPoints)
{
    m_addDialog.appendPresetPoints(presetPoints);
}

void CruiseRouteTable::setPresetPointBinds(const QList<PRESETPOINTBIND> &steps)
{
    // The chosen step belonged to the old rows, so the choice is dropped with them.
    m_curBindId = 0;
    clearContents();
    // One row more than there are steps: three steps fill rows 0 to 2 and the add row is row 3.
    setRowCount(steps.size() + 1);
    for (int i = 0; i < steps.size(); ++i)
        fillStepRow(i, steps.at(i));
    fillAddRow(steps.size(), false);
}

void CruiseRouteTable::loadPresetPointBinds(const QString &name, int deviceId, int waynum, int channelId)
{
    Q_UNUSED(deviceId)
    Q_UNUSED(waynum)
    QList<PRESETPOINTBIND> steps;
    CRUISEPATH path;
    m_presetDatabase.connectSqlite();
    // When no path has this name on this channel the list stays empty and the table shows just the
    // add row.
    if (m_presetDatabase.getCruisePathByChannel(&path, name, channelId))
        m_presetDatabase.getPresetPointBinds(steps, path.pathId);
    m_presetDatabase.disconnectSqlite();
    setPresetPointBinds(steps);
}

void CruiseRouteTable::modifyPatroTime(int bindId, const QString &name, int time)
{
    Q_UNUSED(name)
    for (int row = 0; row < rowCount(); ++row) {
        // Changes the shown time and not the database. Id 0 is ruled out because rows without a
        // step report 0 too, and the add row has no item in column 2.
        if (bindId != 0 && stepIdOfRow(row) == bindId && item(row, 2))
            item(row, 2)->setText(QString::number(time));
    }
}

void CruiseRouteTable::renumberRows()
{
    // Stops before the add row, whose button carries no number.
    for (int row = 0; row + 1 < rowCount(); ++row) {
        if (auto *button = qobject_cast<DeleteButton *>(cellWidget(row, 0)))
            button->setLabelText(QString::number(row + 1));
    }
}

bool CruiseRouteTable::isCruising(int *path) const
{
    // The number is written whether or not the path tours; callers that need just the answer pass
    // null.
    if (path)
        *path = m_currentPath;
    return PtzTourService::instance()->isTouring(m_channelId, m_currentPath);
}

int CruiseRouteTable::stepIdOfRow(int row) const
{
    const QTableWidgetItem *key = item(row, 0);
    return key ? key->data(StepIdRole).toInt() : 0;
}

void CruiseRouteTable::showCruisingRefusal(const QString &title)
{
    PtzMessage::show(title, tr("The path") + QStringLiteral("%1 ").arg(m_currentPath) + tr("is cruising!"));
}

void CruiseRouteTable::add_buttonSlot()
{
    if (isCruising(nullptr)) {
        showCruisingRefusal(tr("Cruising"));
        return;
    }
    m_addDialog.setWindowModality(Qt::ApplicationModal);
    m_addDialog.show();
    // show() returns at once, so the fresh presets and the path name are in place before the
    // operator can press Save. Reading the presets at each opening picks up changes made since the
    // last one.
    m_addDialog.loadPresetPoints();
    m_addDialog.setPathName(m_pathName);
}

void CruiseRouteTable::addPresetPointBindSLlot(PRESETPOINTBIND bind)
{
    const int count = rowCount();
    // The add row gives way to the step and is made again below it. With three steps count is 4:
    // row 3 goes, the table grows from 3 to 5 rows, the step takes row 3 and the new add row takes
    // row 4.
    removeCellWidget(count - 1, 0);
    removeRow(count - 1);
    setRowCount(count + 1);
    fillStepRow(count - 1, bind);
    fillAddRow(count, false);
    if (auto *button = qobject_cast<DeleteButton *>(cellWidget(count, 0)))
        button->setFixedWidth(20);
}

void CruiseRouteTable::itemPressedSlot(QTableWidgetItem *pressed)
{
    if (!pressed)
        return;
    const int row = pressed->row();
    if (row >= 0 && item(row, 0))
        m_curBindId = stepIdOfRow(row);
}

void CruiseRouteTable::cellClickedSlot(int row, int column)
{
    Q_UNUSED(column)
    const QTableWidgetItem *key = item(row, 0);
    if (!key)
        return;
    // Step id times a million plus the preset number; 0 when that does not fit an int.
    const qint64 combined = qint64(key->data(StepIdRole).toInt()) * 1000000 + key->data(PresetNumberRole).toInt();
    // Step 12 with preset 3 gives 12000003. The sum is made in 64 bits so that it can be compared
    // with the int limit of 2147483647 before it is narrowed; step 2148 already exceeds it and
    // sends 0.
    emit presetPointBind(combined <= std::numeric_limits<int>::max() ? int(combined) : 0);
}

void CruiseRouteTable::delBindPrepointSlot(int bindId)
{
    if (isCruising(nullptr)) {
        showCruisingRefusal(tr("Notice"));
        return;
    }
    for (int row = 0; row + 1 < rowCount(); ++row) {
        if (stepIdOfRow(row) != bindId)
            continue;
        // The database comes first: if it refuses, the row stays and the table still shows what is
        // stored.
        m_presetDatabase.connectSqlite();
        const bool deleted = m_presetDatabase.deletePresetPointBindById(bindId);
        m_presetDatabase.disconnectSqlite();
        if (!deleted) {
            PtzMessage::show(tr("Notice"), tr("The preset point could not be deleted!"));
            return;
        }
        removeRow(row);
        break;
    }
    if (rowCount() <= 1)
        m_curBindId = 0;
    renumberRows();
}

void CruiseRouteTable::delPrepointSlot(int presetPointId)
{
    m_addDialog.removePresetPoint(presetPointId);
    m_curBindId = 0;
    // Several steps may use the same preset. After a removal the next row slides into the same
    // index, so row moves on only when nothing was removed; otherwise the second of two adjacent
    // matches would be skipped.
    for (int row = 0; row + 1 < rowCount();) {
        const QTableWidgetItem *key = item(row, 0);
        if (key && key->data(PresetNumberRole).toInt() == presetPointId)
            removeRow(row);
        else
            ++row;
    }
    renumberRows();
}

void CruiseRouteTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    // The division drops the remainder: 200 pixels give three columns of 66, and the stretched
    // last section takes up the 2 left over.
    for (int column = 0; column < 3; ++column)
        setColumnWidth(column, width() / 3);
}
