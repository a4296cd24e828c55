#include "plan/LinkageSetWidget.h"

#include "plan/EventPlanManage.h"
#include "plan/LinkageSetTableWidget.h"
#include "plan/PlanTreeChecks.h"
#include "plan/PlanWizardLook.h"
#include "widgets/GroupPosTree.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

LinkageSetWidget::LinkageSetWidget(QWidget *parent)
    : QWidget(parent), m_cancel(PlanWizardLook::stepButton(tr("Cancel"), this)),
      m_previous(PlanWizardLook::stepButton(tr("Previous"), this)),
      m_next(PlanWizardLook::stepButton(tr("Next"), this))
{
    QWidget *header = buildHeader();
    QWidget *treePart = buildTreePart();
    m_table = new LinkageSetTableWidget(this);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(10);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(treePart);
    middle->addWidget(m_table);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->setContentsMargins(0, 10, 0, 0);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 0, 20, 10);
    layout->addWidget(header);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    connect(m_tree, &GroupPosTree::signalItemWasSelect, m_table, &LinkageSetTableWidget::SetChannelList);
    connect(m_table, &LinkageSetTableWidget::signalDelete, this,
            [this](int channelId) { PlanTreeChecks::uncheckChannel(m_tree, channelId); });
    connect(m_cancel, &QPushButton::clicked, this, &LinkageSetWidget::cancelSlot, Qt::QueuedConnection);
    connect(m_previous, &QPushButton::clicked, this, &LinkageSetWidget::preStepSlot, Qt::QueuedConnection);
    connect(m_next, &QPushButton::clicked, this, &LinkageSetWidget::nextStepSlot, Qt::QueuedConnection);

    if (EventPlanManage::Instance()->GetEditMode() == EventPlanManage::EditModify) {
        QList<linkchannel> links;
        EventPlanManage::GetCurrentLinks(links);
        m_table->loadLinks(links);
        QList<int> ids;
        for (const linkchannel &link : qAsConst(links))
            ids.append(link.ChannelId);
        PlanTreeChecks::checkChannels(m_tree, ids);
    }
}

QWidget *LinkageSetWidget::buildHeader()
{
    auto *header = new QWidget(this);
    header->setFixedHeight(50);
    auto *linkChannel = new QPushButton(tr("Link Channel"), header);
    linkChannel->setFixedSize(100, 50);
    linkChannel->setStyleSheet(QStringLiteral("border-style:hidden;background-color:#f2f6fc;color:#32b431;"
                                              "border-bottom-style:solid;border-bottom-width:2px;"
                                              "border-bottom-color:#32b431;"));
    auto *row = new QHBoxLayout(header);
    row->setSpacing(40);
    row->setContentsMargins(30, 0, 0, 0);
    row->addWidget(linkChannel);
    row->addStretch();
    return header;
}

QWidget *LinkageSetWidget::buildTreePart()
{
    auto *part = new QWidget(this);
    part->setFixedWidth(200);
    m_search = new QLineEdit(part);
    m_search->setFixedHeight(25);
    m_search->setPlaceholderText(tr("Search"));
    m_tree = new GroupPosTree(part);
    m_tree->setEmitSelection(true);
    m_tree->initTree(true, 0);
    auto *layout = new QVBoxLayout(part);
    layout->setSpacing(10);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->addWidget(m_search);
    layout->addWidget(m_tree);
    // The search narrows the tree to the items whose name holds the text.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
            (*it)->setHidden(!text.isEmpty() && (*it)->childCount() == 0
                             && !(*it)->text(0).contains(text, Qt::CaseInsensitive));
    });
    return part;
}

void LinkageSetWidget::cancelSlot()
{
    if (PlanWizardLook::confirmCancel(this))
        emit cancel();
}

void LinkageSetWidget::preStepSlot()
{
    emit preStep();
}

void LinkageSetWidget::nextStepSlot()
{
    m_table->saveLinks();
    emit nextStep();
}

void LinkageSetWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor("#f2f6fc"));
}
