/*
 * Builds the wizard page that gives a plan its name and description around the navigation widget,
 * and has the engine store the result. The constructor reads the edit mode and the current record
 * from the engine, so both must be set before the page is created. The navigator's finish signal
 * leads through the name checks to the save, its cancel signal to dropping the current data. The
 * page then passes either outcome on with a signal of its own.
 */
#include "plan/PlanEvent.h"

#include "plan/EventPlanManage.h"
#include "plan/PlanNavigationWidget.h"
#include "widgets/Label.h"
#include "widgets/YMessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Typing or pasting past the field's byte limit keeps the head that fits.
void limitToFieldBytes(QLineEdit *field)
{
    // setMaxLength would count characters, but the limit is in bytes, and a Chinese character
    // takes three in UTF-8. setText raises textChanged once more; that second pass finds a text
    // that fits and ends there.
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        const QString fitting = fitUtf8Text(text, PlanEvent::kTextBytes);
        if (fitting.size() != text.size())
            field->setText(fitting);
    });
}

} // namespace

PlanEvent::PlanEvent(QWidget *parent) : QWidget(parent)
{
    auto *title = new Label(tr("New Event Plan"), this);
    title->setFixedSize(100, 20);
    title->setStyleSheet(QStringLiteral("color:#373738;background-color:#c0e7ff;border-style:solid;"
                                        "border-left-width:2px;border-left-color:#0682ec;"));
    auto *nameCaption = new QLabel(tr("*Plan Name:"), this);
    nameCaption->setFixedSize(80, 20);
    nameCaption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_name = new QLineEdit(this);
    m_name->setFixedSize(151, 25);
    auto *descriptionCaption = new QLabel(tr("Description:"), this);
    descriptionCaption->setFixedSize(80, 20);
    descriptionCaption->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_description = new QLineEdit(this);
    m_description->setFixedSize(316, 25);
    // Installed before the fields are filled below, so preset texts are cut to the limit too.
    limitToFieldBytes(m_name);
    limitToFieldBytes(m_description);
    m_navigator = new PlanNavigationWidget(this);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 10, 0, 25);
    titleRow->addWidget(title);
    titleRow->addStretch();
    auto *fieldRow = new QHBoxLayout;
    fieldRow->setContentsMargins(0, 0, 0, 15);
    fieldRow->addWidget(nameCaption);
    fieldRow->addWidget(m_name);
    fieldRow->addWidget(descriptionCaption);
    fieldRow->addWidget(m_description);
    fieldRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(20, 10, 20, 10);
    layout->addLayout(titleRow);
    layout->addLayout(fieldRow);
    layout->addWidget(m_navigator, 1);

    EventPlanManage *engine = EventPlanManage::Instance();
    if (engine->GetEditMode() == EventPlanManage::EditModify) {
        EPDATA plan;
        engine->GetCurrentEPData(plan);
        m_name->setText(plan.name());
        m_description->setText(plan.description());
    } else {
        // A new plan gets an editable proposal, for ID 7 "Null Name-7" when untranslated.
        m_name->setText(tr("Null Name-") + QString::number(engine->GetCurrentPlanId()));
    }
    connect(m_navigator, &PlanNavigationWidget::cancelNavigation, this, &PlanEvent::cancelNavigationSlot);
    connect(m_navigator, &PlanNavigationWidget::finishNavigation, this, &PlanEvent::finishNavigationSlot);
}

void PlanEvent::cancelNavigationSlot()
{
    // Data and mode are reset before the signal, so a page created in response starts with a new
    // plan.
    EventPlanManage::ClearCurrentData();
    EventPlanManage::Instance()->SetEditMode(EventPlanManage::EditAdd);
    emit cancelNavigation();
}

// Starts from the engine's current record, so what is not entered on this page is kept. Until both
// name checks have passed nothing is written back, and each early return leaves the page open with
// its texts. Trimming serves the empty test only; the name is compared and stored as typed.
void PlanEvent::finishNavigationSlot()
{
    EventPlanManage *engine = EventPlanManage::Instance();
    EPDATA plan;
    engine->GetCurrentEPData(plan);
    // The name is what the plan table and the push window show: it is required.
    if (m_name->text().trimmed().isEmpty()) {
        YMessageBox::showMessage(this, tr("Information"), tr("Please enter a plan name!"), YMessageBox::Ok);
        return;
    }
    // The ID of the edited plan goes along, so that its own stored name can be told from another
    // plan's.
    if (engine->IsPlanNameExists(m_name->text(), EventPlanManage::GetCurrentId())) {
        YMessageBox::showMessage(this, tr("Information"), tr("Event name already exists!"), YMessageBox::Ok);
        return;
    }
    plan.setName(m_name->text());
    plan.setDescription(m_description->text());
    // Neither save call takes a record, so the new texts have to be in the current data first.
    EventPlanManage::SetCurrentEPData(plan);
    const bool stored = engine->GetEditMode() == EventPlanManage::EditModify ? engine->SaveCurModifyData()
                                                                             : engine->SaveCurrentData();
    if (!stored) {
        // The engine keeps the buffer: the operator may try again or cancel.
        YMessageBox::showMessage(this, tr("Information"), tr("The plan could not be saved!"), YMessageBox::Ok);
        return;
    }
    emit finishNavigation();
}

// Qt paints child widgets after their parent, so the white fill stays behind the fields.
void PlanEvent::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}
