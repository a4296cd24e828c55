/*
 * Shows the source channels chosen for an alarm plan, one table row per channel with a delete
 * button. The name item of each row carries the channel's identifiers, and SaveChannelList reads
 * them back from there into the wizard's edit buffer. An event type other than 0 must be set
 * before channels can be listed or saved. Channels that are refused or deleted are reported
 * through signalDelete, so that the selection elsewhere can follow.
 */
#include "plan/HaveChosenPointTable.h"

#include "core/CCommon.h"
#include "plan/EventPlanManage.h"
#include "plan/PlanTreeChecks.h"
#include "plan/PointTable.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/YMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Item roles from Qt::UserRole, which is 256, upwards are free for application data. The three
// values sit on the item in column 1.
constexpr int kChannelIdRole = 256;
constexpr int kDeviceRole = 257;
constexpr int kWaynumRole = 258;

// The new item has no owner until setItem hands it to the table.
QTableWidgetItem *centred(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace

HaveChosenPointTable::HaveChosenPointTable(QWidget *parent) : QWidget(parent), m_table(new PointTable(this))
{
    auto *caption = new QLabel(tr("Selected"), this);
    caption->setFixedSize(60, 20);
    auto *captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->addWidget(caption);
    captionRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addLayout(captionRow);
    layout->addWidget(m_table);
    if (EventPlanManage::Instance()->GetEditMode() == EventPlanManage::EditModify) {
        // The type has to be set before the channels, because SetChannelList refuses to fill the
        // table while m_type is 0.
        InitEventType(EventPlanManage::GetCurrentAlarmType());
        QList<EPCHANNEL> channels;
        EventPlanManage::GetCurrentChannels(channels);
        SetChannelList(channels);
    }
}

void HaveChosenPointTable::SetEventType(int type, const QString &text)
{
    const bool changed = type != m_type;
    // Stored before the signal below, so a slot that calls back already finds the new type.
    m_type = type;
    m_typeText = text;
    // Channels are checked against one type, so a change of type empties the table and asks for
    // the selection to be dropped. The same type again keeps the rows.
    if (changed) {
        m_table->clearContents();
        m_table->setRowCount(0);
        emit signalCancelAllSelect();
    }
}

// Unlike SetEventType it keeps the rows and emits nothing; it rewrites the type column, where
// setItem deletes the item it replaces.
void HaveChosenPointTable::InitEventType(int type)
{
    m_type = type;
    m_typeText = EventPlanManage::Instance()->GetAlarmTypeName(type);
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_table->setItem(row, 2, centred(m_typeText));
}

void HaveChosenPointTable::addRow(const CHANNEL &channel)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, 0, centred(QString::number(row + 1)));
    QTableWidgetItem *name = centred(channel.name);
    name->setToolTip(channel.name);
    name->setData(kChannelIdRole, channel.channelId);
    name->setData(kDeviceRole, channel.myDevice);
    name->setData(kWaynumRole, channel.waynum);
    m_table->setItem(row, 1, name);
    m_table->setItem(row, 2, centred(m_typeText));
    // The button group gets the channel identifier, not the row, so a click still finds its
    // channel after rows above it have gone.
    auto *buttons = new OperatorGroupButton(channel.channelId);
    buttons->removeModifyButton();
    m_table->setCellWidget(row, 3, buttons);
    connect(buttons, &OperatorGroupButton::deleteClicked, this, &HaveChosenPointTable::onDeleteClicked);
}

