/*
 * Puts a caption above the channel table and stands between that table and the rest of the group
 * page. Calls such as showResourceByGroupId pass straight to the table, which does the work;
 * signals are relayed in both directions, so the page needs to connect only to this widget.
 */
#include "resource/ResourceInGroup.h"

#include "resource/GroupManageTable.h"
#include "widgets/Label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

ResourceInGroup::ResourceInGroup(QWidget *parent) : QWidget(parent)
{
    m_caption = new Label(tr("resource"), this);
    m_caption->setFixedSize(160, 20);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(12);
    m_caption->setFont(font);
    m_caption->setStyleSheet(QStringLiteral("color:#373738;background-color:#c0e7ff;border-style:solid;"
                                            "border-left-width:2px;border-left-color:#0682ec;"));
    m_table = new GroupManageTable(this);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_caption);
    top->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(15);
    layout->addLayout(top);
    layout->addWidget(m_table);
    // Drags and left moves travel outward from the table; right moves and the confirmation of a
    // left move travel inward.
    connect(m_table, &GroupManageTable::dragChannel, this, &ResourceInGroup::dragChannelSlot);
    connect(this, &ResourceInGroup::moveRightSignal, m_table, &GroupManageTable::moveRightSignal);
    connect(m_table, &GroupManageTable::moveLeftSignal, this, &ResourceInGroup::moveLeftSignal);
    // A left move takes two steps: the table announces it through moveLeftSignal, and the outcome
    // comes back to it here.
    connect(this, &ResourceInGroup::moveLeftChannelSuccess, m_table, &GroupManageTable::moveLeftChannelSuccessSlot);
}

void ResourceInGroup::changeEvent(QEvent *event)
{
    // The caption is the only text set here, so it alone is translated again.
    if (event->type() == QEvent::LanguageChange)
        m_caption->setText(tr("resource"));
    QWidget::changeEvent(event);
}

int ResourceInGroup::currentChannelId() const
{
    return m_table->currentChannelId();
}

int ResourceInGroup::selectFirstChannel()
{
    return m_table->selectFirstRow();
}

void ResourceInGroup::dragChannelSlot(const QString &key)
{
    emit dragChannel(key);
}

void ResourceInGroup::leftButtonClickedSlot()
{
    m_table->moveLeftSelectedChannel();
}

void ResourceInGroup::showResourceByGroupId(int groupId)
{
    m_table->showGroup(groupId);
}
