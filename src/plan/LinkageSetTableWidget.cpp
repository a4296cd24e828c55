/*
 * Holds one table row per linked channel and turns the rows into link records and back. Rows come
 * either from the channel tree through SetChannelList or from a stored plan through loadLinks;
 * both clear the table and fill it with addRow. The ids kept in the first cell's data roles tie a
 * row to its channel, and saveLinks reads them back. Record choices outlive a rebuild in
 * m_recordChoices until deleteRow drops them.
 */
#include "plan/LinkageSetTableWidget.h"

#include "core/CCommon.h"
#include "plan/EventPlanManage.h"
#include "plan/LinkageSetTable.h"
#include "plan/PlanTreeChecks.h"
#include "widgets/OperatorGroupButton.h"
#include "widgets/YMessageBox.h"

#include "widgets/RowFocus.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// 256 is Qt::UserRole, the first role free for application data, so these three do not clash with
// Qt's own roles.
constexpr int kChannelIdRole = 256;
constexpr int kDeviceRole = 257;
constexpr int kWaynumRole = 258;

} // namespace

LinkageSetTableWidget::LinkageSetTableWidget(QWidget *parent) : QWidget(parent), m_table(new LinkageSetTable(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    RowFocus::keep(m_table);
}

// record sets the starting state of the record box. stored changes only the look: rows from a
// saved plan are centred, rows from the tree are left-aligned with a size hint.
void LinkageSetTableWidget::addRow(const CHANNEL &channel, bool record, bool stored)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto *name = new QTableWidgetItem(channel.name);
    name->setToolTip(channel.name);
    name->setData(kChannelIdRole, channel.channelId);
    name->setData(kDeviceRole, channel.myDevice);
    name->setData(kWaynumRole, channel.waynum);
    name->setTextAlignment(Qt::AlignCenter);
    m_table->setItem(row, 0, name);
    const Qt::Alignment checkAlignment = stored ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
    auto *live = new QTableWidgetItem(tr("Enable Live"));
    live->setCheckState(Qt::Checked);
    // Without ItemIsEnabled and ItemIsUserCheckable the user cannot clear this tick, so the rows
    // saveLinks reads carry PlanLinkLive.
    live->setFlags(Qt::ItemIsSelectable);
    live->setTextAlignment(checkAlignment);
    m_table->setItem(row, 1, live);
    auto *recording = new QTableWidgetItem;
    if (!stored)
        recording->setSizeHint(QSize(60, 30));
    m_table->setItem(row, 2, recording);
    auto *recordCell = new QWidget;
    auto *recordLayout = new QHBoxLayout(recordCell);
    recordLayout->setContentsMargins(4, 0, 4, 0);
    auto *recordBox = new QCheckBox(tr("Enable Record"), recordCell);
    recordBox->setChecked(record);
    recordLayout->addWidget(recordBox, 0, checkAlignment);
    m_table->setCellWidget(row, 2, recordCell);
    auto *buttons = new OperatorGroupButton(channel.channelId);
    buttons->removeModifyButton();
    buttons->hideOperateButton();
    m_table->setCellWidget(row, 3, buttons);
    connect(buttons, &OperatorGroupButton::deleteClicked, this, &LinkageSetTableWidget::deleteRow);
}

void LinkageSetTableWidget::SetChannelList(QList<QString> lis)
{
    QList<QString> keys = PlanTreeChecks::channelKeys(lis);
    if (keys.size() > kMaxLinks) {
        YMessageBox::showMessage(this, tr("Information"), tr("More than 16!"), YMessageBox::Ok);
        // takeLast shortens the list before each signal, so the loop ends whatever the receiver
        // does. With 18 keys the last two are given up and the first 16 stay.
        while (keys.size() > kMaxLinks)
            emit signalDelete(PlanTreeChecks::channelIdOfKey(keys.takeLast()));
    }
    // The boxes go away with the rows, so their state is saved first. This also picks up the
    // choices that loadLinks put in the rows.
    for (int row = 0; row < m_table->rowCount(); ++row)
        m_recordChoices[m_table->item(row, 0)->data(kChannelIdRole).toInt()] = recordBox(row)->isChecked();
    m_table->clearContents();
    m_table->setRowCount(0);
    for (const QString &key : qAsConst(keys)) {
        CHANNEL channel;
        if (!CCommon::Instance()->getChannel(&channel, PlanTreeChecks::channelIdOfKey(key)))
            continue;
        addRow(channel, m_recordChoices.value(channel.channelId, false), false);
    }
}

// The signal goes out first. If the tree answers by calling SetChannelList at once, that call
// stores this row's choice again and rebuilds the rows, so both the removal of the choice and the
// search for the row have to come after it.
void LinkageSetTableWidget::deleteRow(int channelId)
{
    emit signalDelete(channelId);
    m_recordChoices.remove(channelId);
    for (int row = 0; row < m_table->rowCount(); ++row) {
        if (m_table->item(row, 0)->data(kChannelIdRole).toInt() == channelId) {
            // Later: the Delete that was pressed is one of them.
            for (int column : {2, 3}) {
                if (QWidget *cell = m_table->cellWidget(row, column)) {
                    m_table->removeCellWidget(row, column);
                    cell->deleteLater();
                }
            }
            m_table->removeRow(row);
            return;
        }
    }
}

void LinkageSetTableWidget::loadLinks(const QList<linkchannel> &links)
{
    m_table->clearContents();
    m_table->setRowCount(0);
    for (const linkchannel &link : links) {
        CHANNEL channel;
        // A link whose channel is not found gets no row, and so is absent from the next saveLinks.
        if (CCommon::Instance()->getChannel(&channel, link.ChannelId))
            addRow(channel, (link.Link & PlanLinkRecord) != 0, true);
    }
}

QList<linkchannel> LinkageSetTableWidget::saveLinks()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    QList<linkchannel> links;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *name = m_table->item(row, 0);
        linkchannel link;
        link.ID = -1;
        link.parentSN = engine->GetCurrentPlanId();
        link.ChannelId = name->data(kChannelIdRole).toInt();
        link.DeviceId = name->data(kDeviceRole).toInt();
        link.Num = name->data(kWaynumRole).toInt();
        link.Link = (m_table->item(row, 1)->checkState() == Qt::Checked ? PlanLinkLive : 0)
                    | (recordBox(row)->isChecked() ? PlanLinkRecord : 0);
        links.append(link);
    }
    EventPlanManage::SetCurrentLinks(links);
    return links;
}

QCheckBox *LinkageSetTableWidget::recordBox(int row) const
{
    QWidget *cell = m_table->cellWidget(row, 2);
    // The box sits inside a wrapper widget, hence the search among its children; a row without a
    // cell widget gives null.
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

QList<int> LinkageSetTableWidget::rowChannels() const
{
    QList<int> ids;
    for (int row = 0; row < m_table->rowCount(); ++row)
        ids.append(m_table->item(row, 0)->data(kChannelIdRole).toInt());
    return ids;
}
