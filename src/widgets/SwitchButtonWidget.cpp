/*
 * Stacks two fixed-size arrow buttons between stretches, so that they stay centred in whatever
 * height the widget gets. Each button's click goes through a slot that emits this widget's own
 * signal, so users of the widget need not know the buttons.
 */
#include "widgets/SwitchButtonWidget.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString arrowStyle(const QString &name)
{
    const QString look = QStringLiteral(
        "background-repeat:no-repeat;background-color:transparent;border-style:hidden;background-position:center;");
    // The two-argument arg fills each %1 and %2 in one pass: "right" gives the pictures right,
    // right_hover and right_press.
    return QStringLiteral("QPushButton{%1background-image:url(:/resourceManage/%2);}"
                          "QPushButton:hover{%1background-image:url(:/resourceManage/%2_hover);}"
                          "QPushButton:pressed{%1background-image:url(:/resourceManage/%2_press);}")
        .arg(look, name);
}

} // namespace

SwitchButtonWidget::SwitchButtonWidget(QWidget *parent) : QWidget(parent)
{
    m_right = new QPushButton(this);
    m_left = new QPushButton(this);
    m_right->setFixedSize(40, 25);
    m_left->setFixedSize(40, 25);
    m_right->setStyleSheet(arrowStyle(QStringLiteral("right")));
    m_left->setStyleSheet(arrowStyle(QStringLiteral("left")));
    m_right->setAccessibleName(tr("Add"));
    m_left->setAccessibleName(tr("Remove"));
    m_layout = new QVBoxLayout(this);
    m_layout->addStretch();
    m_layout->addWidget(m_right);
    m_layout->addWidget(m_left);
    m_layout->addStretch();
    m_layout->setSpacing(20);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Queued, so the slot runs from the event loop, after the button has finished handling its own
    // click.
    connect(m_right, &QPushButton::clicked, this, &SwitchButtonWidget::rightButtonClickedSlot, Qt::QueuedConnection);
    connect(m_left, &QPushButton::clicked, this, &SwitchButtonWidget::leftButtonClickedSlot, Qt::QueuedConnection);
}

void SwitchButtonWidget::leftButtonClickedSlot()
{
    emit leftButtonClicked();
}

void SwitchButtonWidget::rightButtonClickedSlot()
{
    emit rightButtonClicked();
}
