/*
 * Lets the user pick an alarm type and then the channels it applies to. The type combo decides
 * what the middle row shows: a hint at index 0, the channel tree and the table of chosen channels
 * otherwise. Ticks in the tree flow to the table, and removals in the table flow back to clear the
 * ticks. Next stores the table's rows before the page announces the step, and Cancel asks first.
 */
#include "plan/PlanEventSelectWidget.h"

#include "core/GlobalDataCenter.h"
#include "plan/EventPlanManage.h"
#include "plan/HaveChosenPointTable.h"
#include "plan/OptionalPointTree.h"
#include "plan/PlanAlarmTypes.h"
#include "plan/PlanWizardLook.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

PlanEventSelectWidget::PlanEventSelectWidget(QWidget *parent)
    : QWidget(parent), m_typeBox(new QComboBox(this)), m_hint(new QLabel(tr("Plaese select event type!"), this)),
      m_cancel(PlanWizardLook::stepButton(tr("Cancel"), this)), m_next(PlanWizardLook::stepButton(tr("Next"), this))
{
    auto *caption = new QLabel(tr("Event Type:"), this);
    caption->setFixedSize(70, 20);
    m_typeBox->setFixedSize(200, 22);
    m_typeBox->setStyleSheet(PlanWizardLook::comboStyle());
    m_tree = new OptionalPointTree(this);
    m_tree->setFixedWidth(200);
    m_table = new HaveChosenPointTable(this);
    m_tree->hide();
    m_table->hide();
    // Filled before the combo is connected below, so adding the entries does not yet call
    // onEventTypeChanged.
    initEventTypes();

    auto *top = new QHBoxLayout;
    top->setSpacing(5);
    top->addWidget(caption);
    top->addWidget(m_typeBox);
    top->addStretch();
    m_middle = new QHBoxLayout;
    m_middle->setSpacing(10);
    m_middle->setContentsMargins(0, 0, 0, 0);
    m_middle->addWidget(m_hint, 0, Qt::AlignHCenter);
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(10);
    bottom->addStretch();
    bottom->addWidget(m_cancel);
    bottom->addWidget(m_next);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(20, 10, 20, 15);
    layout->addLayout(top);
    layout->addLayout(m_middle, 1);
    layout->addLayout(bottom);

    // Queued, so the slot runs from the event loop after the button has finished handling its
    // click.
    connect(m_cancel, &QPushButton::clicked, this, &PlanEventSelectWidget::cancelSlot, Qt::QueuedConnection);
    connect(m_next, &QPushButton::clicked, this, &PlanEventSelectWidget::nextStepSlot, Qt::QueuedConnection);
    connect(m_typeBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PlanEventSelectWidget::onEventTypeChanged);
    connect(m_tree, &OptionalPointTree::signalSelectChannels, m_table,
            QOverload<QList<QString>>::of(&HaveChosenPointTable::SetChannelList));
    connect(m_table, &HaveChosenPointTable::signalDelete, m_tree, &OptionalPointTree::cancelChannelSelect);
    connect(m_table, &HaveChosenPointTable::signalCancelAllSelect, m_tree, &OptionalPointTree::cancelAllSelect);

    // Must stay after the connections: setCurrentIndex reaches onEventTypeChanged through them,
    // and that call swaps the hint for the tree and table. A type that is not offered gives -1 and
    // leaves the combo at index 0.
    if (EventPlanManage::Instance()->GetEditMode() == EventPlanManage::EditModify) {
        const int index = m_typeBox->findData(EventPlanManage::GetCurrentAlarmType());
        // The table already holds the stored type, so presetting it keeps the rows.
        if (index > 0)
            m_typeBox->setCurrentIndex(index);
    }
}

void PlanEventSelectWidget::initEventTypes()
{
    const bool smart = GlobalDataCenter::instance()->isSmartEnabled();
    // The code travels as item data, which findData and onEventTypeChanged read back, so the logic
    // does not depend on the translated text.
    for (const PlanAlarmTypes::Entry &entry : PlanAlarmTypes::offered(smart))
        m_typeBox->addItem(QCoreApplication::translate("PlanEventSelectWidget", entry.text), entry.code);
    m_typeBox->setCurrentIndex(0);
}

void PlanEventSelectWidget::onEventTypeChanged(int index)
{
    // Changing from one type to another adds the tree and table again. Qt first takes a widget out
    // of the layout it already sits in, so neither appears twice.
    if (index != 0) {
        m_middle->removeWidget(m_hint);
        m_hint->hide();
        m_middle->addWidget(m_tree);
        m_middle->addWidget(m_table);
        m_tree->show();
        m_table->show();
    } else {
        m_tree->hide();
        m_table->hide();
        m_middle->removeWidget(m_tree);
        m_middle->removeWidget(m_table);
        m_middle->addWidget(m_hint, 0, Qt::AlignHCenter);
        m_hint->show();
    }
    // Runs on index 0 as well, so the table also learns when the choice is withdrawn.
    m_table->SetEventType(m_typeBox->itemData(index).toInt(), m_typeBox->itemText(index));
}

void PlanEventSelectWidget::nextStepSlot()
{
    // Zero is the only result that moves the wizard on; with any other value the page stays as it
    // is.
    if (m_table->SaveChannelList() == 0)
        emit nextStep();
}

void PlanEventSelectWidget::cancelSlot()
{
    if (PlanWizardLook::confirmCancel(this))
        emit cancel();
}

void PlanEventSelectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(242, 246, 252));
}
