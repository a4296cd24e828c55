/*
 * Shows one translated caption that fills the cell without margins or spacing.
 */
#include "playback/LeftTopNameWidget.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

LeftTopNameWidget::LeftTopNameWidget(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label->setStyleSheet(QStringLiteral(
        "QLabel{ padding-left:2px; color:#333333; font-size:12px; font-family:\"微软雅黑\"; }"));
    m_label->setText(tr("channel"));
    layout->addWidget(m_label);
}

void LeftTopNameWidget::changeEvent(QEvent *event)
{
    // The label keeps the text it was given, so the caption has to be translated and set again
    // after a language switch.
    if (event->type() == QEvent::LanguageChange)
        m_label->setText(tr("channel"));
    QWidget::changeEvent(event);
}
