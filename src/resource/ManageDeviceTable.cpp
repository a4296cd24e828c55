#include "resource/ManageDeviceTable.h"

#include "core/CCommon.h"
#include "core/DEVICENOTICE.h"
#include "core/GlobalDataCenter.h"
#include "resource/DeviceStatusTexts.h"
#include "widgets/CheckBox.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/YHeaderView.h"

#include <QHeaderView>
#include <QResizeEvent>

namespace {

const int kOfflineAlarm = 233;

class NoticeHold
{
public:
    explicit NoticeHold(DEVICENOTICE *notice) : m_notice(notice) { m_notice->AddRef(); }
    ~NoticeHold() { m_notice->Release(); }
    NoticeHold(const NoticeHold &) = delete;
    NoticeHold &operator=(const NoticeHold &) = delete;

private:
    DEVICENOTICE *m_notice;
};

} // namespace

ManageDeviceTable::ManageDeviceTable(QWidget *parent) : QTableWidget(parent)
{
    m_header = new YHeaderView(Qt::Horizontal, this);
    m_header->setSectionCheckable(0, true);
    setHorizontalHeader(m_header);
    setColumnCount(9);
    setHorizontalHeaderLabels({tr("Index"), tr("IP"), tr("Name"), tr("Style"), tr("Channel"), tr("Alarm"),
                               tr("Port"), tr("Status"), tr("Operate")});
    verticalHeader()->hide();
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    setAlternatingRowColors(true);
    setTextElideMode(Qt::ElideNone);
    m_header->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setDefaultSectionSize(70);
    m_header->setStretchLastSection(true);
    m_header->setHighlightSections(false);
    m_header->setCascadingSectionResizes(true);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setStyleSheet(QStringLiteral("QTableView::Item{ alternate-background-color:#eeeff1;selection-background-color:#228833; }"
                                 "QHeaderView::section{background-color:white;color:#3a6888;border:none;"
                                 "border-bottom:1px solid #c7d3df;height:35px;}"));
    setSortingEnabled(false);

    m_refillTimer.setSingleShot(true);
    m_refillTimer.setInterval(0);
    connect(&m_refillTimer, &QTimer::timeout, this, &ManageDeviceTable::refill);

    CCommon *bridge = CCommon::Instance();
    connect(bridge, &CCommon::signalDeviceNotice, this, &ManageDeviceTable::receiceDeviceSlot);
    connect(bridge, &CCommon::signalAddDevice, this, &ManageDeviceTable::addDeviceSlot, Qt::QueuedConnection);
    connect(this, &ManageDeviceTable::deviceTableChanged, bridge, &CCommon::deviceTableChanged, Qt::QueuedConnection);
    connect(bridge, &CCommon::deviceTableChanged, this, &ManageDeviceTable::deviceTableChangedSlot);
    connect(m_header, &YHeaderView::signalCheckBoxStateChange, this, &ManageDeviceTable::selectAllItemSlot);
}

QWidget *ManageDeviceTable::createRowCheckBox(int row)
{
    auto *box = new CheckBox(QString::number(row), this);
    connect(box, &CheckBox::stateChanged, this, &ManageDeviceTable::selectItemListSlot);
    return box;
}

QWidget *ManageDeviceTable::createRowButtons(int deviceId)
{
    if (m_netProfile < 0)
        GlobalDataCenter::instance()->getNetProfile(m_netProfile);
    auto *buttons = new OperatorGroupButton(deviceId, m_netProfile, this);
    connect(buttons, &OperatorGroupButton::deleteClicked, this, &ManageDeviceTable::deleteSelectRow);
    connect(buttons, &OperatorGroupButton::modifyClicked, this, &ManageDeviceTable::modifySelectRow);
    connect(buttons, &OperatorGroupButton::operatordevice, this, &ManageDeviceTable::ivsc);
    return buttons;
}

void ManageDeviceTable::refill()
{
    m_refillTimer.stop();
    m_selectedIds.clear();
    m_header->setCheckState(Qt::Unchecked, 0);
    m_netProfile = -1;
    CCommon::Instance()->fillDeviceTable(this);
}

void ManageDeviceTable::scheduleRefill()
{
    m_refillTimer.start();
}

void ManageDeviceTable::deviceTableChangedSlot()
{
    scheduleRefill();
}

void ManageDeviceTable::renumberRows()
{
    for (int row = 0; row < rowCount(); ++row) {
        if (!item(row, 0))
            continue;
        if (auto *box = qobject_cast<CheckBox *>(cellWidget(row, 0)))
            box->setText(QString::number(row + 1));
    }
}

int ManageDeviceTable::rowOfDevice(int deviceId) const
{
    for (int row = 0; row < rowCount(); ++row) {
        const QTableWidgetItem *first = item(row, 0);
        if (first && first->data(Qt::UserRole).toInt() == deviceId)
            return row;
    }
    return -1;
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
    updateHeaderState();
}

