/*
 * Lays out the page as a group tree on the left and the resources of the chosen group on the
 * right. A group picked on the left goes by signal straight to the right half, which then shows
 * it.
 */
#include "resource/GroupManage.h"

#include "resource/GroupManageTree.h"
#include "resource/GroupView.h"
#include "resource/ResourceInGroup.h"

#include <QHBoxLayout>
#include <QPainter>

GroupManage::GroupManage(QWidget *parent) : QWidget(parent)
{
    m_groupView = new GroupView(this);
    m_resources = new ResourceInGroup(this);
    setStyleSheet(QStringLiteral("background-color:#edf0f7;"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(15, 30, 20, 5);
    layout->addWidget(m_groupView);
    layout->addWidget(m_resources);
    connect(m_groupView, &GroupView::selectGroupItem, m_resources, &ResourceInGroup::showResourceByGroupId);
    // The tree chose its first group before the two halves were connected.
    const int shown = GroupManageTree::groupIdOf(m_groupView->tree()->currentItem());
    // An empty tree has no current item and yields -1, so nothing is shown.
    if (shown >= 0)
        m_resources->showResourceByGroupId(shown);
}

void GroupManage::leftButtonClickedSlot()
{
    // Read before selectFirstChannel, which may change the current channel: the signal must carry
    // the one chosen until now.
    const int channelId = m_resources->currentChannelId();
    m_resources->selectFirstChannel();
    if (channelId != -1)
        emit selectedChannelId(channelId);
}

void GroupManage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
