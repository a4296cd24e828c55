/*
 * Places three buttons side by side and turns their clicks into signals that carry a row number.
 * The number is fixed at construction, so a table whose rows shift has to build new groups. A
 * click reaches its slot through the event loop, and the slot then emits the signal with m_row.
 */
#include "widgets/OperatorGroupButton.h"

#include "core/GlobalDataCenter.h"
#include "widgets/OperateButton.h"
#include "widgets/RowFocus.h"

#include <QHBoxLayout>

namespace {

// The value comes back through a reference, so it starts at 0 in case nothing is written to it.
int readNetProfile()
{
    int netProfile = 0;
    GlobalDataCenter::instance()->getNetProfile(netProfile);
    return netProfile;
}

} // namespace

OperatorGroupButton::OperatorGroupButton(int row, QWidget *parent) : OperatorGroupButton(row, readNetProfile(), parent)
{
}

OperatorGroupButton::OperatorGroupButton(int row, int netProfile, QWidget *parent) : QWidget(parent), m_row(row)
{
    RowFocus::keepWherePlaced(this);
    m_delete = new OperateButton(tr("Delete"), netProfile, this);
    m_modify = new OperateButton(tr("Modify"), netProfile, this);
    m_operate = new OperateButton(tr("Operate"), netProfile, this);
    m_delete->setImage(QStringLiteral(":/resourceManage/delete"));
    m_modify->setImage(QStringLiteral(":/resourceManage/modify"));
    m_operate->setImage(QStringLiteral(":/resourceManage/setting"));

    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    // The stretches at both ends share the spare width, which keeps the buttons centred, also
    // after one is taken out.
    m_layout->addStretch();
    m_layout->addWidget(m_delete);
    m_layout->addWidget(m_modify);
    m_layout->addWidget(m_operate);
    m_layout->addStretch();

    // Queued: the table may rebuild its rows (and delete these buttons) in answer.
    connect(m_delete, &OperateButton::clicked, this, &OperatorGroupButton::deleteSlot, Qt::QueuedConnection);
    connect(m_modify, &OperateButton::clicked, this, &OperatorGroupButton::modifySlot, Qt::QueuedConnection);
    connect(m_operate, &OperateButton::clicked, this, &OperatorGroupButton::operatorSlot, Qt::QueuedConnection);
}

// The button leaves the layout but stays a hidden child of this widget, so modifyButton() still
// returns a valid pointer and the connection remains.
void OperatorGroupButton::removeModifyButton()
{
    m_layout->removeWidget(m_modify);
    m_modify->hide();
}

void OperatorGroupButton::removeOperateButton()
{
    m_layout->removeWidget(m_operate);
    m_operate->hide();
}

// Has the same result as removeOperateButton().
void OperatorGroupButton::hideOperateButton()
{
    m_operate->hide();
    m_layout->removeWidget(m_operate);
}

void OperatorGroupButton::deleteSlot()
{
    // Runs after the click handler has returned; if this widget is deleted in between, Qt drops
    // the queued call and no signal goes out.
    emit deleteClicked(m_row);
}

void OperatorGroupButton::modifySlot()
{
    emit modifyClicked(m_row);
}

void OperatorGroupButton::operatorSlot()
{
    emit operatordevice(m_row);
}
