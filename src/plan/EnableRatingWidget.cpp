/*
 * Builds the wizard page for a plan's level, enabled state and week schedule. In modify mode it
 * loads the level and the enabled state from EventPlanManage, while the embedded DisarmSetWidget
 * loads the schedule by itself. Confirm writes all three back and then emits finish(). Cancel and
 * Previous store nothing and only emit signals, which leaves the change of page to the receiver.
 */
#include "plan/EnableRatingWidget.h"

#include "plan/DisarmSetWidget.h"
#include "plan/EnableRatingLabel.h"
#include "plan/EventPlanManage.h"
#include "plan/PlanWizardLook.h"
#include "widgets/YMessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

EnableRatingWidget::EnableRatingWidget(QWidget *parent)
    : QWidget(parent), m_level(new QComboBox(this)), m_enable(new QCheckBox(tr("Enable Plan"), this)),
      m_schedule(new DisarmSetWidget(this)), m_cancel(PlanWizardLook::stepButton(tr("Cancel"), this)),
      m_previous(PlanWizardLook::stepButton(tr("Previous"), this)),
      m_confirm(PlanWizardLook::stepButton(tr("Confirm"), this))
{
    // The two arrays share one index, and the combo box index is also the level that gets stored:
    // 0 is Alarm and 3 is Notification. Changing the order would give existing plans another
    // level.
    const QString colors[4] = {"#fc2b00", "#fc7701", "#fcc003", "#63c324"};
    const QString names[4] = {tr("Alarm"), tr("Important"), tr("Normal"), tr("Notification")};
    m_level->addItems({names[0], names[1], names[2], names[3]});
    m_level->setFixedSize(160, 25);
    m_level->setStyleSheet(PlanWizardLook::comboStyle());
    // A new plan starts as Notification; modify mode replaces this further down.
    m_level->setCurrentIndex(3);
    m_enable->setFixedSize(90, 25);
    m_enable->setStyleSheet(
        QStringLiteral("QCheckBox::indicator:unchecked{image:url(:/common/checkbox);}"
                       "QCheckBox::indicator:checked{image:url(:/common/checkbox_checked);}"));

    auto *comboRow = new QHBoxLayout;
    comboRow->setSpacing(2);
    comboRow->addWidget(m_level);
    comboRow->addStretch();
    auto *checkRow = new QHBoxLayout;
    checkRow->addWidget(m_enable);
    checkRow->addStretch();
    auto *choices = new QVBoxLayout;
    choices->setSpacing(15);
    choices->addLayout(comboRow);
    choices->addLayout(checkRow);
    auto *legend = new QHBoxLayout;
    legend->setSpacing(30);
    for (int level = 0; level < 4; ++level) {
        auto *item = new EnableRatingLabel(colors[level], names[level], this);
        // The size hint includes the translated caption, so a long one widens the item instead of
        // being cut.
        item->setMinimumWidth(qMax(60, item->minimumSizeHint().width()));
        item->setFixedHeight(60);
        legend->addWidget(item);
    }
    auto *top = new QHBoxLayout;
    top->setSpacing(0);
    top->setContentsMargins(0, 15, 40, 0);
    top->addLayout(choices);
    top->addStretch();
    top->addLayout(legend);
    auto *scheduleRow = new QHBoxLayout;
    scheduleRow->setContentsMargins(40, 0, 50, 0);
    scheduleRow->addWidget(m_schedule);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_previous);
    buttons->addWidget(m_confirm);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(20, 0, 0, 20);
    layout->addLayout(top);
    layout->addLayout(scheduleRow);
    layout->addLayout(buttons);

    EventPlanManage *engine = EventPlanManage::Instance();
    if (engine->GetEditMode() == EventPlanManage::EditModify) {
        m_level->setCurrentIndex(EventPlanManage::GetCurrentLevel());
        // Only the value 1 ticks the box; any other leaves it clear.
        m_enable->setChecked(EventPlanManage::GetCurrentActive() == 1);
    }
    // Queued, so that cancelSlot and preStepSlot run from the event loop after the button has
    // finished its click, not inside its signal. Confirm runs directly.
    connect(m_cancel, &QPushButton::clicked, this, &EnableRatingWidget::cancelSlot, Qt::QueuedConnection);
    connect(m_previous, &QPushButton::clicked, this, &EnableRatingWidget::preStepSlot, Qt::QueuedConnection);
    connect(m_confirm, &QPushButton::clicked, this, &EnableRatingWidget::finishSlot);
}

void EnableRatingWidget::cancelSlot()
{
    // When confirmCancel returns false, nothing is emitted and the page stays as it is.
    if (PlanWizardLook::confirmCancel(this))
        emit cancel();
}

void EnableRatingWidget::preStepSlot()
{
    emit preStep();
}

void EnableRatingWidget::finishSlot()
{
    // All three values must be stored before finish(), since directly connected receivers run
    // during the emit and may read them.
    m_schedule->saveSchedule();
    EventPlanManage::SetCurrentActive(m_enable->isChecked());
    EventPlanManage::SetCurrentLevel(m_level->currentIndex());
    emit finish();
}

void EnableRatingWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor("#f2f6fc"));
}
