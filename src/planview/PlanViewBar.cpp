/*
 * Shows the caption, plan name and Preview box, and turns changes of the box into start and stop
 * signals for the preview. The state is also stored in the bridge. Clicks and setPreviewOn take
 * the same path through stateChangedSlot. Language changes go through retranslate, which the
 * constructor uses for its first texts too.
 */
#include "planview/PlanViewBar.h"

#include "core/CCommon.h"
#include "widgets/Label.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

PlanViewBar::PlanViewBar(QWidget *parent) : QWidget(parent)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(12);
    resize(500, 40);
    m_caption = new Label(tr("New View Plan"), this);
    m_caption->setFixedSize(140, 20);
    m_caption->setStyleSheet(QStringLiteral("color:#373738;background-color:#c0e7ff;border-style:solid;"
                                            "border-left-width:2px;border-left-color:#0682ec;"));
    m_nameLabel = new QLabel(this);
    m_nameLabel->setFont(font);
    m_nameLabel->setFixedSize(85, 20);
    m_name = new QLineEdit(this);
    m_name->setStyleSheet(
        QStringLiteral("border-style:solid;border-width:1px;border-color:lightgray;border-radius:1px;"));
    m_preview = new QCheckBox(this);
    m_preview->setFont(font);
    m_preview->setFixedSize(100, 20);
    m_preview->setStyleSheet(QStringLiteral(
        "QCheckBox::indicator:unchecked{background-color:transparent;image:url(:/common/checkbox);}"
        "QCheckBox::indicator:checked{background-color:transparent;image:url(:/common/checkbox_checked);}"));
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_caption);
    layout->addStretch();
    layout->addWidget(m_nameLabel);
    layout->addWidget(m_name);
    layout->addWidget(m_preview);
    connect(m_preview, &QCheckBox::stateChanged, this, &PlanViewBar::stateChangedSlot);
    retranslate();
}

QString PlanViewBar::planName() const { return m_name->text(); }
void PlanViewBar::setPlanName(const QString &name) { m_name->setText(name); }
void PlanViewBar::clearPlanName() { m_name->clear(); }
// Acts like a click when the state changes: the bridge is updated and the preview starts or stops.
// Setting the state it already has triggers nothing.
void PlanViewBar::setPreviewOn(bool on) { m_preview->setChecked(on); }

void PlanViewBar::stateChangedSlot(int state)
{
    // Stored before the signals, so that a directly connected receiver already finds the new state
    // in the bridge.
    CCommon::Instance()->setPlanViewBarState(state);
    if (state == Qt::Unchecked)
        emit closePlanviewVideo();
    else if (state == Qt::Checked)
        emit startPlanviewPreView();
}

void PlanViewBar::retranslate()
{
    m_nameLabel->setText(tr("Plan Name:"));
    m_preview->setText(tr("Preview"));
}

void PlanViewBar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}