void ManageDeviceTable::updateHeaderState()
{
    const int count = m_selectedIds.size();
    if (count == 0)
        m_header->setCheckState(Qt::Unchecked, 0);
    else if (count < rowCount())
        m_header->setCheckState(Qt::PartiallyChecked, 0);
    else if (count == rowCount())
        m_header->setCheckState(Qt::Checked, 0);
}

void ManageDeviceTable::selectAllItemSlot(Qt::CheckState state, int section)
{
    Q_UNUSED(section);
    if (state == Qt::PartiallyChecked)
        return;
    m_selectedIds.clear();
    for (int row = 0; row < rowCount(); ++row) {
        if (state == Qt::Checked && item(row, 0))
            m_selectedIds.append(item(row, 0)->data(Qt::UserRole).toInt());
        if (auto *box = qobject_cast<CheckBox *>(cellWidget(row, 0)))
            box->setCheckState(state);
    }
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

void ManageDeviceTable::setStatus(int row, const QString &text, bool withTip)
{
    QTableWidgetItem *cell = item(row, 7);
    if (!cell) {
        cell = new QTableWidgetItem;
        cell->setTextAlignment(Qt::AlignCenter);
        setItem(row, 7, cell);
    }
    cell->setText(text);
    cell->setToolTip(withTip ? text : QString());
}

// Every table follows the notices of the devices it lists, whichever page the
// left bar chose last.
void ManageDeviceTable::receiceDeviceSlot(void *p)
{
    if (!p)
        return;
    auto *notice = static_cast<DEVICENOTICE *>(p);
    NoticeHold hold(notice);
    const bool login = notice->type == 401;
    const bool offline = notice->type == 801 && notice->subType == kOfflineAlarm;
    if (!login && !offline)
        return;
    const int deviceId = notice->deviceId.toInt();
    const int row = rowOfDevice(deviceId);
    if (row < 0)
        return;
    if (offline) {
        setStatus(row, deviceStatusText(StatusWriter::LoginReply, 0, 0), true);
        return;
    }
    if (notice->result != 1) {
        setStatus(row, deviceStatusText(StatusWriter::LoginReply, 0, notice->result), true);
        return;
    }
    DEVICE device;
    if (!CCommon::Instance()->getDevice(&device, deviceId))
        return;
    const bool completed = device.vedioInNum != 0 || device.alarmInNum != 0;
    const int inputs = completed ? device.vedioInNum : notice->channel;
    const int alarms = completed ? device.alarmInNum : notice->value2;
    if (QTableWidgetItem *cell = item(row, 4))
        cell->setText(QString::number(inputs));
    if (QTableWidgetItem *cell = item(row, 5))
        cell->setText(QString::number(alarms));
    setStatus(row, deviceStatusText(StatusWriter::LoginReply, 1, 1), true);
}

void ManageDeviceTable::addDeviceSlot(DEVICE device)
{
    if (device.style.toInt() != m_deviceType || rowOfDevice(device.deviceId) >= 0)
        return;
    appendRow(device);
}

void ManageDeviceTable::appendRow(const DEVICE &device)
{
    const int row = rowCount();
    setRowCount(row + 1);
    auto *first = new QTableWidgetItem;
    first->setData(Qt::UserRole, device.deviceId);
    setItem(row, 0, first);
    auto textItem = [&](int column, const QString &text, bool tip) {
        auto *cell = new QTableWidgetItem(text);
        if (tip)
            cell->setToolTip(text);
        setItem(row, column, cell);
    };
    textItem(1, device.ip, true);
    textItem(2, device.name, true);
    textItem(3, device.style.toInt() == 1 ? tr("encoder") : tr("decoder"), false);
    textItem(4, QString::number(device.vedioInNum), false);
    textItem(5, QString::number(device.alarmInNum), false);
    textItem(6, QString::number(device.port), false);
    CCommon *bridge = CCommon::Instance();
    int state = 0;
    bridge->getDeviceState(QString::number(device.deviceId), &state);
    const QString status =
        deviceStatusText(StatusWriter::AddedRow, state, bridge->getDeviceStatus(device.deviceId));
    textItem(7, status, state != 1);
    setItem(row, 8, new QTableWidgetItem);
    for (int column = 0; column < columnCount(); ++column) {
        if (QTableWidgetItem *cell = item(row, column))
            cell->setTextAlignment(Qt::AlignCenter);
    }
    setCellWidget(row, 0, createRowCheckBox(row + 1));
    setCellWidget(row, 8, createRowButtons(device.deviceId));
    updateHeaderState();
}

void ManageDeviceTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    const int d = width() - 1;
    setColumnWidth(0, 90);
    for (int column : {1, 2, 3, 5, 7})
        setColumnWidth(column, (2 * d - 178) / 16);
    for (int column : {4, 6})
        setColumnWidth(column, (d - 89) / 16);
    setColumnWidth(8, (4 * d - 356) / 16);
}
