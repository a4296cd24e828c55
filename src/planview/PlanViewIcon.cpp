/*
 * Shows one view plan as a tile with its name, a miniature of its window split, an enable box and
 * the modify and delete buttons, or serves as the tile for adding a plan. setWndNum(-1) turns it
 * into the latter, which decides how the mouse handlers react. The tile changes no plan itself: it
 * emits signals with its plan id, and the enable state is also passed on to the bridge.
 */
#include "planview/PlanViewIcon.h"

#include "core/CCommon.h"
#include "planview/PlanViewIconWidget.h"
#include "widgets/YMessageBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

PlanViewIcon::PlanViewIcon(QWidget *parent, int planviewId, const QString &name)
    : QWidget(parent), m_planviewId(planviewId), m_name(name)
{
    // close() deletes the tile, so a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setPixelSize(12);
    m_nameLabel = new QLabel(name, this);
    m_nameLabel->setFixedSize(180, 25);
    m_nameLabel->setToolTip(name);
    m_miniature = new PlanViewIconWidget(this, 1);
    m_enable = new QCheckBox(tr("Enabled"), this);
    // Checked before stateChanged is connected, so building a tile reports no state change to the
    // bridge.
    m_enable->setChecked(true);
    m_enable->setFont(m_font);
    m_enable->setFixedSize(80, 14);
    m_enable->setStyleSheet(QStringLiteral("QCheckBox::indicator{width: 14px;height:14px;}"
                                           "QCheckBox::indicator:unchecked{image: url(:/common/checkbox);}"
                                           "QCheckBox::indicator:checked{image: url(:/common/checkbox_checked);}"));
    m_modify = new QPushButton(this);
    m_modify->setFixedSize(21, 14);
    m_modify->setToolTip(tr("Modify"));
    m_modify->setAccessibleName(tr("Modify"));
    m_modify->setStyleSheet(QStringLiteral(
        "QPushButton{background-image:url(:/planConfig/modify);border-right:1px solid lightgray;"
        "border-top-left-radius:7px;border-bottom-left-radius:7px;}"
        "QPushButton:hover{background-image:url(:/planConfig/modify_hover);}"));
    m_delete = new QPushButton(this);
    m_delete->setFixedSize(21, 14);
    m_delete->setToolTip(tr("Delete"));
    m_delete->setAccessibleName(tr("Delete"));
    m_delete->setStyleSheet(QStringLiteral(
        "QPushButton{background-image:url(:/planConfig/del);border-left:1px solid lightgray;"
        "border-top-right-radius:7px;border-bottom-right-radius:7px;}"
        "QPushButton:hover{background-image:url(:/planConfig/del_hover);}"));

    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(5);
    m_layout->setContentsMargins(10, 10, 10, 10);
    auto *nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->addWidget(m_nameLabel);
    nameRow->addStretch();
    m_layout->addLayout(nameRow);
    m_layout->addWidget(m_miniature);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(m_enable);
    buttons->addStretch();
    buttons->addWidget(m_modify);
    buttons->addWidget(m_delete);
    m_layout->addLayout(buttons);

    connect(m_modify, &QPushButton::clicked, this, &PlanViewIcon::modifySlot);
    connect(m_delete, &QPushButton::clicked, this, &PlanViewIcon::delSlot);
    connect(m_enable, &QCheckBox::stateChanged, this, &PlanViewIcon::stateChangedSlot);
    // Signal to signal: receivers connect once to the bridge instead of to each tile.
    connect(this, &PlanViewIcon::planviewCheckStateSignal, CCommon::Instance(), &CCommon::planviewCheckStateSignal);
}

void PlanViewIcon::setQuestion(std::function<int(const QString &, const QString &)> ask) { m_ask = std::move(ask); }

void PlanViewIcon::setWndNum(int wndNum)
{
    m_miniature->setWndNum(wndNum);
    // -1 marks the tile for adding a plan. Its name, box and buttons are hidden, and no later call
    // here shows them again.
    if (wndNum != -1)
        return;
    m_newTile = 1;
    for (QWidget *part : {static_cast<QWidget *>(m_nameLabel), static_cast<QWidget *>(m_enable),
                          static_cast<QWidget *>(m_modify), static_cast<QWidget *>(m_delete)})
        part->hide();
    m_layout->setSpacing(0);
    // The top and bottom margins grow from 20 to 65 px together, which makes up for most of the
    // hidden rows: 25 px name, 14 px buttons and two gaps of 5 px.
    m_layout->setContentsMargins(10, 40, 10, 25);
}

int PlanViewIcon::wndNum() const { return m_miniature->wndNum(); }

void PlanViewIcon::setEnabledState(bool enabled)
{
    // The text is set here as well because an unchanged box emits nothing: on a fresh, already
    // checked tile, true just turns "Enabled" into "Enable". A real change also runs
    // stateChangedSlot and so reaches the bridge.
    if (enabled) {
        m_enable->setChecked(true);
        m_enable->setText(tr("Enable"));
    } else {
        m_enable->setText(tr("Disenable"));
        m_enable->setChecked(false);
    }
}

void PlanViewIcon::setName(const QString &name)
{
    m_name = name;
    m_nameLabel->setText(name);
    m_nameLabel->setToolTip(name);
}

void PlanViewIcon::stateChangedSlot(int state)
{
    if (state == Qt::Unchecked)
        m_enable->setText(tr("Disenable"));
    else if (state == Qt::Checked)
        m_enable->setText(tr("Enable"));
    // The state goes out as Qt's number, 0 for unchecked and 2 for checked, not as a bool.
    emit planviewCheckStateSignal(m_planviewId, state);
}

void PlanViewIcon::delSlot()
{
    const QString title = tr("Delete Planview");
    const QString text = tr("Delete the planview?");
    // A question set with setQuestion replaces the message box. Any answer but Yes leaves the plan
    // alone, and Yes only emits the request; the tile stays until its receiver acts.
    const int answer = m_ask ? m_ask(title, text)
                             : YMessageBox::showMessage(this, title, text, YMessageBox::Yes | YMessageBox::No);
    if (answer == YMessageBox::Yes)
        emit delPlanView(m_planviewId);
}

void PlanViewIcon::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    // The tile for adding reacts to the press itself; a stored plan's tile ignores single clicks
    // here.
    if (event->button() == Qt::LeftButton && isNewTile())
        emit clicked();
}

void PlanViewIcon::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click opens a stored plan for modification. On the tile for adding, the first press
    // has already emitted clicked, so nothing more is sent.
    if (event->button() == Qt::LeftButton && !isNewTile())
        emit modifyPlanView(m_planviewId);
    QWidget::mouseDoubleClickEvent(event);
}
