/*
 * Joins the channel tree and the link table into one wizard page and reports the user's way on
 * through cancel, preStep and nextStep. Ticks in the tree rebuild the table, and a row given up by
 * the table clears its tick in the tree. The links pass through EventPlanManage's edit buffer:
 * read in the constructor when a plan is modified, written on Next.
 */
#include "plan/LinkageSetWidget.h"

#include "plan/EventPlanManage.h"
#include "plan/LinkageSetTableWidget.h"
#include "plan/LinkageSetTreeWidget.h"
#include "plan/PlanTreeChecks.h"
#include "plan/PlanWizardLook.h"
#include "widgets/GroupPosTree.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

LinkageSetWidget::LinkageSetWidget(QWidget *parent)
    : QWidget(parent), m_cancel(PlanWizardLook::stepButton(tr("Cancel"), this)),
      m_previous(PlanWizardLook::stepButton(tr("Previous"), this)),
      m_next(PlanWizardLook::stepButton(tr("Next"), this))
{
    QWidget *header = buildHeader();
    m_treePart = new LinkageSetTreeWidget(this);
    m_treePart->setFixedWidth(200);
    m_table = new LinkageSetTableWidget(this);
    auto *middle = new QHBoxLayout;
    middle->setSpacing(10);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(m_treePart);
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

    connect(m_treePart, &LinkageSetTreeWidget::signalSelectChannels, m_table, &LinkageSetTableWidget::SetChannelList);
    connect(m_table, &LinkageSetTableWidget::signalDelete, m_treePart, &LinkageSetTreeWidget::uncheckChannel);
    // Queued, so each slot runs from the event loop after the button has finished its click
    // handling; a receiver that removes the page then does not do so from inside the button's own
    // signal.
    connect(m_cancel, &QPushButton::clicked, this, &LinkageSetWidget::cancelSlot, Qt::QueuedConnection);
    connect(m_previous, &QPushButton::clicked, this, &LinkageSetWidget::preStepSlot, Qt::QueuedConnection);
    connect(m_next, &QPushButton::clicked, this, &LinkageSetWidget::nextStepSlot, Qt::QueuedConnection);

    if (EventPlanManage::Instance()->GetEditMode() == EventPlanManage::EditModify) {
        QList<linkchannel> links;
        EventPlanManage::GetCurrentLinks(links);
        // The table is filled before the tree is ticked. If ticking makes the tree report its
        // selection, SetChannelList finds the stored record choices in the rows and carries them
        // over; the other way round they would not be there yet.
        m_table->loadLinks(links);
        QList<int> ids;
        for (const linkchannel &link : qAsConst(links))
            ids.append(link.ChannelId);
        PlanTreeChecks::checkChannels(m_treePart->tree(), ids);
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

GroupPosTree *LinkageSetWidget::tree() const
{
    return m_treePart->tree();
}

void LinkageSetWidget::cancelSlot()
{
    if (PlanWizardLook::confirmCancel(this))
        emit cancel();
}

// Going back leaves the edit buffer as it was; only nextStepSlot writes the rows to it.
void LinkageSetWidget::preStepSlot()
{
    emit preStep();
}

void LinkageSetWidget::nextStepSlot()
{
    // Saved before the signal, so that whoever handles nextStep finds these links in the edit
    // buffer.
    m_table->saveLinks();
    emit nextStep();
}

void LinkageSetWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor("#f2f6fc"));
}
