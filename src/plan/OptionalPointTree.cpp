/*
 * Shows the checkable channel tree and forwards its selection as signalSelectChannels. When a plan
 * is being modified, the constructor ticks the channels found in EventPlanManage's edit buffer;
 * the two slots take ticks away again, one channel or all of them.
 */
#include "plan/OptionalPointTree.h"

#include "plan/EventPlanManage.h"
#include "plan/PlanTreeChecks.h"
#include "widgets/GroupPosTree.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

OptionalPointTree::OptionalPointTree(QWidget *parent) : QWidget(parent), m_tree(new GroupPosTree(this))
{
    auto *caption = new QLabel(tr("Optional"), this);
    caption->setFixedSize(60, 20);
    auto *captionRow = new QHBoxLayout;
    captionRow->setContentsMargins(0, 0, 0, 0);
    captionRow->addWidget(caption);
    captionRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addLayout(captionRow);
    layout->addWidget(m_tree);
    m_tree->setEmitSelection(true);
    m_tree->initTree(true, 1);
    if (EventPlanManage::Instance()->GetEditMode() == EventPlanManage::EditModify) {
        QList<EPCHANNEL> channels;
        EventPlanManage::GetCurrentChannels(channels);
        QList<int> ids;
        for (const EPCHANNEL &channel : qAsConst(channels))
            ids.append(channel.ChannelId);
        PlanTreeChecks::checkChannels(m_tree, ids);
    }
    // Connected only after the stored channels are ticked, so a selection signal sent while
    // ticking them is not forwarded.
    connect(m_tree, &GroupPosTree::signalItemWasSelect, this, &OptionalPointTree::signalSelectChannels);
}

void OptionalPointTree::cancelAllSelect()
{
    PlanTreeChecks::uncheckAll(m_tree);
}

void OptionalPointTree::cancelChannelSelect(int channelId)
{
    PlanTreeChecks::uncheckChannel(m_tree, channelId);
}