void HaveChosenPointTable::SetChannelList(QList<QString> list)
{
    QList<QString> keys = PlanTreeChecks::channelKeys(list);
    if (keys.size() > kMaxChannels) {
        YMessageBox::showMessage(this, tr("Information"), tr("More than 12!"), YMessageBox::Ok);
        // The surplus is cut from the end and each cut channel is reported. With a limit of 12, a
        // list of 14 loses its last two.
        while (keys.size() > kMaxChannels)
            emit signalDelete(PlanTreeChecks::channelIdOfKey(keys.takeLast()));
    }
    if (m_type == 0) {
        YMessageBox::showMessage(this, tr("warning"), tr("Please select an event type!"), YMessageBox::Ok);
        return;
    }
    m_table->clearContents();
    m_table->setRowCount(0);
    EventPlanManage *engine = EventPlanManage::Instance();
    // In modify mode the plan's own channels are still in the engine's lists and would be refused
    // as taken, so the check is left out.
    const bool modifying = engine->GetEditMode() == EventPlanManage::EditModify;
    // Collected first, so that one message covers the refused channels before each is reported.
    QList<int> taken;
    for (const QString &key : qAsConst(keys)) {
        CHANNEL channel;
        if (!CCommon::Instance()->getChannel(&channel, PlanTreeChecks::channelIdOfKey(key)))
            continue;
        if (!modifying && engine->IsChannelInPlans(channel.channelId, m_type)) {
            taken.append(channel.channelId);
            continue;
        }
        addRow(channel);
    }
    if (!taken.isEmpty()) {
        YMessageBox::showMessage(this, tr("Information"), tr("Channel already exists!"), YMessageBox::Ok);
        for (int channelId : qAsConst(taken))
            emit signalDelete(channelId);
    }
}

// Fills the table from stored rows, without the limit or the check for taken channels. Just
// ChannelId is used; the other details come from CCommon, and a channel it does not find gets no
// row.
void HaveChosenPointTable::SetChannelList(QList<EventPlanChannelData> list)
{
    if (m_type == 0) {
        YMessageBox::showMessage(this, tr("warning"), tr("Please select an event type!"), YMessageBox::Ok);
        return;
    }
    m_table->clearContents();
    m_table->setRowCount(0);
    for (const EPCHANNEL &stored : qAsConst(list)) {
        CHANNEL channel;
        if (CCommon::Instance()->getChannel(&channel, stored.ChannelId))
            addRow(channel);
    }
}

void HaveChosenPointTable::onDeleteClicked(int channelId)
{
    emit signalDelete(channelId);
    // Does nothing if a slot of the signal has already removed the row.
    RemoveChannelRow(channelId);
}

void HaveChosenPointTable::RemoveChannelRow(int channelId)
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->item(row, 1)->data(kChannelIdRole).toInt() == channelId) {
            if (QWidget *buttons = m_table->cellWidget(row, 3)) {
                m_table->removeCellWidget(row, 3);
                // The call can come from a click on this very widget, so it must outlive the
                // running signal.
                buttons->deleteLater();
            }
            m_table->removeRow(row);
            // Leaves at once, since the rows below have moved up by one.
            return;
        }
    }
}

QList<int> HaveChosenPointTable::rowChannels() const
{
    QList<int> ids;
    for (int row = 0; row < m_table->rowCount(); ++row)
        ids.append(m_table->item(row, 1)->data(kChannelIdRole).toInt());
    return ids;
}

int HaveChosenPointTable::SaveChannelList()
{
    if (m_type == 0) {
        YMessageBox::showMessage(this, tr("Information"), tr("Please set an event type first!"), YMessageBox::Ok);
        return -1;
    }
    if (m_table->rowCount() == 0) {
        YMessageBox::showMessage(this, tr("Information"), tr("Please select some channel!"), YMessageBox::Ok);
        return -1;
    }
    EventPlanManage *engine = EventPlanManage::Instance();
    QList<EPCHANNEL> channels;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *name = m_table->item(row, 1);
        EPCHANNEL channel;
        // The first call draws the identifier of a new plan, and later rows get the same one. The
        // row's own ID is drawn by the engine when the plan is saved.
        channel.parentSN = engine->GetCurrentPlanId();
        channel.ChannelId = name->data(kChannelIdRole).toInt();
        channel.DeviceId = name->data(kDeviceRole).toInt();
        channel.Num = name->data(kWaynumRole).toInt();
        channel.AlarmType = m_type;
        channels.append(channel);
    }
    // Replaces the channels in the buffer; the file is not written until the engine saves the
    // plan.
    EventPlanManage::SetCurrentChannels(channels);
    EventPlanManage::SetCurrentAlarmType(m_type);
    return 0;
}
