#include "resource/ManageDeviceTable.h"

#include "widgets/CheckBox.h"
#include "widgets/OperatorGroupButton.h"

#include <QHeaderView>

ManageDeviceTable::ManageDeviceTable(QWidget *parent) : QTableWidget(parent)
{
    setColumnCount(9);
    setHorizontalHeaderLabels({tr("Index"), tr("IP"), tr("Name"), tr("Style"), tr("Channel"), tr("Alarm"),
                               tr("Port"), tr("Status"), tr("Operate")});
    verticalHeader()->hide();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

QWidget *ManageDeviceTable::createRowCheckBox(int row)
{
    auto *box = new CheckBox(QString::number(row), this);
    connect(box, &CheckBox::stateChanged, this, &ManageDeviceTable::selectItemListSlot);
    return box;
}

QWidget *ManageDeviceTable::createRowButtons(int deviceId)
{
    auto *buttons = new OperatorGroupButton(deviceId, this);
    connect(buttons, &OperatorGroupButton::deleteClicked, this, &ManageDeviceTable::deleteSelectRow);
    connect(buttons, &OperatorGroupButton::modifyClicked, this, &ManageDeviceTable::modifySelectRow);
    connect(buttons, &OperatorGroupButton::operatordevice, this, &ManageDeviceTable::ivsc);
    return buttons;
}

void ManageDeviceTable::selectItemListSlot(int index, bool checked)
{
    if (index < 1 || index > rowCount())
        return;
    const QTableWidgetItem *first = item(index - 1, 0);
    if (!first)
        return;
    const int deviceId = first->data(Qt::UserRole).toInt();
    if (checked)
        m_selectedIds.append(deviceId);
    else
        m_selectedIds.removeOne(deviceId);
}

// Confirmation, deletion and the configuration dialog belong to the device
// management page, which listens to these.
void ManageDeviceTable::deleteSelectRow(int deviceId)
{
    emit deleteRequested(deviceId);
}

void ManageDeviceTable::modifySelectRow(int deviceId)
{
    emit modify(deviceId);
}

void ManageDeviceTable::ivsc(int deviceid)
{
    emit operateRequested(deviceid);
}
